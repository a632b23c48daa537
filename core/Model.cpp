/*
 * Runs the one-slot job queue that the scheduler works from. A request is checked, appended to
 * Pending and moved into the slot at once if Com_state is Com_poll; ending a job frees the slot
 * and pulls in the next one. The item table decides where a value is stored and whether it may be
 * written, and an edited value either enters the queue or goes to the settings.
 */
#include "core/Model.h"

#include "core/ItemTable.h"
#include "platform/Settings.h"

#include <algorithm>

Model::Model()
{
    fillItemCodes();
    Sel_item = item::Sv;
    His_Row = 1;
}

void Model::fillItemCodes()
{
    for (int k = 0; k < ItemCount; ++k) {
        const char *code = Item_table[size_t(k)].code;
        // An item without a code gets an empty text, which post() refuses for a single write
        // because it wants exactly four characters.
        Item_code[size_t(k)] = code ? QString::fromLatin1(code) : QString();
    }
}

static bool writableItem(int item)
{
    // itemInfo() gives nullptr for a bad index, so the callers' item is range-checked here before
    // it indexes an array.
    const ItemInfo *info = itemInfo(item);
    return info && (info->cls == ItemClass::Setting || info->cls == ItemClass::Command);
}

qint16 &Model::itemSlot(int ch, int item)
{
    const ItemInfo &info = Item_table[size_t(item)];
    return info.monitor ? (this->*info.monitor)[size_t(ch)] : Para_data[size_t(ch)][size_t(item)];
}

qint16 Model::itemSlot(int ch, int item) const
{
    const ItemInfo &info = Item_table[size_t(item)];
    return info.monitor ? (this->*info.monitor)[size_t(ch)] : Para_data[size_t(ch)][size_t(item)];
}

bool Model::post(const ComRequest &r)
{
    switch (r.state) {
    case Com_sendOne:
        if (!validCh(r.ch) || !writableItem(r.item) || r.code.size() != 4)
            return false;
        break;
    case Com_sendAll:
    case Com_sendSel:
    case Com_reread:
        if (!validCh(r.ch))
            return false;
        break;
    default:
        return false;
    }

    // Only waiting re-reads count as duplicates; with one already running in the slot, another is
    // still queued behind it.
    if (r.state == Com_reread) {
        const bool queued = std::any_of(Pending.begin(), Pending.end(),
                                        [&](const ComRequest &p) { return p.state == Com_reread && p.ch == r.ch; });
        if (queued)
            return true;
    }
    if (Pending.size() >= PendingCap)
        return false;
    // Appending before taking keeps the order: the slot gets the oldest request, which is this one
    // only if none waited.
    Pending.push_back(r);
    takeNext();
    return true;
}

bool Model::postWrite(int ch, int item)
{
    if (!validCh(ch) || !writableItem(item))
        return false;
    ComRequest r;
    r.state = Com_sendOne;
    r.ch = ch;
    r.item = item;
    r.code = Item_code[size_t(item)];
    r.value = Para_data[size_t(ch)][size_t(item)];
    r.reread = ReRead_all;
    return post(r);
}

bool Model::takeNext()
{
    if (Com_state != Com_poll || Pending.empty())
        return false;
    // A copy, because pop_front() destroys the queued element.
    const ComRequest r = Pending.front();
    Pending.pop_front();
    if (r.state == Com_reread) {
        ReRead_ch = r.ch;
    } else {
        Write_ch = r.ch;
        Write_loop = r.sendLoop;
        if (r.state == Com_sendOne) {
            Write_item = r.item;
            Write_code = r.code;
            Write_value = r.value;
            Write_reread = r.reread;
        }
    }
    Com_state = r.state;
    return true;
}

void Model::endJob(int nextState)
{
    // With a nextState other than Com_poll, takeNext() does nothing and the queue keeps waiting.
    // Write_loop is cleared first, since takeNext() may set it for the next job.
    Com_state = nextState;
    Write_loop = false;
    takeNext();
}

bool Model::isPending(int state, int ch) const
{
    if (Com_state == state) {
        const int slotCh = state == Com_reread ? ReRead_ch : Write_ch;
        if (slotCh == ch)
            return true;
    }
    return std::any_of(Pending.begin(), Pending.end(),
                       [&](const ComRequest &p) { return p.state == state && p.ch == ch; });
}

QString channelNumber3(int ch)
{
    return QString::number(ch + 1).rightJustified(3, QLatin1Char('0'));
}

bool WriteReq_set(Model &m, platform::Settings &settings)
{
    const int ch = m.EditCh;
    if (!Model::validCh(ch))
        return false;
    switch (m.Sel_item) {
    case item::Unit:
        settings.save(QStringLiteral("UNIT") + channelNumber3(ch), m.Unit_str[size_t(ch)]);
        return true;
    case item::DecimalPlace:
        settings.save(QStringLiteral("Decimalpoint") + channelNumber3(ch), QString::number(m.Dp_data[size_t(ch)]));
        return true;
    default:
        return m.postWrite(ch, m.Sel_item);
    }
}
