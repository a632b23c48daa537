// A Start counts only when its header and first line are in the file: before that
// nothing says "Logging" and the store keeps its "log_start".
//
// A file that cannot be written is always said: at once for the operator's Start, after
// the running job or tick for the start-up restore and the sampler (a job never waits
// for the operator), once per run of failures, and on status panel 2 while it lasts.
#include "mainwindow/pages/LoggingPage.h"

#include "core/LogSchedule.h"
#include "core/Model.h"
#include "mainwindow/MainDispServices.h"
#include "mainwindow/pages/PageWidgets.h"
#include "mainwindow/pages/StoredChoices.h"
#include "platform/AppIdentity.h"
#include "platform/Settings.h"
#include "platform/ui/JobHold.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using pagewidgets::makeLabel;

namespace {

QString logNameKey(int ch)
{
    return QStringLiteral("LogName ") + QString::number(ch);
}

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

LoggingPage::LoggingPage(Model &model, platform::Settings &settings, platform::Clock &clock,
                         const MainDispServices &services, QWidget *parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_clock(clock), m_services(services),
      m_logger(std::make_unique<Logger>(model, settings, clock))
{
    buildControls();
    setCaptions();
    m_ui.Timer1 = new QTimer(this);
    m_ui.Timer1->setInterval(200);

    for (int i = 0; i < 3; ++i)
        connect(m_ui.Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(m_ui.Check1, &QCheckBox::toggled, this, &LoggingPage::Check1_Click);
    connect(m_ui.Timer1, &QTimer::timeout, this, &LoggingPage::Timer1_Timer);
}

LoggingPage::~LoggingPage() = default;

void LoggingPage::buildControls()
{
    auto *v = new QVBoxLayout(this);
    m_ui.Label10 = makeLabel(this);
    m_ui.Label57 = makeLabel(this);
    v->addWidget(m_ui.Label10);
    v->addWidget(m_ui.Label57);
    auto *buttons = new QHBoxLayout;
    m_ui.Command1[0] = new QPushButton(this);
    m_ui.Command1[1] = new QPushButton(this);
    buttons->addWidget(m_ui.Command1[0]);
    buttons->addWidget(m_ui.Command1[1]);
    buttons->addStretch();
    v->addLayout(buttons);

    m_ui.Frame_logging = new QGroupBox(this);
    auto *fv = new QVBoxLayout(m_ui.Frame_logging);
    auto *timeRow = new QHBoxLayout;
    m_ui.intervalCaption = makeLabel(m_ui.Frame_logging);
    m_ui.Logging_time = new QComboBox(m_ui.Frame_logging);
    timeRow->addWidget(m_ui.intervalCaption);
    timeRow->addWidget(m_ui.Logging_time);
    timeRow->addStretch();
    fv->addLayout(timeRow);
    auto *checks = new QWidget;
    m_checkGrid = new QGridLayout(checks);
    m_checkGrid->setVerticalSpacing(0);
    for (int ch = 0; ch < ChCount; ++ch)
        m_ui.log_Check1[size_t(ch)] = new QCheckBox(checks);
    placeChecks(5);
    m_checkArea = new QScrollArea(m_ui.Frame_logging);
    m_checkArea->setWidget(checks);
    m_checkArea->setWidgetResizable(true);
    m_checkArea->installEventFilter(this);
    fv->addWidget(m_checkArea, 1);
    // The file's path gets the frame's whole width under its caption: paths are long.
    m_ui.fileNameCaption = makeLabel(m_ui.Frame_logging);
    fv->addWidget(m_ui.fileNameCaption);
    auto *fileRow = new QHBoxLayout;
    m_ui.Savename_text = pagewidgets::makeValue(m_ui.Frame_logging);
    m_ui.Savename_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ui.Command1[2] = new QPushButton(m_ui.Frame_logging);
    fileRow->addWidget(m_ui.Savename_text, 1);
    fileRow->addWidget(m_ui.Command1[2]);
    fv->addLayout(fileRow);
    m_ui.Check1 = new QCheckBox(m_ui.Frame_logging);
    fv->addWidget(m_ui.Check1);
    v->addWidget(m_ui.Frame_logging, 1);
}

void LoggingPage::setCaptions()
{
    // The intervals in the order of the logging schedule's choices; no handler runs.
    {
        const QSignalBlocker block(m_ui.Logging_time);
        for (int id = str::LogIntervalFirst; id <= str::LogIntervalLast; ++id)
            m_ui.Logging_time->addItem(LoadResString(id));
        m_ui.Logging_time->setCurrentIndex(0);
    }
    m_ui.Label10->setText(LoadResString(str::LogConditions));
    m_ui.Label57->setText(LoadResString(str::LogCheckedChannels));
    m_ui.intervalCaption->setText(LoadResString(str::LoggingTime));
    m_ui.fileNameCaption->setText(LoadResString(str::LogFileName));
    m_ui.Check1->setText(LoadResString(str::LogContinue));
    m_ui.Command1[0]->setText(LoadResString(str::LogStart));
    m_ui.Command1[1]->setText(LoadResString(str::LogStop));
    m_ui.Command1[2]->setText(LoadResString(str::Browse));
}

void LoggingPage::setChannelNames(const QStringList &names)
{
    for (int ch = 0; ch < ChCount && ch < names.size(); ++ch)
        m_ui.log_Check1[size_t(ch)]->setText(names.at(ch));
    arrangeChecks();
}

bool LoggingPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_checkArea && event->type() == QEvent::Resize)
        arrangeChecks();
    return QWidget::eventFilter(watched, event);
}

void LoggingPage::arrangeChecks()
{
    if (!m_checkArea || m_checkArea->width() <= 0)
        return;
    int widest = 0;
    for (const QCheckBox *b : m_ui.log_Check1)
        widest = std::max(widest, b->sizeHint().width());
    // The room left beside a scroll bar, whether or not it shows: the columns do not
    // change with it.
    const QMargins m = m_checkGrid->contentsMargins();
    const int room = m_checkArea->width() - 2 * m_checkArea->frameWidth()
                     - m_checkArea->verticalScrollBar()->sizeHint().width() - m.left() - m.right();
    const int spacing = std::max(0, m_checkGrid->horizontalSpacing());
    int columns = 5;
    while (columns > 1 && columns * widest + (columns - 1) * spacing > room)
        --columns;
    placeChecks(columns);
}

void LoggingPage::placeChecks(int columns)
{
    if (columns == m_checkColumns)
        return;
    m_checkColumns = columns;
    const int rows = columns == 5 ? 20 : (ChCount + columns - 1) / columns;
    for (QCheckBox *b : m_ui.log_Check1)
        m_checkGrid->removeWidget(b);
    for (int ch = 0; ch < ChCount; ++ch)
        m_checkGrid->addWidget(m_ui.log_Check1[size_t(ch)], ch % rows, ch / rows);
}

void LoggingPage::restore(platform::Settings &s)
{
    m_restoring = true;
    stored::restoreIndex(m_ui.Logging_time, s, QStringLiteral("Logtim"));
    stored::restoreTick(m_ui.Check1, s, QStringLiteral("Check1"));
    for (int ch = 0; ch < ChCount; ++ch)
        stored::restoreTick(m_ui.log_Check1[size_t(ch)], s, logNameKey(ch));
    m_restoring = false;
}

void LoggingPage::save(platform::Settings &s) const
{
    stored::saveIndex(s, QStringLiteral("Logtim"), m_ui.Logging_time);
    // Until the logging restore has read the name, the page shows none of its own.
    if (m_nameRestored)
        s.save(QStringLiteral("Log_Filename"), m_ui.Savename_text->text());
    stored::saveTick(s, QStringLiteral("Check1"), m_ui.Check1);
    for (int ch = 0; ch < ChCount; ++ch)
        stored::saveTick(s, logNameKey(ch), m_ui.log_Check1[size_t(ch)]);
}

void LoggingPage::programEnded()
{
    m_ended = true;
    m_ui.Timer1->stop();
}

bool LoggingPage::CommonDialog1_Show()
{
    const QString initDir = platform::programFolder() + QStringLiteral("/Logging");
    QString chosen = m_services.logFileDialog ? m_services.logFileDialog(initDir, m_logDialogFileName) : QString();
    const bool accepted = !chosen.isEmpty();
    if (accepted) {
        if (QFileInfo(chosen).suffix().isEmpty())
            chosen += QStringLiteral(".csv");
        m_logDialogFileName = chosen;
    }
    // The dialog's name, confirmed now or earlier, as a cancelled dialog leaves it.
    m_ui.Savename_text->setText(m_logDialogFileName);
    return accepted;
}

void LoggingPage::Command1_Click(int Index)
{
    if (m_ended)
        return;
    switch (Index) {
    case 0:
        startLogging(false);
        break;
    case 1:
        if (!m_ui.Timer1->isActive())
            return;
        m_ui.Timer1->stop();
        m_logger->end();
        m_settings.save(QStringLiteral("log_start"), QStringLiteral("0"));
        emit statusText(LoadResString(str::LoggingStandby));
        m_ui.Command1[0]->setEnabled(true);
        m_ui.Frame_logging->setEnabled(true);
        break;
    case 2:
        CommonDialog1_Show();
        break;
    default:
        break;
    }
}

void LoggingPage::startLogging(bool later)
{
    QList<int> channels;
    for (int ch = 0; ch < ChCount; ++ch)
        if (m_model.Ch_noreply[size_t(ch)] == 0 && m_ui.log_Check1[size_t(ch)]->isChecked())
            channels << ch;
    if (channels.isEmpty()) {
        say(later, LoadResString(str::NoLogChannel));
        return;
    }

    // The answers may come after this page has gone (a message shown later).
    const QPointer<LoggingPage> self(this);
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

    const bool continueFile = m_ui.Check1->isChecked();
    if (m_ui.Savename_text->text().isEmpty()) {
        if (!continueFile) {
            chooseThenBegin();
            return;
        }
        m_ui.Savename_text->setText(LogFile_name(m_clock));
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

void LoggingPage::beginLogging(const QList<int> &channels, bool later)
{
    if (m_ui.Timer1->isActive())
        return;
    scheduleNext(*m_logger, m_ui.Logging_time);
    const Logger::Result r = m_logger->begin(m_ui.Savename_text->text(), m_ui.Check1->isChecked(), channels);
    if (r != Logger::Result::Ok) {
        reportLogFailure(r, later);
        return;
    }
    m_settings.save(QStringLiteral("log_start"), QStringLiteral("1"));
    emit statusText(LoadResString(str::Logging));
    m_ui.Command1[0]->setEnabled(false);
    m_ui.Frame_logging->setEnabled(false);
    m_ui.Timer1->start();
}

void LoggingPage::reportLogFailure(Logger::Result r, bool later)
{
    if (r == Logger::Result::AccessDenied) {
        say(later, LoadResString(str::LogFileRefused));
        return;
    }
    say(later, LoadResString(str::LogWriteFailed) + QLatin1Char('\n')
                   + QDir::toNativeSeparators(Logger::resolvePath(m_logger->path())) + QLatin1Char('\n')
                   + m_logger->failureReason());
}

void LoggingPage::Check1_Click()
{
    const bool ticked = m_ui.Check1->isChecked();
    m_settings.save(QStringLiteral("Check1"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    // The restore ticks the box before the file name is known; the name stored at the
    // last exit must survive until the logging restore reads it.
    if (ticked && !m_restoring)
        m_settings.save(QStringLiteral("log_Filename"), m_ui.Savename_text->text());
}

void LoggingPage::Timer1_Timer()
{
    if (m_ended || !m_ui.Timer1->isActive())
        return;
    // A job keeps the values from being read: the line that fell due is written when it
    // has returned, with the time it is written at.
    if (platform::JobHold::active()) {
        platform::JobHold::afterJob(this, [this] { Timer1_Timer(); });
        return;
    }
    const bool wasFailing = m_logger->failing();
    const Logger::Result r = m_logger->sample();
    if (r == Logger::Result::NotDue)
        return;
    if (r == Logger::Result::Ok) {
        if (wasFailing)
            emit statusText(LoadResString(str::Logging));
        return;
    }
    // The next line is due one interval after the failure; logging goes on.
    scheduleNext(*m_logger, m_ui.Logging_time);
    emit statusText(LoadResString(str::LogFailing));
    if (!wasFailing)
        reportLogFailure(r, true);
}

void LoggingPage::loggingRestore(bool logStart)
{
    m_nameRestored = true;
    if (logStart) {
        bool ok = false;
        const double check1 = m_settings.get(QStringLiteral("Check1"), QStringLiteral("0")).trimmed().toDouble(&ok);
        QString name;
        if (m_settings.contains(QStringLiteral("Log_Filename")))
            name = m_settings.get(QStringLiteral("Log_Filename"));
        else
            name = ok && check1 == 1 ? LogFile_name(m_clock) : QStringLiteral("0");
        m_ui.Savename_text->setText(name);
    }

    for (int ch = 0; ch < ChCount; ++ch) {
        QCheckBox *box = m_ui.log_Check1[size_t(ch)];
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
    for (int ch = 0; ch < ChCount && !m_ended; ++ch)
        if (m_ui.log_Check1[size_t(ch)]->isChecked())
            emit pollRequested();
    // Inside the scheduler's job: what Start has to say comes after it.
    if (!m_ended)
        startLogging(true);
}
