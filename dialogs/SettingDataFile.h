#pragma once
// The setting data files. A channel file holds the raw values of items 10..63 of one
// channel after a marker line; an all-channels file holds 95 such blocks, channel 0
// first. Plain single-byte text, one value per line as a signed decimal, CR LF after
// every line. The all-channels page keeps its data set in the channel layout too.
//
// Reading is strict: a file is taken only when every line is where it belongs (the
// marker, then 54 values that fit a signed 16-bit integer), so a damaged or foreign
// file is refused before any value reaches the setting table. The kind of a file is
// decided by what it holds, not by its length. Line ends may be CR LF or LF.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
struct Model;

namespace setdata {

constexpr int FirstItem = 10;
constexpr int LastItem = 63;
constexpr int ValueCount = LastItem - FirstItem + 1;   // 54
constexpr int BlockLines = ValueCount + 1;             // marker + values
constexpr int Channels = 95;
constexpr const char *Marker = "\"QTR-100\"";
// Far above the largest well-formed file (95 blocks of at most 443 bytes); anything
// bigger is not read at all.
constexpr qint64 MaxFileBytes = 1024 * 1024;

// The values of items 10..63 in item order: block[k - 10] is item k.
using Block = std::array<qint16, ValueCount>;

enum class Kind {
    Unreadable,    // missing, not a plain file, cannot be opened, too big
    Bad,           // opened but not a setting data file of either kind
    OneChannel,    // one block
    AllChannels,   // 95 blocks
};

struct Contents {
    Kind kind = Kind::Bad;
    std::vector<Block> blocks;   // 1 or 95 for the good kinds, else empty
    int badLine = 0;             // Bad: first line (1-based) that is out of place, 0 for the count
};

// One block: marker line, then the 54 values.
QByteArray encode(const Block &b);
// All channels: 95 blocks, channel 0 first.
QByteArray encodeAll(const std::vector<Block> &blocks);
Contents decode(const QByteArray &bytes);
Contents readFile(const QString &path);

// Setting table rows and the all-channels data set as blocks, and back.
Block channelBlock(const Model &m, int ch);
void storeChannel(Model &m, int ch, const Block &b);
Block batchBlock(const Model &m);
void storeBatch(Model &m, const Block &b);

// A value that the entry dialogs would not accept for its channel.
struct RangeFault {
    int ch = 0;
    int item = 0;
    qint16 value = 0;
    qint16 min = 0;
    qint16 max = 0;
};
// The first value of b (in item order) outside the range that a typed value must keep on
// channel ch, with the ranges worked out as if b were already the channel's settings
// (the input type, scaling limits and alarm types of the block decide the others). Only
// the items the channel has by its option words are checked; selection items must name
// one of their choices, the input type one of the 36 types.
std::optional<RangeFault> rangeFault(const Model &m, int ch, const Block &b);
// The line that names such a value in a refusal: "Out of the setting range.", the
// channel's name, the item's name and the value.
QString rangeFaultText(const RangeFault &f, const QString &channelName);

// Where the file dialogs start: the "Setdata" folder of the program folder.
QString folder();
// File dialog filter (description and pattern) and default extension.
constexpr const char *FilterText = "*.dat(data file)";
constexpr const char *FilterPattern = "*.dat";
constexpr const char *DefaultExt = "dat";

// A file dialog: returns the chosen path, or an empty string for Cancel. The save form
// asks no overwrite question of its own (the caller asks).
using FileChooser = std::function<QString(QWidget *parent, bool save, const QString &startFolder)>;

// The save steps shared by every Save button: when the file exists ask whether to
// overwrite (No: "Designate a new file name."), then write it whole; a failure is
// reported with the system's reason and leaves any old file as it was. True when the
// file was written.
bool saveAsked(const QString &path, const QByteArray &bytes);

// The setting data pages' messages: the string's text (and detail on a line of its own),
// the program's title, OK only and no icon; and their Yes/No warning questions.
void tell(int stringId, const QString &detail = QString());
bool askYesNo(int stringId);

// The block of a one-channel file for loading. An unreadable file gives nothing without a
// word; a file of any other kind gives nothing after saying the file cannot be used.
std::optional<Block> readOneChannel(const QString &path);

} // namespace setdata
