#include "platform/PropertyStore.h"

namespace platform {

QVariant PropertyStore::read(const QString &key, const QVariant &def) const
{
    return m_values.value(key, def);
}

void PropertyStore::write(const QString &key, const QVariant &value, const QVariant &def)
{
    // Numbers compare by value across types (a short 0 equals an int 0), as the
    // defaults are given in whatever type the caller has at hand.
    if (value == def)
        m_values.remove(key);
    else
        m_values.insert(key, value);
}

} // namespace platform
