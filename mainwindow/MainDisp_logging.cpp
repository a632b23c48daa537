// The logging page: Start, Stop and Browse, the continue box, the sampler and the restore
// of logging at start-up. The file and its schedule are the Logger's.
//
// A Start counts only when its header and first line are in the file: before that
// nothing says "Logging" and the store keeps its "log_start".
#include "mainwindow/MainDisp.h"

#include "core/LogSchedule.h"
#include "core/Model.h"
#include "mainwindow/LineWork.h"
#include "platform/AppIdentity.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

QString title()
{
    return QString::fromLatin1(platform::ApplicationName);
}

void tell(int id)
{
    platform::messages().show(LoadResString(id), title(), platform::MsgButtons::Ok, platform::MsgIcon::None);
}

} // namespace

bool MainDisp::CommonDialog1_Show()
{
    const QString initDir = platform::programFolder() + QStringLiteral("/Logging");
    QString chosen;
    if (logFileDialog) {
        chosen = logFileDialog(initDir, m_logDialogFileName);
    } else {
        QFileDialog dlg(this, QString(), initDir, QStringLiteral("*.csv"));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(QStringLiteral("csv"));
        if (!m_logDialogFileName.isEmpty())
            dlg.selectFile(m_logDialogFileName);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            chosen = dlg.selectedFiles().constFirst();
    }
    const bool accepted = !chosen.isEmpty();
    if (accepted) {
        if (QFileInfo(chosen).suffix().isEmpty())
            chosen += QStringLiteral(".csv");
        m_logDialogFileName = chosen;
    }
    // The dialog's name, confirmed now or earlier, as a cancelled dialog leaves it.
    Savename_text->setText(m_logDialogFileName);
    return accepted;
}

void MainDisp::Command1_Click(int Index)
{
    if (m_ended)
        return;
    switch (Index) {
    case 0: {
        QList<int> channels;
        for (int ch = 0; ch < ChCount; ++ch)
            if (m_model.Ch_noreply[size_t(ch)] == 0 && log_Check1[size_t(ch)]->isChecked())
                channels << ch;
        if (channels.isEmpty()) {
            tell(621);
            return;
        }

        const bool continueFile = Check1->isChecked();
        if (Savename_text->text().isEmpty()) {
            if (continueFile) {
                Savename_text->setText(LogFile_name(m_clock));
            } else {
                tell(508);
                // A cancelled dialog starts nothing: the name it leaves was not chosen now.
                if (!CommonDialog1_Show())
                    return;
            }
        } else if (!continueFile) {
            const platform::MsgAnswer a = platform::messages().show(
                LoadResString(516), title(), platform::MsgButtons::YesNo, platform::MsgIcon::Question);
            if (a != platform::MsgAnswer::Yes) {
                tell(508);
                // Cancelling must not empty the file the operator just declined to overwrite.
                if (!CommonDialog1_Show())
                    return;
            }
        }
        if (Timer1->isActive())
            return;

        const int index = m_logger->schedule(Logging_time->currentIndex());
        if (index != Logging_time->currentIndex())
            Logging_time->setCurrentIndex(index);
        const Logger::Result r = m_logger->begin(Savename_text->text(), Check1->isChecked(), channels);
        if (r != Logger::Result::Ok) {
            if (r == Logger::Result::AccessDenied) {
                tell(555);
                const int again = m_logger->schedule(Logging_time->currentIndex());
                if (again != Logging_time->currentIndex())
                    Logging_time->setCurrentIndex(again);
            }
            return;
        }
        m_settings.save(QStringLiteral("log_start"), QStringLiteral("1"));
        setPanelText(2, LoadResString(19));
        Command1[0]->setEnabled(false);
        Frame_logging->setEnabled(false);
        Timer1->start();
        break;
    }
    case 1:
        if (!Timer1->isActive())
            return;
        Timer1->stop();
        m_logger->end();
        m_settings.save(QStringLiteral("log_start"), QStringLiteral("0"));
        setPanelText(2, LoadResString(18));
        Command1[0]->setEnabled(true);
        Frame_logging->setEnabled(true);
        break;
    case 2:
        CommonDialog1_Show();
        break;
    default:
        break;
    }
}

void MainDisp::Check1_Click()
{
    const bool ticked = Check1->isChecked();
    m_settings.save(QStringLiteral("Check1"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    // The restore ticks the box before the file name is known; the name stored at the
    // last exit must survive until the logging restore reads it.
    if (ticked && !m_restoring)
        m_settings.save(QStringLiteral("log_Filename"), Savename_text->text());
}

void MainDisp::Timer1_Timer()
{
    if (m_ended || !Timer1->isActive())
        return;
    const Logger::Result r = m_logger->sample();
    if (r == Logger::Result::Ok || r == Logger::Result::NotDue)
        return;
    // The next line is due one interval after the failure; logging goes on.
    const int index = m_logger->schedule(Logging_time->currentIndex());
    if (index != Logging_time->currentIndex())
        Logging_time->setCurrentIndex(index);
    // Checks go on while the message is open; a file that stays refused shows one
    // message at a time, not a pile of them.
    if (r == Logger::Result::AccessDenied && !m_logMessageOpen) {
        m_logMessageOpen = true;
        tell(555);
        m_logMessageOpen = false;
    }
}

void MainDisp::loggingRestore(bool logStart)
{
    if (logStart) {
        bool ok = false;
        const double check1 = m_settings.get(QStringLiteral("Check1"), QStringLiteral("0")).trimmed().toDouble(&ok);
        QString name;
        if (m_settings.contains(QStringLiteral("Log_Filename")))
            name = m_settings.get(QStringLiteral("Log_Filename"));
        else
            name = ok && check1 == 1 ? LogFile_name(m_clock) : QStringLiteral("0");
        Savename_text->setText(name);
    }

    for (int ch = 0; ch < ChCount; ++ch) {
        QCheckBox *box = log_Check1[size_t(ch)];
        if (m_model.Ch_noreply[size_t(ch)] == 1) {
            box->setEnabled(false);
            box->setChecked(false);
        } else {
            box->setEnabled(true);
        }
    }
    if (!logStart)
        return;

    // Fresh values for the first line: one poll step per ticked box.
    for (int ch = 0; ch < ChCount; ++ch) {
        if (!log_Check1[size_t(ch)]->isChecked())
            continue;
        if (m_ended || !m_line || m_line->End_flag())
            break;
        m_line->Data_poll();
        SelectDispItem();
    }
    Command1_Click(0);
}
