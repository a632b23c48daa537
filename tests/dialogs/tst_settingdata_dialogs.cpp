// The setting data dialogs: Move, Save and Load of one channel, Save and Load of all
// channels, with their guards and messages. A small stand-in scheduler serves the posted
// whole-channel writes the way the main window's scheduler does (clears Write_busy at
// the end of each job), so the all-channels Load's wait is exercised for real.
#include "DialogTestKit.h"
#include "SaneBlock.h"

#include "dialogs/SettingDataFile.h"
#include "dialogs/SubDisp_AllSaveLoad.h"
#include "dialogs/SubDisp_SaveLoad.h"
#include "resources/StringIds.h"
#include "tests/support/FileFaults.h"
#include "tests/support/FileBytes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace setdata;

namespace {

// For a Com_sendOne job, ch holds the item number and not the channel; see tick().
struct ServedJob {
    int state;
    int ch;
};

// Serves one request per tick, as the scheduler does, and notes what it served.
class StandInScheduler : public QObject
{
public:
    explicit StandInScheduler(Model &m) : m(m)
    {
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [this] { tick(); });
        timer.start();
    }
    // The state is copied and the job noted before endJob(), which ends the job and changes these
    // fields. Write_busy is cleared for the whole-channel jobs only; a single write leaves it
    // alone, so it cannot end a wait for a channel. In any other state, polling for one, nothing
    // happens.
    void tick()
    {
        const int state = m.Com_state;
        if (state == Com_sendAll || state == Com_sendSel || state == Com_sendOne) {
            served.push_back({state, state == Com_sendOne ? m.Write_item : m.Write_ch});
            if (state != Com_sendOne)
                m.Write_busy = false;
            m.endJob(Com_poll);
        }
    }
    // The channels of one kind of job in the order they were served, which lets the tests check
    // order as well as number.
    QList<int> channels(int state) const
    {
        QList<int> out;
        for (const ServedJob &j : served)
            if (j.state == state)
                out << j.ch;
        return out;
    }
    Model &m;
    QTimer timer;
    std::vector<ServedJob> served;
};

// The names count from 1 while the list index counts from 0: index 7 is "Name8".
QStringList channelNames()
{
    QStringList names;
    for (int ch = 0; ch < 95; ++ch)
        names << QStringLiteral("Name%1").arg(ch + 1);
    return names;
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Item 10 gets base and item 63 gets base + 53, so two different bases never give equal blocks,
// and a shifted item is seen. base + 53 must fit a qint16.
Block valuesFrom(int base)
{
    Block b{};
    for (int i = 0; i < ValueCount; ++i)
        b[size_t(i)] = qint16(base + i);
    return b;
}

// What the file choosers were asked, and the answer they give.
struct Chooser {
    QString answer;
    int calls = 0;
    bool lastSave = false;
    QString lastFolder;
    // Runs while the chooser counts as open, so a test can look at the dialog's state in the
    // middle of a Load.
    std::function<void()> during;
    // The function captures this Chooser by address. It must stay where it is as long as a dialog
    // may call it, and answer may be set after the dialog is made because it is read at the call.
    FileChooser fn()
    {
        return [this](QWidget *, bool save, const QString &folder) {
            ++calls;
            lastSave = save;
            lastFolder = folder;
            if (during)
                during();
            return answer;
        };
    }
};

} // namespace

// The dialogs work on the model of the current kit. A test's own dialog pointers are locals and go
// at its end, before cleanup() drops the kit.
class TestSettingDataDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogTestKit> kit;
    Chooser chooser;
    // Counts the calls of jobPosted, which the dialogs make once per posted job.
    int posted = 0;
    int namesRead = 0;

    // The hooks replace the file dialog and the main window's part. The names must be set before a
    // test picks a channel, since the lists are filled from them. The caller owns the result,
    // except where the dialog deletes itself on closing.
    SubDisp_SaveLoad *makeOne()
    {
        auto *d = new SubDisp_SaveLoad(kit->m);
        d->chooseFile = chooser.fn();
        d->jobPosted = [this] { ++posted; };
        d->CHname_read = [this] { ++namesRead; };
        d->setChannelNames(channelNames());
        return d;
    }
    // No channel names are passed in here; this dialog gets the settings instead, and a Load shows
    // the names stored there.
    SubDisp_AllSaveLoad *makeAll()
    {
        auto *d = new SubDisp_AllSaveLoad(kit->m, *kit->settings);
        d->chooseFile = chooser.fn();
        d->jobPosted = [this] { ++posted; };
        d->CHname_read = [this] { ++namesRead; };
        return d;
    }
    // Makes every channel answer and gives it a model other than 0, which is what counts as
    // connected.
    void presentAll()
    {
        kit->m.Ch_noreply.fill(0);
        kit->m.Model_data.fill(0x0101);
    }

private slots:
    void initTestCase() { setLanguage(Language::English); }
    // chooser is assigned to and not replaced, so its address stays the same from test to test.
    // Everything a test may change is reset here, also after a test that failed halfway.
    void init()
    {
        kit = std::make_unique<DialogTestKit>();
        chooser = Chooser();
        posted = 0;
        namesRead = 0;
    }
    void cleanup() { kit.reset(); }

    void captions()
    {
        QScopedPointer<SubDisp_SaveLoad> one(makeOne());
        QCOMPARE(one->windowTitle(), LoadResString(500));
        QCOMPARE(one->Label1[0]->text(), LoadResString(513));
        QCOMPARE(one->Label1[2]->text(), LoadResString(514));
        QCOMPARE(one->Label1[3]->text(), LoadResString(515));
        QCOMPARE(one->Command1[0]->text(), LoadResString(780));
        QCOMPARE(one->Command1[1]->text(), LoadResString(767));
        QCOMPARE(one->Command1[2]->text(), LoadResString(781));
        QCOMPARE(one->Command1[3]->text(), LoadResString(782));
        QCOMPARE(one->SaveLoad_CHname[1]->count(), 95);
        QScopedPointer<SubDisp_AllSaveLoad> all(makeAll());
        QCOMPARE(all->windowTitle(), LoadResString(530));
        QCOMPARE(all->Label1[0]->text(), LoadResString(531));
        QCOMPARE(all->Label1[1]->text(), QStringLiteral("Loading..."));
        // The label has its text from the start but is shown only while a Load sends.
        QVERIFY(all->Label1[1]->isHidden());
        QVERIFY(all->Label2->text().isEmpty());
    }

    // A reload of the names keeps what each list had selected.
    void namesReloadKeepsTheChoice()
    {
        QScopedPointer<SubDisp_SaveLoad> d(makeOne());
        d->SaveLoad_CHname[0]->setCurrentIndex(7);
        d->SaveLoad_CHname[1]->setCurrentIndex(80);
        QStringList renamed = channelNames();
        // Only the text at index 7 changes, so the selection has to be kept by index; a search for
        // the old name would lose it.
        renamed[7] = "Oven";
        d->setChannelNames(renamed);
        QCOMPARE(d->SaveLoad_CHname[0]->currentIndex(), 7);
        QCOMPARE(d->SaveLoad_CHname[0]->currentText(), QStringLiteral("Oven"));
        QCOMPARE(d->SaveLoad_CHname[1]->currentIndex(), 80);
    }

    void moveGuards_data()
    {
        QTest::addColumn<int>("modelS");
        QTest::addColumn<int>("modelT");
        QTest::addColumn<int>("statS");
        QTest::addColumn<int>("statT");
        QTest::addColumn<int>("message"); // 0: none, moved
        QTest::newRow("source not connected") << 0 << 1 << 0 << 0 << 501;
        // With both missing only the source's message appears, so the source is checked first.
        QTest::newRow("neither connected") << 0 << 0 << 0 << 0 << 501;
        QTest::newRow("target not connected") << 1 << 0 << 0 << 0 << 502;
        // Bit 0x800 of the target's status is the one that refuses a Move. The last row sets the
        // eleven bits below it (0x7FF) and must go through.
        QTest::newRow("AT on the target") << 1 << 1 << 0 << 0x800 << 503;
        QTest::newRow("AT on the source only") << 1 << 1 << 0x800 << 0 << 0;
        QTest::newRow("other status bits") << 1 << 1 << 0 << 0x7FF << 0;
    }
    void moveGuards()
    {
        QFETCH(int, modelS);
        QFETCH(int, modelT);
        QFETCH(int, statS);
        QFETCH(int, statT);
        QFETCH(int, message);
        Model &m = kit->m;
        m.Model_data[2] = qint16(modelS);
        m.Model_data[9] = qint16(modelT);
        m.Stat_data[2] = qint16(statS);
        m.Stat_data[9] = qint16(statT);
        storeChannel(m, 2, valuesFrom(100));
        storeChannel(m, 9, valuesFrom(-300));
        // Item 64 lies just outside the block of items 10..63 and must survive the copy.
        m.Para_data[9][64] = 5;
        QScopedPointer<SubDisp_SaveLoad> d(makeOne());
        d->SaveLoad_CHname[0]->setCurrentIndex(2);
        d->SaveLoad_CHname[1]->setCurrentIndex(9);
        QTest::mouseClick(d->Command1[0], Qt::LeftButton);
        if (message) {
            QCOMPARE(kit->messageIds({501, 502, 503}), QList<int>{message});
            QVERIFY(channelBlock(m, 9) == valuesFrom(-300));
            // A refused Move changes neither the table nor the job state, and nobody is told of a
            // job.
            QCOMPARE(m.Com_state, int(Com_poll));
            QCOMPARE(posted, 0);
        } else {
            QVERIFY(kit->msgs.texts.isEmpty());
            QVERIFY(channelBlock(m, 9) == valuesFrom(100));
            QCOMPARE(m.Para_data[9][64], qint16(5));
            // No scheduler runs in this test, so the posted job stays in Com_state and Write_ch,
            // where it can be looked at.
            QCOMPARE(m.Com_state, int(Com_sendAll));
            QCOMPARE(m.Write_ch, 9);
            QCOMPARE(posted, 1);
            // Only the all-channels Load uses the busy flag; a Move posts its job and does not
            // wait.
            QVERIFY(!m.Write_busy);
        }
    }

    void moveToItselfSendsAgain()
    {
        Model &m = kit->m;
        m.Model_data[4] = 1;
        storeChannel(m, 4, valuesFrom(7));
        QScopedPointer<SubDisp_SaveLoad> d(makeOne());
        d->SaveLoad_CHname[0]->setCurrentIndex(4);
        d->SaveLoad_CHname[1]->setCurrentIndex(4);
        d->Move();
        QVERIFY(channelBlock(m, 4) == valuesFrom(7));
        // Copying a channel onto itself changes no value, yet the job must be posted: it sends the
        // table's values to the controller once more.
        QCOMPARE(m.Com_state, int(Com_sendAll));
        QCOMPARE(m.Write_ch, 4);
    }

    // A second post while the first waits is served after it, not instead of it.
    void postsQueueBehindEachOther()
    {
        Model &m = kit->m;
        m.Model_data.fill(1);
        QScopedPointer<SubDisp_SaveLoad> d(makeOne());
        d->SaveLoad_CHname[0]->setCurrentIndex(0);
        d->SaveLoad_CHname[1]->setCurrentIndex(1);
        d->Move();
        d->SaveLoad_CHname[1]->setCurrentIndex(2);
        d->Move();
        // Nothing serves the jobs here. The first one is already the current job, as in
        // moveGuards(), so isPending() has to count the current job as well as the queued ones.
        QVERIFY(m.isPending(Com_sendAll, 1));
        QVERIFY(m.isPending(Com_sendAll, 2));
    }

    void saveOneChannel()
    {
        Model &m = kit->m;
        // The values run from -27 to 26, so the file holds negative numbers, zero and positive
        // numbers.
        const Block b = valuesFrom(-27);
        storeChannel(m, 5, b);
        QScopedPointer<SubDisp_SaveLoad> d(makeOne());
        d->SaveLoad_CHname[0]->setCurrentIndex(5);
        const QString path = kit->dir.filePath("ch6.dat");
        chooser.answer = path;
        d->Save();
        // The chooser must be asked once, for saving, and be pointed at the settings folder.
        QCOMPARE(chooser.calls, 1);
        QVERIFY(chooser.lastSave);
        QVERIFY(chooser.lastFolder.endsWith(QStringLiteral("/Setdata")));
        QCOMPARE(fileBytes(path), encode(b));
        QVERIFY(kit->msgs.texts.isEmpty());
        QCOMPARE(m.Com_state, int(Com_poll)); // nothing sent

        // Existing file: No keeps it, Yes replaces it.
        storeChannel(m, 5, valuesFrom(1));
        kit->msgs.answers = {platform::MsgAnswer::No};
        d->Save();
        // The overwrite question comes first, then the request to name another file; the order is
        // part of the check.
        QCOMPARE(kit->messageIds({507, 508}), QList<int>({507, 508}));
        QCOMPARE(fileBytes(path), encode(b));
        kit->msgs.texts.clear();
        kit->msgs.answers = {platform::MsgAnswer::Yes};
        d->Save();
        QCOMPARE(fileBytes(path), encode(valuesFrom(1)));
    }

    void saveOneChannelRefusals()
    {
        Model &m = kit->m;
        QScopedPointer<SubDisp_SaveLoad> d(makeOne());
        d->SaveLoad_CHname[0]->setCurrentIndex(3);
        // The bit that stops a Move into a channel also stops a Save from it.
        m.Stat_data[3] = 0x800;
        chooser.answer = kit->dir.filePath("x.dat");
        d->Save();
        QCOMPARE(kit->messageIds({506}), QList<int>{506});
        QCOMPARE(chooser.calls, 0); // refused before the file dialog
        QVERIFY(!QFile::exists(chooser.answer));

        m.Stat_data[3] = 0;
        kit->msgs.texts.clear();
        chooser.answer.clear(); // Cancel
        d->Save();
        // The count is still the total of the whole test: 1 here also proves that the refused Save
        // above never opened the chooser.
        QCOMPARE(chooser.calls, 1);
        QVERIFY(kit->msgs.texts.isEmpty());

        d->SaveLoad_CHname[0]->setCurrentIndex(-1); // nothing chosen: nothing happens
        chooser.answer = kit->dir.filePath("y.dat");
        d->Save();
        QVERIFY(!QFile::exists(chooser.answer));
    }

    void loadOneChannel()
    {
        Model &m = kit->m;
        m.Ch_noreply.fill(0);
        const QString path = kit->dir.filePath("good.dat");
        // The argument sets the SV of the block, so this file differs from the default one.
        const Block b = saneBlock(555);
        writeRaw(path, encode(b));
        QScopedPointer<SubDisp_SaveLoad> d(makeOne());
        d->SaveLoad_CHname[0]->setCurrentIndex(12);
        m.Stat_data[12] = 0x800; // not a refusal for this Load
        chooser.answer = path;
        d->Load();
        // No answer is scripted, and the Load goes on past the question, so an unscripted question
        // counts as Yes here.
        QCOMPARE(kit->messageIds({509}), QList<int>{509});
        QCOMPARE(kit->msgs.texts.size(), 1);
        QVERIFY(!chooser.lastSave);
        QVERIFY(channelBlock(m, 12) == b);
        QCOMPARE(m.Com_state, int(Com_sendAll));
        QCOMPARE(m.Write_ch, 12);
        QCOMPARE(posted, 1);
        QVERIFY(!m.Write_busy);
    }

    // The question comes before the file dialog. After No the chooser is not opened, so the file
    // named here need not exist.
    void loadOneChannelNo()
    {
        QScopedPointer<SubDisp_SaveLoad> d(makeOne());
        kit->msgs.answers = {platform::MsgAnswer::No};
        chooser.answer = kit->dir.filePath("good.dat");
        d->Load();
        QCOMPARE(chooser.calls, 0);
        QCOMPARE(kit->m.Com_state, int(Com_poll));
    }

    // A channel file loads whatever its values, its marker line or the channel's presence;
    // a file of the other kind or a damaged one changes nothing and sends nothing.
    void loadOneChannelRefusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("message"); // 0: no message
        QTest::addColumn<bool>("loads");
        const QByteArray good = encode(saneBlock(321));
        // A file that is not there gives no message and loads nothing; it is told apart from an
        // empty one, which gives 940.
        QTest::newRow("missing file") << QByteArray() << false << true << 0 << false;
        QTest::newRow("empty file") << QByteArray() << true << true << 940 << false;
        // The last line end starts at size - 2, so a search from size - 3 finds the one before it.
        // Keeping its two bytes cuts off exactly the last line and leaves 54 finished lines.
        QTest::newRow("short file") << good.left(good.lastIndexOf("\r\n", good.size() - 3) + 2) << true << true << 940
                                    << false;
        // The 321 given to saneBlock() is there to be found by this replace.
        QTest::newRow("not a number") << QByteArray(good).replace("\r\n321\r\n", "\r\nSV\r\n") << true << true << 940
                                      << false;
        QTest::newRow("all-channels file")
            << encodeAll(std::vector<Block>(95, saneBlock())) << true << true << 510 << false;
        // The Load does not check an SV against the scaling, neither for a present channel nor, in
        // the next row, for an absent one.
        QTest::newRow("SV outside the scaling") << encode(saneBlock(2000)) << true << true << 0 << true;
        QTest::newRow("SV outside, channel absent") << encode(saneBlock(2000)) << true << false << 0 << true;
        // What a controller reported, beyond what the entry dialogs take (proportional
        // cycle 0, input type 36).
        Block reported = saneBlock();
        // FirstItem is 10, so item 16 is index 6 and item 54 is index 44.
        reported[size_t(16 - FirstItem)] = 0;
        reported[size_t(54 - FirstItem)] = 36;
        QTest::newRow("values the dialogs would refuse") << encode(reported) << true << true << 0 << true;
        QTest::newRow("another first line")
            << QByteArray(good).replace("\"QTR-100\"", "QTR-200 copy") << true << true << 0 << true;
        // A channel file the program wrote, longer than 300 bytes, is still a channel file.
        QVERIFY(encode(valuesFrom(-9000)).size() > 300);
        QTest::newRow("longer than 300 bytes") << encode(valuesFrom(-9000)) << true << false << 0 << true;
    }
    void loadOneChannelRefusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(bool, present);
        QFETCH(int, message);
        QFETCH(bool, loads);
        Model &m = kit->m;
        m.Ch_noreply[30] = present ? 0 : 1;
        // The old contents differ from every block in the rows, so both a load and an untouched
        // table can be recognised.
        storeChannel(m, 30, valuesFrom(3000));
        const QString path = kit->dir.filePath("in.dat");
        // Without this the file stays missing, which is what the first row needs.
        if (exists)
            writeRaw(path, bytes);
        QScopedPointer<SubDisp_SaveLoad> d(makeOne());
        d->SaveLoad_CHname[0]->setCurrentIndex(30);
        chooser.answer = path;
        d->Load();
        QCOMPARE(kit->msgs.texts.value(0), LoadResString(str::AskReplaceChannel));
        if (message) {
            QCOMPARE(kit->msgs.texts.size(), 2);
            // Only the start is compared, because the damaged-file message goes on with the path
            // and the line.
            QVERIFY(kit->msgs.texts.at(1).startsWith(LoadResString(message)));
        } else {
            QCOMPARE(kit->msgs.texts.size(), 1);
        }
        if (loads) {
            // The file's own decoding is the reference, so the table must hold what the file says,
            // with no value adjusted.
            QVERIFY(channelBlock(m, 30) == decode(bytes).blocks.at(0));
            QCOMPARE(m.Com_state, int(Com_sendAll));
            QCOMPARE(m.Write_ch, 30);
            QCOMPARE(posted, 1);
        } else {
            QVERIFY(channelBlock(m, 30) == valuesFrom(3000));
            QCOMPARE(m.Com_state, int(Com_poll));
            QCOMPARE(posted, 0);
        }
    }

    // The damaged-file message names the file and the first line where it departs from
    // its layout: a line that is not a value, or one the layout has not there.
    void damagedFileNamesItsLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        // Splitting at LF keeps the CR on each line and an empty last piece, so joining with LF
        // gives back the same bytes. A replaced line must therefore bring its own CR.
        QList<QByteArray> lines = encode(saneBlock()).split('\n');
        const QByteArray good = lines.join('\n');
        lines[11] = "12.5\r"; // line 12: item 20
        QTest::newRow("not a value") << lines.join('\n') << QStringLiteral("12");
        const QByteArray oneMissing = good.left(good.lastIndexOf("\r\n", good.size() - 3) + 2); // item 63's line off
        QTest::newRow("one value missing") << oneMissing << QStringLiteral("55");
        QTest::newRow("a value after an empty line") << good + "\r\n1\r\n" << QStringLiteral("56");
        QTest::newRow("CR only line ends") << QByteArray(good).replace("\r\n", "\r") << QStringLiteral("1");
    }
    void damagedFileNamesItsLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        const QString path = kit->dir.filePath("in.dat");
        writeRaw(path, bytes);
        QScopedPointer<SubDisp_SaveLoad> d(makeOne());
        chooser.answer = path;
        d->Load();
        QCOMPARE(kit->msgs.texts.size(), 2);
        // The whole text is compared here: the message, then on a new line the path, a colon and
        // the line number, as in "in.dat:12".
        QCOMPARE(kit->msgs.texts.at(1),
                 LoadResString(str::SettingDataDamaged) + QLatin1Char('\n') + path + QLatin1Char(':') + line);
        QCOMPARE(kit->msgs.titles.at(1), LoadResString(str::ProgramName));
        QCOMPARE(kit->m.Com_state, int(Com_poll));
    }

    void exitReloadsNamesAndCloses()
    {
        // The dialog deletes itself once closed, so it is watched through a QPointer; a scoped
        // pointer would delete it a second time. The deletion happens later from the event loop,
        // hence the waiting check.
        QPointer<SubDisp_SaveLoad> d(makeOne());
        d->show();
        QSignalSpy finished(d.data(), &QDialog::finished);
        QTest::mouseClick(d->Command1[1], Qt::LeftButton);
        QCOMPARE(namesRead, 1);
        QCOMPARE(finished.size(), 1);
        QTRY_VERIFY(d.isNull());

        QPointer<SubDisp_AllSaveLoad> a(makeAll());
        a->show();
        QTest::mouseClick(a->Command1[2], Qt::LeftButton);
        // The count runs on from the first dialog, so 2 means one reload for each of the two.
        QCOMPARE(namesRead, 2);
        QTRY_VERIFY(a.isNull());
    }

    void saveAllChannels()
    {
        Model &m = kit->m;
        std::vector<Block> blocks;
        for (int ch = 0; ch < 95; ++ch) {
            // Base ch * 10 - 500 differs from channel to channel, so blocks in the wrong order
            // change the bytes. The last channel starts at 440.
            blocks.push_back(valuesFrom(ch * 10 - 500));
            storeChannel(m, ch, blocks.back());
        }
        // Only the absence of replies is set here: an absent channel is saved with whatever its
        // row holds.
        m.Ch_noreply.fill(1); // presence plays no part
        QScopedPointer<SubDisp_AllSaveLoad> d(makeAll());
        const QString path = kit->dir.filePath("all.dat");
        chooser.answer = path;
        QTest::mouseClick(d->Command1[0], Qt::LeftButton);
        QVERIFY(chooser.lastSave);
        QCOMPARE(fileBytes(path), encodeAll(blocks));
        QVERIFY(kit->msgs.texts.isEmpty());

        // The last channel is used, so the status check has to run through all 95 and cannot stop
        // at the present ones.
        m.Stat_data[94] = qint16(0x800); // any channel, present or not
        chooser.calls = 0;
        d->Save();
        QCOMPARE(kit->messageIds({506}), QList<int>{506});
        QCOMPARE(chooser.calls, 0);
    }

    // A Save with no room for the new contents says so with the system's reason, and the
    // file that was there stays byte for byte.
    void saveWithoutRoom_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<QString>("reason");
        const QString full = QStringLiteral("No space left on device"), big = QStringLiteral("File too large");
        QTest::newRow("one channel, full file system") << false << true << full;
        QTest::newRow("one channel, file size limit") << false << false << big;
        QTest::newRow("all channels, full file system") << true << true << full;
        QTest::newRow("all channels, file size limit") << true << false << big;
    }
    void saveWithoutRoom()
    {
        QFETCH(bool, all);
        QFETCH(bool, tmpfs);
        QFETCH(QString, reason);
        const QString folder = kit->dir.filePath("fs");
        std::unique_ptr<SmallTmpfs> fs;
        // Where the small file system cannot be mounted, the row is skipped with the reason and
        // not counted as a failure.
        if (tmpfs) {
            fs = std::make_unique<SmallTmpfs>(folder);
            if (!fs->mounted())
                QSKIP(qPrintable(fs->why()));
        }
        QDir().mkpath(folder);
        Model &m = kit->m;
        for (int ch = 0; ch < 95; ++ch)
            storeChannel(m, ch, valuesFrom(ch * 7));
        const QString path = QDir(folder).filePath(QStringLiteral("old.dat"));
        const QByteArray old = encode(saneBlock());
        // The old file and both dialogs are made before the room is taken away, so only the Save
        // itself runs into the limit.
        writeRaw(path, old);
        chooser.answer = path;
        QScopedPointer<SubDisp_SaveLoad> one(makeOne());
        QScopedPointer<SubDisp_AllSaveLoad> every(makeAll());
        one->SaveLoad_CHname[0]->setCurrentIndex(2);
        // Kept in a pointer because the limit must start after the preparations and end before the
        // checks, which no single block would fit. Channel 2 holds 14 to 67, so even the smaller
        // of the two files needs 11 + 54 * 4 = 227 bytes, well over 100.
        std::unique_ptr<FileSizeLimit> limit;
        if (fs)
            QVERIFY(fs->fill());
        else
            limit = std::make_unique<FileSizeLimit>(100);
        if (all)
            every->Save();
        else
            one->Save();
        limit.reset();
        QCOMPARE(fileBytes(path), old);
        // The pattern finds a temporary file that begins with the target's name, while other files
        // in the folder, such as one used to fill it, do not disturb the check.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("old.dat*")}, QDir::Files), QStringList{"old.dat"});
        QCOMPARE(kit->msgs.texts, QStringList({LoadResString(str::AskOverwriteFile),
                                               LoadResString(str::SettingDataNotSaved) + QLatin1Char('\n') + path
                                                   + QLatin1Char('\n') + reason}));
        QCOMPARE(kit->msgs.titles.at(1), LoadResString(str::ProgramName));
    }

    void loadAllRefusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("atChannel"); // -1: none
        QTest::addColumn<QList<int>>("messages");
        std::vector<Block> good(95, saneBlock());
        // The question 536 is asked in every row, before the file is chosen.
        const QList<int> q{536};
        QTest::newRow("cancel") << QByteArray() << true << -1 << q;
        QTest::newRow("channel file") << encode(saneBlock()) << false << -1 << (q + QList<int>{532});
        QTest::newRow("empty file") << QByteArray() << false << -1 << (q + QList<int>{940});
        // The channel is absent, yet its status bit stops the Load: presence is not considered.
        QTest::newRow("AT on an absent channel") << encodeAll(good) << false << 80 << (q + QList<int>{533});
        QByteArray truncated = encodeAll(good);
        // Takes off the last character and its line end; the next line puts the line end back. The
        // row counts on a last value of one character, which leaves an empty line. A value like 12
        // would become 1 and still be good.
        truncated.chop(3);
        truncated += "\r\n";
        QTest::newRow("last value cut") << truncated << false << -1 << (q + QList<int>{940});
        QByteArray missingLine = encodeAll(good);
        missingLine.chop(3);
        QTest::newRow("last line missing") << missingLine << false << -1 << (q + QList<int>{940});
    }
    void loadAllRefusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cancel);
        QFETCH(int, atChannel);
        QFETCH(QList<int>, messages);
        Model &m = kit->m;
        m.Ch_noreply.fill(1);
        // A single channel answers, so a table or job that changed for just the present channels
        // would be noticed too.
        m.Ch_noreply[40] = 0;
        if (atChannel >= 0)
            m.Stat_data[size_t(atChannel)] = 0x800;
        for (int ch = 0; ch < 95; ++ch)
            storeChannel(m, ch, valuesFrom(ch));
        const QString path = kit->dir.filePath("all.dat");
        writeRaw(path, bytes);
        QScopedPointer<SubDisp_AllSaveLoad> d(makeAll());
        chooser.answer = cancel ? QString() : path;
        bool disabledMeanwhile = false;
        // The result is kept in a variable and checked later, because a failed QVERIFY in here
        // would leave only this function and let the Load run on.
        chooser.during = [&] {
            disabledMeanwhile = !d->Command1[0]->isEnabled() && !d->Command1[1]->isEnabled()
                                && !d->Command1[2]->isEnabled();
        };
        d->Load();
        // This must hold in the status row too, so the Load looks at the status only after the
        // file was chosen, whereas Save refuses before it.
        QVERIFY(disabledMeanwhile);
        // A damaged file's message adds a line naming the file.
        QList<int> shown;
        // Only the first line of each text is matched against the known messages, in the order
        // shown.
        for (const QString &t : kit->msgs.texts)
            for (int id : {536, 532, 533, 940})
                if (t.section(QLatin1Char('\n'), 0, 0) == LoadResString(id))
                    shown << id;
        QCOMPARE(shown, messages);
        // A message outside the four known ones would be missing from the list above; the total
        // count catches it.
        QCOMPARE(kit->msgs.texts.size(), messages.size());
        for (int ch = 0; ch < 95; ++ch)
            QVERIFY(channelBlock(m, ch) == valuesFrom(ch));
        QCOMPARE(m.Com_state, int(Com_poll));
        QCOMPARE(posted, 0);
        // The buttons must come back on every way out, a cancelled choice as well as a refused
        // file.
        for (QPushButton *b : d->Command1)
            QVERIFY(b->isEnabled());
    }

    // A file saved while some channels were absent, or with values beyond the entry
    // dialogs' ranges, loads whole: every channel's values go out as they stand.
    void loadAllTakesValuesAsTheyStand()
    {
        Model &m = kit->m;
        presentAll();
        std::vector<Block> blocks(95, saneBlock());
        blocks[40][size_t(16 - FirstItem)] = 0;      // proportional cycle 0
        blocks[41] = Block{};                        // a channel absent at the save
        blocks[42][size_t(10 - FirstItem)] = -32768; // SV far below any scaling
        const QString path = kit->dir.filePath("all.dat");
        QByteArray bytes = encodeAll(blocks);
        // The first 9 bytes are the marker with its quotes; its line end stays in place.
        bytes.replace(0, 9, "\"other\""); // the first line is not compared
        writeRaw(path, bytes);
        // Needed for the Load to get on: it waits for each channel's job to end, and only this
        // object ends one.
        StandInScheduler sched(m);
        QScopedPointer<SubDisp_AllSaveLoad> d(makeAll());
        chooser.answer = path;
        d->Load();
        QCOMPARE(kit->messageIds({536}), QList<int>{536});
        QCOMPARE(posted, 95);
        for (int ch = 0; ch < 95; ++ch)
            QVERIFY(channelBlock(m, ch) == blocks[size_t(ch)]);
        // The last job may still be queued when Load() returns, so the check lets the event loop
        // run until it has been served.
        QTRY_COMPARE(sched.channels(Com_sendAll).size(), 95);
    }

    void loadAllNo()
    {
        QScopedPointer<SubDisp_AllSaveLoad> d(makeAll());
        kit->msgs.answers = {platform::MsgAnswer::No};
        d->Load();
        QCOMPARE(chooser.calls, 0);
        // A Load given up at the first question must not leave the buttons disabled.
        for (QPushButton *b : d->Command1)
            QVERIFY(b->isEnabled());
    }

    // All 95 channels go into the table first, then one write at a time: each channel is
    // posted only once the previous one's job has ended.
    void loadAllSendsChannelByChannel()
    {
        Model &m = kit->m;
        presentAll();
        m.Ch_noreply[3] = 1; // absent channels are posted too
        // The stored names count from 1, so Chname17 belongs to channel index 16, the entry
        // checked in labels below. Channels without a stored name show as Ch01 to Ch95.
        kit->settings->save(QStringLiteral("Chname17"), QStringLiteral("Kiln"));
        std::vector<Block> blocks;
        for (int ch = 0; ch < 95; ++ch)
            blocks.push_back(saneBlock(ch * 10));
        const QString path = kit->dir.filePath("all.dat");
        writeRaw(path, encodeAll(blocks));
        StandInScheduler sched(m);
        QScopedPointer<SubDisp_AllSaveLoad> d(makeAll());
        d->show();
        chooser.answer = path;
        QStringList labels;
        int overlapping = 0;
        bool allInTableAtFirstPost = false;
        // Replaces the counting function from makeAll(), so posted has to be counted here.
        d->jobPosted = [&] {
            // Finds the channel just posted: if nothing is queued it became the current job and is
            // in Write_ch, otherwise it is the last in the queue.
            const int ch = m.Pending.empty() ? m.Write_ch : m.Pending.back().ch;
            // At the first post the whole table must already hold the file, channel 94 included;
            // writing each row just before its job would fail here.
            if (ch == 0) {
                allInTableAtFirstPost = true;
                for (int c = 0; c < 95; ++c)
                    allInTableAtFirstPost = allInTableAtFirstPost && channelBlock(m, c) == blocks[size_t(c)];
            }
            // If the job of the channel before is still current or queued, the Load did not wait
            // for its end.
            if (ch > 0 && m.isPending(Com_sendAll, ch - 1))
                ++overlapping;
            labels << d->Label2->text();
            QVERIFY(!d->Label1[1]->isHidden());
            // The flag has to be set by the time the post is announced, since the scheduler clears
            // it at the end of the job. A failed check leaves this function before the count, so
            // the total of 95 fails as well.
            QVERIFY(m.Write_busy);
            ++posted;
        };
        d->Load();
        QCOMPARE(posted, 95);
        QVERIFY(allInTableAtFirstPost);
        QCOMPARE(overlapping, 0);
        QCOMPARE(labels.value(0), QStringLiteral("Ch01"));
        QCOMPARE(labels.value(16), QStringLiteral("Kiln"));
        QCOMPARE(labels.value(94), QStringLiteral("Ch95"));
        // After the last channel the display is back as it was when the window opened.
        QVERIFY(d->Label2->text().isEmpty());
        QVERIFY(d->Label1[1]->isHidden());
        for (QPushButton *b : d->Command1)
            QVERIFY(b->isEnabled());
        QTRY_COMPARE(sched.channels(Com_sendAll).size(), 95);
        QList<int> expected;
        for (int ch = 0; ch < 95; ++ch)
            expected << ch;
        QCOMPARE(sched.channels(Com_sendAll), expected);
    }

    // Requests of other windows while the Load waits are served in their turn and the
    // Load still posts every channel once.
    void loadAllWithOtherRequestsMeanwhile()
    {
        Model &m = kit->m;
        presentAll();
        const QString path = kit->dir.filePath("all.dat");
        writeRaw(path, encodeAll(std::vector<Block>(95, saneBlock())));
        StandInScheduler sched(m);
        QScopedPointer<SubDisp_AllSaveLoad> d(makeAll());
        chooser.answer = path;
        int n = 0;
        d->jobPosted = [&] {
            ++n;
            // A single write to channel 60, item 10. It does not clear Write_busy, so the Load
            // must keep waiting for its own job.
            if (n == 4)
                QVERIFY(m.postWrite(60, 10)); // a single write
            if (n == 11)
                QVERIFY(m.post(ComRequest(Com_sendAll, 50))); // a one-channel Move
        };
        d->Load();
        QCOMPARE(n, 95);
        // 95 channels of the Load, one single write and one extra channel make 97.
        QTRY_COMPARE(sched.served.size(), size_t(97));
        QList<int> all = sched.channels(Com_sendAll);
        QCOMPARE(all.count(50), 2);
        // removeOne() takes the first 50, which is the extra one: it was posted around channel 10,
        // long before the Load's own turn for 50. What is left must be 0 to 94 in order.
        all.removeOne(50);
        QList<int> expected;
        for (int ch = 0; ch < 95; ++ch)
            expected << ch;
        QCOMPARE(all, expected);
        // For a single write the item is noted, so the 10 here is the item and not a channel.
        QCOMPARE(sched.channels(Com_sendOne), QList<int>{10});
    }

    // Closing the window while the Load sends does not stop it; the window goes after.
    void closingWhileSendingFinishesTheLoad()
    {
        Model &m = kit->m;
        presentAll();
        const QString path = kit->dir.filePath("all.dat");
        writeRaw(path, encodeAll(std::vector<Block>(95, saneBlock())));
        StandInScheduler sched(m);
        // A QPointer, because closing leads to the dialog deleting itself.
        QPointer<SubDisp_AllSaveLoad> d(makeAll());
        d->show();
        chooser.answer = path;
        int n = 0;
        d->jobPosted = [&] {
            if (++n == 20) {
                // Closed from inside the Load, after the 20th post. The window disappears at once,
                // but the object must live on until Load() returns, since the Load still uses it.
                d->close();
                QVERIFY(d->isHidden());
            }
        };
        d->Load();
        QCOMPARE(n, 95);
        // Only now, with the Load over, may the deletion happen.
        QTRY_VERIFY(d.isNull());
        QTRY_COMPARE(sched.channels(Com_sendAll).size(), 95);
    }

    // A flag left set with no job to clear it does not hold the Load forever.
    void staleBusyFlagDoesNotBlock()
    {
        Model &m = kit->m;
        presentAll();
        m.Write_busy = true;
        const QString path = kit->dir.filePath("all.dat");
        writeRaw(path, encodeAll(std::vector<Block>(95, saneBlock())));
        StandInScheduler sched(m);
        QScopedPointer<SubDisp_AllSaveLoad> d(makeAll());
        chooser.answer = path;
        d->Load();
        QCOMPARE(posted, 95);
    }

    // The program ending inside the wait ends the Load at once. Last: the application
    // stays in its quitting state for the rest of the run.
    void programEndStopsTheWait()
    {
        Model &m = kit->m;
        presentAll();
        const QString path = kit->dir.filePath("all.dat");
        writeRaw(path, encodeAll(std::vector<Block>(95, saneBlock())));
        StandInScheduler sched(m);
        QScopedPointer<SubDisp_AllSaveLoad> d(makeAll());
        chooser.answer = path;
        int n = 0;
        d->jobPosted = [&] {
            // Called from within the Load, just before it waits for the fifth channel. No sixth
            // channel may be posted after it. Qt Test runs the slots in the order they are
            // declared, which is what keeps this test last.
            if (++n == 5)
                QCoreApplication::exit(0);
        };
        d->Load();
        QCOMPARE(n, 5);
    }
};

// Real widgets are created and clicked, so a full QApplication is needed.
QTEST_MAIN(TestSettingDataDialogs)
#include "tst_settingdata_dialogs.moc"
