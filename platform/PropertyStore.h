#pragma once
// The host's property store: named, typed values a host keeps for each display control
// with its stored layout. Keys match exactly (case counts). A read passes the default and
// gets it back when the key is absent; a write passes the default too, and a value equal
// to its default is not kept (any stored value under that key is dropped), so a store
// only ever holds what differs from the control's defaults.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

class PropertyStore
{
public:
    // The stored value, or def when the key is absent.
    QVariant read(const QString &key, const QVariant &def) const;
    // Typed read: the stored value converted to T, or def when absent or not convertible.
    template<typename T>
    T read(const QString &key, const T &def) const
    {
        const auto it = m_values.constFind(key);
        if (it == m_values.constEnd())
            return def;
        QVariant v = *it;
        if (!v.convert(QMetaType::fromType<T>()))
            return def;
        return v.value<T>();
    }

    // Stores value under key, or removes the key when value equals def.
    void write(const QString &key, const QVariant &value, const QVariant &def);

    bool contains(const QString &key) const { return m_values.contains(key); }
    QStringList keys() const { return m_values.keys(); }
    int size() const { return int(m_values.size()); }
    void clear() { m_values.clear(); }

private:
    QMap<QString, QVariant> m_values;
};

} // namespace platform
