// The setting data files without any window: the two layouts byte for byte, reading
// them back, the kind told by the structure, the damaged files that must be refused,
// and the save that never destroys the old file.
#include "core/Model.h"
#include "dialogs/SettingDataFile.h"
#include "platform/WholeFile.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/FileFaults.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/FileBytes.h"
#include "SaneBlock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace setdata;

namespace {

// A failed check in here returns from this helper alone. The calling test runs on, already marked
// as failed.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Index i holds item i + 10. The six cells set here cover both ends of the layout (items 10 and
// 63) and both qint16 limits, so a shifted, clipped or sign-losing encoder shows up. The other 48
// cells stay 0.
Block sampleBlock()
{
    Block b{};
    b[0] = 250;    // item 10
    b[1] = -1;     // item 11
    b[2] = 32767;  // item 12
    b[3] = -32768; // item 13
    b[17] = 7;     // item 27
    b[53] = -5;    // item 63
    return b;
}

// Takes only text whose lines all end in CR LF. Splitting at LF leaves a CR on each piece and one
// empty piece after the last line end; the first is chopped and the second removed. Index n of the
// result is line n + 1 of the file, which the rows below rely on when they name lines.
QList<QByteArray> lines(const QByteArray &crlfText)
{
    QList<QByteArray> out = crlfText.split('\n');
    out.removeLast(); // after the last CR LF
    for (QByteArray &l : out)
        l.chop(1);
    return out;
}

// The inverse of lines() with the default end. The end is put after the last line too, so a row
// that needs an unfinished last line has to chop it off afterwards.
QByteArray joined(const QList<QByteArray> &ls, const QByteArray &end = "\r\n")
{
    QByteArray out;
    for (const QByteArray &l : ls)
        out += l + end;
    return out;
}

} // namespace

// The tests share nothing but the language. Those that reach a question install their own
// ScriptedMessages and take it out again, because the object is a local of the test.
class TestSettingData : public QObject
{
    Q_OBJECT
private slots:
    // The language is fixed once, before the message texts from LoadResString() are compared.
    void initTestCase() { setLanguage(Language::English); }

    void channelLayoutByteForByte()
    {
        // The expected bytes are written out by hand instead of being built with the code under
        // test: one marker line, then the items 10 to 63 in order, one per line.
        QByteArray expected = "\"QTR-100\"\r\n"
                              "250\r\n"
                              "-1\r\n"
                              "32767\r\n"
                              "-32768\r\n";
        expected += QByteArray("0\r\n").repeated(13); // items 14..26
        expected += "7\r\n";                          // item 27
        expected += QByteArray("0\r\n").repeated(35); // items 28..62
        expected += "-5\r\n";                         // item 63
        QCOMPARE(encode(sampleBlock()), expected);
        // One marker line and 54 values make 55 lines; the line numbers in the damaged-file rows
        // are counted from this.
        QCOMPARE(lines(expected).size(), 55);
    }

    void sizesOfTheLayouts()
    {
        QCOMPARE(encode(Block{}).size(), 173); // smallest channel file
        Block widest;
        widest.fill(-32768);
        // "-32768" is the longest text a qint16 can have. With its line end it takes 8 bytes: 11 +
        // 54 * 8 = 443.
        QCOMPARE(encode(widest).size(), 443); // largest channel file
        const std::vector<Block> zeros(static_cast<size_t>(Channels), Block{});
        // 95 blocks of 173 bytes with nothing before, between or after them: 95 * 173 = 16435.
        QCOMPARE(encodeAll(zeros).size(), 16435);
    }

    void allChannelsLayoutIsBlocksInChannelOrder()
    {
        std::vector<Block> blocks(static_cast<size_t>(Channels));
        // Channel ch gets the values from ch * 100 down to ch * 100 - 53. These ranges do not
        // overlap, so a swapped channel or item changes the bytes. The largest value, 9400, still
        // fits a qint16.
        for (int ch = 0; ch < Channels; ++ch)
            for (int i = 0; i < ValueCount; ++i)
                blocks[size_t(ch)][size_t(i)] = qint16(ch * 100 - i);
        const QByteArray all = encodeAll(blocks);
        QByteArray expected;
        for (const Block &b : blocks)
            expected += encode(b);
        QCOMPARE(all, expected);
        // 95 blocks of 55 lines.
        QCOMPARE(lines(all).size(), 5225);
        QCOMPARE(lines(all).at(55), QByteArray("\"QTR-100\""));
        QCOMPARE(lines(all).at(56), QByteArray("100")); // channel 1, item 10
    }

    void writtenFilesReadBack()
    {
        QTemporaryDir dir;
        const QString one = dir.filePath("one.dat"), all = dir.filePath("all.dat");
        QVERIFY(platform::writeWholeFile(one, encode(sampleBlock())));
        std::vector<Block> blocks(size_t(Channels), sampleBlock());
        // The last block is made different, so a reader that filled the list from one block, or
        // stopped early, would not compare equal.
        blocks[94][0] = -1999;
        QVERIFY(platform::writeWholeFile(all, encodeAll(blocks)));

        const Contents c1 = readFile(one);
        QCOMPARE(c1.kind, Kind::OneChannel);
        QCOMPARE(c1.blocks.size(), size_t(1));
        QVERIFY(c1.blocks[0] == sampleBlock());
        const Contents c2 = readFile(all);
        QCOMPARE(c2.kind, Kind::AllChannels);
        QVERIFY(c2.blocks == blocks);
    }

    // A file the program wrote is taken whatever its length: a channel file of wide
    // values is longer than 300 bytes and is still a channel file.
    void kindIsDecidedByContentNotLength()
    {
        // Each "-9999" line takes 7 bytes, so the file has 11 + 54 * 7 = 389 bytes.
        Block wide;
        wide.fill(-9999);
        const QByteArray bytes = encode(wide);
        QVERIFY(bytes.size() > 300);
        QCOMPARE(decode(bytes).kind, Kind::OneChannel);
    }

    // The kind comes from the number of lines; the marker line is never compared, every
    // other line must be a 16-bit value. A refused file names the first line where it
    // departs from its layout: a line that is not what the layout has there, or where the
    // file ends while the layout goes on (the line after the last line end, or a last
    // line without an end). It is read as a channel file unless it has the all-channels
    // number of lines or its line 56 can only be a second block's marker (not empty,
    // blanks or a value).
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind"); // expected Kind
        QTest::addColumn<int>("line"); // the line a refusal names, 0 for a file taken
        // The rows are cut from this one good file, and ls[n] is its line n + 1.
        const QByteArray good = encode(saneBlock());
        QList<QByteArray> ls = lines(good);

        QTest::newRow("good CR LF") << good << int(Kind::OneChannel) << 0;
        QTest::newRow("good LF only") << joined(ls, "\n") << int(Kind::OneChannel) << 0;
        {
            QByteArray mixed = good;
            // Only the line before the value 30 and the line of the 30 itself end in LF now. The
            // row depends on saneBlock() holding a 30; without one the replace would find nothing
            // and the bytes would equal the first row's.
            mixed.replace(QByteArray("\r\n30\r\n"), QByteArray("\n30\n"));
            QTest::newRow("mixed line ends") << mixed << int(Kind::OneChannel) << 0;
        }
        // The layout is complete at 55 lines, so a missing final line end costs nothing here. In a
        // file that is too short it moves the named line, see the row with 54 lines below.
        QTest::newRow("last line without end") << good.chopped(2) << int(Kind::OneChannel) << 0;
        QTest::newRow("blanks around values")
            << joined(QList<QByteArray>{ls[0], " 100 "} + ls.mid(2)) << int(Kind::OneChannel) << 0;

        QTest::newRow("empty") << QByteArray() << int(Kind::Damaged) << 1;
        QTest::newRow("marker only") << QByteArray("\"QTR-100\"\r\n") << int(Kind::Damaged) << 2;
        QTest::newRow("short: 54 lines") << joined(ls.mid(0, 54)) << int(Kind::Damaged) << 55;
        QTest::newRow("long: 56 lines") << joined(ls + QList<QByteArray>{"0"}) << int(Kind::Damaged) << 56;
        // What a reader of signed decimals takes: a sign, blanks, empty lines after the end.
        QTest::newRow("empty line at the end") << good + "\r\n" << int(Kind::OneChannel) << 0;
        // Two surplus line ends are dropped just as one is; the number of empty lines at the end
        // does not matter.
        QTest::newRow("empty lines at the end, LF") << joined(ls, "\n") + "\n\n" << int(Kind::OneChannel) << 0;
        QTest::newRow("blank line at the end") << good + " \r\n" << int(Kind::Damaged) << 56;
        QTest::newRow("empty line inside")
            << joined(ls.mid(0, 30) + QList<QByteArray>{""} + ls.mid(30)) << int(Kind::Damaged) << 31;
        QTest::newRow("a value after an empty line at the end") << good + "\r\n0\r\n" << int(Kind::Damaged) << 56;
        QTest::newRow("CR only") << joined(ls, "\r") << int(Kind::Damaged) << 1;
        QTest::newRow("CR only, no CR at the end") << joined(ls, "\r").chopped(1) << int(Kind::Damaged) << 1;
        QTest::newRow("only empty lines") << QByteArray("\r\n\r\n\r\n") << int(Kind::Damaged) << 1;
        QTest::newRow("only empty lines, LF") << QByteArray("\n") << int(Kind::Damaged) << 1;
        QTest::newRow("a value missing inside") << joined(ls.mid(0, 20) + ls.mid(21)) << int(Kind::Damaged) << 55;
        QTest::newRow("a value missing, empty lines at the end") << joined(ls.mid(0, 54)) + "\r\n\r\n"
                                                                 << int(Kind::Damaged) << 55;
        QTest::newRow("short, last line without end") << joined(ls.mid(0, 54)).chopped(2) << int(Kind::Damaged) << 54;
        QTest::newRow("empty line inside, empty lines at the end")
            << joined(ls.mid(0, 30) + QList<QByteArray>{""} + ls.mid(30)) + "\r\n"
            << int(Kind::Damaged) << 31;
        // mid(31) leaves out one value, so the empty line takes its place and the count stays 55.
        // The right number of lines does not save the file.
        QTest::newRow("empty line inside a short file")
            << joined(ls.mid(0, 30) + QList<QByteArray>{""} + ls.mid(31)) << int(Kind::Damaged) << 31;
        {
            QList<QByteArray> x = ls.mid(0, 40);
            x[10] = "3O";
            QTest::newRow("short, a bad value before the end") << joined(x) << int(Kind::Damaged) << 11;
        }
        QTest::newRow("blank line before empty lines at the end") << good + " \r\n\r\n" << int(Kind::Damaged) << 56;
        QTest::newRow("a value after empty lines at the end, LF")
            << joined(ls, "\n") + "\n\n7" << int(Kind::Damaged) << 56;
        QTest::newRow("a second marker after a channel file") << good + "\"QTR-100\"\r\n" << int(Kind::Damaged) << 57;
        QTest::newRow("marker without quotes")
            << joined(QList<QByteArray>{"QTR-100"} + ls.mid(1)) << int(Kind::OneChannel) << 0;
        QTest::newRow("other marker") << joined(QList<QByteArray>{"\"QTR-200\""} + ls.mid(1)) << int(Kind::OneChannel)
                                      << 0;
        QTest::newRow("value instead of marker")
            << joined(QList<QByteArray>{"0"} + ls.mid(1)) << int(Kind::OneChannel) << 0;
        QTest::newRow("empty marker line") << joined(QList<QByteArray>{""} + ls.mid(1)) << int(Kind::OneChannel) << 0;
        auto withValue = [&](const QByteArray &v) {
            QList<QByteArray> x = ls;
            x[20] = v;
            return joined(x);
        };
        QTest::newRow("not a number") << withValue("abc") << int(Kind::Damaged) << 21;
        QTest::newRow("empty value line") << withValue("") << int(Kind::Damaged) << 21;
        QTest::newRow("decimal point") << withValue("1.5") << int(Kind::Damaged) << 21;
        QTest::newRow("plus sign") << withValue("+5") << int(Kind::OneChannel) << 0;
        QTest::newRow("plus sign, blanks around") << withValue("\t+5 ") << int(Kind::OneChannel) << 0;
        QTest::newRow("plus only") << withValue("+") << int(Kind::Damaged) << 21;
        QTest::newRow("two signs") << withValue("+-5") << int(Kind::Damaged) << 21;
        QTest::newRow("blank after the sign") << withValue("+ 5") << int(Kind::Damaged) << 21;
        // The sign is allowed, but the value is one above the qint16 maximum of 32767.
        QTest::newRow("+32768") << withValue("+32768") << int(Kind::Damaged) << 21;
        QTest::newRow("hex") << withValue("0x10") << int(Kind::Damaged) << 21;
        QTest::newRow("minus only") << withValue("-") << int(Kind::Damaged) << 21;
        QTest::newRow("two numbers") << withValue("1 2") << int(Kind::Damaged) << 21;
        QTest::newRow("quoted number") << withValue("\"12\"") << int(Kind::Damaged) << 21;
        QTest::newRow("32768") << withValue("32768") << int(Kind::Damaged) << 21;
        QTest::newRow("-32769") << withValue("-32769") << int(Kind::Damaged) << 21;
        // Too big even for 64 bits, so the conversion itself overflows and not just the range
        // check after it.
        QTest::newRow("huge") << withValue("99999999999999999999") << int(Kind::Damaged) << 21;
        QTest::newRow("-32768 fits") << withValue("-32768") << int(Kind::OneChannel) << 0;
        QTest::newRow("leading zeros") << withValue("007") << int(Kind::OneChannel) << 0;
        // The length 2 is given explicitly, because a plain C string would end before the NUL and
        // leave a good "1".
        QTest::newRow("NUL byte") << withValue(QByteArray("1\0", 2)) << int(Kind::Damaged) << 21;

        const std::vector<Block> blocks(size_t(Channels), saneBlock());
        const QByteArray all = encodeAll(blocks);
        QList<QByteArray> als = lines(all);
        QTest::newRow("all channels") << all << int(Kind::AllChannels) << 0;
        QTest::newRow("all channels LF") << joined(als, "\n") << int(Kind::AllChannels) << 0;
        QTest::newRow("all channels, one line short") << joined(als.mid(0, 5224)) << int(Kind::Damaged) << 5225;
        QTest::newRow("all channels, 94 blocks") << joined(als.mid(0, 94 * 55)) << int(Kind::Damaged) << 5171;
        QTest::newRow("all channels, empty line at the end") << all + "\r\n" << int(Kind::AllChannels) << 0;
        {
            QList<QByteArray> x = als;
            x[50 * 55] = "\"QTR\"";
            QTest::newRow("all channels, another marker in block 50") << joined(x) << int(Kind::AllChannels) << 0;
            x[50 * 55 + 1] = "\"QTR-100\"";
            QTest::newRow("all channels, a marker for block 50's SV") << joined(x) << int(Kind::Damaged) << 2752;
        }
        {
            QList<QByteArray> x = als;
            // 94 * 55 + 54 = 5224, the very last line. The values must be checked up to the end of
            // the last block.
            x[94 * 55 + 54] = "70000";
            QTest::newRow("all channels, last value too big") << joined(x) << int(Kind::Damaged) << 5225;
        }
        QTest::newRow("two channel files") << good + good << int(Kind::Damaged) << 111;
        QTest::newRow("all channels, CR only") << joined(als, "\r") << int(Kind::Damaged) << 1;
        QTest::newRow("all channels, one line long")
            << joined(als + QList<QByteArray>{"0"}) << int(Kind::Damaged) << 5226;
        QTest::newRow("all channels, blank line at the end") << all + "\t\r\n" << int(Kind::Damaged) << 5226;
        QTest::newRow("all channels, a value after an empty line at the end") << all + "\r\n5\r\n"
                                                                              << int(Kind::Damaged) << 5226;
        QTest::newRow("all channels, empty line inside")
            << joined(als.mid(0, 3000) + QList<QByteArray>{""} + als.mid(3000)) << int(Kind::Damaged) << 3001;
        QTest::newRow("all channels, a value missing inside")
            << joined(als.mid(0, 3000) + als.mid(3001)) << int(Kind::Damaged) << 3025; // block 55's marker
        {
            QList<QByteArray> x = als.mid(0, 5000);
            x[3001] = "x";
            QTest::newRow("all channels, short, a bad value before the end") << joined(x) << int(Kind::Damaged) << 3002;
        }
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(int, line);
        const Contents c = decode(bytes);
        QCOMPARE(int(c.kind), kind);
        QCOMPARE(c.badLine, line);
        // A refused file must hand over no blocks at all, not those read before the bad line, so a
        // caller cannot store half a file.
        if (c.kind == Kind::Damaged)
            QVERIFY(c.blocks.empty());
    }

    void goodDecodeGivesTheValues()
    {
        const QByteArray lf = encode(sampleBlock()).replace("\r\n", "\n");
        const Contents c = decode(lf);
        QCOMPARE(c.kind, Kind::OneChannel);
        QVERIFY(c.blocks.at(0) == sampleBlock());

        // Signs, blanks and trailing empty lines change no value.
        QList<QByteArray> ls = lines(encode(sampleBlock()));
        ls[1] = "+250";
        ls[2] = " -1\t";
        ls[3] = "\t+32767";
        const Contents loose = decode(joined(ls) + "\r\n\r\n");
        QCOMPARE(loose.kind, Kind::OneChannel);
        QVERIFY(loose.blocks.at(0) == sampleBlock());
    }

    void badLineNamesTheFirstFault()
    {
        QList<QByteArray> ls = lines(encode(saneBlock()));
        // Two bad lines, 10 and 31: the scan has to report the first one.
        ls[9] = "x";
        ls[30] = "y";
        QCOMPARE(decode(joined(ls)).badLine, 10);
    }

    void unreadableFiles()
    {
        QTemporaryDir dir;
        QCOMPARE(readFile(dir.filePath("missing.dat")).kind, Kind::Unreadable);
        QCOMPARE(readFile(QString()).kind, Kind::Unreadable);
        QDir(dir.path()).mkdir("folder.dat");
        QCOMPARE(readFile(dir.filePath("folder.dat")).kind, Kind::Unreadable);
        const QString big = dir.filePath("big.dat");
        // One byte over the limit. The file can be opened, so it counts as damaged and not as
        // unreadable, unlike the missing file, the empty name and the folder above.
        writeRaw(big, QByteArray(int(MaxFileBytes) + 1, '1'));
        QCOMPARE(readFile(big).kind, Kind::Damaged);
    }

    void tableRowsAndDataSet()
    {
        Model m;
        const Block b = sampleBlock();
        // Items 9 and 64 are the neighbours of the stored range 10..63; their marks show an
        // off-by-one at either end.
        m.Para_data[3][9] = 11;
        m.Para_data[3][64] = 12;
        storeChannel(m, 3, b);
        QVERIFY(channelBlock(m, 3) == b);
        QCOMPARE(m.Para_data[3][10], qint16(250));
        QCOMPARE(m.Para_data[3][63], qint16(-5));
        QCOMPARE(m.Para_data[3][9], qint16(11)); // outside 10..63 untouched
        QCOMPARE(m.Para_data[3][64], qint16(12));
        QVERIFY(channelBlock(m, 2) == Block{});
        storeBatch(m, b);
        QVERIFY(batchBlock(m) == b);
        // Batch_data uses the same offset: block index 1 is item 11.
        QCOMPARE(m.Batch_data[11], qint16(-1));
        storeChannel(m, 95, b); // no such channel: nothing happens
        storeChannel(m, -1, b);
    }

    void saveAskedWritesAndAsks()
    {
        QTemporaryDir dir;
        platform::ScriptedMessages msgs;
        platform::setMessages(&msgs);
        const QString path = dir.filePath("x.dat");
        // No file is there yet, so no question may be asked.
        QVERIFY(saveAsked(path, "new"));
        QCOMPARE(fileBytes(path), QByteArray("new"));
        QVERIFY(msgs.texts.isEmpty());

        msgs.answers = {platform::MsgAnswer::No};
        QVERIFY(!saveAsked(path, "other"));
        // After No there is a second message and the call returns false; the file is not touched.
        QCOMPARE(msgs.texts, QStringList({LoadResString(str::AskOverwriteFile), LoadResString(str::DesignateNewFile)}));
        QCOMPARE(fileBytes(path), QByteArray("new"));

        msgs.texts.clear();
        msgs.answers = {platform::MsgAnswer::Yes};
        QVERIFY(saveAsked(path, "other"));
        QCOMPARE(msgs.texts, QStringList({LoadResString(str::AskOverwriteFile)}));
        QCOMPARE(fileBytes(path), QByteArray("other"));
        platform::setMessages(nullptr);
    }

    // A save that cannot be finished says so and leaves the old file as it was. The
    // name is as long as a name may be, so no temporary name next to it can be made.
    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        platform::ScriptedMessages msgs;
        platform::setMessages(&msgs);
        // 251 letters and the 4 of ".dat" make 255, so any suffix for a temporary name goes over
        // the limit.
        const QString path = dir.filePath(QString(251, QLatin1Char('a')) + ".dat");
        writeRaw(path, "old contents");
        msgs.answers = {platform::MsgAnswer::Yes};
        QVERIFY(!saveAsked(path, encode(saneBlock())));
        QCOMPARE(fileBytes(path), QByteArray("old contents"));
        // The first text is the overwrite question, the second the failure.
        QCOMPARE(msgs.texts.size(), 2);
        QVERIFY(msgs.texts.at(1).startsWith(LoadResString(str::SettingDataNotSaved)));
        QVERIFY(msgs.texts.at(1).contains(path));

        msgs.texts.clear();
        QVERIFY(!saveAsked(dir.filePath("no/such/folder/x.dat"), "x"));
        // With no old file there is no overwrite question, so the one text is the failure.
        QCOMPARE(msgs.texts.size(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no stray temporary file
        platform::setMessages(nullptr);
    }

    // No room for the new contents: the old file stays byte for byte and the message
    // gives the path and the system's reason.
    void noRoomKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full file system") << true << QStringLiteral("No space left on device");
        QTest::newRow("file size limit") << false << QStringLiteral("File too large");
    }
    void noRoomKeepsTheOldFile()
    {
        QFETCH(bool, tmpfs);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Declared after dir and so destroyed before it: the mount object goes before the folder
        // it sits in.
        std::unique_ptr<SmallTmpfs> fs;
        if (tmpfs) {
            fs = std::make_unique<SmallTmpfs>(dir.filePath("fs"));
            if (!fs->mounted())
                QSKIP(qPrintable(fs->why()));
        }
        // Without the mount this creates the plain folder for the file size limit row.
        QDir().mkpath(dir.filePath("fs"));
        const QString path = dir.filePath("fs/ch1.dat");
        const QByteArray old = encode(saneBlock());
        // The old file has to be written before the room is taken away, or there would be nothing
        // to keep.
        writeRaw(path, old);
        platform::ScriptedMessages msgs;
        platform::setMessages(&msgs);
        msgs.answers = {platform::MsgAnswer::Yes}; // overwrite
        bool saved = true;
        if (fs) {
            QVERIFY(fs->fill());
            saved = saveAsked(path, encode(sampleBlock()));
        } else {
            // The new contents take 186 bytes, so the write fails partway at 100. The limit lives
            // only in this block and is gone before the checks.
            FileSizeLimit limit(100);
            saved = saveAsked(path, encode(sampleBlock()));
        }
        // Taken out before the checks, since a failed check returns at once and msgs dies with
        // this function.
        platform::setMessages(nullptr);
        QVERIFY(!saved);
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(msgs.texts.size(), 2);
        QCOMPARE(msgs.texts.at(1), LoadResString(str::SettingDataNotSaved) + '\n' + path + '\n' + reason);
        QCOMPARE(msgs.titles.at(1), LoadResString(str::ProgramName));
    }
};

// No widget is created here, so a QCoreApplication is enough. The include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSettingData)
#include "tst_settingdata.moc"
