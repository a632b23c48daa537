#pragma once
// Lines of the program's text files in the sequential "write" style: every item in double
// quotes, items separated by commas, CR LF at the end, UTF-8. Also the date and time texts
// those files carry and the one way they are appended to.
#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace writestyle {

// text with every control character (line breaks, tabs, NUL) and the Unicode line and
// paragraph separators replaced by a blank, so one text stays one field of one line.
QString singleLine(const QString &text);

// One item: the single-line text in double quotes with any double quote inside doubled,
// so an item can neither end early nor split the line.
QString quoted(const QString &text);

// The items quoted and joined into one line ended by CR LF: each item followed by a comma
// (trailingComma), or the items separated by commas with none at the end.
QByteArray line(const QStringList &items, bool trailingComma);

// A typed text (a channel name) as a cell of a file that spreadsheets open: one that
// begins with "=", "+", "-" or "@" would be taken for a formula, so it gets a leading
// apostrophe, the usual guard. Screens show the text as typed.
QString cellText(const QString &text);

// The date and time forms of the files: the locale's short numeric date with a four-digit
// year and its short time with seconds ("yyyy/MM/dd" and "H:mm:ss" under Japanese), which
// spreadsheets read as a date and a time. A short date that names the month or the day
// (the C locale's "d MMM yyyy") gives way to "yyyy-MM-dd".
struct DateTimeForms {
    QString date;
    QString time;
};
DateTimeForms dateTimeForms(const QLocale &locale = QLocale());
QString dateText(const QDateTime &t, const QLocale &locale = QLocale());
QString timeText(const QDateTime &t, const QLocale &locale = QLocale());

// Outcome of writing lines to a file; reason is the system's text when not ok.
struct FileWrite {
    bool ok = false;
    bool refused = false; // the file or its folder refuses writing (read-only, not ours)
    QString reason;
};
// Opens the file for appending, writes the lines and closes it, so other programs can read
// the file between writes. A file found empty or missing (made on a full disk, deleted
// meanwhile) gets the header lines first. A write that fails part-way (a full disk) is cut
// back, so the file never ends in a torn line.
FileWrite addLines(const QString &path, const QByteArray &lines, const QByteArray &header = QByteArray());
// Replaces the file with the bytes (platform::writeWholeFile): they land whole, or the old
// file stays byte for byte.
FileWrite replaceLines(const QString &path, const QByteArray &bytes);

} // namespace writestyle
