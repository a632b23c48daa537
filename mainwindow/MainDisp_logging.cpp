// The logging page: Start, Stop and Browse, the continue box, the sampler and the restore
// of logging at start-up. The file and its schedule are the Logger's.
//
// A Start counts only when its header and first line are in the file: before that
// nothing says "Logging" and the store keeps its "log_start".
//
// A file that cannot be written is always said: at once for the operator's Start, after
// the running job or tick for the start-up restore and the sampler (a job never waits
// for the operator), once per run of failures, and on status panel 2 while it lasts.
#include "mainwindow/MainDisp.h"

#include "core/LogSchedule.h"
#include "core/Model.h"
#include "line/LineWork.h"
#include "platform/AppIdentity.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// A logging message: shown at once, or after the running job or tick (later).
void say(bool later, const QString &text, platform::MsgButtons buttons = platform::MsgButtons::Ok,
         platform::MsgIcon icon = platform::MsgIcon::None, std::function<void(platform::MsgAnswer)> then = {})
{
    if (later) {
        platform::showLater(text, LoadResString(str::ProgramName), buttons, icon, std::move(then));
        return;
    }
    const platform::MsgAnswer a = platform::messages().show(text, LoadResString(str::ProgramName), buttons, icon);
    if (then)
        then(a);
}

// The next line is due one interval from now; the list shows the interval taken.
void scheduleNext(Logger &logger, QComboBox *list)
{
    const int index = logger.schedule(list->currentIndex());
    if (index != list->currentIndex())
        list->setCurrentIndex(index);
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
    case 0:
        startLogging(false);
        break;
    case 1:
        if (!Timer1->isActive())
            return;
        Timer1->stop();
        m_logger->end();
        m_settings.save(QStringLiteral("log_start"), QStringLiteral("0"));
        setPanelText(2, LoadResString(str::LoggingStandby));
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

void MainDisp::startLogging(bool later)
{
    QList<int> channels;
    for (int ch = 0; ch < ChCount; ++ch)
        if (m_model.Ch_noreply[size_t(ch)] == 0 && log_Check1[size_t(ch)]->isChecked())
            channels << ch;
    if (channels.isEmpty()) {
        say(later, LoadResString(str::NoLogChannel));
        return;
    }

    // The answers may come after this window has gone (a message shown later).
    const QPointer<MainDisp> self(this);
    auto begin = [self, channels, later] {
        if (self && !self->m_ended)
            self->beginLogging(channels, later);
    };
    auto chooseThenBegin = [self, begin, later] {
        say(later, LoadResString(str::DesignateNewFile), platform::MsgButtons::Ok, platform::MsgIcon::None,
            [self, begin](platform::MsgAnswer) {
                // A cancelled dialog starts nothing: the name it leaves was not chosen now.
                if (self && !self->m_ended && self->CommonDialog1_Show())
                    begin();
            });
    };

    const bool continueFile = Check1->isChecked();
    if (Savename_text->text().isEmpty()) {
        if (!continueFile) {
            chooseThenBegin();
            return;
        }
        Savename_text->setText(LogFile_name(m_clock));
    } else if (!continueFile) {
        say(later, LoadResString(str::AskOverwriteIndicatedFile), platform::MsgButtons::YesNo,
            platform::MsgIcon::Question, [begin, chooseThenBegin](platform::MsgAnswer a) {
                // Declining must not empty the file the operator did not want overwritten.
                if (a == platform::MsgAnswer::Yes)
                    begin();
                else
                    chooseThenBegin();
            });
        return;
    }
    begin();
}

void MainDisp::beginLogging(const QList<int> &channels, bool later)
{
    if (Timer1->isActive())
        return;
    scheduleNext(*m_logger, Logging_time);
    const Logger::Result r = m_logger->begin(Savename_text->text(), Check1->isChecked(), channels);
    if (r != Logger::Result::Ok) {
        reportLogFailure(r, later);
        return;
    }
    m_settings.save(QStringLiteral("log_start"), QStringLiteral("1"));
    setPanelText(2, LoadResString(str::Logging));
    Command1[0]->setEnabled(false);
    Frame_logging->setEnabled(false);
    Timer1->start();
}

void MainDisp::reportLogFailure(Logger::Result r, bool later)
{
    if (r == Logger::Result::AccessDenied) {
        say(later, LoadResString(str::LogFileRefused));
        return;
    }
    say(later, LoadResString(str::LogWriteFailed) + QLatin1Char('\n') +
                   QDir::toNativeSeparators(Logger::resolvePath(m_logger->path())) + QLatin1Char('\n') +
                   m_logger->failureReason());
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
    const bool wasFailing = m_logger->failing();
    const Logger::Result r = m_logger->sample();
    if (r == Logger::Result::NotDue)
        return;
    if (r == Logger::Result::Ok) {
        if (wasFailing)
            setPanelText(2, LoadResString(str::Logging));
        return;
    }
    // The next line is due one interval after the failure; logging goes on.
    scheduleNext(*m_logger, Logging_time);
    setPanelText(2, LoadResString(str::LogFailing));
    if (!wasFailing)
        reportLogFailure(r, true);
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
    // Inside the scheduler's job: what Start has to say comes after it.
    if (!m_ended)
        startLogging(true);
}
