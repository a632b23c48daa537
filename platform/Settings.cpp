#include "platform/Settings.h"

#include "platform/AppIdentity.h"

#include <QFile>
#include <QSettings>
#include <QUrl>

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
    if (!v.isValid())
        return def;
    // A value written into the file by hand with an unquoted comma reads as a list; the
    // setting is the text as written. (Values this program stores are always quoted.)
    if (v.metaType().id() == QMetaType::QStringList)
        return writtenText(k, v.toStringList());
    return v.toString();
}

QString Settings::writtenText(const QString &storedKey, const QStringList &items) const
{
    QFile f(m_s->fileName());
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString section = QString::fromLatin1(SettingsSection);
        bool inSection = false;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                inSection = QUrl::fromPercentEncoding(line.mid(1, line.size() - 2).toUtf8()) == section;
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (!inSection || eq < 0 ||
                QUrl::fromPercentEncoding(line.left(eq).trimmed().toUtf8()) != storedKey)
                continue;
            // As the store reads it: up to a comment, without the blanks around it. Quotes
            // and escapes are left to the store's own reading below.
            const QString text = line.mid(eq + 1).section(QLatin1Char(';'), 0, 0).trimmed();
            if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\\')))
                return text;
            break;
        }
    }
    return items.join(QLatin1Char(','));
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
