#include "dialogs/SettingDataFile.h"

#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "platform/AppIdentity.h"
#include "platform/Messages.h"
#include "platform/WholeFile.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <memory>

namespace setdata {

namespace {

constexpr int AllLines = Channels * BlockLines;   // 5225

constexpr int MsgSaveFailed = 910;

// Parses one value line: optional blanks, an optional minus sign, digits, optional
// blanks. Nothing else, and the number must fit a signed 16-bit integer.
std::optional<qint16> parseValue(QByteArrayView line)
{
    qsizetype i = 0, n = line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < n && blank(line[i]))
        ++i;
    while (n > i && blank(line[n - 1]))
        --n;
    bool negative = false;
    if (i < n && line[i] == '-') {
        negative = true;
        ++i;
    }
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

bool isMarker(QByteArrayView line)
{
    return line.trimmed() == QByteArrayView(Marker);
}

// Lines of the file without their ends (CR LF or LF). A last line without an end counts;
// an empty file has no lines.
std::vector<QByteArrayView> splitLines(const QByteArray &bytes)
{
    std::vector<QByteArrayView> lines;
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
        start = end + 1;
    }
    return lines;
}

// The choices of the selection items (and the input types); -1 for a numeric item.
int choiceCount(int item)
{
    switch (item) {
    case 26: return 4;
    case 35: return 3;
    case 39: case 40: case 58: case 59: return 10;
    case 49: case 50: case 51: case 52: case 53: case 55: case 60: case 61: case 63: return 2;
    case 54: return SensorCount;
    }
    return -1;
}

QString S(int id)
{
    return LoadResString(id);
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
    c.kind = Kind::Bad;
    const std::vector<QByteArrayView> lines = splitLines(bytes);
    const int count = int(lines.size());
    if (count != BlockLines && count != AllLines) {
        c.badLine = 0;
        return c;
    }
    std::vector<Block> blocks(size_t(count / BlockLines));
    for (int i = 0; i < count; ++i) {
        const QByteArrayView line = lines[size_t(i)];
        const int inBlock = i % BlockLines;
        if (inBlock == 0) {
            if (!isMarker(line)) {
                c.badLine = i + 1;
                return c;
            }
            continue;
        }
        const std::optional<qint16> v = parseValue(line);
        if (!v) {
            c.badLine = i + 1;
            return c;
        }
        blocks[size_t(i / BlockLines)][size_t(inBlock - 1)] = *v;
    }
    c.kind = count == BlockLines ? Kind::OneChannel : Kind::AllChannels;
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
        c.kind = Kind::Bad;
        return c;
    }
    const QByteArray bytes = f.read(MaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return c;
    if (bytes.size() > MaxFileBytes) {
        c.kind = Kind::Bad;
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

std::optional<RangeFault> rangeFault(const Model &m, int ch, const Block &b)
{
    if (!Model::validCh(ch))
        return std::nullopt;
    // The ranges of one channel depend only on its own settings and option words: a
    // scratch model holding this channel as it would be after the load.
    auto scratch = std::make_unique<Model>();
    scratch->Opt_data[size_t(ch)] = m.Opt_data[size_t(ch)];
    scratch->Opt2_data[size_t(ch)] = m.Opt2_data[size_t(ch)];
    scratch->Para_data[size_t(ch)] = m.Para_data[size_t(ch)];
    storeChannel(*scratch, ch, b);

    for (int k = FirstItem; k <= LastItem; ++k) {
        if (k == 11 || !itemFitted(m, ch, k))   // the AT state is never sent
            continue;
        const qint16 v = b[size_t(k - FirstItem)];
        const int choices = choiceCount(k);
        if (choices > 0) {
            if (v < 0 || v >= choices)
                return RangeFault{ch, k, v, 0, qint16(choices - 1)};
            continue;
        }
        const RangeResult r = SetRange_disp(*scratch, ch, k, QString());
        if (!r.valid || !r.limitsSet)
            continue;
        if (v < r.Edit_min || v > r.Edit_max)
            return RangeFault{ch, k, v, r.Edit_min, r.Edit_max};
    }
    return std::nullopt;
}

QString rangeFaultText(const RangeFault &f, const QString &channelName)
{
    const ItemInfo *info = itemInfo(f.item);
    const QString item = info && info->nameId ? S(info->nameId) : QString::number(f.item);
    return S(229) + QLatin1Char(' ') + channelName + QStringLiteral(": ") + item + QStringLiteral(" = ") +
           QString::number(f.value);
}

QString folder()
{
    return QDir(platform::programFolder()).filePath(QStringLiteral("Setdata"));
}

bool saveAsked(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isFile()) {
        const platform::MsgAnswer a = platform::messages().show(S(507), S(1), platform::MsgButtons::YesNo,
                                                                platform::MsgIcon::Question);
        if (a != platform::MsgAnswer::Yes) {
            platform::messages().show(S(508), S(1), platform::MsgButtons::Ok, platform::MsgIcon::None);
            return false;
        }
    }
    QString reason;
    if (!platform::writeWholeFile(path, bytes, &reason)) {
        platform::messages().show(S(MsgSaveFailed) + QLatin1Char('\n') + QDir::toNativeSeparators(path) +
                                      QLatin1Char('\n') + reason,
                                  S(1), platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    return true;
}

void tell(int stringId, const QString &detail)
{
    QString text = S(stringId);
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    platform::messages().show(text, S(1), platform::MsgButtons::Ok, platform::MsgIcon::None);
}

bool askYesNo(int stringId)
{
    return platform::messages().show(S(stringId), S(1), platform::MsgButtons::YesNo, platform::MsgIcon::Warning) ==
           platform::MsgAnswer::Yes;
}

std::optional<Block> readOneChannel(const QString &path)
{
    const Contents file = readFile(path);
    if (file.kind == Kind::Unreadable)
        return std::nullopt;
    if (file.kind != Kind::OneChannel) {
        tell(510);
        return std::nullopt;
    }
    return file.blocks.front();
}

} // namespace setdata
