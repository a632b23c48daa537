/*
 * Checks the string id constants against the two built-in string tables. The header is read as
 * text, because the names of constants can't be listed at run time, and the pairs of name and
 * number found there feed the tests. headerReadAsCompiled() shows that this reading is complete
 * and agrees with the compiled constants; the other tests rest on that when they look for missing
 * table entries, broken runs and doubled names.
 */
#include "resources/StringIds.h"
#include "resources/StringTableFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct NamedId {
    QString name;
    int id;
};

// The constants as written in the header, in their order.
QList<NamedId> headerIds(QStringList *unread = nullptr)
{
    QFile f(QStringLiteral(QTR_STRING_IDS_HEADER));
    // An unreadable file gives an empty list, which headerReadAsCompiled() turns into a failure
    // through its size check.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Only the start is anchored, so a remark after the semicolon does no harm. A negative or hex
    // number, or a declaration split over two lines, doesn't match and lands in unread.
    static const QRegularExpression line(QStringLiteral("^inline constexpr int (\\w+) = (\\d+);"));
    QList<NamedId> ids;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &l : lines) {
        const auto m = line.match(l);
        if (m.hasMatch())
            ids.append({m.captured(1), m.captured(2).toInt()});
        else if (unread && l.contains(QLatin1String("constexpr")) && !l.trimmed().startsWith(QLatin1String("//")))
            unread->append(l);
    }
    return ids;
}

QHash<QString, int> byName(const QList<NamedId> &ids)
{
    QHash<QString, int> names;
    // insert() overwrites, so a name read twice leaves the hash smaller than the list;
    // headerReadAsCompiled() compares the two sizes to catch this.
    for (const NamedId &n : ids)
        names.insert(n.name, n.id);
    return names;
}

QHash<int, QString> builtIn(const char *code)
{
    return parseStringTable(builtInStringTableData(QString::fromLatin1(code)));
}

} // namespace

class TestStringIds : public QObject
{
    Q_OBJECT

private slots:
    void headerReadAsCompiled();
    void inBothTables_data();
    void inBothTables();
    void runsWhole();
    void oneNamePerText();
};

void TestStringIds::headerReadAsCompiled()
{
    QStringList unread;
    const QList<NamedId> ids = headerIds(&unread);
    QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("constant not in the one-line form: ") + unread.join('|')));
    QVERIFY(ids.size() > 200);
    const QHash<QString, int> names = byName(ids);
    QCOMPARE(names.size(), ids.size());
    // The file read is the one compiled in.
    QCOMPARE(names.value(QStringLiteral("ProgramName")), str::ProgramName);
    QCOMPARE(names.value(QStringLiteral("DecimalPlace")), str::DecimalPlace);
    QCOMPARE(names.value(QStringLiteral("NoTraceSelected")), str::NoTraceSelected);
    QCOMPARE(names.value(QStringLiteral("ChartFileWriteFailed")), str::ChartFileWriteFailed);
}

void TestStringIds::inBothTables_data()
{
    QTest::addColumn<int>("id");
    for (const NamedId &n : headerIds())
        QTest::newRow(qPrintable(n.name)) << n.id;
}

void TestStringIds::inBothTables()
{
    QFETCH(int, id);
    // Static, so the tables are parsed once and not for each row.
    static const QHash<int, QString> en = builtIn("en"), ja = builtIn("ja");
    QVERIFY2(en.contains(id), "not in the English table");
    QVERIFY2(ja.contains(id), "not in the Japanese table");
}

// A run the code walks through (XxxFirst .. XxxLast) has every id in both tables.
void TestStringIds::runsWhole()
{
    const QHash<QString, int> names = byName(headerIds());
    const auto en = builtIn("en"), ja = builtIn("ja");
    int runs = 0;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString &name = it.key();
        // A Last without its First would otherwise go unseen, as the walk below starts from First
        // names only.
        if (name.endsWith(QLatin1String("Last")))
            QVERIFY2(names.contains(name.chopped(4) + QStringLiteral("First")), qPrintable(name));
        if (!name.endsWith(QLatin1String("First")))
            continue;
        const QString lastName = name.chopped(5) + QStringLiteral("Last");
        QVERIFY2(names.contains(lastName), qPrintable(name));
        // Strictly greater: a run has at least two ids.
        QVERIFY2(names.value(lastName) > it.value(), qPrintable(name));
        for (int id = it.value(); id <= names.value(lastName); ++id)
            QVERIFY2(en.contains(id) && ja.contains(id), qPrintable(QStringLiteral("%1 in %2").arg(id).arg(name)));
        ++runs;
    }
    // The exact count makes sure the loop found the runs at all; a new run in the header must be
    // counted here.
    QCOMPARE(runs, 3);
}

// Two names for one text would let the code drift apart; the bounds of a run are the
// only second names.
void TestStringIds::oneNamePerText()
{
    QHash<int, QString> seen;
    for (const NamedId &n : headerIds()) {
        if (n.name.endsWith(QLatin1String("First")) || n.name.endsWith(QLatin1String("Last")))
            continue;
        QVERIFY2(!seen.contains(n.id),
                 qPrintable(QStringLiteral("%1 and %2 both name %3").arg(seen.value(n.id), n.name).arg(n.id)));
        seen.insert(n.id, n.name);
    }
}

QTEST_GUILESS_MAIN(TestStringIds)
#include "tst_stringids.moc"
