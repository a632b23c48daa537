#include "core/ItemTable.h"

#include "core/Model.h"

namespace {
using C = ItemClass;
using G = ItemGate;
constexpr ItemInfo mon(const char *code, G g = G::Always, int mask = 0)
{
    return {code, 0, C::Monitor, g, mask};
}
constexpr ItemInfo set(const char *code, int name, G g = G::Always, int mask = 0)
{
    return {code, name, C::Setting, g, mask};
}
constexpr int Cool = Opt_bits::HeatCool;
} // namespace

const std::array<ItemInfo, ItemTableSize> Item_table{{
    mon("0080"),                         // 0 PV
    mon("0081"),                         // 1 main output
    mon("0082", G::Opt, Cool),           // 2 cooling output
    mon("0085"),                         // 3 status word
    mon("0088", G::Opt, Opt_bits::HB1),  // 4 heater current 1
    mon("0089", G::Opt, Opt_bits::HB2),  // 5 heater current 2
    mon("00A0"),                         // 6 never exchanged
    mon("00A1"),                         // 7 option word
    mon("00A2"),                         // 8 option word 2
    {nullptr, 0, C::None, G::Always, 0}, // 9
    set("0001", 101),                    // 10 SV
    set("0003", 102),                    // 11 AT
    set("0004", 103),
    set("0005", 104, G::Opt, Cool),
    set("0006", 105),
    set("0007", 106),
    set("0008", 107),
    set("0009", 108, G::Opt, Cool),
    set("000A", 109),
    set("000B", 110),
    set("000C", 111), // 20
    set("000D", 112),
    set("000E", 113),
    set("000F", 114, G::Opt, Opt_bits::HB1),
    set("0010", 116),
    set("0011", 117),
    set("0012", 118),
    set("0015", 119),
    set("0016", 120, G::Opt, Cool),
    set("0018", 121),
    set("0019", 122), // 30
    set("001B", 123),
    set("001C", 124),
    set("001D", 125),
    set("001E", 126),
    set("001F", 127, G::Opt, Cool),
    set("0020", 128, G::Opt, Cool),
    set("0021", 129, G::Opt, Cool),
    set("0022", 130, G::Opt, Cool),
    set("0023", 131),
    set("0024", 132), // 40
    set("0025", 135),
    set("0026", 136),
    set("0027", 137),
    set("0028", 138),
    set("0029", 139),
    set("002A", 140),
    set("002B", 141),
    set("002C", 142),
    set("0037", 143),
    set("0038", 144), // 50
    set("0040", 145),
    set("0042", 146),
    set("0043", 147),
    set("0044", 150), // 54 input type
    set("0045", 151),
    set("0047", 152),
    set("0048", 153),
    set("0049", 133),
    set("004A", 134),
    set("004B", 148), // 60
    set("004C", 149),
    set("004D", 115, G::Opt, Opt_bits::HB2),
    set("0050", 154, G::Opt2Item63),
    {"0051", 0, C::Command, G::Always, 0},  // 64 alarm release (1) / reset (2)
    {"0052", 155, C::PcSide, G::Always, 0}, // 65 unit
    {"0053", 156, C::PcSide, G::Always, 0}, // 66 decimal place
}};

const ItemInfo *itemInfo(int item)
{
    if (item < 0 || item >= ItemTableSize)
        return nullptr;
    return &Item_table[size_t(item)];
}

bool itemFitted(const Model &m, int ch, int item)
{
    const ItemInfo *info = itemInfo(item);
    if (!info || !Model::validCh(ch))
        return false;
    switch (info->gate) {
    case ItemGate::Always:
        return true;
    case ItemGate::Opt:
        return (m.Opt_data[size_t(ch)] & info->gateMask) != 0;
    case ItemGate::Opt2Item63:
        return (m.Opt2_data[size_t(ch)] & Opt2_bits::Item63Mask) == Opt2_bits::Item63Value;
    }
    return false;
}

std::vector<int> Read_set(const Model &m, int ch)
{
    std::vector<int> items;
    if (!Model::validCh(ch))
        return items;
    items.reserve(54);
    for (int k = 10; k <= 63; ++k)
        if (itemFitted(m, ch, k))
            items.push_back(k);
    return items;
}
