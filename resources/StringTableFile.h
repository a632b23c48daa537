#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Reads one string table file: UTF-8 lines "id<TAB>text", '#' starts a comment
// line, empty lines are skipped. In the text "\n" stands for a line break,
// "\t" for a tab and "\\" for a backslash. Bad lines (no tab, id not a
// non-negative number, id repeated, bad escape) are left out and described in
// *errors with their line number, so a broken line never hides the others.
QHash<int, QString> parseStringTable(const QByteArray &data, QStringList *errors = nullptr);

// Raw file contents of the built-in table of a language code ("en", "ja");
// empty when there is none.
QByteArray builtInStringTableData(const QString &code);
