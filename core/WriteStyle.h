#pragma once
// Lines of the program's text files in the sequential "write" style: every item in double
// quotes, items separated by commas, CR LF at the end, UTF-8.
#include <QByteArray>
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

} // namespace writestyle
