/*
 * Asks the operator through the installed service, or through a modal Qt box when none is set. A
 * message for later passes through a zero timer, and when that fires it is either shown or, while
 * a hold exists, parked in a list. The end of the last hold posts the parked ones again. The
 * service pointer, hold count and list are plain globals without a lock.
 */
#include "platform/ui/Messages.h"

#include "platform/ui/TitleRoom.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <utility>
#include <vector>

namespace platform {

namespace {
QtMessages &qtMessages()
{
    static QtMessages m;
    return m;
}
MessageService *g_service = nullptr;

// A count, as holds nest: a yield's hold inside a job's takes it from 2 to 1, and nothing is let
// go yet.
int g_holds = 0;
std::vector<std::function<void()>> g_held;

// Runs fn at the event loop's next turn, or once the holds are gone.
void postLater(std::function<void()> fn)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [fn = std::move(fn)]() mutable {
        // Tested when the timer fires, so a hold begun after the posting still counts.
        if (g_holds > 0)
            g_held.push_back(std::move(fn));
        else
            fn();
    });
}

} // namespace

MsgAnswer QtMessages::show(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon)
{
    titleroom::MessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setWindowTitle(title);
    switch (icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgButtons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        // Ok ends here, as does a result that is no listed button; a Yes/No box then answers No.
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
}

MessageService &messages()
{
    return g_service ? *g_service : qtMessages();
}

void setMessages(MessageService *service)
{
    // Null brings the Qt boxes back.
    g_service = service;
}

void showLater(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon,
               std::function<void(MsgAnswer)> then)
{
    // Captured by value, since the caller's strings may be gone when this runs.
    postLater([=, then = std::move(then)] {
        const MsgAnswer answer = messages().show(text, title, buttons, icon);
        if (then)
            then(answer);
    });
}

LaterHold::LaterHold()
{
    ++g_holds;
}

LaterHold::~LaterHold()
{
    if (--g_holds > 0)
        return;
    // Still inside the job: they come at the next turn, which may hold them again.
    std::vector<std::function<void()>> held;
    // Emptied before posting, so no message is posted twice.
    held.swap(g_held);
    for (std::function<void()> &fn : held)
        postLater(std::move(fn));
}

} // namespace platform
