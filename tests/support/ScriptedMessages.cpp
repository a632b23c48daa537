/*
 * Logs each message and returns a scripted answer instead of waiting for a user.
 */
#include "tests/support/ScriptedMessages.h"

namespace platform {

MsgAnswer ScriptedMessages::show(const QString &text, const QString &title, MsgButtons buttons, MsgIcon)
{
    texts << text;
    titles << title;
    if (whileShown)
        whileShown(text);
    // Looked at after the hook, so whileShown can still queue this box's answer.
    if (!answers.isEmpty())
        return answers.takeFirst();
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Retry;
    default:
        return MsgAnswer::Ok;
    }
}

} // namespace platform
