// The setting data files without any window: the two layouts byte for byte, reading
// them back, the damaged files that must be refused, the range check of values that
// will be sent, and the save that never destroys the old file.
#include "core/Model.h"
#include "dialogs/SettingDataFile.h"
#include "platform/Messages.h"
#include "platform/WholeFile.h"
#include "resources/StringTable.h"
#include "tests/support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace setdata;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

Block sampleBlock()
{
    Block b{};
    b[0] = 250;       // item 10
    b[1] = -1;        // item 11
    b[2] = 32767;     // item 12
    b[3] = -32768;    // item 13
    b[17] = 7;        // item 27
    b[53] = -5;       // item 63
    return b;
}

// A channel's settings that the entry dialogs all accept on a K thermocouple input.
Block saneBlock()
{
    Block b{};
    auto set = [&](int item, int v) { b[size_t(item - FirstItem)] = qint16(v); };
    set(10, 100); set(12, 30); set(13, 10); set(14, 200); set(15, 50); set(16, 30); set(17, 20);
    set(29, 1370); set(30, -200); set(32, 100); set(34, 10); set(36, 100); set(38, 10);
    for (int k = 41; k <= 44; ++k)
        set(k, 10);
    set(56, 20); set(57, 100);
    return b;
}

QList<QByteArray> lines(const QByteArray &crlfText)
{
    QList<QByteArray> out = crlfText.split('\n');
    out.removeLast();   // after the last CR LF
    for (QByteArray &l : out)
        l.chop(1);
    return out;
}

QByteArray joined(const QList<QByteArray> &ls, const QByteArray &end = "\r\n")
{
    QByteArray out;
    for (const QByteArray &l : ls)
        out += l + end;
    return out;
}

} // namespace

class TestSettingData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setLanguage(Language::English); }

    void channelLayoutByteForByte()
    {
        QByteArray expected = "\"QTR-100\"\r\n"
                              "250\r\n"
                              "-1\r\n"
                              "32767\r\n"
                              "-32768\r\n";
        expected += QByteArray("0\r\n").repeated(13);   // items 14..26
        expected += "7\r\n";                             // item 27
        expected += QByteArray("0\r\n").repeated(35);   // items 28..62
        expected += "-5\r\n";                            // item 63
        QCOMPARE(encode(sampleBlock()), expected);
        QCOMPARE(lines(expected).size(), 55);
    }

    void sizesOfTheLayouts()
    {
        QCOMPARE(encode(Block{}).size(), 173);   // smallest channel file
        Block widest;
        widest.fill(-32768);
        QCOMPARE(encode(widest).size(), 443);    // largest channel file
        const std::vector<Block> zeros(static_cast<size_t>(Channels), Block{});
        QCOMPARE(encodeAll(zeros).size(), 16435);
    }

    void allChannelsLayoutIsBlocksInChannelOrder()
    {
        std::vector<Block> blocks(static_cast<size_t>(Channels));
        for (int ch = 0; ch < Channels; ++ch)
            for (int i = 0; i < ValueCount; ++i)
                blocks[size_t(ch)][size_t(i)] = qint16(ch * 100 - i);
        const QByteArray all = encodeAll(blocks);
        QByteArray expected;
        for (const Block &b : blocks)
            expected += encode(b);
        QCOMPARE(all, expected);
        QCOMPARE(lines(all).size(), 5225);
        QCOMPARE(lines(all).at(55), QByteArray("\"QTR-100\""));
        QCOMPARE(lines(all).at(56), QByteArray("100"));   // channel 1, item 10
    }

    void writtenFilesReadBack()
    {
        QTemporaryDir dir;
        const QString one = dir.filePath("one.dat"), all = dir.filePath("all.dat");
        QVERIFY(platform::writeWholeFile(one, encode(sampleBlock())));
        std::vector<Block> blocks(size_t(Channels), sampleBlock());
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
        Block wide;
        wide.fill(-9999);
        const QByteArray bytes = encode(wide);
        QVERIFY(bytes.size() > 300);
        QCOMPARE(decode(bytes).kind, Kind::OneChannel);
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");   // expected Kind
        const QByteArray good = encode(saneBlock());
        QList<QByteArray> ls = lines(good);

        QTest::newRow("good CR LF") << good << int(Kind::OneChannel);
        QTest::newRow("good LF only") << joined(ls, "\n") << int(Kind::OneChannel);
        {
            QByteArray mixed = good;
            mixed.replace(QByteArray("\r\n30\r\n"), QByteArray("\n30\n"));
            QTest::newRow("mixed line ends") << mixed << int(Kind::OneChannel);
        }
        QTest::newRow("last line without end") << good.chopped(2) << int(Kind::OneChannel);
        QTest::newRow("blanks around values") << joined(QList<QByteArray>{ls[0], " 100 "} + ls.mid(2))
                                              << int(Kind::OneChannel);

        QTest::newRow("empty") << QByteArray() << int(Kind::Bad);
        QTest::newRow("marker only") << QByteArray("\"QTR-100\"\r\n") << int(Kind::Bad);
        QTest::newRow("short: 54 lines") << joined(ls.mid(0, 54)) << int(Kind::Bad);
        QTest::newRow("long: 56 lines") << joined(ls + QList<QByteArray>{"0"}) << int(Kind::Bad);
        QTest::newRow("blank line at the end") << good + "\r\n" << int(Kind::Bad);
        QTest::newRow("CR only") << joined(ls, "\r") << int(Kind::Bad);
        QTest::newRow("marker without quotes") << joined(QList<QByteArray>{"QTR-100"} + ls.mid(1)) << int(Kind::Bad);
        QTest::newRow("other marker") << joined(QList<QByteArray>{"\"QTR-200\""} + ls.mid(1)) << int(Kind::Bad);
        QTest::newRow("value instead of marker") << joined(QList<QByteArray>{"0"} + ls.mid(1)) << int(Kind::Bad);
        auto withValue = [&](const QByteArray &v) {
            QList<QByteArray> x = ls;
            x[20] = v;
            return joined(x);
        };
        QTest::newRow("not a number") << withValue("abc") << int(Kind::Bad);
        QTest::newRow("empty value line") << withValue("") << int(Kind::Bad);
        QTest::newRow("decimal point") << withValue("1.5") << int(Kind::Bad);
        QTest::newRow("plus sign") << withValue("+5") << int(Kind::Bad);
        QTest::newRow("hex") << withValue("0x10") << int(Kind::Bad);
        QTest::newRow("minus only") << withValue("-") << int(Kind::Bad);
        QTest::newRow("two numbers") << withValue("1 2") << int(Kind::Bad);
        QTest::newRow("quoted number") << withValue("\"12\"") << int(Kind::Bad);
        QTest::newRow("32768") << withValue("32768") << int(Kind::Bad);
        QTest::newRow("-32769") << withValue("-32769") << int(Kind::Bad);
        QTest::newRow("huge") << withValue("99999999999999999999") << int(Kind::Bad);
        QTest::newRow("-32768 fits") << withValue("-32768") << int(Kind::OneChannel);
        QTest::newRow("leading zeros") << withValue("007") << int(Kind::OneChannel);
        QTest::newRow("NUL byte") << withValue(QByteArray("1\0", 2)) << int(Kind::Bad);

        const std::vector<Block> blocks(size_t(Channels), saneBlock());
        const QByteArray all = encodeAll(blocks);
        QList<QByteArray> als = lines(all);
        QTest::newRow("all channels") << all << int(Kind::AllChannels);
        QTest::newRow("all channels LF") << joined(als, "\n") << int(Kind::AllChannels);
        QTest::newRow("all channels, one line short") << joined(als.mid(0, 5224)) << int(Kind::Bad);
        QTest::newRow("all channels, 94 blocks") << joined(als.mid(0, 94 * 55)) << int(Kind::Bad);
        {
            QList<QByteArray> x = als;
            x[50 * 55] = "\"QTR\"";
            QTest::newRow("all channels, block 50 marker") << joined(x) << int(Kind::Bad);
        }
        {
            QList<QByteArray> x = als;
            x[94 * 55 + 54] = "70000";
            QTest::newRow("all channels, last value too big") << joined(x) << int(Kind::Bad);
        }
        QTest::newRow("two channel files") << good + good << int(Kind::Bad);
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        const Contents c = decode(bytes);
        QCOMPARE(int(c.kind), kind);
        if (c.kind == Kind::Bad)
            QVERIFY(c.blocks.empty());
    }

    void goodDecodeGivesTheValues()
    {
        const QByteArray lf = encode(sampleBlock()).replace("\r\n", "\n");
        const Contents c = decode(lf);
        QCOMPARE(c.kind, Kind::OneChannel);
        QVERIFY(c.blocks.at(0) == sampleBlock());
    }

    void badLineNamesTheFirstFault()
    {
        QList<QByteArray> ls = lines(encode(saneBlock()));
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
        writeRaw(big, QByteArray(int(MaxFileBytes) + 1, '1'));
        QCOMPARE(readFile(big).kind, Kind::Bad);
    }

    void tableRowsAndDataSet()
    {
        Model m;
        const Block b = sampleBlock();
        m.Para_data[3][9] = 11;
        m.Para_data[3][64] = 12;
        storeChannel(m, 3, b);
        QVERIFY(channelBlock(m, 3) == b);
        QCOMPARE(m.Para_data[3][10], qint16(250));
        QCOMPARE(m.Para_data[3][63], qint16(-5));
        QCOMPARE(m.Para_data[3][9], qint16(11));    // outside 10..63 untouched
        QCOMPARE(m.Para_data[3][64], qint16(12));
        QVERIFY(channelBlock(m, 2) == Block{});
        storeBatch(m, b);
        QVERIFY(batchBlock(m) == b);
        QCOMPARE(m.Batch_data[11], qint16(-1));
        storeChannel(m, 95, b);   // no such channel: nothing happens
        storeChannel(m, -1, b);
    }

    void rangeCheck_data()
    {
        QTest::addColumn<int>("opt");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("faultItem");   // 0: none
        QTest::newRow("sane block") << 0 << 10 << 100 << 0;
        QTest::newRow("SV above scaling high") << 0 << 10 << 1371 << 10;
        QTest::newRow("SV at scaling high") << 0 << 10 << 1370 << 0;
        QTest::newRow("proportional cycle 0") << 0 << 16 << 0 << 16;
        QTest::newRow("cooling band, cooling not fitted") << 0 << 13 << 999 << 0;
        QTest::newRow("cooling band, cooling fitted") << 0x100 << 13 << 999 << 13;
        QTest::newRow("cooling mode choice 3") << 0x100 << 35 << 3 << 35;
        QTest::newRow("cooling mode choice 2") << 0x100 << 35 << 2 << 0;
        QTest::newRow("memory save 3") << 0 << 26 << 3 << 0;
        QTest::newRow("memory save 4") << 0 << 26 << 4 << 26;
        QTest::newRow("alarm type 10") << 0 << 39 << 10 << 39;
        QTest::newRow("alarm type -1") << 0 << 40 << -1 << 40;
        QTest::newRow("linear input leaves AT bias no room") << 0 << 54 << 35 << 56;
        QTest::newRow("input type 36") << 0 << 54 << 36 << 54;
        QTest::newRow("scaling high above the K range") << 0 << 29 << 1371 << 29;
        QTest::newRow("HB1 over 100.0 A") << 0x20 << 23 << 1001 << 23;
        QTest::newRow("HB1 over 20.0 A range") << 0xA0 << 23 << 201 << 23;
        QTest::newRow("HB1 not fitted") << 0 << 23 << 5000 << 0;
        QTest::newRow("AT state is never checked") << 0 << 11 << 7 << 0;
        QTest::newRow("output status, item not fitted") << 0 << 63 << 5 << 0;
    }
    void rangeCheck()
    {
        QFETCH(int, opt);
        QFETCH(int, item);
        QFETCH(int, value);
        QFETCH(int, faultItem);
        Model m;
        m.Opt_data[4] = qint16(opt);
        Block b = saneBlock();
        b[size_t(item - FirstItem)] = qint16(value);
        const auto f = rangeFault(m, 4, b);
        QCOMPARE(f ? f->item : 0, faultItem);
        if (f) {
            QCOMPARE(f->ch, 4);
            if (faultItem == item)
                QCOMPARE(int(f->value), value);
        }
    }

    // The ranges come from the block itself, not from what the table held before.
    void rangeCheckUsesTheBlocksOwnSettings()
    {
        Model m;
        m.Para_data[0][29] = 50;   // table: scaling 0..50
        m.Para_data[0][30] = 0;
        Block b = saneBlock();      // block: scaling -200..1370, SV 100
        QVERIFY(!rangeFault(m, 0, b));
        b[size_t(29 - FirstItem)] = 90;   // the block's own limit now excludes SV 100
        const auto f = rangeFault(m, 0, b);
        QVERIFY(f);
        QCOMPARE(f->item, 10);
        QCOMPARE(int(f->max), 90);
        QVERIFY(rangeFaultText(*f, "Oven 1").contains(QStringLiteral("Oven 1")));
        QVERIFY(rangeFaultText(*f, "Oven 1").startsWith(LoadResString(229)));
        QVERIFY(!rangeFault(m, 95, b));
    }

    void saveAskedWritesAndAsks()
    {
        QTemporaryDir dir;
        platform::ScriptedMessages msgs;
        platform::setMessages(&msgs);
        const QString path = dir.filePath("x.dat");
        QVERIFY(saveAsked(path, "new"));
        QCOMPARE(readAll(path), QByteArray("new"));
        QVERIFY(msgs.texts.isEmpty());

        msgs.answers = {platform::MsgAnswer::No};
        QVERIFY(!saveAsked(path, "other"));
        QCOMPARE(msgs.texts, QStringList({LoadResString(507), LoadResString(508)}));
        QCOMPARE(readAll(path), QByteArray("new"));

        msgs.texts.clear();
        msgs.answers = {platform::MsgAnswer::Yes};
        QVERIFY(saveAsked(path, "other"));
        QCOMPARE(msgs.texts, QStringList({LoadResString(507)}));
        QCOMPARE(readAll(path), QByteArray("other"));
        platform::setMessages(nullptr);
    }

    // A save that cannot be finished says so and leaves the old file as it was. The
    // name is as long as a name may be, so no temporary name next to it can be made.
    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        platform::ScriptedMessages msgs;
        platform::setMessages(&msgs);
        const QString path = dir.filePath(QString(251, QLatin1Char('a')) + ".dat");
        writeRaw(path, "old contents");
        msgs.answers = {platform::MsgAnswer::Yes};
        QVERIFY(!saveAsked(path, encode(saneBlock())));
        QCOMPARE(readAll(path), QByteArray("old contents"));
        QCOMPARE(msgs.texts.size(), 2);
        QVERIFY(msgs.texts.at(1).startsWith(LoadResString(910)));
        QVERIFY(msgs.texts.at(1).contains(path));

        msgs.texts.clear();
        QVERIFY(!saveAsked(dir.filePath("no/such/folder/x.dat"), "x"));
        QCOMPARE(msgs.texts.size(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);   // no stray temporary file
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
        std::unique_ptr<SmallTmpfs> fs;
        if (tmpfs) {
            fs = std::make_unique<SmallTmpfs>(dir.filePath("fs"));
            if (!fs->mounted())
                QSKIP(qPrintable(fs->why()));
        }
        QDir().mkpath(dir.filePath("fs"));
        const QString path = dir.filePath("fs/ch1.dat");
        const QByteArray old = encode(saneBlock());
        writeRaw(path, old);
        platform::ScriptedMessages msgs;
        platform::setMessages(&msgs);
        msgs.answers = {platform::MsgAnswer::Yes};   // overwrite
        bool saved = true;
        if (fs) {
            QVERIFY(fs->fill());
            saved = saveAsked(path, encode(sampleBlock()));
        } else {
            FileSizeLimit limit(100);
            saved = saveAsked(path, encode(sampleBlock()));
        }
        platform::setMessages(nullptr);
        QVERIFY(!saved);
        QCOMPARE(readAll(path), old);
        QCOMPARE(msgs.texts.size(), 2);
        QCOMPARE(msgs.texts.at(1), LoadResString(910) + '\n' + path + '\n' + reason);
        QCOMPARE(msgs.titles.at(1), LoadResString(1));
    }
};

QTEST_GUILESS_MAIN(TestSettingData)
#include "tst_settingdata.moc"
