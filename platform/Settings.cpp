#include "platform/Settings.h"

#include "platform/AppIdentity.h"

#include <QSettings>

namespace platform {

Settings::Settings()
    : m_s(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                      QString::fromLatin1(OrganizationName), QString::fromLatin1(ApplicationName)))
{
    indexKeys();
}

Settings::Settings(const QString &iniPath) : m_s(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    indexKeys();
}

Settings::~Settings()
{
    m_s->sync();
}

void Settings::indexKeys()
{
    m_s->beginGroup(QString::fromLatin1(SettingsSection));
    const QStringList keys = m_s->childKeys();
    for (const QString &k : keys)
        m_keys.insert(k.toLower(), k);
}

QString Settings::storedKey(const QString &key) const
{
    return m_keys.value(key.toLower());
}

QString Settings::get(const QString &key, const QString &def) const
{
    const QString k = storedKey(key);
    if (k.isEmpty())
        return def;
    const QVariant v = m_s->value(k);
    return v.isValid() ? v.toString() : def;
}

void Settings::save(const QString &key, const QString &value)
{
    QString k = storedKey(key);
    if (k.isEmpty()) {
        k = key;
        m_keys.insert(key.toLower(), key);
    }
    m_s->setValue(k, value);
}

bool Settings::contains(const QString &key) const
{
    return !storedKey(key).isEmpty();
}

void Settings::remove(const QString &key)
{
    const QString k = storedKey(key);
    if (k.isEmpty())
        return;
    m_s->remove(k);
    m_keys.remove(key.toLower());
}

bool Settings::sync()
{
    m_s->sync();
    return m_s->status() == QSettings::NoError;
}

QString Settings::fileName() const
{
    return m_s->fileName();
}

} // namespace platform
