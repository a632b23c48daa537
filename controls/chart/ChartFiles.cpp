/*
 * Keeps the chart settings in two record files of equal layout and turns their bytes into values
 * the chart can use. Reading goes through parseChartFile, which checks record by record and falls
 * back on creationValue, so damage in one record does not spoil its neighbours. A change goes
 * through patch, which reads the file, brings it to full length, alters the bytes in memory and
 * hands the whole to replaceFile. No file content is cached between calls. At start-up
 * chart_system_init fills the model from both files first and then feeds the chart from the model.
 */
#include "controls/chart/ChartFiles.h"

#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "platform/AppIdentity.h"
#include "platform/WholeFile.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace chart {

namespace {

// 0x00BBGGRR, channel c takes entry c mod 40.
constexpr std::array<qint32, 40> Palette = {
    0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x808080, 0x0000C0, 0x0040C0,
    0x00C0C0, 0x00C000, 0xC0C000, 0xC00000, 0xC000C0, 0x404040, 0x000080, 0x004080, 0x008080, 0x008000,
    0x808000, 0x800000, 0x800080, 0x000000, 0x000040, 0x404080, 0x004040, 0x004000, 0x404000, 0x400000,
    0x400040, 0xE0E0E0, 0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF, 0xC0C0C0,
};

// A record counts as present only with all four of its bytes, even where just two are used. In 10
// bytes, records 1 and 2 are present and record 3 is not.
bool hasRecord(const QByteArray &b, int record)
{
    return record >= 1 && qsizetype(record) * 4 <= b.size();
}

// Does no bounds check, so hasRecord must have accepted the record first. Record 97 is read from
// byte 384 on.
qint32 longAt(const QByteArray &b, int record)
{
    return qFromLittleEndian<qint32>(b.constData() + qsizetype(record - 1) * 4);
}

qint16 integerAt(const QByteArray &b, int record)
{
    return qFromLittleEndian<qint16>(b.constData() + qsizetype(record - 1) * 4);
}

// Writes straight into the buffer, which must already reach past the record; completed and
// creationBytes provide that length.
void putLong(QByteArray &b, int record, qint32 v)
{
    qToLittleEndian<qint32>(v, b.data() + qsizetype(record - 1) * 4);
}

void putInteger(QByteArray &b, int record, qint16 v)
{
    // the record's last two bytes carry nothing; they are left as they are
    qToLittleEndian<qint16>(v, b.data() + qsizetype(record - 1) * 4);
}

// A short file keeps what it has and gains the creation values for the rest.
QByteArray completed(QByteArray b)
{
    if (b.size() >= FileBytes)
        return b;
    const QByteArray full = creationBytes();
    // A torn last record is dropped first, so that the join falls on a record border: of 10 bytes
    // 8 are kept, and bytes 8 to 795 come from the creation values. An empty array becomes a whole
    // creation file.
    const qsizetype whole = (b.size() / 4) * 4;
    b.truncate(whole);
    b.append(full.mid(whole));
    return b;
}

const char *fileNameOf(Trace t)
{
    return t == Trace::Pv ? "PVCHART1.DAT" : "SVCHART2.DAT";
}

} // namespace

qint32 defaultTraceColour(int ch)
{
    // The second modulo lifts a negative remainder back into the table: -1 gives entry 39, while
    // channel 40 starts again at entry 0.
    return Palette[size_t(((ch % 40) + 40) % 40)];
}

bool isIntegerRecord(int record)
{
    return record >= Rec::SelFirst && record <= Rec::YScaleDivision;
}

qint32 creationValue(int record)
{
    if (record >= Rec::ColourFirst && record < Rec::ColourFirst + ChartChannels)
        return defaultTraceColour(record - Rec::ColourFirst);
    switch (record) {
    case Rec::XScaleLong:
        return Def::XScaleLong;
    case Rec::XScaleTime:
        return Def::XScaleTime;
    case Rec::YScaleHigh:
        return Def::YScaleHigh;
    case Rec::YScaleLow:
        return Def::YScaleLow;
    case Rec::Run:
        return Def::Run;
    case Rec::Spare3:
        return 1;
    case Rec::YScaleDivision:
        return Def::YScaleDivision;
    // The trace selections and the first two spares end up here.
    default:
        return 0;
    }
}

QByteArray creationBytes()
{
    // The zero fill also settles the last two bytes of the 16-bit records, which putInteger does
    // not touch.
    QByteArray b(FileBytes, '\0');
    for (int r = 1; r <= RecordCount; ++r) {
        if (isIntegerRecord(r))
            putInteger(b, r, qint16(creationValue(r)));
        else
            putLong(b, r, creationValue(r));
    }
    return b;
}

ChartFileData parseChartFile(const QByteArray &bytes)
{
    ChartFileData d;
    // Takes the stored value only when the record is complete and passes its check; otherwise the
    // record is counted in replaced and gets its creation value. A period of 75, outside 1 to 60,
    // becomes 5.
    auto longOr = [&](int r, auto valid) -> qint32 {
        if (hasRecord(bytes, r)) {
            const qint32 v = longAt(bytes, r);
            if (valid(v))
                return v;
        }
        ++d.replaced;
        return creationValue(r);
    };
    auto integerOr = [&](int r, auto valid) -> qint16 {
        if (hasRecord(bytes, r)) {
            const qint16 v = integerAt(bytes, r);
            if (valid(v))
                return v;
        }
        ++d.replaced;
        return qint16(creationValue(r));
    };
    auto any = [](auto) { return true; };

    for (int c = 0; c < ChartChannels; ++c)
        d.colour[size_t(c)] = longOr(Rec::ColourFirst + c, [](qint32 v) { return v >= 0 && v <= 0xFFFFFF; });
    d.xScaleLong = longOr(Rec::XScaleLong, any);
    d.xScaleTime = longOr(Rec::XScaleTime, [](qint32 v) { return v >= 1 && v <= 60; });
    auto inYRange = [](qint32 v) { return v >= -200 && v <= 2000; };
    d.yScaleHigh = longOr(Rec::YScaleHigh, inYRange);
    d.yScaleLow = longOr(Rec::YScaleLow, inYRange);
    // The limits are checked one by one above, yet two valid ones can still contradict each other,
    // such as 100 and 100. Replacing just one could leave the pair out of order, so both go back
    // to 400 and 0.
    if (d.yScaleLow >= d.yScaleHigh) {
        d.yScaleHigh = Def::YScaleHigh;
        d.yScaleLow = Def::YScaleLow;
        d.replaced += 2;
    }
    for (int c = 0; c < ChartChannels; ++c)
        d.sel[size_t(c)] = integerOr(Rec::SelFirst + c, [](qint16 v) { return v == 0 || v == 1; });
    d.run = integerOr(Rec::Run, [](qint16 v) { return v == 0 || v == 1; });
    d.spare[0] = integerOr(Rec::Spare1, any);
    d.spare[1] = integerOr(Rec::Spare2, any);
    d.spare[2] = integerOr(Rec::Spare3, any);
    d.yScaleDivision = integerOr(Rec::YScaleDivision, [](qint16 v) { return v >= 2 && v <= 10; });
    return d;
}

ChartFiles::ChartFiles(const QString &folder) : m_folder(folder) {}

QString ChartFiles::fileName(Trace t)
{
    return QString::fromLatin1(fileNameOf(t));
}

QString ChartFiles::path(Trace t) const
{
    // the program folder is looked up when used, so the object may be made before the
    // application's identity is set
    return QDir(m_folder.isEmpty() ? platform::programFolder() : m_folder).filePath(fileName(t));
}

bool ChartFiles::exists(Trace t) const
{
    return QFile::exists(path(t));
}

QByteArray ChartFiles::readBytes(Trace t) const
{
    QFile f(path(t));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // nothing beyond the last record is of use; a huge file is not read whole
    return f.read(FileBytes);
}

bool ChartFiles::replaceFile(Trace t, const QByteArray &bytes)
{
    QString reason;
    if (!platform::writeWholeFile(path(t), bytes, &reason)) {
        reportFailure(t, reason);
        return false;
    }
    // A success re-arms the message for this file only; the other file keeps its own flag.
    m_reported[t == Trace::Pv ? 0 : 1] = false;
    return true;
}

void ChartFiles::reportFailure(Trace t, const QString &reason)
{
    // A reference, so that setting it below marks the stored flag. Without it a full disk would
    // bring up a message at each failing write.
    bool &reported = m_reported[t == Trace::Pv ? 0 : 1];
    if (reported)
        return;
    reported = true;
    // The chart writes from its plot timer and from the scheduler's start-up step: the
    // message waits until they have returned.
    platform::showLater(LoadResString(str::ChartFileWriteFailed) + QLatin1Char('\n') + QDir::toNativeSeparators(path(t))
                            + QLatin1Char('\n') + reason,
                        LoadResString(str::ProgramName), platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

template<typename F>
bool ChartFiles::patch(Trace t, F &&change)
{
    // Bytes past the last record carry nothing and are not kept.
    QByteArray b = completed(readBytes(t));
    // The buffer now holds at least all 199 records, so the change may write to any of them
    // without checking the length.
    change(b);
    return replaceFile(t, b);
}

bool ChartFiles::writeLong(Trace t, int record, qint32 value)
{
    // The put functions write through a raw pointer; record 0 or 200 would land outside the 796
    // bytes. The caller must also choose the width that fits the record, as that is not checked.
    if (record < 1 || record > RecordCount)
        return false;
    return patch(t, [&](QByteArray &b) { putLong(b, record, value); });
}

bool ChartFiles::writeInteger(Trace t, int record, qint16 value)
{
    if (record < 1 || record > RecordCount)
        return false;
    return patch(t, [&](QByteArray &b) { putInteger(b, record, value); });
}

bool ChartFiles::writeSharedLong(int record, qint32 value)
{
    // Both writes run before the results are combined, so a failure on the PV file does not keep
    // the SV file from being updated.
    const bool pv = writeLong(Trace::Pv, record, value);
    const bool sv = writeLong(Trace::Sv, record, value);
    return pv && sv;
}

bool ChartFiles::writeSharedInteger(int record, qint16 value)
{
    const bool pv = writeInteger(Trace::Pv, record, value);
    const bool sv = writeInteger(Trace::Sv, record, value);
    return pv && sv;
}

bool ChartFiles::writeRunState(qint32 xScaleLong, qint32 xScaleTime, qint16 run)
{
    bool ok = true;
    for (Trace t : {Trace::Pv, Trace::Sv}) {
        // The call stands to the left of && on purpose: with ok first, a failed PV write would
        // skip the SV file. Each file gets its three records in one replacement, so they cannot be
        // stored apart.
        ok = patch(t,
                   [&](QByteArray &b) {
                       putLong(b, Rec::XScaleLong, xScaleLong);
                       putLong(b, Rec::XScaleTime, xScaleTime);
                       putInteger(b, Rec::Run, run);
                   })
             && ok;
    }
    return ok;
}

bool ChartFiles::writeColoursAndSelections(Trace t, const std::array<qint32, ChartChannels> &colour,
                                           const std::array<qint16, ChartChannels> &sel)
{
    // One patch for all 190 records means one file replacement; going through writeLong and
    // writeInteger would rewrite the file 190 times.
    return patch(t, [&](QByteArray &b) {
        for (int c = 0; c < ChartChannels; ++c)
            putLong(b, Rec::ColourFirst + c, colour[size_t(c)]);
        for (int c = 0; c < ChartChannels; ++c)
            putInteger(b, Rec::SelFirst + c, sel[size_t(c)]);
    });
}

// Overwrites a file that is already there, so loadChartSettings calls it only after exists has
// said no.
bool ChartFiles::create(Trace t)
{
    return replaceFile(t, creationBytes());
}

std::array<qint16, ChartChannels> ChartFiles::readSelections(Trace t) const
{
    // A stored selection other than 0 or 1 comes back as 0, since parsing swaps it for the
    // creation value.
    const ChartFileData d = parseChartFile(readBytes(t));
    return d.sel;
}

void loadChartSettings(Model &m, ChartFiles &files)
{
    for (Trace t : {Trace::Pv, Trace::Sv}) {
        auto &colours = t == Trace::Pv ? m.Pvchart_color : m.Svchart_color;
        ChartFileData d; // creation values
        if (files.exists(t)) {
            // an unreadable file counts as all damaged: creation values, file left alone
            d = parseChartFile(files.readBytes(t));
        } else {
            // A fresh ChartFileData has its shared settings preset but its colours at zero, so the
            // palette must be filled in here.
            for (int c = 0; c < ChartChannels; ++c)
                d.colour[size_t(c)] = defaultTraceColour(c);
            // The result is not needed: d already holds the same values, so start-up goes on even
            // if the file cannot be written.
            files.create(t);
        }
        for (int c = 0; c < ChartChannels; ++c)
            colours[size_t(c)] = d.colour[size_t(c)];
        // Assigned on both passes, so the second one, for the SV file, decides. That holds for
        // creation values too, when the SV file is missing.
        m.Chart_XScaleLong = d.xScaleLong;
        m.Chart_XScaleTime = d.xScaleTime;
        m.Chart_YScaleHigh = d.yScaleHigh;
        m.Chart_YScaleLow = d.yScaleLow;
        m.Chart_Run = d.run;
        m.Chart_YScaleDivision = d.yScaleDivision;
    }
}

void chart_system_init(Model &m, Varkel_ChartCtl &chart)
{
    // Must come first, because the setters below are fed from the model fields it fills.
    loadChartSettings(m, chart.chartFiles());
    chart.setYScaleDivision(QString::number(m.Chart_YScaleDivision));
    if (m.Chart_XScaleLong != 0)
        chart.setXScaleLong(true);
    else
        chart.setXScaleShort(true);
    chart.setXScaleTime(QString::number(m.Chart_XScaleTime));
    chart.setYScaleHigh(QString::number(m.Chart_YScaleHigh));
    chart.setYScaleLow(QString::number(m.Chart_YScaleLow));
    chart.color_set();
}

} // namespace chart
