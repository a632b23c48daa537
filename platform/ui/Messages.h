#pragma once
// One way to ask the operator something. The program installs the Qt implementation;
// tests install a scripted one (tests/support) that records the texts and returns planned answers.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Question, Warning, Critical };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(const QString &text, const QString &title, MsgButtons buttons = MsgButtons::Ok,
                           MsgIcon icon = MsgIcon::None) = 0;
};

// Modal QMessageBox (application modal, the program's window as parent when one is active).
class QtMessages : public MessageService
{
public:
    MsgAnswer show(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon) override;
};

// The installed service (QtMessages until another is installed). The pointer is not owned.
MessageService &messages();
void setMessages(MessageService *service);

// Shows a message through the installed service once the running event (a scheduler job,
// a timer tick) has returned to the event loop, and returns at once: a job or a timer
// never waits for the operator, and the line keeps being polled while the box stands.
// `then` receives the answer.
void showLater(const QString &text, const QString &title, MsgButtons buttons = MsgButtons::Ok,
               MsgIcon icon = MsgIcon::None, std::function<void(MsgAnswer)> then = {});

// While one exists, messages shown later wait; they come at the event loop's first turn
// after the last hold is gone. A job holds them while it lets the window repaint between
// two exchanges, so it never waits for the operator there.
class LaterHold
{
public:
    LaterHold();
    ~LaterHold();
    LaterHold(const LaterHold &) = delete;
    LaterHold &operator=(const LaterHold &) = delete;
};

} // namespace platform
