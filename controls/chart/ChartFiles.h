#pragma once
// The two chart settings files "PVCHART1.DAT" (PV traces) and "SVCHART2.DAT" (SV traces)
// in the program folder: 199 records of 4 bytes, record r at byte (r - 1) * 4,
// little-endian; a 32-bit field fills its record, a 16-bit field takes its first two bytes.
//
//   1..95    trace colour of channel r - 1 (0x00BBGGRR)        32-bit
//   96       X axis: 1 long, 0 short                            32-bit
//   97       record period in seconds (1..60)                   32-bit
//   98, 99   Y high, Y low limit (-200..2000)                   32-bit
//   100..194 trace of channel r - 100 selected (0/1)            16-bit
//   195      chart running (0/1)                                16-bit
//   196..198 spare (0, 0, 1 when created)                       16-bit
//   199      Y divisions (2..10)                                16-bit
//
// Records 96..99, 195 and 199 are shared: every writer stores them in both files.
// Every write replaces the whole file (platform::writeWholeFile), so a crash or a full
// disk never leaves half a file behind: a write lands whole or the old file stays.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

struct Model;
class Varkel_ChartCtl;

namespace chart {

constexpr int ChartChannels = 95;
constexpr int RecordCount = 199;
constexpr int FileBytes = RecordCount * 4; // 796

enum class Trace { Pv, Sv };

namespace Rec {
constexpr int ColourFirst = 1; // .. 95
constexpr int XScaleLong = 96;
constexpr int XScaleTime = 97;
constexpr int YScaleHigh = 98;
constexpr int YScaleLow = 99;
constexpr int SelFirst = 100; // .. 194
constexpr int Run = 195;
constexpr int Spare1 = 196, Spare2 = 197, Spare3 = 198;
constexpr int YScaleDivision = 199;
} // namespace Rec

// Creation values of the shared settings.
namespace Def {
constexpr qint32 XScaleLong = 1;
constexpr qint32 XScaleTime = 5;
constexpr qint32 YScaleHigh = 400;
constexpr qint32 YScaleLow = 0;
constexpr qint16 Run = 0;
constexpr qint16 YScaleDivision = 4;
} // namespace Def

// Default trace colour of a channel (palette of 40, repeated), 0x00BBGGRR.
qint32 defaultTraceColour(int ch);

// True for the records that hold a 16-bit field.
bool isIntegerRecord(int record);

// The creation value of a record.
qint32 creationValue(int record);

// A complete file as the program creates it.
QByteArray creationBytes();

// What a file holds, with every missing, damaged or out-of-range record replaced by its
// creation value (a Y limit pair out of order, or equal, is replaced as a pair).
struct ChartFileData {
    std::array<qint32, ChartChannels> colour{};
    std::array<qint16, ChartChannels> sel{};
    qint32 xScaleLong = Def::XScaleLong;
    qint32 xScaleTime = Def::XScaleTime;
    qint32 yScaleHigh = Def::YScaleHigh;
    qint32 yScaleLow = Def::YScaleLow;
    qint16 run = Def::Run;
    std::array<qint16, 3> spare{0, 0, 1};
    qint16 yScaleDivision = Def::YScaleDivision;
    int replaced = 0; // how many records were taken from the creation values
};
ChartFileData parseChartFile(const QByteArray &bytes);

class ChartFiles
{
public:
    // folder: where the files live (the program folder when empty).
    explicit ChartFiles(const QString &folder = QString());

    static QString fileName(Trace t);
    QString path(Trace t) const;
    bool exists(Trace t) const;

    // Whole file, or an empty array when it is missing or unreadable.
    QByteArray readBytes(Trace t) const;

    // One record of one file. A file shorter than complete is completed with creation
    // values; a missing one is created that way.
    bool writeLong(Trace t, int record, qint32 value);
    bool writeInteger(Trace t, int record, qint16 value);
    // The same record into the PV file, then into the SV file.
    bool writeSharedLong(int record, qint32 value);
    bool writeSharedInteger(int record, qint16 value);
    // Records 96 (X mode), 97 (period) and 195 (run) of the PV file, then of the SV file.
    bool writeRunState(qint32 xScaleLong, qint32 xScaleTime, qint16 run);
    // Records 1..95 (colours) and 100..194 (selections) of one file in one write.
    bool writeColoursAndSelections(Trace t, const std::array<qint32, ChartChannels> &colour,
                                   const std::array<qint16, ChartChannels> &sel);
    // Creates the file with the creation values.
    bool create(Trace t);

    // Selections (records 100..194) as 0/1; a missing file gives none selected.
    std::array<qint16, ChartChannels> readSelections(Trace t) const;

    // The first failure to write a file is shown to the operator with the system's reason,
    // once the running event has returned; later ones for the same file are not, until a
    // write of it succeeds again.
    bool failureReported(Trace t) const { return m_reported[t == Trace::Pv ? 0 : 1]; }

private:
    template<typename F>
    bool patch(Trace t, F &&change);
    bool replaceFile(Trace t, const QByteArray &bytes);
    void reportFailure(Trace t, const QString &reason);

    QString m_folder;
    std::array<bool, 2> m_reported{};
};

// Start-up: reads "PVCHART1.DAT" then "SVCHART2.DAT" into the model's chart settings,
// creating a missing file with the creation values; the SV file's shared settings win.
void loadChartSettings(Model &m, ChartFiles &files);

// The chart part of the main window's start-up: loadChartSettings, then the chart's
// Y divisions, X mode, record period, Y high and Y low, then its color_set.
void chart_system_init(Model &m, Varkel_ChartCtl &chart);

} // namespace chart
