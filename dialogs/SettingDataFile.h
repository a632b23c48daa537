#pragma once
// The setting data files. A channel file holds the raw values of items 10..63 of one
// channel after a marker line; an all-channels file holds 95 such blocks, channel 0
// first. Plain single-byte text, one value per line as a signed decimal, CR LF after
// every line. The all-channels page keeps its data set in the channel layout too.
//
// The kind of a file is told by its structure: 55 lines make a channel file, 95 blocks of
// 55 lines an all-channels file. The first line of a block is its marker; it is read and
// not compared with anything. Every other line must be a signed 16-bit decimal (a sign
// and blanks around it allowed), or the file is damaged and no value of it reaches the
// setting table. The values themselves are taken as they stand: a controller that cannot
// take one refuses it when it is sent. Line ends may be CR LF or LF; empty lines after
// the last one are ignored. A file that is refused names the first line where it departs
// from its layout: a channel file's, unless it has the all-channels number of lines or
// its 56th line can only be a marker.
#include "core/ItemIds.h"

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

constexpr int FirstItem = item::Sv;
constexpr int LastItem = item::InputAbnormalOutput;
constexpr int ValueCount = LastItem - FirstItem + 1; // 54
constexpr int BlockLines = ValueCount + 1;           // marker + values
constexpr int Channels = 95;
constexpr const char *Marker = "\"QTR-100\"";
// Far above the largest well-formed file (95 blocks of at most 443 bytes); anything
// bigger is not read at all.
constexpr qint64 MaxFileBytes = qint64(1024) * 1024;

// The values of items 10..63 in item order: block[k - 10] is item k.
using Block = std::array<qint16, ValueCount>;

enum class Kind {
    Unreadable,  // missing, not a plain file, cannot be opened
    Damaged,     // another number of lines, a value line that is not a 16-bit value, too big
    OneChannel,  // one block
    AllChannels, // 95 blocks
};

struct Contents {
    Kind kind = Kind::Damaged;
    std::vector<Block> blocks; // 1 or 95 for the good kinds, else empty
    // Damaged: the first line (1-based) where the file departs from its layout, a line that
    // is not what the layout has there or the line where the file ends too early; 0 when
    // it is too big to be read, and for the good kinds.
    int badLine = 0;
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

// A file chosen for a Load, of either kind. An unreadable file gives nothing without a
// word; a damaged one gives nothing after saying it is damaged (and where). Which kind
// the Load takes is the caller's to test.
std::optional<Contents> readForLoad(const QString &path);

} // namespace setdata
