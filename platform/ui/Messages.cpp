#include "platform/ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <utility>

namespace platform {

namespace {
QtMessages &qtMessages()
{
    static QtMessages m;
    return m;
}
MessageService *g_service = nullptr;
} // namespace

MsgAnswer QtMessages::show(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon)
{
    QMessageBox box(QApplication::activeWindow());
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
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
}

MessageService &messages()
{
    return g_service ? *g_service : qtMessages();
}

void setMessages(MessageService *service)
{
    g_service = service;
}

void showLater(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon,
               std::function<void(MsgAnswer)> then)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [=, then = std::move(then)] {
        const MsgAnswer answer = messages().show(text, title, buttons, icon);
        if (then)
            then(answer);
    });
}

} // namespace platform
