#include "platform/Settings.h"

#include "platform/AppIdentity.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

#include <utility>
#include <vector>

namespace platform {

namespace {

const QString &group()
{
    static const QString name = QString::fromLatin1(SettingsSection);
    return name;
}

// A line of an INI text as QSettings reads it: from its first character that is not
// blank to its end. A quoted text or a backslash carries it over a line end, an unquoted
// ';' ends it, and a line that begins with ';' is a comment.
struct IniLine {
    qsizetype start;
    qsizetype end;
    qsizetype equals; // the first unquoted '=', or -1
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

qsizetype textStart(const QByteArray &d)
{
    return d.startsWith("\xEF\xBB\xBF") ? 3 : 0; // a UTF-8 byte order mark
}

std::vector<IniLine> iniLines(const QByteArray &d)
{
    std::vector<IniLine> lines;
    const qsizetype n = d.size();
    qsizetype pos = textStart(d);
    for (;;) {
        qsizetype start = pos;
        while (start < n && isBlank(d[start]))
            ++start;
        qsizetype i = start, equals = -1;
        bool inQuotes = false;
        while (i < n) {
            const char c = d[i++];
            if (c == '=') {
                if (!inQuotes && equals < 0)
                    equals = i - 1;
            } else if (c == '\n' || c == '\r') {
                if (!inQuotes) {
                    --i;
                    break;
                }
            } else if (c == '\\') {
                if (i < n) {
                    const char next = d[i++];
                    if (i < n && ((next == '\n' && d[i] == '\r') || (next == '\r' && d[i] == '\n')))
                        ++i;
                }
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == ';') {
                if (i == start + 1) {
                    while (i < n && d[i] != '\n' && d[i] != '\r')
                        ++i;
                    while (i < n && isBlank(d[i]))
                        ++i;
                    start = i;
                } else if (!inQuotes) {
                    --i;
                    break;
                }
            }
        }
        if (i <= start)
            return lines;
        lines.push_back({start, i, equals});
        pos = i;
    }
}

// A key or section name as QSettings reads it: %XX and %UXXXX stand for a character,
// '\' for '/'.
QString unescapedKey(const QByteArray &raw)
{
    const QString s = QString::fromUtf8(raw);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            out += u'/';
            continue;
        }
        if (s[i] == u'%' && i + 1 < s.size()) {
            const qsizetype first = s[i + 1] == u'U' ? i + 2 : i + 1;
            const qsizetype digits = s[i + 1] == u'U' ? 4 : 2;
            bool ok = false;
            const ushort code = first + digits <= s.size() ? QStringView(s).sliced(first, digits).toUShort(&ok, 16) : 0;
            if (ok) {
                out += QChar(code);
                i = first + digits - 1;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The form QSettings writes a key in: letters, digits and "_-." as they are, '/' as '\',
// any other character as %XX or %UXXXX.
QByteArray escapedKey(const QString &key)
{
    QByteArray out;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == u'/')
            out += '\\';
        else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
                 || u == u'-' || u == u'.')
            out += char(u);
        else if (u <= 0xFF)
            out += '%' + QByteArray::number(uint(u), 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(uint(u), 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

bool isHexDigit(char16_t u)
{
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// A text as one quoted value that QSettings reads back as exactly that text: commas,
// ';', '=' and the blanks around it are kept by the quotes, quotes and backslashes are
// escaped, control characters written as escapes (a hex digit right after a \x escape is
// escaped too, or it would be read as part of it). A leading '@' marks QSettings' typed
// values; a text that begins with one gets a second.
QByteArray escapedValue(const QString &text)
{
    QString out = QStringLiteral("\"");
    if (text.startsWith(u'@'))
        out += u'@';
    bool afterHex = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hexDigitAfterHex = afterHex && isHexDigit(u);
        afterHex = false;
        if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += c;
        } else if (u == u'\n') {
            out += QLatin1String("\\n");
        } else if (u == u'\r') {
            out += QLatin1String("\\r");
        } else if (u == u'\t') {
            out += QLatin1String("\\t");
        } else if (u < 0x20 || u == 0x7F || hexDigitAfterHex) {
            out += QLatin1String("\\x") + QString::number(uint(u), 16);
            afterHex = true;
        } else {
            out += c;
        }
    }
    out += u'"';
    return out.toUtf8();
}

// The group a section line names ("[name]"; anything after the ']' is not read).
QString sectionName(const QByteArray &line)
{
    const qsizetype close = line.indexOf(']');
    return unescapedKey((close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed());
}

bool inGroup(const QString &section)
{
    return section == group() || section.startsWith(group() + u'/');
}

// The file as QSettings reads it, split: the text after '=' of each key of our group (the
// last one counts, as in QSettings) and every other part of the file as it stands. Keys
// outside any section go under "[General]", where QSettings reads them as well, so that
// our section can come first.
struct IniParts {
    QHash<QString, QString> written; // key within our group -> its value as written
    QByteArray others;
};

IniParts splitIni(const QByteArray &d)
{
    IniParts parts;
    QByteArray outside; // before the first section
    bool inSection = false;
    QString section;
    qsizetype partStart = textStart(d);
    auto endPart = [&](qsizetype end) {
        const QByteArray text = d.mid(partStart, end - partStart);
        if (!inSection)
            outside = text;
        else if (!inGroup(section))
            parts.others += text;
        partStart = end;
    };
    for (const IniLine &l : iniLines(d)) {
        if (d[l.start] == '[') {
            endPart(l.start);
            inSection = true;
            section = sectionName(d.mid(l.start, l.end - l.start));
            continue;
        }
        if (!inSection || !inGroup(section) || l.equals < 0)
            continue;
        QString key = unescapedKey(d.mid(l.start, l.equals - l.start).trimmed());
        if (section != group())
            key = section.mid(group().size() + 1) + u'/' + key;
        parts.written.insert(key, QString::fromUtf8(d.mid(l.equals + 1, l.end - l.equals - 1)));
    }
    endPart(d.size());
    if (!outside.trimmed().isEmpty())
        parts.others.prepend("[General]\n" + outside);
    return parts;
}

// QSettings keeps what it last read of a file and reads it again only when the file's
// size or modification time (to the millisecond) differs: a replacement of the same size
// within the same millisecond would be read as the file before it. Every write reads the
// file first; the replacement's time is moved on past the one read when they meet.
void keepApartForReaders(const QString &path, const QDateTime &before)
{
    if (!before.isValid() || QFileInfo(path).lastModified() > before)
        return;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        f.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime);
}

} // namespace

Settings::Settings()
    : Settings(QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(OrganizationName),
                         QString::fromLatin1(ApplicationName))
                   .fileName())
{
}

Settings::Settings(const QString &iniPath) : m_path(iniPath)
{
    // A store that cannot be read starts empty; a write fails the same way, so the file is
    // never replaced by what this run saved alone.
    QByteArray others;
    read(m_path, m_values, others, nullptr);
    m_flush.setSingleShot(true);
    m_flush.setInterval(0);
    QObject::connect(&m_flush, &QTimer::timeout, &m_flush, [this] { write(); });
}

Settings::~Settings()
{
    write();
}

bool Settings::read(const QString &path, Values &values, QByteArray &others, QString *reason)
{
    values.clear();
    QFile f(path);
    IniParts parts;
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            if (reason)
                *reason = f.errorString();
            return false;
        }
        parts = splitIni(f.readAll());
        f.close();
    }
    others = parts.others;

    // Read through QSettings even when there is no file, so that it forgets what it read
    // of an earlier one (see keepApartForReaders).
    QSettings ini(path, QSettings::IniFormat);
    // All keys at once: within a group QSettings leaves the sections of its subgroups unread.
    const QString prefix = group() + u'/';
    const QStringList keys = ini.allKeys();
    for (const QString &full : keys) {
        if (!full.startsWith(prefix))
            continue;
        const QVariant v = ini.value(full);
        if (!v.isValid())
            continue;
        const QString k = full.mid(prefix.size());
        QString text = v.toString();
        // A value written into the file by hand with an unquoted comma reads as a list;
        // the setting is the text as written, up to a comment, without the blanks around
        // it. Quotes and escapes are left to QSettings' reading.
        if (v.metaType().id() == QMetaType::QStringList) {
            const QString written = parts.written.value(k).trimmed();
            const bool plain = parts.written.contains(k) && !written.contains(u'"') && !written.contains(u'\\');
            text = plain ? written : v.toStringList().join(u',');
        }
        values.insert(k.toLower(), {k, text});
    }
    return true;
}

QByteArray Settings::iniText(const Values &values, const QByteArray &others)
{
    // Our section first: nothing written by hand before it (an open quote reads on over
    // line ends) can take it in.
    QByteArray out;
    if (!values.isEmpty()) {
        out += '[' + escapedKey(group()) + "]\n";
        for (const Value &v : values)
            out += escapedKey(v.key) + '=' + escapedValue(v.text) + '\n';
    }
    if (!out.isEmpty() && !others.isEmpty())
        out += '\n';
    return out + others;
}

QString Settings::get(const QString &key, const QString &def) const
{
    const auto it = m_values.constFind(key.toLower());
    return it == m_values.cend() ? def : it->text;
}

void Settings::save(const QString &key, const QString &value)
{
    const QString k = key.toLower();
    const auto it = m_values.find(k);
    if (it == m_values.end())
        m_values.insert(k, {key, value});
    else
        it->text = value;
    changed(k);
}

bool Settings::contains(const QString &key) const
{
    return m_values.contains(key.toLower());
}

void Settings::remove(const QString &key)
{
    const QString k = key.toLower();
    if (m_values.remove(k))
        changed(k);
}

void Settings::changed(const QString &lowerKey)
{
    m_changed.insert(lowerKey);
    if (!m_flush.isActive())
        m_flush.start();
}

bool Settings::sync()
{
    return write();
}

bool Settings::write()
{
    m_flush.stop();
    if (m_changed.isEmpty())
        return true;
    // The file as it stands now, with the changes made here on top.
    Values values;
    QByteArray others;
    if (!read(m_path, values, others, &m_error))
        return false;
    for (const QString &k : std::as_const(m_changed)) {
        const auto it = m_values.constFind(k);
        if (it == m_values.cend())
            values.remove(k);
        else
            values.insert(k, *it);
    }
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    const QDateTime before = info.lastModified();
    if (!writeWholeFile(m_path, iniText(values, others), &m_error))
        return false;
    keepApartForReaders(m_path, before);
    m_values = std::move(values);
    m_changed.clear();
    m_error.clear();
    return true;
}

} // namespace platform
