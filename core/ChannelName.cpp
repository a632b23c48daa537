#include "core/ChannelName.h"

#include "platform/Settings.h"

namespace chname {

namespace {
QString number(int ch)
{
    return QStringLiteral("%1").arg(ch + 1, 2, 10, QLatin1Char('0'));
}
} // namespace

QString key(int ch)
{
    return QStringLiteral("Chname") + number(ch);
}

QString fallback(int ch)
{
    return QStringLiteral("Ch") + number(ch);
}

QString stored(const platform::Settings &settings, int ch)
{
    return settings.get(key(ch), fallback(ch));
}

} // namespace chname
