// The main window's menus and page switches: every menu item reaches its window or
// action, the time-out choice, printer selection and printing (to a PDF file when no
// printer is installed), help, the alarm colours kept at exit, and the switches of the
// channel groups, display modes, list pages, main tabs and the one-channel channel.
#include "core/Model.h"
#include "dialogs/SubDisp_About.h"
#include "dialogs/SubDisp_Alarm.h"
#include "dialogs/SubDisp_AllSaveLoad.h"
#include "dialogs/SubDisp_Chname.h"
#include "dialogs/SubDisp_History.h"
#include "dialogs/SubDisp_SaveLoad.h"
#include "dialogs/prnselect.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/FileFaults.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/FileBytes.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The fixture each test builds on its stack: a fresh store file, a fixed clock, scripted message
// boxes and one main window. Members are initialised in the order they are declared, and the path
// of settings is computed from dir, so dir must stay above it. The window pointer comes last and
// is filled only in the constructor body, when the model, store and clock it is given already
// exist.
struct Kit {
    QTemporaryDir dir;
    Model m;
    platform::Settings settings{dir.filePath(QStringLiteral("store.ini"))};
    platform::ManualClock clock{QDateTime(QDate(2024, 3, 7), QTime(15, 5, 7))};
    platform::ScriptedMessages msgs;
    // Raised by the beep hook, which captures this; it counts from the moment the hook is set,
    // including while the window is being built.
    int beeps = 0;
    std::unique_ptr<MainDisp> w;

    // The language, the message script and the beep hook are set before the window is created, so
    // that whatever its construction says or beeps is caught by the fixture.
    Kit()
    {
        setLanguage(Language::English);
        platform::setMessages(&msgs);
        platform::setBeepHook([this] { ++beeps; });
        w = std::make_unique<MainDisp>(m, settings, clock);
        // As the program entry leaves it: default options, names in every list.
        w->settingPage()->ui().Option1[0]->setChecked(true);
        w->listPage()->ui().Option2[0]->setChecked(true);
        w->CHname_read();
        // Replaces everything that would depend on the machine: no printers, a cancelled PDF file
        // choice, and a help opener that reports success. A test that needs another answer assigns
        // its own function after building the Kit.
        w->services().printerNames = [] { return QStringList(); };
        w->services().defaultPrinterName = [] { return QString(); };
        w->services().choosePdfFile = [] { return QString(); };
        w->services().openHelp = [](const QUrl &) { return true; };
        // Drops what start-up reported, so that a test can check for an empty list or an exact
        // count of its own messages.
        msgs.texts.clear();
        msgs.titles.clear();
    }
    // The window goes first, while the message script and beep hook are still in place for
    // anything its destruction triggers. Both hooks are then removed because they refer to this
    // object, which is about to disappear.
    ~Kit()
    {
        w.reset();
        platform::setBeepHook({});
        platform::setMessages(nullptr);
    }
    // Counts the checked time-out items. The items are numbered from 1 to 14 and index 0 is not
    // looked at; a result of 1 shows that the choice is exclusive.
    int checkedTimeouts() const
    {
        int n = 0;
        for (int k = 1; k <= 14; ++k)
            n += w->menus()->mnuTime1[size_t(k)]->isChecked() ? 1 : 0;
        return n;
    }
};

// Reads the page size from the first /MediaBox entry in the raw PDF bytes, as upper corner minus
// lower corner: [0 0 842 595] gives 842 x 595. Without a match the result is the invalid size, -1
// by -1, so a check for width greater than height fails as well.
QSizeF mediaBox(const QByteArray &pdf)
{
    // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset the
    // search.
    static const QRegularExpression re(
        QStringLiteral(R"(/MediaBox\s*\[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*\])"));
    const QRegularExpressionMatch mt = re.match(QString::fromLatin1(pdf));
    return mt.hasMatch() ? QSizeF(mt.captured(3).toDouble() - mt.captured(1).toDouble(),
                                  mt.captured(4).toDouble() - mt.captured(2).toDouble())
                         : QSizeF();
}

} // namespace

// Qt Test calls each private slot as a test and runs it once per row of the slot with the same
// name plus _data, if there is one. Since the Kit is local to the test, each row starts with a new
// window and a new store; only the help folder beside the program is shared between tests.
class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    void timeOutMenu_data();
    void timeOutMenu();
    void timeOutChecksFromPortSetup();
    void menuItemsReachTheirWindows_data();
    void menuItemsReachTheirWindows();
    void historyViewerFedAndRefilled();
    void help_data();
    void help();
    void helpCopyWithoutRoom();
    void printerSelection_data();
    void printerSelection();
    void printToPdfWithoutPrinter();
    void settingGroups_data();
    void settingGroups();
    void displayModes_data();
    void displayModes();
    void listPages_data();
    void listPages();
    void mainTabRunsItemChoice();
    void oneChannelChoiceIsStored();
    void exitKeepsConfirmedColours();
};

// Each row lists the items to trigger in order and the time-out expected after the last one. With
// {9, 1}, item 1 must win and give 100 ms.
void TestMenus::timeOutMenu_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("timeOutMs");
    QTest::newRow("first item") << QList<int>{1} << 100;
    QTest::newRow("last item") << QList<int>{14} << 4000;
    QTest::newRow("1500 ms") << QList<int>{11} << 1500;
    QTest::newRow("another, then the first") << QList<int>{9, 1} << 100;
    // Triggering an ordinary checkable action twice would uncheck it. This row makes sure the
    // chosen item stays checked.
    QTest::newRow("the checked item again") << QList<int>{13, 13} << 3000;
}

void TestMenus::timeOutMenu()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, timeOutMs);
    Kit k;
    // A failed check returns from the test here, before the pointer is used to read the time-out.
    QVERIFY(k.w->QTR100Com);
    for (int i : clicks)
        k.w->menus()->mnuTime1[size_t(i)]->trigger();
    const int last = clicks.last();
    QCOMPARE(k.checkedTimeouts(), 1);
    QVERIFY(k.w->menus()->mnuTime1[size_t(last)]->isChecked());
    // The model holds the number of the menu item, not milliseconds: item 11 is stored as 11 while
    // the link gets 1500.
    QCOMPARE(int(k.m.Time_Count), last);
    QCOMPARE(k.w->QTR100Com->TimeOut(), timeOutMs);
    // The choice is kept at exit, not when it is made.
    QVERIFY(!k.settings.contains(QStringLiteral("Time_Count")));
}

// The reverse direction of the time-out choice: it is made outside the menu, and the check marks
// must follow. The signal is emitted by hand, so no port setup window is needed.
void TestMenus::timeOutChecksFromPortSetup()
{
    Kit k;
    LineWork *lw = k.w->createLineWork();
    QVERIFY(lw);
    // The model and the signal argument carry the same number, so the state is consistent
    // whichever of the two the receiver reads.
    k.m.Time_Count = 6;
    emit lw->timeoutChoiceApplied(6);
    QCOMPARE(k.checkedTimeouts(), 1);
    QVERIFY(k.w->menus()->mnuTime1[6]->isChecked());
}

// The rows carry names instead of actions, because the actions exist only once the test function
// has built its Kit.
void TestMenus::menuItemsReachTheirWindows_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("alarm colour") << "mnuColor";
    QTest::newRow("alarm history") << "numhyst";
    QTest::newRow("version") << "numabout";
    QTest::newRow("channel names") << "mnuCHname";
    QTest::newRow("save/load one channel") << "mnuSave_CH";
    QTest::newRow("save/load all channels") << "mnuSave_ALL";
    QTest::newRow("data clear") << "mnuClear";
    QTest::newRow("end") << "mnuEnd";
}

// Looks the item up in a table and follows one of two paths: an item with a window must create it
// on the first trigger and reuse it on the second, while an item without one must ask its
// question.
void TestMenus::menuItemsReachTheirWindows()
{
    QFETCH(QString, item);
    Kit k;
    MainDisp &w = *k.w;
    struct Entry {
        QAction *action;
        std::function<QWidget *()> window; // the window the item opens, or null
        int question;                      // the message it asks instead, or 0
    };
    // The window functions are called before and after the trigger, so they must query the main
    // window each time instead of holding a pointer. A nullptr makes an empty std::function, which
    // sends the entry down the question path.
    const QHash<QString, Entry> entries{
        {"mnuColor",
         {w.menus()->mnuColor, [&] { return static_cast<QWidget *>(w.menus()->existingAlarmDialog()); }, 0}},
        {"numhyst",
         {w.menus()->numhyst, [&] { return static_cast<QWidget *>(w.menus()->existingHistoryDialog()); }, 0}},
        {"numabout",
         {w.menus()->numabout, [&] { return static_cast<QWidget *>(w.menus()->existingAboutDialog()); }, 0}},
        {"mnuCHname", {w.menus()->mnuCHname, [&] { return static_cast<QWidget *>(w.subDispChname()); }, 0}},
        {"mnuSave_CH", {w.menus()->mnuSave_CH, [&] { return static_cast<QWidget *>(w.subDispSaveLoad()); }, 0}},
        {"mnuSave_ALL", {w.menus()->mnuSave_ALL, [&] { return static_cast<QWidget *>(w.subDispAllSaveLoad()); }, 0}},
        {"mnuClear", {w.menus()->mnuClear, nullptr, 60}},
        {"mnuEnd", {w.menus()->mnuEnd, nullptr, 17}},
    };
    // A name that is not in the table gives a value-initialised Entry with a null action, which
    // the next check catches before anything is triggered.
    const Entry e = entries.value(item);
    QVERIFY(e.action);
    if (e.window)
        QVERIFY(!e.window());
    // Declines the question of "data clear" and "end", so neither is carried out. For the items
    // that open a window the answer is simply left over.
    k.msgs.answers << platform::MsgAnswer::No;
    e.action->trigger();
    if (e.window) {
        QWidget *win = e.window();
        QVERIFY(win);
        QVERIFY(win->isVisible());
        QVERIFY(!win->isModal()); // the menus' windows never block the main window
        QVERIFY(k.msgs.texts.isEmpty());
        // Opened again: the same window.
        e.action->trigger();
        // Comparing the pointers shows that no second window was made. This path triggers the item
        // twice, which is why the alarm colour item is expected to beep twice below.
        QCOMPARE(e.window(), win);
    } else {
        QVERIFY(k.msgs.texts.contains(LoadResString(e.question)));
    }
    // Only the alarm colour item beeps of these.
    QCOMPARE(k.beeps, item == QLatin1String("mnuColor") ? 2 : 0);
    if (item == QLatin1String("numabout"))
        QCOMPARE(w.menus()->existingAboutDialog()->Label4->text(), QStringLiteral("1.0.2"));
}

// Follows history entries into the viewer by three routes: a signal emitted by hand, the real
// writer, and the bulk copy made when the menu item is triggered. One viewer must serve all three.
void TestMenus::historyViewerFedAndRefilled()
{
    Kit k;
    MainDisp &w = *k.w;
    LineWork *lw = w.createLineWork();
    QVERIFY(lw);
    // An event from the line work creates the viewer hidden and writes its row.
    QVERIFY(!w.menus()->existingHistoryDialog());
    // The first argument is the grid row and the four texts fill columns 0 to 3, so "Ch02" is
    // expected at row 7, column 2.
    emit lw->historyLineAdded(7, QStringLiteral("2024/3/7"), QStringLiteral("3:5:7 PM"), QStringLiteral("Ch02"),
                              QStringLiteral("Alarm 1 was turned on."));
    SubDisp_History *v = w.menus()->existingHistoryDialog();
    QVERIFY(v);
    QVERIFY(v->isHidden());
    QCOMPARE(v->TextMatrix(7, 2), QStringLiteral("Ch02"));
    // The real writer goes the same way.
    k.m.His_File = k.dir.filePath(QStringLiteral("His.txt"));
    // Chooses the row the writer fills next; row 50 keeps its entry apart from the one at row 7.
    k.m.His_Row = 50;
    // The channel is passed counting from 0, so 4 appears as "Ch05". The code "NAK" comes out as
    // the text for it from the string table.
    lw->history().History_Write(QStringLiteral("NAK"), 4, 0);
    QCOMPARE(v->TextMatrix(50, 3), LoadResString(str::NakReturned));
    QCOMPARE(v->TextMatrix(50, 2), QStringLiteral("Ch05"));

    // The menu copies the whole table into the grid, then shows it.
    for (int r = 1; r <= 100; ++r)
        for (int c = 0; c < 4; ++c)
            k.m.His_Data[size_t(c)][size_t(r)] = QStringLiteral("%1/%2").arg(r).arg(c);
    v->setTextMatrix(101, 0, QStringLiteral("spare"));
    w.menus()->numhyst->trigger();
    QCOMPARE(w.menus()->existingHistoryDialog(), v);
    QVERIFY(v->isVisible());
    // Each cell holds its own coordinates, so a swapped or shifted copy shows up at once. Cell (7,
    // 2) must now read "7/2" instead of the "Ch02" written earlier.
    for (int r = 1; r <= 100; ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(v->TextMatrix(r, c), QStringLiteral("%1/%2").arg(r).arg(c));
}

void TestMenus::help_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("lang");
    QTest::newRow("English table") << int(Language::English) << "KDV-QTR01M_E.html" << QByteArray("lang=\"en\"");
    QTest::newRow("Japanese table") << int(Language::Japanese) << "KDV-QTR01M_J.html" << QByteArray("lang=\"ja\"");
}

// Triggers the help item with a recording opener, then checks the name and the content of the file
// it was handed.
void TestMenus::help()
{
    QFETCH(int, language);
    QFETCH(QString, file);
    QFETCH(QByteArray, lang);
    Kit k;
    // Must come after the Kit, whose constructor sets English.
    setLanguage(Language(language));
    // A failed check returns early; the guard puts the English table back on that path too.
    const auto restore = qScopeGuard([] { setLanguage(Language::English); });
    QList<QUrl> opened;
    k.w->services().openHelp = [&](const QUrl &u) {
        opened << u;
        return true;
    };
    // Whatever is stored, only the language of the table decides.
    k.settings.save(QStringLiteral("Language"), QStringLiteral("en"));
    k.w->menus()->numhelp2->trigger();
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.at(0).isLocalFile());
    QCOMPARE(QFileInfo(opened.at(0).toLocalFile()).fileName(), file);
    // Reading the file proves that it exists, and its lang attribute shows that the content
    // matches the language and not just the file name.
    const QByteArray html = fileBytes(opened.at(0).toLocalFile());
    QVERIFY(html.contains(lang));
    QVERIFY(html.contains("KDV-QTR01M"));
    QVERIFY(k.msgs.texts.isEmpty());
    // A second opening finds the same document.
    k.w->menus()->numhelp2->trigger();
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(1), opened.at(0));

    // Nothing to show it with: the operator is told.
    k.w->services().openHelp = [](const QUrl &) { return false; };
    k.w->menus()->numhelp2->trigger();
    // Exactly one message: the two successful openings before it must have added none.
    QCOMPARE(k.msgs.texts.size(), 1);
    QCOMPARE(k.msgs.texts.at(0), LoadResString(str::HelpFailed));
}

// An older copy of the help that cannot be replaced stays as it was, and the operator
// reads why the help did not open.
void TestMenus::helpCopyWithoutRoom()
{
    // The recording opener doubles as proof that nothing is opened when the copy fails, since its
    // list must then stay empty.
    Kit k;
    QList<QUrl> opened;
    k.w->services().openHelp = [&](const QUrl &u) {
        opened << u;
        return true;
    };
    // This is the real folder beside the test program, not the Kit's temporary one, so files in it
    // outlast the test.
    const QString dir = platform::programFolder() + QStringLiteral("/Help");
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/KDV-QTR01M_E.html");
    QFile old(path);
    // Truncate overwrites whatever copy an earlier help test left, so the starting content is
    // known.
    QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("<html>an older help</html>");
    // Closing flushes the old text to disk before the size limit applies and before the menu item
    // looks at the file.
    old.close();
    {
        // The limit lasts for this block only. The help is too large for it, so writing the new
        // copy fails partway, and the old one must survive that.
        FileSizeLimit limit(100);
        k.w->menus()->numhelp2->trigger();
    }
    QVERIFY(opened.isEmpty());
    QCOMPARE(fileBytes(path), QByteArray("<html>an older help</html>"));
    // The message has two parts: the general failure text, then on a new line the system's reason.
    QCOMPARE(k.msgs.texts, QStringList{LoadResString(str::HelpFailed) + QStringLiteral("\nFile too large")});
    QCOMPARE(k.msgs.titles, QStringList{LoadResString(str::ProgramName)});
    // The trailing * also matches names with something added to the file name, which is how a
    // leftover partial copy would be found.
    QCOMPARE(QDir(dir).entryList({QStringLiteral("KDV-QTR01M_E.html*")}, QDir::Files),
             QStringList{"KDV-QTR01M_E.html"}); // no temporary file left behind
    // With room again, the current help replaces the old copy.
    k.w->menus()->numhelp2->trigger();
    QCOMPARE(opened.size(), 1);
    QVERIFY(fileBytes(path).contains("KDV-QTR01M"));
}

// A rejected name shows the dialog again, so the number of steps is also the number of showings
// expected. An empty step list means the dialog must not appear.
void TestMenus::printerSelection_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QStringList>("steps");   // per showing: "ok", "type X", "pick N", "cancel", "close"
    QTest::addColumn<QString>("current");     // current printer afterwards
    QTest::addColumn<QList<int>>("messages"); // string ids shown
    // "Laser A" is listed twice on purpose, so installed printers may share a name; index 1 is
    // "Laser B".
    const QStringList three{QStringLiteral("Laser A"), QStringLiteral("Laser B"), QStringLiteral("Laser A")};
    QTest::newRow("pick another") << three << "Laser A" << QStringList{"pick 1"} << "Laser B" << QList<int>{};
    QTest::newRow("OK keeps the current") << three << "Laser B" << QStringList{"ok"} << "Laser B" << QList<int>{};
    QTest::newRow("cancel keeps the current")
        << three << "Laser B" << QStringList{"cancel"} << "Laser B" << QList<int>{};
    // Names are compared with regard to case: "laser b" is refused with message 931, the dialog
    // returns, and "Laser B" is accepted.
    QTest::newRow("unknown name is reported, then picked")
        << three << "Laser A" << QStringList{"type laser b", "type Laser B"} << "Laser B" << QList<int>{931};
    QTest::newRow("unknown name twice, then cancel")
        << three << "Laser A" << QStringList{"type X", "type Y", "cancel"} << "Laser A" << QList<int>{931, 931};
    QTest::newRow("close box with the current installed")
        << three << "Laser B" << QStringList{"close"} << "Laser B" << QList<int>{};
    QTest::newRow("no default: the first printer is current")
        << three << "" << QStringList{"close"} << "Laser A" << QList<int>{};
    // The close box has its name checked as OK does, so "Gone" is reported and the dialog comes
    // back. Cancel is not checked and leaves the current printer as it was, even though it is not
    // installed.
    QTest::newRow("close box with the current gone, then cancel")
        << three << "Gone" << QStringList{"close", "cancel"} << "Gone" << QList<int>{931};
    QTest::newRow("no printer installed") << QStringList{} << "" << QStringList{} << "" << QList<int>{930};
}

void TestMenus::printerSelection()
{
    QFETCH(QStringList, printers);
    QFETCH(QString, defaultName);
    QFETCH(QStringList, steps);
    QFETCH(QString, current);
    QFETCH(QList<int>, messages);
    Kit k;
    k.w->services().printerNames = [&] { return printers; };
    k.w->services().defaultPrinterName = [&] { return defaultName; };
    int shown = 0;
    QStringList editTexts;
    // Takes the place of the modal run and works the dialog through its own buttons, one step per
    // showing.
    k.w->services().runPrinterDialog = [&](prnselect &d) {
        // Inside the lambda a failed check returns only from the lambda; the failure is recorded
        // and the test function goes on.
        QVERIFY(d.isModal());
        editTexts << d.prnName->currentText();
        // If the dialog is shown more often than scripted, the missing step counts as "cancel".
        // That ends the repetition, and the comparison of shown with the step count then reports
        // the difference.
        const QString step = steps.value(shown++, QStringLiteral("cancel"));
        if (step == QLatin1String("ok")) {
            d.prnOK->click();
        } else if (step.startsWith(QLatin1String("pick "))) {
            // "pick " and "type " are both five characters long, so mid(5) leaves the argument:
            // "pick 1" gives index 1.
            d.prnName->setCurrentIndex(step.mid(5).toInt());
            d.prnOK->click();
        } else if (step.startsWith(QLatin1String("type "))) {
            d.prnName->lineEdit()->setText(step.mid(5));
            d.prnOK->click();
        } else if (step == QLatin1String("close")) {
            d.close();
        } else {
            d.prnCancel->click();
        }
    };
    k.w->menus()->mnupsel->trigger();
    QCOMPARE(shown, int(steps.size()));
    QCOMPARE(k.w->menus()->currentPrinter(), current);
    QList<int> ids;
    // Turns the message texts back into string ids. Text 931 is matched by its beginning because
    // the refused name follows it, 930 as a whole; anything else becomes -1 and fails the
    // comparison.
    for (const QString &t : k.msgs.texts)
        ids << (t.startsWith(LoadResString(931)) ? 931 : t == LoadResString(930) ? 930 : -1);
    QCOMPARE(ids, messages);
    for (const QString &title : k.msgs.titles)
        QCOMPARE(title, LoadResString(str::ProgramName));
    // Every showing is a new dialog that starts with the current printer's name.
    for (const QString &t : editTexts)
        QCOMPARE(t, defaultName.isEmpty() ? printers.value(0) : defaultName);
    // The report names what was typed.
    if (steps.value(0).startsWith(QLatin1String("type ")))
        QVERIFY(k.msgs.texts.value(0).endsWith(steps.at(0).mid(5)));
}

void TestMenus::printToPdfWithoutPrinter()
{
    Kit k;
    MainDisp &w = *k.w;
    // A precondition for the page check below: the landscape page is expected because the window
    // is wider than it is high.
    QVERIFY(w.width() > w.height());
    int asked = 0;
    QString target;
    // Returns target by reference to the local variable, so assigning target changes the next
    // answer. While it is empty, the file choice counts as cancelled.
    w.services().choosePdfFile = [&] {
        ++asked;
        return target;
    };

    // Cancelled file choice: nothing written, nothing said.
    w.menus()->mnuFilePrint->trigger();
    QCOMPARE(asked, 1);
    QVERIFY(k.msgs.texts.isEmpty());

    // The main window (nothing of the program active) on one landscape page.
    target = k.dir.filePath(QStringLiteral("main.pdf"));
    w.menus()->mnuFilePrint->trigger();
    QCOMPARE(asked, 2);
    const QByteArray pdf = fileBytes(target);
    QVERIFY(pdf.startsWith("%PDF-"));
    const QSizeF box = mediaBox(pdf);
    // Also fails when no page size was found, since the invalid size has equal sides.
    QVERIFY(box.width() > box.height());
    QVERIFY(k.msgs.texts.isEmpty());

    // A file that cannot be written is reported.
    target = k.dir.filePath(QStringLiteral("no/such/folder/main.pdf"));
    w.menus()->mnuFilePrint->trigger();
    // The whole list is compared, so the failure must be reported once and the two earlier
    // attempts must have stayed silent.
    QCOMPARE(k.msgs.texts, QStringList{LoadResString(str::PrintFailed)});
}

void TestMenus::settingGroups_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("rows");
    QTest::newRow("1 to 20") << 0 << 20;
    QTest::newRow("41 to 60") << 2 << 20;
    QTest::newRow("81 to 95") << 4 << 15;
}

// Switches the setting page to one group of 20 channels and checks which labels were rewritten,
// and with which names.
void TestMenus::settingGroups()
{
    QFETCH(int, group);
    QFETCH(int, rows);
    Kit k;
    MainDisp &w = *k.w;
    const int b = group * 20;
    // The key has the channel number in at least two digits: "Chname01" for group 0, "Chname41"
    // for group 2. Only the first channel of the group gets a name of its own; the others show
    // their default.
    k.settings.save(QStringLiteral("Chname%1").arg(b + 1, 2, 10, QLatin1Char('0')), QStringLiteral("Oven A"));
    if (group == 0)
        w.settingPage()->ui().Option1[1]->setChecked(true); // away first, so coming back runs the handler
    // Marks the labels, so that one the switch did not touch can be told from one it filled.
    for (QLabel *l : w.settingPage()->ui().label_setdata)
        l->setText(QStringLiteral("old"));
    w.settingPage()->ui().Option1[size_t(group)]->setChecked(true);
    QCOMPARE(w.settingPage()->ui().label_setdata[0]->text(), QStringLiteral("Oven A"));
    for (int i = 1; i < 20; ++i) {
        // In group 4, i = 14 gives "Ch95", the last channel; from i = 15 on the labels must be
        // left alone.
        const QString expected = i < rows ? QStringLiteral("Ch%1").arg(b + i + 1, 2, 10, QLatin1Char('0'))
                                          : QStringLiteral("old");
        QCOMPARE(w.settingPage()->ui().label_setdata[size_t(i)]->text(), expected);
    }
}

void TestMenus::displayModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tab");
    QTest::newRow("20-channel list, first page") << 0 << 0;
    QTest::newRow("20-channel list, last page") << 0 << 4;
    QTest::newRow("bar graphs 1 to 40") << 1 << 0;
    QTest::newRow("bar graphs 41 to 80") << 2 << 0;
    QTest::newRow("bar graphs 81 to 95") << 3 << 0;
}

// Switches to one display mode and checks that just its own container is shown, and that in list
// mode the rows of channels that did not reply are hidden.
void TestMenus::displayModes()
{
    QFETCH(int, mode);
    QFETCH(int, tab);
    Kit k;
    MainDisp &w = *k.w;
    // Channels 3 and 84 did not answer the start-up scan.
    k.m.Ch_noreply[2] = 1;
    k.m.Ch_noreply[83] = 1;
    w.listPage()->ui().TabStrip1->setCurrentIndex(tab);
    w.listPage()->ui().Option2[size_t(mode == 0 ? 1 : 0)]->setChecked(true); // away first
    w.listPage()->ui().Option2[size_t(mode)]->setChecked(true);
    // isHidden() tells whether the widget itself was hidden, so unlike isVisible() it does not
    // depend on its parents being on screen.
    const auto shown = [&](QWidget *x) { return !x->isHidden(); };
    QCOMPARE(shown(w.listPage()->ui().TabStrip1), mode == 0);
    QCOMPARE(shown(w.listPage()->ui().Frame3), mode == 1);
    QCOMPARE(shown(w.listPage()->ui().Frame4), mode == 2);
    QCOMPARE(shown(w.listPage()->ui().Frame5), mode == 3);
    const int b = tab * 20;
    for (int i = 0; i < 20; ++i) {
        if (mode != 0) {
            QVERIFY(!shown(w.listPage()->ui().Frame_All[size_t(i)]));
            continue;
        }
        if (b == 80 && i >= 15)
            continue; // rows past channel 95 are the refresh's
        // Ch_noreply counts from 0. On the first page i = 2 is channel 3; on the last page 80 + 3
        // = 83 is channel 84. Those two rows must be hidden and the others shown.
        QCOMPARE(shown(w.listPage()->ui().Frame_All[size_t(i)]), k.m.Ch_noreply[size_t(b + i)] != 1);
    }
}

void TestMenus::listPages_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("rows");
    QTest::newRow("21 to 40") << 1 << 20;
    QTest::newRow("81 to 95") << 4 << 15;
}

// The same marking method as for the setting groups, applied to the titles on the list page when
// its tab changes.
void TestMenus::listPages()
{
    QFETCH(int, tab);
    QFETCH(int, rows);
    Kit k;
    MainDisp &w = *k.w;
    const int b = tab * 20;
    // Names the second channel of the page, for example "Chname22" when tab is 1, which is why row
    // i = 1 expects "Dryer" below.
    k.settings.save(QStringLiteral("Chname%1").arg(b + 2, 2, 10, QLatin1Char('0')), QStringLiteral("Dryer"));
    for (QGroupBox *f : w.listPage()->ui().Frame_All)
        f->setTitle(QStringLiteral("old"));
    w.listPage()->ui().TabStrip1->setCurrentIndex(tab);
    for (int i = 0; i < 20; ++i) {
        QString expected = i < rows ? QStringLiteral("Ch%1").arg(b + i + 1, 2, 10, QLatin1Char('0'))
                                    : QStringLiteral("old");
        if (i == 1)
            expected = QStringLiteral("Dryer");
        QCOMPARE(w.listPage()->ui().Frame_All[size_t(i)]->title(), expected);
    }
}

// Changing the main tab must run the item choice again from the combo box, whose index stays at 5
// throughout.
void TestMenus::mainTabRunsItemChoice()
{
    Kit k;
    MainDisp &w = *k.w;
    w.settingPage()->ui().Select_Command->setCurrentIndex(5);
    const int item = k.m.Sel_item;
    const QString caption = w.settingPage()->ui().Frame_main->title();
    // The value 10 serves as the wrong item below; if the real one were 10 too, the test could not
    // tell whether it was restored.
    QVERIFY(item != 10);
    // Something else changed the edited item meanwhile; the tab switch sets it back up.
    k.m.Sel_item = 10;
    w.settingPage()->ui().Frame_main->setTitle(QString());
    w.SSTab2->setCurrentIndex(2);
    QCOMPARE(k.m.Sel_item, item);
    QCOMPARE(w.settingPage()->ui().Frame_main->title(), caption);
    // Spoiled a second time, so that the way back to the first tab has to restore the item by
    // itself.
    k.m.Sel_item = 10;
    w.SSTab2->setCurrentIndex(0);
    QCOMPARE(k.m.Sel_item, item);
}

void TestMenus::oneChannelChoiceIsStored()
{
    Kit k;
    MainDisp &w = *k.w;
    // The 95 channels take indices 0 to 94, and the store keeps the index, not the channel number:
    // index 7 is saved as "7".
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->count(), 95);
    w.oneChannelPage()->ui().tb3_CHName->setCurrentIndex(7);
    QCOMPARE(k.settings.get(QStringLiteral("tab3name")), QStringLiteral("7"));
    w.oneChannelPage()->ui().tb3_CHName->setCurrentIndex(94);
    QCOMPARE(k.settings.get(QStringLiteral("tab3name")), QStringLiteral("94"));
    // Reloading the names keeps the channel and stores nothing new.
    k.settings.save(QStringLiteral("tab3name"), QStringLiteral("x"));
    w.CHname_read();
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->currentIndex(), 94);
    // The "x" is a marker: had the reload been taken for a new choice, the index would have been
    // written over it.
    QCOMPARE(k.settings.get(QStringLiteral("tab3name")), QStringLiteral("x"));
}

// Keeps three places apart: the dialog's working swatches, the confirmed colours in the model, and
// the store. Swatches count from 0, so swatch(1) belongs to Alm2color and swatch(2) to Alm3color.
void TestMenus::exitKeepsConfirmedColours()
{
    Kit k;
    MainDisp &w = *k.w;
    k.settings.save(QStringLiteral("Alm2color"), QStringLiteral("4096"));
    w.regRead();
    QCOMPARE(k.m.Alm2color, 4096);

    w.menus()->mnuColor->trigger();
    SubDisp_Alarm *d = w.menus()->existingAlarmDialog();
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->swatch(1), 4096);
    // Answers the colour choice at once, so no system colour dialog opens and waits.
    d->chooseColour = [](const QColor &) { return std::optional<QColor>(QColor(0x12, 0x34, 0x56)); };
    d->Cmd_Alm[1]->click();
    // Colours are numbers with red in the lowest byte, then green, then blue: red 0x12, green 0x34
    // and blue 0x56 make 0x563412.
    QCOMPARE(d->swatch(1), 0x563412);

    // The program is closed while the colour is not confirmed: the confirmed one is kept.
    k.msgs.answers << platform::MsgAnswer::No;
    w.menus()->mnuEnd->trigger();
    QVERIFY(k.msgs.texts.contains(LoadResString(str::AskCloseProgram)));
    QCOMPARE(k.settings.get(QStringLiteral("Alm2color")), QStringLiteral("4096"));
    QCOMPARE(k.settings.get(QStringLiteral("Alm1color")), QStringLiteral("255"));
    QCOMPARE(k.m.Alm2color, 4096);
    QVERIFY(w.menus()->existingAlarmDialog()); // the window stays open with its working copy

    // Confirmed with OK, the next exit keeps it.
    d->Cmd_OK->click();
    QCOMPARE(k.m.Alm2color, 0x563412);
    // A deliberately wrong stored value, so the comparison below can succeed only if the end item
    // writes the colour again. It does so even though the closing question is answered with No.
    k.settings.save(QStringLiteral("Alm2color"), QStringLiteral("1"));
    k.msgs.answers << platform::MsgAnswer::No;
    w.menus()->mnuEnd->trigger();
    QCOMPARE(k.settings.get(QStringLiteral("Alm2color")), QString::number(0x563412));

    // A restore while the colour window is open sets its swatches too.
    w.menus()->mnuColor->trigger();
    // 65280 is 0x00FF00, pure green. Only the store changes here; regRead() has to carry it into
    // both the model and the open window.
    k.settings.save(QStringLiteral("Alm3color"), QStringLiteral("65280"));
    w.regRead();
    QCOMPARE(w.menus()->existingAlarmDialog()->swatch(2), 65280);
    QCOMPARE(k.m.Alm3color, 65280);
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
