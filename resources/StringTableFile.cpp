/*
 * Turns the raw bytes of a string table into a hash from number to text, and separately fetches
 * such bytes from the resources linked into the program. The parser keeps no state between calls.
 * A table that cannot be opened comes back as empty bytes, which parse to an empty hash with no
 * error reported.
 */
#include "resources/StringTableFile.h"

#include <QFile>

// Outside any namespace: the resource lives in a static library, where the
// linker would otherwise drop its registration.
static void initStringResources()
{
    Q_INIT_RESOURCE(strings);
}

namespace {

// Returns false at the first bad escape, with *out holding only the text before it, so the caller
// must drop it.
bool unescape(QStringView raw, QString *out)
{
    out->clear();
    out->reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'\\') {
            out->append(c);
            continue;
        }
        if (i + 1 >= raw.size())
            return false;
        // Stepping over the escaped character keeps the second backslash of a pair from starting
        // another escape: two backslashes and an n give a backslash and an n, not a line break.
        const QChar e = raw[++i];
        if (e == u'n')
            out->append(u'\n');
        else if (e == u't')
            out->append(u'\t');
        else if (e == u'\\')
            out->append(u'\\');
        else
            return false;
    }
    return true;
}

} // namespace

QHash<int, QString> parseStringTable(const QByteArray &data, QStringList *errors)
{
    QHash<int, QString> table;
    const QString text = QString::fromUtf8(data);
    const QStringList lines = text.split(u'\n');
    auto fail = [errors](int lineNo, const QString &why) {
        if (errors)
            errors->append(QStringLiteral("line %1: %2").arg(lineNo).arg(why));
    };
    for (int n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Only the first tab separates; later ones stay in the text.
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0) {
            fail(n + 1, QStringLiteral("no tab"));
            continue;
        }
        const QStringView idText = line.first(tab);
        bool ok = false;
        const int id = idText.toInt(&ok);
        // toInt accepts a leading plus sign or space, so both are refused here by hand.
        if (!ok || id < 0 || idText.startsWith(u'+') || idText.startsWith(u' ')) {
            fail(n + 1, QStringLiteral("bad id"));
            continue;
        }
        if (table.contains(id)) {
            fail(n + 1, QStringLiteral("id %1 repeated").arg(id));
            continue;
        }
        QString value;
        if (!unescape(line.sliced(tab + 1), &value)) {
            fail(n + 1, QStringLiteral("bad escape"));
            continue;
        }
        table.insert(id, value);
    }
    if (text.contains(QChar::ReplacementCharacter) && errors)
        errors->append(QStringLiteral("not valid UTF-8"));
    return table;
}

QByteArray builtInStringTableData(const QString &code)
{
    initStringResources();
    QFile f(QStringLiteral(":/strings/strings_%1.txt").arg(code));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
