// Replies from the line that nobody planned: random bytes and valid replies mutated
// byte by byte, field by field, from a seeded generator. The field extraction of the link
// must never fail and must follow the field rules; the poll step's reply handling must
// never fail and must store a value only from a reply that answers its request with
// data of one field of four hexadecimal digits; the poll step on a real pty fed such replies must keep
// going and store nothing else.
#include "core/Model.h"
#include "line/AlarmHistory.h"
#include "line/LineExchange.h"
#include "line/PollStep.h"
#include "link/STDComm.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"
#include "tests/link/PtyPeer.h"
#include "tests/support/FrameChecksum.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <optional>
#include <set>

namespace {

constexpr char16_t STX = 0x02, ETX = 0x03, ACK = 0x06, NAK = 0x15, ESC = 0x1B;

const QStringList kMonitorCodes{"0080", "0081", "0082", "0085", "0003", "0088", "0089"};
// Items of the seven passes for a channel with every option fitted.
const QStringList kPassCodes{"0080", "0085", "0003", "0081", "0082", "0088", "0089"};

QString hex4(int v)
{
    return QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// A reply: first character, address, sub-address or NAK code, command type, item, data.
QString reply(QChar first, int ch, QChar sub, QChar cmd, const QString &item, const QString &data)
{
    const QString body = QString(QChar(char16_t(ch + 32))) + sub + cmd + item + data;
    return first + body + frameChecksum(body) + QChar(ETX);
}

// Mutations of replies as a line or a confused controller makes them.
class Fuzzer
{
public:
    explicit Fuzzer(quint32 seed) : m_rng(seed) {}

    int below(int n) { return int(m_rng.bounded(quint32(n))); }
    bool chance(double p) { return m_rng.generateDouble() < p; }
    QChar anyByte() { return QChar(char16_t(below(256))); }
    QChar hexDigit() { return QLatin1Char("0123456789ABCDEF"[below(16)]); }

    // Four characters that look like a value but are not always one.
    QString dataField()
    {
        switch (below(12)) {
        case 0:
            return QStringLiteral("0x%1").arg(below(256), 2, 16, QLatin1Char('0'));
        case 1:
            return QStringLiteral(" %1").arg(below(0x1000), 3, 16, QLatin1Char('0'));
        case 2:
            return QStringLiteral("+%1").arg(below(0x1000), 3, 16, QLatin1Char('0'));
        case 3:
            return QStringLiteral("-%1").arg(below(0x1000), 3, 16, QLatin1Char('0'));
        case 4:
            return hex4(below(65536)).toLower();
        case 5: {
            QString s;
            for (int i = 0; i < 4; ++i)
                s += anyByte();
            return s;
        }
        default:
            return hex4(below(65536));
        }
    }

    // A valid positive reply to a read, then (mostly) changed.
    QString mutated(int ch, const QString &item)
    {
        QChar cmd = QLatin1Char(' ');
        if (chance(0.1))
            cmd = QLatin1Char(" \"`abr!#PqZ"[below(11)]);
        QString data = dataField();
        if (chance(0.1))
            data = chance(0.5) ? data.left(below(4)) : data + dataField();
        QString r = chance(0.1) ? reply(QChar(NAK), ch, QLatin1Char("12345"[below(5)]), cmd, item, QString())
                                : reply(QChar(ACK), ch, QLatin1Char(' '), cmd, item, data);
        const int edits = chance(0.4) ? 0 : 1 + below(3);
        for (int e = 0; e < edits; ++e) {
            const int at = r.isEmpty() ? 0 : below(int(r.size()));
            switch (below(7)) {
            case 0:
                if (!r.isEmpty())
                    r[at] = anyByte();
                break;
            case 1:
                r.insert(at, anyByte());
                break;
            case 2:
                if (!r.isEmpty())
                    r.remove(at, 1);
                break;
            case 3:
                r.truncate(at);
                break;
            case 4:
                r.insert(at, QChar(chance(0.5) ? ACK : ETX));
                break;
            case 5:
                if (r.size() > 1)
                    r[1] = QChar(char16_t(32 + below(95)));
                break; // another address
            default:
                if (r.size() > 7)
                    r.replace(4, 4, kMonitorCodes[below(int(kMonitorCodes.size()))]);
                break;
            }
        }
        return r;
    }

    QString randomBytes()
    {
        QString r;
        const int n = below(40);
        for (int i = 0; i < n; ++i)
            r += anyByte();
        return r;
    }

    // What the link can hand to the poll step: "", the checksum-error marker, or a
    // terminated reply that may still be anything in between.
    QString exchangeResult(int ch, const QString &item)
    {
        switch (below(10)) {
        case 0:
            return QString();
        case 1:
            return QString(QChar(ESC));
        case 2:
            return randomBytes();
        default:
            return mutated(ch, item);
        }
    }

private:
    QRandomGenerator m_rng;
};

// The field rules of the link, as the controllers' documentation states them.
int fieldWidth(QChar cmd, bool forCount)
{
    switch (cmd.unicode()) {
    case ' ':
    case '"':
    case '`':
    case 'a':
        return 4;
    case 'b':
        return forCount ? 0 : 4;
    case 'r':
        return forCount ? 4 : 0;
    case '!':
    case '#':
        return 8;
    default:
        return 0;
    }
}

QString expectedField(const QString &r, int n)
{
    if (r.size() < 15)
        return QString();
    const QString data = r.mid(8, r.size() - 11);
    if (n == 0)
        return data;
    const int w = fieldWidth(r.at(3), false);
    if (w == 0)
        return QString();
    const qsizetype a = qsizetype(n - 1) * w;
    return a + w <= data.size() ? data.mid(a, w) : QString();
}

int expectedCount(const QString &r)
{
    if (r.size() < 15)
        return 0;
    const int w = fieldWidth(r.at(3), true);
    const qsizetype len = r.size() - 11;
    return w == 0 || len % w != 0 ? 0 : int(len / w);
}

// The link's rule: a reply that names another address than the request's, or (positive)
// another item, is no answer to it; the link drops it and waits on.
bool answersOther(const QString &r, int ch, const QString &code)
{
    const QString body = r.mid(1, r.size() - 4);
    if (!body.isEmpty() && body.at(0) != QChar(char16_t(ch + 32)))
        return true;
    return r.at(0) == QChar(ACK) && body.size() >= 7 && body.mid(3, 4) != code;
}

// A field that is exactly four hexadecimal digits, as its signed 16-bit value.
std::optional<qint16> strictValue(const QString &field)
{
    if (field.size() != 4)
        return std::nullopt;
    for (QChar c : field)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
              || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return std::nullopt;
    return qint16(quint16(field.toUInt(nullptr, 16)));
}

// The value a positive reply to a read carries: its data is one field of four
// hexadecimal digits, and nothing else.
std::optional<qint16> readValue(const QString &r)
{
    return expectedField(r, 0).size() == 4 ? strictValue(expectedField(r, 1)) : std::nullopt;
}

// Everything the poll step may not touch, as one comparable snapshot.
struct Untouched {
    std::array<qint16, ChCount> opt, opt2, model, noreply;
    std::array<std::array<qint16, ItemCount>, ChCount> para;

    static Untouched of(const Model &m)
    {
        Untouched u{m.Opt_data, m.Opt2_data, m.Model_data, m.Ch_noreply, m.Para_data};
        for (auto &row : u.para)
            row[11] = 0; // the AT state is polled
        return u;
    }
    bool operator==(const Untouched &o) const
    {
        return opt == o.opt && opt2 == o.opt2 && model == o.model && noreply == o.noreply && para == o.para;
    }
};

// The poll step and what it needs, without a window: model, store, clock, link object.
struct Rig {
    QTemporaryDir dir;
    Model model;
    platform::Settings settings{dir.filePath(QStringLiteral("store.ini"))};
    platform::ManualClock clock{QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0))};
    QStringList messages; // what the line asked the window to show
    STDComm comm;
    AlarmHistory history{model, settings, clock};
    LineExchange line{model, comm, history};
    PollStep poll{model, line, history};

    Rig()
    {
        setLanguage(Language::English);
        model.His_File = dir.filePath(QStringLiteral("His_2024_3_7_9_5.txt"));
        QObject::connect(&history, &AlarmHistory::historyFileFailed, [this](const QString &t) { messages << t; });
    }
};

} // namespace

class tst_ReplyFuzz : public QObject
{
    Q_OBJECT

private slots:
    void fieldExtraction_data();
    void fieldExtraction();
    void replyHandling_data();
    void replyHandling();
    void pollStepOnTheLine();
};

void tst_ReplyFuzz::fieldExtraction_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("raw"); // random bytes rather than mutated replies
    QTest::newRow("mutated replies, seed 1") << 1u << false;
    QTest::newRow("mutated replies, seed 2") << 2u << false;
    QTest::newRow("random bytes") << 3u << true;
}

// Any text: GetNData and isDataNum answer by the field rules and never fail.
void tst_ReplyFuzz::fieldExtraction()
{
    QFETCH(quint32, seed);
    QFETCH(bool, raw);
    Fuzzer f(seed);
    STDComm comm;
    for (int i = 0; i < 40000; ++i) {
        const int ch = f.below(95);
        QString r = raw ? f.randomBytes() : f.mutated(ch, kMonitorCodes[f.below(int(kMonitorCodes.size()))]);
        if (raw && f.chance(0.5)) { // long enough to have fields
            r = QChar(ACK) + r;
            while (r.size() < 15)
                r += f.anyByte();
            r[3] = QLatin1Char(" \"`abr!#PZ"[f.below(10)]);
        }
        for (int n = -2; n <= 5; ++n) {
            const QString got = comm.GetNData(r, qint16(n));
            if (n >= 0 && got != expectedField(r, n))
                QFAIL(qPrintable(QStringLiteral("GetNData(%1, %2) = \"%3\", expected \"%4\"")
                                     .arg(QString::fromLatin1(r.toLatin1().toHex()))
                                     .arg(n)
                                     .arg(got, expectedField(r, n))));
        }
        if (comm.isDataNum(r) != expectedCount(r))
            QFAIL(qPrintable(QStringLiteral("isDataNum(%1) = %2, expected %3")
                                 .arg(QString::fromLatin1(r.toLatin1().toHex()))
                                 .arg(comm.isDataNum(r))
                                 .arg(expectedCount(r))));
    }
}

void tst_ReplyFuzz::replyHandling_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 11") << 11u;
    QTest::newRow("seed 12") << 12u;
    QTest::newRow("seed 13") << 13u;
}

// The poll step's handling of whatever the link hands it, for the item each pass reads:
// a value is stored only for a positive reply from the channel asked, for the item
// asked, whose data is one field of four hexadecimal digits, and it is that field's
// value. Nothing else in the model changes.
void tst_ReplyFuzz::replyHandling()
{
    QFETCH(quint32, seed);
    Fuzzer f(seed);
    Rig rig;
    Model &m = rig.model;
    for (int ch = 0; ch < ChCount; ++ch)
        m.Opt_data[size_t(ch)] = qint16(f.below(0x200));

    int stored = 0;
    for (int i = 0; i < 100000; ++i) {
        const int ch = f.below(ChCount);
        const int item = PollStep::pollItem(f.below(7), m.Opt_data[size_t(ch)]);
        const QString code = m.Item_code[size_t(item)];
        QString r = f.exchangeResult(ch, code);
        // The link hands over no reply from another channel or (positive) for another
        // item: for such a one the try runs out instead.
        const bool addressed = r.size() >= 2 && r.at(1) == QChar(char16_t(ch + 32));
        if ((r.startsWith(QChar(NAK)) && !addressed)
            || (r.startsWith(QChar(ACK)) && !(addressed && r.size() >= 8 && r.mid(4, 4) == code)))
            r.clear();

        const Untouched before = Untouched::of(m);
        const qint16 old = m.itemSlot(ch, item);
        m.itemSlot(ch, item) = qint16(0x7FFE); // a value no reply below gives by chance often
        if (rig.line.judgeRead(r, ch) == LineExchange::Reply::Ack)
            rig.poll.ReadDataSet(r, ch, item);
        const qint16 now = m.itemSlot(ch, item);

        if (now != qint16(0x7FFE)) {
            ++stored;
            const bool answers = r.size() >= 8 && r.at(0) == QChar(ACK) && r.at(1) == QChar(char16_t(ch + 32))
                                 && r.mid(4, 4) == code;
            const std::optional<qint16> v = readValue(r);
            if (!answers || !v || *v != now)
                QFAIL(qPrintable(QStringLiteral("reply %1 to channel %2 item %3 stored %4")
                                     .arg(QString::fromLatin1(r.toLatin1().toHex()))
                                     .arg(ch)
                                     .arg(code)
                                     .arg(now)));
        }
        m.itemSlot(ch, item) = old;
        if (!(Untouched::of(m) == before))
            QFAIL(qPrintable(QStringLiteral("reply %1 to channel %2 item %3 changed another value")
                                 .arg(QString::fromLatin1(r.toLatin1().toHex()))
                                 .arg(ch)
                                 .arg(code)));
        if (m.His_Row < 1 || m.His_Row > 100)
            QFAIL("history row out of range");
    }
    QVERIFY2(stored > 10000, qPrintable(QString::number(stored)));
    QVERIFY(rig.messages.isEmpty());
}

// The reply the link's receive step takes from these bytes, sent for a request to channel
// ch and item code, when it ends a try with one whose checksum holds (it then makes no
// further try), else empty: the last ACK or NAK before an ETX that follows one starts a
// reply; a garbled one ends the try, one that answers another request is dropped.
QString acceptedReply(const QString &bytes, int ch, const QString &code)
{
    QString got;
    bool started = false;
    for (QChar c : bytes) {
        if (c == QChar(ACK) || c == QChar(NAK)) {
            got = c;
            started = true;
            continue;
        }
        got += c;
        if (c == QChar(ETX) && started) {
            const qsizetype n = got.size();
            if (n < 4 || frameChecksum(got.mid(1, n - 4)) != got.mid(n - 3, 2))
                return QString();
            if (!answersOther(got, ch, code))
                return got;
            got.clear();
            started = false;
        }
    }
    return QString();
}

// Data_poll against a pty whose far end answers every request with a fuzzed reply (or
// nothing): the rotation goes on, every value stored is one that the far end sent for
// that channel and item as data of one four-digit field, and the rest of the model stays.
void tst_ReplyFuzz::pollStepOnTheLine()
{
    Fuzzer f(21);
    PtyPeer peer;
    QVERIFY(peer.isValid());
    constexpr int Polls = 2000;
    const QList<int> present{0, 5, 94};
    // The script follows the poll rotation and the link's tries: a reply that the link
    // does not accept whole is tried once more with the next step.
    std::set<std::tuple<int, QString, qint16>> sent;
    QList<PtyPeer::Step> script;
    int silent = 0;
    for (int k = 0; k < Polls; ++k) {
        const int wantCh = present[k % present.size()];
        const QString wantCode = kPassCodes[(k / present.size()) % 7];
        for (int attempt = 0; attempt < 2; ++attempt) {
            PtyPeer::Step s;
            const bool other = f.chance(0.15);
            const int ch = other ? f.below(ChCount) : wantCh;
            const QString code = other ? kMonitorCodes[f.below(int(kMonitorCodes.size()))] : wantCode;
            if (f.chance(0.04)) {
                ++silent; // nothing comes back: one time-out
            } else {
                s.reply = f.mutated(ch, code).toLatin1();
                if (f.chance(0.05))
                    s.chunk = 4 + f.below(4);
            }
            const QString r = acceptedReply(QString::fromLatin1(s.reply), wantCh, wantCode);
            if (r.size() >= 8 && r.at(0) == QChar(ACK)) {
                const std::optional<qint16> v = readValue(r);
                if (v)
                    sent.insert({int(r.at(1).unicode()) - 32, r.mid(4, 4), *v});
            }
            script << s;
            if (!r.isEmpty())
                break;
        }
    }
    qputenv("QTR_COM1", peer.devicePath().toLocal8Bit());
    peer.start(script);

    Rig rig;
    Model &m = rig.model;
    rig.comm.setEventsCheck(true);
    rig.comm.setPort(QStringLiteral("COM1"));
    QVERIFY(rig.comm.PortOpen());
    rig.comm.setTimeOut(20);
    m.Ch_noreply.fill(1);
    for (int ch : present) {
        m.Ch_noreply[size_t(ch)] = 0;
        m.Opt_data[size_t(ch)] = 0x160; // every pass reads another item
    }
    m.Com_state = Com_poll;

    const Untouched before = Untouched::of(m);
    QElapsedTimer clock;
    clock.start();
    int polls = 0, stored = 0;
    // Every poll is made, however long a loaded machine takes for them (the suite's own
    // time limit stops a hang).
    while (polls < Polls) {
        const int ch = m.Poll_ch;
        const int item = PollStep::pollItem(m.Poll_type, m.Opt_data[size_t(ch)]);
        const qint16 old = m.itemSlot(ch, item);
        rig.poll.Data_poll();
        ++polls;
        QVERIFY(present.contains(m.Poll_ch));
        const qint16 now = m.itemSlot(ch, item);
        stored += now != old;
        if (now != old && !sent.count({ch, m.Item_code[size_t(item)], now}))
            QFAIL(qPrintable(QStringLiteral("channel %1 item %2 holds %3, never sent").arg(ch).arg(item).arg(now)));
        if (m.Com_state != Com_poll)
            m.Com_state = Com_poll; // a re-read posted by a status word: not this test's business
        m.Pending.clear();
    }
    rig.comm.PortClose();
    peer.stop();
    QCOMPARE(polls, Polls);
    QVERIFY2(stored >= Polls / 10, qPrintable(QString::number(stored)));
    QVERIFY(Untouched::of(m) == before);
    QVERIFY(rig.messages.isEmpty());
    qInfo("%d polls, %d values stored, %d silent steps of %d, %lld ms", polls, stored, silent, int(script.size()),
          clock.elapsed());
}

QTEST_GUILESS_MAIN(tst_ReplyFuzz)
#include "tst_replyfuzz.moc"
