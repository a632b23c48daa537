#pragma once
// The per-user settings store: strings in, strings out, keys matched without regard to
// case (as the original store did: "log_Filename" and "Log_Filename" are one value).
// An INI file under the XDG config folder, group "QTR-100 Monitor", in the form QSettings
// reads and writes.
//
// The values live in memory. QSettings only reads the file; the store writes it itself,
// whole, through platform::writeWholeFile, so a failed write (a full disk) leaves the old
// file byte for byte. Saves are gathered and written together, as QSettings does: on
// sync(), on the event loop's next turn after a save, and at destruction. A write takes
// the file as it stands then and changes only the keys saved or removed here since the
// last write landed; other sections of the file are kept as they are.
// Make one object per store and pass it by reference.
#include <QMap>
#include <QSet>
#include <QString>
#include <QTimer>

namespace platform {

class Settings
{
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
    // Writes pending changes to disk now. False when the file could not be written: the
    // old file stays as it was, the changes stay pending and lastError() tells why.
    bool sync();
    // The system's reason for the last failed write; empty once a write has landed.
    QString lastError() const { return m_error; }
    QString fileName() const { return m_path; }

private:
    struct Value {
        QString key; // as spelled in the file, or by the first save
        QString text;
    };
    using Values = QMap<QString, Value>; // lower-case key -> value

    // The file's values of our group and the text of everything else in it; false (with the
    // system's reason when asked) when the file is there but cannot be read.
    static bool read(const QString &path, Values &values, QByteArray &others, QString *reason);
    static QByteArray iniText(const Values &values, const QByteArray &others);
    void changed(const QString &lowerKey);
    bool write();

    QString m_path;
    Values m_values;
    QSet<QString> m_changed; // lower-case keys saved or removed since the last write
    QString m_error;
    QTimer m_flush;
};

} // namespace platform
