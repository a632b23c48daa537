#include "dialogs/SettingDataFile.h"

#include "core/Model.h"
#include "platform/AppIdentity.h"
#include "platform/WholeFile.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace setdata {

namespace {

constexpr int AllLines = Channels * BlockLines; // 5225

// Parses one value line as a reader of signed decimals does: optional blanks, an optional
// sign, digits, optional blanks. Nothing else, and the number must fit a signed 16-bit
// integer.
std::optional<qint16> parseValue(QByteArrayView line)
{
    qsizetype i = 0, n = line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < n && blank(line[i]))
        ++i;
    while (n > i && blank(line[n - 1]))
        --n;
    const bool negative = i < n && line[i] == '-';
    if (i < n && (line[i] == '-' || line[i] == '+'))
        ++i;
    if (i >= n)
        return std::nullopt;
    long value = 0;
    for (; i < n; ++i) {
        const char c = line[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 32768)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

// Lines of the file without their ends (CR LF or LF). A last line without an end counts;
// empty lines at the end do not (an editor's extra line break); an empty file has no
// lines. A CR without LF is no line end: it stays in its line.
struct Lines {
    std::vector<QByteArrayView> lines;
    bool lastEnded = true; // the last line has its end (always so with empty lines after it)
};

Lines splitLines(const QByteArray &bytes)
{
    Lines out;
    std::vector<QByteArrayView> &lines = out.lines;
    const QByteArrayView all(bytes);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = all.size();
        QByteArrayView line = all.sliced(start, end - start);
        if (!last && line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line);
        out.lastEnded = !last;
        start = end + 1;
    }
    while (!lines.empty() && lines.back().isEmpty()) {
        lines.pop_back();
        out.lastEnded = true;
    }
    return out;
}

// After the first block a channel file ends, and only a line that can be nothing but a
// marker begins a second block: empty lines are the end's, blanks and a value are a
// channel file going on past its end.
bool beginsSecondBlock(QByteArrayView line)
{
    return !line.trimmed().isEmpty() && !parseValue(line);
}

} // namespace

QByteArray encode(const Block &b)
{
    QByteArray out;
    out.reserve(11 + ValueCount * 8);
    out += Marker;
    out += "\r\n";
    for (qint16 v : b) {
        out += QByteArray::number(v);
        out += "\r\n";
    }
    return out;
}

QByteArray encodeAll(const std::vector<Block> &blocks)
{
    QByteArray out;
    out.reserve(qsizetype(blocks.size()) * 450);
    for (const Block &b : blocks)
        out += encode(b);
    return out;
}

Contents decode(const QByteArray &bytes)
{
    Contents c;
    c.kind = Kind::Damaged;
    const Lines file = splitLines(bytes);
    const std::vector<QByteArrayView> &lines = file.lines;
    const int count = int(lines.size());
    // The layout the file is held against, so that a refusal can name the first line
    // where the file departs from it.
    const bool all = count == AllLines || (count > BlockLines && beginsSecondBlock(lines[size_t(BlockLines)]));
    const int layoutLines = all ? AllLines : BlockLines;
    std::vector<Block> blocks(size_t(layoutLines / BlockLines));
    for (int i = 0; i < std::min(count, layoutLines); ++i) {
        const int inBlock = i % BlockLines;
        if (inBlock == 0)
            continue; // the marker
        const std::optional<qint16> v = parseValue(lines[size_t(i)]);
        if (!v) {
            c.badLine = i + 1;
            return c;
        }
        blocks[size_t(i / BlockLines)][size_t(inBlock - 1)] = *v;
    }
    if (count < layoutLines) {
        // Where the file ends: on the line after the last line end, or on a last line
        // without one (a file of CR-only line ends is one line).
        c.badLine = std::max(1, file.lastEnded ? count + 1 : count);
        return c;
    }
    if (count > layoutLines) {
        c.badLine = layoutLines + 1; // the first line past the layout's end
        return c;
    }
    c.kind = all ? Kind::AllChannels : Kind::OneChannel;
    c.blocks = std::move(blocks);
    return c;
}

Contents readFile(const QString &path)
{
    Contents c;
    c.kind = Kind::Unreadable;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return c;
    if (f.size() > MaxFileBytes) {
        c.kind = Kind::Damaged;
        return c;
    }
    const QByteArray bytes = f.read(MaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return c;
    if (bytes.size() > MaxFileBytes) {
        c.kind = Kind::Damaged;
        return c;
    }
    return decode(bytes);
}

Block channelBlock(const Model &m, int ch)
{
    Block b{};
    if (!Model::validCh(ch))
        return b;
    for (int k = FirstItem; k <= LastItem; ++k)
        b[size_t(k - FirstItem)] = m.Para_data[size_t(ch)][size_t(k)];
    return b;
}

void storeChannel(Model &m, int ch, const Block &b)
{
    if (!Model::validCh(ch))
        return;
    for (int k = FirstItem; k <= LastItem; ++k)
        m.Para_data[size_t(ch)][size_t(k)] = b[size_t(k - FirstItem)];
}

Block batchBlock(const Model &m)
{
    Block b{};
    for (int k = FirstItem; k <= LastItem; ++k)
        b[size_t(k - FirstItem)] = m.Batch_data[size_t(k)];
    return b;
}

void storeBatch(Model &m, const Block &b)
{
    for (int k = FirstItem; k <= LastItem; ++k)
        m.Batch_data[size_t(k)] = b[size_t(k - FirstItem)];
}

QString folder()
{
    return QDir(platform::programFolder()).filePath(QStringLiteral("Setdata"));
}

bool saveAsked(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isFile()) {
        const platform::MsgAnswer a = platform::messages().show(
            S(str::AskOverwriteFile), S(str::ProgramName), platform::MsgButtons::YesNo, platform::MsgIcon::Question);
        if (a != platform::MsgAnswer::Yes) {
            platform::messages().show(S(str::DesignateNewFile), S(str::ProgramName), platform::MsgButtons::Ok,
                                      platform::MsgIcon::None);
            return false;
        }
    }
    QString reason;
    if (!platform::writeWholeFile(path, bytes, &reason)) {
        platform::messages().show(S(str::SettingDataNotSaved) + QLatin1Char('\n') + QDir::toNativeSeparators(path)
                                      + QLatin1Char('\n') + reason,
                                  S(str::ProgramName), platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    return true;
}

void tell(int stringId, const QString &detail)
{
    QString text = S(stringId);
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    platform::messages().show(text, S(str::ProgramName), platform::MsgButtons::Ok, platform::MsgIcon::None);
}

bool askYesNo(int stringId)
{
    return platform::messages().show(S(stringId), S(str::ProgramName), platform::MsgButtons::YesNo,
                                     platform::MsgIcon::Warning)
           == platform::MsgAnswer::Yes;
}

std::optional<Contents> readForLoad(const QString &path)
{
    Contents file = readFile(path);
    if (file.kind == Kind::Unreadable)
        return std::nullopt;
    if (file.kind == Kind::Damaged) {
        // the path, and the first line where the file departs from its layout
        QString where = QDir::toNativeSeparators(path);
        if (file.badLine > 0)
            where += QLatin1Char(':') + QString::number(file.badLine);
        tell(str::SettingDataDamaged, where);
        return std::nullopt;
    }
    return file;
}

} // namespace setdata
