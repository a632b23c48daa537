/*
 * Turns changes in a channel's status bits into history events and records them. AlarmChk compares
 * the stored status word with Alm_memory bit by bit and calls History_Write for each difference
 * that has a kind code. History_Write stamps the event, looks up its text, puts it into the ring
 * of rows in His_Data, signals the viewer and then appends to the file. The table and the signal
 * come before the file, so an event reaches the screen even when the disk fails.
 */
#include "line/AlarmHistory.h"

#include "core/ChannelName.h"
#include "core/Model.h"
#include "core/WriteStyle.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QDir>

namespace {

// The status bits in the order they are checked, with the kind code written for them.
// Slot 9 (AT running) writes no event.
struct AlarmSlot {
    int bit;
    const char *kind;
};
// The position in this table is also the first index into Alm_memory, so moving a row changes
// which remembered state belongs to which bit.
constexpr AlarmSlot kSlots[12] = {
    {0x0004, "Alarm1"}, {0x0008, "Alarm2"}, {0x0010, "Alarm3"}, {0x0020, "Alarm4"},
    {0x0040, "HB1"},    {0x1000, "HB2"},    {0x0080, "LP"},     {0x0100, "UPS"},
    {0x0200, "DOWNS"},  {0x0800, nullptr},  {0x0400, "HB1_1"},  {0x2000, "HB2_1"},
};
// Must stay the index, counted from 0, of the row with the null kind; AlarmChk skips History_Write
// there and so never builds a string from the null pointer.
constexpr int kAtSlot = 9;

// Kind code -> string ids of the "on" and "off" texts.
struct KindText {
    const char *kind;
    int on;
    int off;
};
// Each kind code in kSlots needs a row here, or its events get an empty text. NAK and CHKSUM have
// no off state, so both ids are the same.
constexpr KindText kKinds[] = {
    {"Alarm1", str::Alarm1On, str::Alarm1Off},
    {"Alarm2", str::Alarm2On, str::Alarm2Off},
    {"Alarm3", str::Alarm3On, str::Alarm3Off},
    {"Alarm4", str::Alarm4On, str::Alarm4Off},
    {"HB1", str::Hb1On, str::Hb1Off},
    {"HB2", str::Hb2On, str::Hb2Off},
    {"LP", str::LoopBreakOn, str::LoopBreakOff},
    {"UPS", str::OverscaleOn, str::OverscaleOff},
    {"DOWNS", str::UnderscaleOn, str::UnderscaleOff},
    {"HB1_1", str::ActuatorShort1On, str::ActuatorShort1Off},
    {"HB2_1", str::ActuatorShort2On, str::ActuatorShort2Off},
    {"NAK", str::NakReturned, str::NakReturned},
    {"CHKSUM", str::ChecksumError, str::ChecksumError},
};

} // namespace

AlarmHistory::AlarmHistory(Model &model, platform::Settings &settings, platform::Clock &clock, QObject *parent)
    : QObject(parent), m_model(model), m_settings(settings), m_clock(clock)
{
}

void AlarmHistory::AlarmChk(int ch)
{
    if (!Model::validCh(ch))
        return;
    const int stat = quint16(m_model.Stat_data[size_t(ch)]);
    for (int k = 0; k < 12; ++k) {
        bool &memory = m_model.Alm_memory[size_t(k)][size_t(ch)];
        const bool set = (stat & kSlots[k].bit) != 0;
        if (set == memory)
            continue;
        // Remembering the new state makes an event fire once per change. From a clear memory,
        // status 0x0014 gives Alarm1 on and Alarm3 on; a following 0x0010 gives only Alarm1 off.
        memory = set;
        if (k == kAtSlot) {
            if (!set)
                m_model.Para_data[size_t(ch)][item::At] = 0;
            continue;
        }
        History_Write(QString::fromLatin1(kSlots[k].kind), ch, set ? -1 : 0);
    }
}

QString AlarmHistory::eventDate(const QDateTime &t)
{
    const QDate d = t.date();
    return QStringLiteral("%1/%2/%3").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month()).arg(d.day());
}

QString AlarmHistory::eventTime(const QDateTime &t)
{
    const QTime tm = t.time();
    // Hours 0 and 12 both show as 12, and 13 shows as 1. Minutes and seconds are not padded, so
    // five past midnight and nine seconds reads 12:5:9 AM.
    const int h12 = tm.hour() % 12 == 0 ? 12 : tm.hour() % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(h12)
        .arg(tm.minute())
        .arg(tm.second())
        .arg(tm.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

QString AlarmHistory::message(const QString &kind, int state)
{
    for (const KindText &k : kKinds)
        if (kind == QLatin1String(k.kind))
            return LoadResString(state == -1 ? k.on : k.off);
    return QString();
}

QByteArray AlarmHistory::fileLine(const QString &time, const QString &name, const QString &message)
{
    return writestyle::line({time, name, message}, false);
}

QString AlarmHistory::channelName(int ch) const
{
    return chname::stored(m_settings, ch);
}

void AlarmHistory::History_Write(const QString &kind, int ch, int state)
{
    // A row outside 1 to 100 restarts the ring at 1, which keeps the writes below within the rows
    // in use.
    const int r = (m_model.His_Row >= 1 && m_model.His_Row <= 100) ? m_model.His_Row : 1;
    // The clock is read once, so date and time cannot fall on different sides of midnight.
    const QDateTime now = m_clock.now();
    const QString date = eventDate(now);
    const QString time = eventTime(now);
    const QString name = Model::validCh(ch) ? channelName(ch) : QString();
    const QString text = message(kind, state);

    m_model.His_Data[0][size_t(r)] = date;
    m_model.His_Data[1][size_t(r)] = time;
    m_model.His_Data[2][size_t(r)] = name;
    m_model.His_Data[3][size_t(r)] = text;
    // After row 100 the next event overwrites row 1, the oldest one.
    m_model.His_Row = r >= 100 ? 1 : r + 1;
    emit historyLineAdded(r, date, time, name, text);

    // The name as typed on screen; in the file guarded against being read as a formula.
    // A file left empty by a start on a full disk, or deleted since, gets its header first.
    const writestyle::FileWrite w = writestyle::addLines(
        m_model.His_File, fileLine(time, writestyle::cellText(name), text), m_model.His_Header);
    // A held or missing file fails every event until it is freed: say so once, not per line.
    const bool wasFailing = m_fileFailing;
    // The old flag has to be saved before this line. For the results ok, fail, fail, ok, fail, the
    // signal goes out at the second and the fifth event.
    m_fileFailing = !w.ok;
    if (w.ok || wasFailing)
        return;
    emit historyFileFailed(w.refused ? LoadResString(str::HistoryFileRefused)
                                     : LoadResString(str::HistoryWriteFailed) + QLatin1Char('\n')
                                           + QDir::toNativeSeparators(m_model.His_File) + QLatin1Char('\n') + w.reason);
}
