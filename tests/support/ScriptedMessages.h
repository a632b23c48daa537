#pragma once
// The message service of the tests: records every message and answers from a queue,
// else with the first button's positive answer (Ok / Yes / Retry).
#include "platform/ui/Messages.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace platform {

class ScriptedMessages : public MessageService
{
public:
    MsgAnswer show(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon) override;
    QStringList texts;
    QStringList titles;
    QList<MsgAnswer> answers;
    // Runs while a box stands, before it is answered (a test lets the event loop turn there,
    // as it does under a real box).
    std::function<void(const QString &text)> whileShown;
};

} // namespace platform
