// Qt's own texts follow the string table's language: Japanese puts Qt's Japanese
// translation on the application, English and a missing or broken file leave none (not
// even the one put there before), and the program's language choice does the same.
#include "resources/QtTranslation.h"
#include "resources/StringTable.h"
#include "tests/support/JapaneseScript.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A text of Qt's own as the application shows it now: a message box's Yes button.
QString qtYes()
{
    return QCoreApplication::translate("QPlatformTheme", "&Yes");
}

} // namespace

class TestQtTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { setLanguage(Language::English); }

    void followsTheLanguage_data();
    void followsTheLanguage();
    void programLanguageChoice();

private:
    QTemporaryDir m_dir;
};

void TestQtTranslation::initTestCase()
{
    QVERIFY2(QFile::exists(qttranslation::systemFolder() + QStringLiteral("/qtbase_ja.qm")),
             "Qt's Japanese translation is not installed (scripts/install-deps.sh installs qt6-translations-l10n)");
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("empty")));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("broken")));
    QFile broken(m_dir.filePath(QStringLiteral("broken/qtbase_ja.qm")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    QVERIFY(broken.write("not a translation file") > 0);
}

// Each row starts with Qt's Japanese texts in place, as after a choice of Japanese.
void TestQtTranslation::followsTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("folder"); // empty: where Qt's translations are installed
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("japanese");

    QTest::newRow("Japanese") << int(Language::Japanese) << QString() << true << true;
    QTest::newRow("English") << int(Language::English) << QString() << true << false;
    QTest::newRow("Japanese, no translation there") << int(Language::Japanese) << "empty" << false << false;
    QTest::newRow("Japanese, a broken file") << int(Language::Japanese) << "broken" << false << false;
}

void TestQtTranslation::followsTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, folder);
    QFETCH(bool, result);
    QFETCH(bool, japanese);
    QVERIFY(qttranslation::use(Language::Japanese));
    QVERIFY(hasJapaneseScript(qtYes()));

    const QString from = folder.isEmpty() ? qttranslation::systemFolder() : m_dir.filePath(folder);
    QCOMPARE(qttranslation::use(Language(language), from), result);
    QCOMPARE(hasJapaneseScript(qtYes()), japanese);
    if (!japanese)
        QCOMPARE(qtYes(), QStringLiteral("&Yes"));
    // A second choice replaces the first; none stays behind when English follows.
    QVERIFY(qttranslation::use(Language(language), from) == result);
    QVERIFY(qttranslation::use(Language::English));
    QCOMPARE(qtYes(), QStringLiteral("&Yes"));
}

// The choice the program makes at start brings Qt's texts with it, and the way back too.
void TestQtTranslation::programLanguageChoice()
{
    setLanguage(Language::Japanese);
    QVERIFY(hasJapaneseScript(qtYes()));
    setLanguage(Language::English);
    QCOMPARE(qtYes(), QStringLiteral("&Yes"));
}

QTEST_GUILESS_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
