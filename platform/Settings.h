#pragma once
// The per-user settings store: strings in, strings out, keys matched without regard to
// case (as the original store did: "log_Filename" and "Log_Filename" are one value).
// An INI file under the XDG config folder, group "QTR-100 Monitor".
// Make one object per store and pass it by reference: the key index is per object.
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace platform {

class Settings {
public:
    // Default: the user's store ($XDG_CONFIG_HOME/VARKEL MERIDOX/KDV-QTR01M_R102.ini).
    Settings();
    // A store in the given INI file (tests).
    explicit Settings(const QString &iniPath);
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    // The stored text, or def when the key is absent.
    QString get(const QString &key, const QString &def = QString()) const;
    // Stores the text under the key (under its stored spelling when one exists).
    void save(const QString &key, const QString &value);
    bool contains(const QString &key) const;
    void remove(const QString &key);
    // Writes pending changes to disk; returns false when the file could not be written.
    bool sync();
    QString fileName() const;

private:
    QString storedKey(const QString &key) const;
    // The text of a value that the store reads as a list, as it stands in the file.
    QString writtenText(const QString &storedKey, const QStringList &items) const;
    void indexKeys();
    std::unique_ptr<QSettings> m_s;
    QHash<QString, QString> m_keys;   // lower-case key -> stored spelling
};

} // namespace platform
