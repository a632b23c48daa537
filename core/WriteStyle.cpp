/*
 * Builds quoted, comma-separated lines and the date and time texts that go into them, and writes
 * the bytes to disk. Text passes through singleLine, quoted and line in turn; cellText is a
 * separate step that a caller applies to an item before line quotes it. addLines opens and closes
 * the file on each call, and replaceLines swaps the whole content, so no file state is kept
 * between calls.
 */
#include "core/WriteStyle.h"

#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace writestyle {

namespace {

// The file (or, for a new file, its folder) refuses writing: read-only, or not ours.
bool refused(const QString &file)
{
    const QFileInfo fi(file);
    // A directory under that name, or a missing parent folder, does not count as refused; the
    // caller then has only the reason text.
    if (fi.exists())
        return !fi.isDir() && !fi.isWritable();
    const QFileInfo dir(fi.absolutePath());
    return dir.isDir() && !dir.isWritable();
}

// Position of the first run of `field` outside quoted literal text, or -1.
qsizetype fieldAt(const QString &format, QChar field)
{
    bool inQuote = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A doubled apostrophe flips the flag twice and so leaves the state as it was.
        if (format[i] == QLatin1Char('\''))
            inQuote = !inQuote;
        else if (!inQuote && format[i] == field)
            return i;
    }
    return -1;
}

QString shortTimeWithSeconds(const QString &format)
{
    if (fieldAt(format, QLatin1Char('s')) >= 0)
        return format;
    const qsizetype m = fieldAt(format, QLatin1Char('m'));
    if (m < 0)
        return format;
    qsizetype end = m;
    while (end < format.size() && format[end] == QLatin1Char('m'))
        ++end;
    // The seconds follow the minutes with the separator the locale puts before them.
    qsizetype sep = m;
    // Walks back from the minutes to the hour letter; what lies between is the separator. "HH.mm"
    // gives "." and becomes "HH.mm.ss", and "h:mm AP" becomes "h:mm:ss AP". With no hour before
    // the minutes the walk reaches 0 and ":" is used.
    while (sep > 0 && format[sep - 1] != QLatin1Char('h') && format[sep - 1] != QLatin1Char('H'))
        --sep;
    const QString separator = sep > 0 ? format.mid(sep, m - sep) : QStringLiteral(":");
    return format.left(end) + separator + QStringLiteral("ss") + format.mid(end);
}

QString shortNumericDate(const QString &format)
{
    if (format.contains(QLatin1String("MMM")) || format.contains(QLatin1String("ddd")))
        return QStringLiteral("yyyy-MM-dd");
    // "dd/MM/yy" becomes "dd/MM/yyyy". A year already in four digits must be skipped, since
    // replacing each "yy" in it would give eight letters.
    QString f = format;
    // A two-digit year would make lines of different centuries alike.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

} // namespace

QString singleLine(const QString &text)
{
    QString s = text;
    // Characters are replaced one for one, so the length stays the same and a CR LF pair becomes
    // two blanks.
    for (QChar &c : s) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return s;
}

QString quoted(const QString &text)
{
    QString t = singleLine(text);
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Items a and b give "a","b", with trailingComma and "a","b" without. An empty list gives just the
// line end.
QByteArray line(const QStringList &items, bool trailingComma)
{
    QString out;
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0 && !trailingComma)
            out += QLatin1Char(',');
        out += quoted(items[i]);
        if (trailingComma)
            out += QLatin1Char(',');
    }
    return out.toUtf8() + "\r\n";
}

QString cellText(const QString &text)
{
    static const QString formulaStart = QStringLiteral("=+-@");
    // Only the first character counts: a name typed as -5 is stored as '-5.
    if (!text.isEmpty() && formulaStart.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

DateTimeForms dateTimeForms(const QLocale &locale)
{
    return {shortNumericDate(locale.dateFormat(QLocale::ShortFormat)),
            shortTimeWithSeconds(locale.timeFormat(QLocale::ShortFormat))};
}

QString dateText(const QDateTime &t, const QLocale &locale)
{
    return locale.toString(t.date(), dateTimeForms(locale).date);
}

QString timeText(const QDateTime &t, const QLocale &locale)
{
    return locale.toString(t.time(), dateTimeForms(locale).time);
}

FileWrite addLines(const QString &path, const QByteArray &lines, const QByteArray &header)
{
    FileWrite result;
    QFile f(path);
    // Unbuffered: a full disk fails the write itself, not a flush at close.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered | QIODevice::Append)) {
        result.refused = refused(path);
        result.reason = f.errorString();
        return result;
    }
    // This size decides whether the header is written and is also the length a failed write is cut
    // back to.
    const qint64 before = f.size();
    const QByteArray bytes = before == 0 ? header + lines : lines;
    // A short write is retried for the rest: the retry either finishes or tells why not.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as failure too, otherwise a write that makes no progress would loop forever.
        if (n <= 0)
            break;
        done += n;
    }
    if (done == bytes.size()) {
        f.close();
        // Success is decided only after the close, which can still report an error. The file is no
        // longer open then, so the cut-back below is skipped.
        result.ok = f.error() == QFileDevice::NoError;
    }
    if (!result.ok) {
        // Taken before resize and close, which can replace the error text.
        result.reason = f.errorString();
        if (f.isOpen()) {
            f.resize(before);
            f.close();
        }
    }
    return result;
}

FileWrite replaceLines(const QString &path, const QByteArray &bytes)
{
    FileWrite result;
    result.ok = platform::writeWholeFile(path, bytes, &result.reason);
    // Looked up only after a failure, from the file's permissions at that moment.
    result.refused = !result.ok && refused(path);
    return result;
}

} // namespace writestyle
