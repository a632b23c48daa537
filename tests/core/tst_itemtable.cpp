#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "resources/StringTable.h"
#include "tests/support/ItemReference.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

// The item table's kind for a kind of the reference, and how its row says so. Monitors and
// index 9 have no rows on the setting display and keep the plain kind.
ItemKind tableKind(itemref::Kind k)
{
    switch (k) {
    case itemref::Kind::Choice:
        return ItemKind::Choice;
    case itemref::Kind::Button:
        return ItemKind::Toggle;
    default:
        return ItemKind::Number;
    }
}

QString kindName(itemref::Kind k)
{
    const char *names[] = {"unused", "a monitor", "a number setting", "a choice", "a button"};
    return QString::fromLatin1(names[int(k)]);
}

QString tableKindName(ItemKind k)
{
    switch (k) {
    case ItemKind::Choice:
        return QStringLiteral("a choice (marked .choice())");
    case ItemKind::Toggle:
        return QStringLiteral("a button (marked .toggle())");
    default:
        return QStringLiteral("a number (no kind mark)");
    }
}

QString rowFix(ItemKind k)
{
    switch (k) {
    case ItemKind::Choice:
        return QStringLiteral("mark its row .choice()");
    case ItemKind::Toggle:
        return QStringLiteral("mark its row .toggle()");
    default:
        return QStringLiteral("its row takes no kind mark");
    }
}

} // namespace

class TstItemTable : public QObject
{
    Q_OBJECT

private slots:
    // Every item against the controllers' protocol table: its code, its class and the name
    // the string table gives it.
    void codes_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("nameId");
        QTest::addColumn<int>("cls");
        for (const itemref::Row &r : itemref::Rows)
            QTest::addRow("%d", r.item) << r.item << QString::fromLatin1(r.code) << r.name << int(r.cls);
    }
    void codes()
    {
        QFETCH(int, item);
        QFETCH(QString, code);
        QFETCH(int, nameId);
        QFETCH(int, cls);
        Model m;
        QCOMPARE(m.Item_code[item], code);
        const ItemInfo *info = itemInfo(item);
        QVERIFY(info);
        QCOMPARE(QString::fromLatin1(info->code), code);
        QCOMPARE(info->nameId, nameId);
        const ItemClass classes[] = {ItemClass::None, ItemClass::Monitor, ItemClass::Setting, ItemClass::Command,
                                     ItemClass::PcSide};
        QCOMPARE(info->cls, classes[cls]);
    }

    // Every item's kind against the reference's, which the walks over the items (here and
    // in the range rules' and option dialogs' suites) choose their rows by: a row without
    // the mark of its kind is named here, not skipped by one walk and asked by another for
    // what its kind does not have.
    void kinds_data()
    {
        QTest::addColumn<int>("row");
        for (int k = 0; k < itemref::RowCount; ++k)
            QTest::addRow("%d", itemref::Rows[k].item) << k;
    }
    void kinds()
    {
        QFETCH(int, row);
        const itemref::Row &r = itemref::Rows[row];
        const int item = r.item;
        const ItemInfo *info = itemInfo(item);
        QVERIFY(info);
        const ItemKind wanted = tableKind(r.kind);
        if (info->kind == wanted)
            return;
        const QString name = r.name ? QStringLiteral(" \"%1\"").arg(LoadResString(r.name)) : QString();
        QFAIL(qPrintable(QStringLiteral("item %1 (%2%3) is %4: %5; the item table makes it %6")
                             .arg(item)
                             .arg(QString::fromLatin1(r.code ? r.code : "no code"), name, kindName(r.kind),
                                  rowFix(wanted), tableKindName(info->kind))));
    }

    // The table holds every item of the protocol table and no other.
    void everyItemOnce()
    {
        QCOMPARE(ItemCount, itemref::RowCount);
        QCOMPARE(int(Item_table.size()), itemref::RowCount);
        for (int k = 0; k < itemref::RowCount; ++k)
            QCOMPARE(itemref::Rows[k].item, k);
    }

    void tableShape()
    {
        Model m;
        std::set<QString> codes;
        int named = 0;
        for (int k = 0; k < ItemCount; ++k) {
            const QString c = m.Item_code[k];
            if (k == 9) {
                QVERIFY(c.isEmpty());
                continue;
            }
            QCOMPARE(c.size(), 4);
            QVERIFY2(codes.insert(c).second, qPrintable(c));
            named += itemInfo(k)->nameId != 0;
        }
        // the items that carry a name: the settings and the PC-side items, not the command
        int namedInReference = 0;
        for (const itemref::Row &r : itemref::Rows)
            namedInReference += r.name != 0;
        QCOMPARE(named, namedInReference);
        QVERIFY(itemInfo(-1) == nullptr && itemInfo(ItemCount) == nullptr);
        QCOMPARE(itemInfo(64)->cls, ItemClass::Command);
        QCOMPARE(itemInfo(65)->cls, ItemClass::PcSide);
        QCOMPARE(itemInfo(3)->cls, ItemClass::Monitor);
        QCOMPARE(itemInfo(11)->cls, ItemClass::Setting);
    }

    void fillIsIdempotent()
    {
        Model m;
        m.Item_code[10] = QStringLiteral("XXXX");
        m.fillItemCodes();
        QCOMPARE(m.Item_code[10], QStringLiteral("0001"));
    }

    void addresses()
    {
        QCOMPARE(Model::address(0), QStringLiteral(" "));
        QCOMPARE(Model::address(94), QStringLiteral("~"));
        QCOMPARE(channelNumber3(0), QStringLiteral("001"));
        QCOMPARE(channelNumber3(94), QStringLiteral("095"));
    }

    // The settings read at start and at a re-read: the reference's list for the option
    // words, and the items each case must leave out named here as well.
    void readSet_data()
    {
        QTest::addColumn<int>("opt");
        QTest::addColumn<int>("opt2");
        QTest::addColumn<QList<int>>("absent");
        QTest::newRow("nothing fitted") << 0 << 0 << QList<int>{13, 17, 23, 28, 35, 36, 37, 38, 62, 63};
        QTest::newRow("everything") << 0x1FF << 0x10 << QList<int>{};
        QTest::newRow("HB1 only") << 0x20 << 0 << QList<int>{13, 62, 63};
        QTest::newRow("HB2 only") << 0x40 << 0 << QList<int>{23, 63};
        QTest::newRow("cooling only") << 0x100 << 0 << QList<int>{23, 62, 63};
        QTest::newRow("opt2 0x18 closes 63") << 0x1FF << 0x18 << QList<int>{63};
        QTest::newRow("opt2 0x08 closes 63") << 0 << 0x08 << QList<int>{63};
        QTest::newRow("negative option word") << -1 << -16 << QList<int>{};
    }
    void readSet()
    {
        QFETCH(int, opt);
        QFETCH(int, opt2);
        QFETCH(QList<int>, absent);
        auto m = std::make_unique<Model>();
        m->Opt_data[12] = qint16(opt);
        m->Opt2_data[12] = qint16(opt2);
        const std::vector<int> set = Read_set(*m, 12);
        const std::vector<int> expected = itemref::readSet(opt, opt2);
        QCOMPARE(set, expected);
        QCOMPARE(set.front(), 10);
        QVERIFY(std::find(set.begin(), set.end(), 11) != set.end());
        QVERIFY(std::find(set.begin(), set.end(), 18) != set.end());
        for (int k : absent)
            QVERIFY2(std::find(set.begin(), set.end(), k) == set.end(), qPrintable(QString::number(k)));
        QVERIFY(Read_set(*m, 95).empty());
        QVERIFY(Read_set(*m, -1).empty());
    }

    // The setting display's item list: each entry the reference lists, in its order; no
    // entry for an item without one, nothing past the last entry.
    void itemList()
    {
        QCOMPARE(itemListSize(), itemref::listSize());
        for (int entry = 0; entry < itemref::listSize(); ++entry) {
            const itemref::Row *r = itemref::listed(entry);
            QVERIFY2(r, qPrintable(QString::number(entry)));
            QCOMPARE(itemOfListEntry(entry), r->item);
            QVERIFY(r->name != 0);
        }
        for (const itemref::Row &r : itemref::Rows)
            QCOMPARE(itemInfo(r.item)->listEntry, r.entry);
        QCOMPARE(itemOfListEntry(-1), -1);
        QCOMPARE(itemOfListEntry(itemref::listSize()), -1);
    }

    void pollGates()
    {
        auto m = std::make_unique<Model>();
        QVERIFY(itemFitted(*m, 0, 0));
        QVERIFY(!itemFitted(*m, 0, 2));
        QVERIFY(!itemFitted(*m, 0, 4));
        QVERIFY(!itemFitted(*m, 0, 5));
        m->Opt_data[0] = 0x160;
        QVERIFY(itemFitted(*m, 0, 2) && itemFitted(*m, 0, 4) && itemFitted(*m, 0, 5));
        QVERIFY(!itemFitted(*m, 95, 0));
        QVERIFY(!itemFitted(*m, 0, ItemCount));
    }

    // How far each fitting reaches: the setting display, the all-channels copy, the reads.
    void optionGates_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("opt");
        QTest::addColumn<int>("opt2");
        QTest::addColumn<QString>("editCopyRead"); // 1 open, 0 closed
        QTest::newRow("cooling band, none") << int(item::CoolPropBand) << 0 << 0 << "000";
        QTest::newRow("cooling band, cooling") << int(item::CoolPropBand) << 0x100 << 0 << "111";
        QTest::newRow("cooling low limit, none") << int(item::CoolOutLow) << 0xFF << 0 << "000";
        QTest::newRow("HB2 alarm, HB1 only") << int(item::Hb2Alarm) << 0x20 << 0 << "000";
        QTest::newRow("alarm 2 value, none") << int(item::Alarm2Value) << 0 << 0 << "001";
        QTest::newRow("alarm 4 type, alarm 4") << int(item::Alarm4Type) << 0x8 << 0 << "111";
        QTest::newRow("alarm 3 HOLD, none") << int(item::Alarm3Hold) << 0 << 0 << "011";
        QTest::newRow("alarm 1 value, none") << int(item::Alarm1Value) << 0 << 0 << "111";
        QTest::newRow("loop break span, none") << int(item::LoopBreakSpan) << 0 << 0 << "001";
        QTest::newRow("input abnormal, opt2 0x18") << int(item::InputAbnormalOutput) << 0x1FF << 0x18 << "110";
        QTest::newRow("input abnormal, opt2 0x10") << int(item::InputAbnormalOutput) << 0 << 0x10 << "111";
        QTest::newRow("SV") << int(item::Sv) << 0 << 0 << "111";
    }
    void optionGates()
    {
        QFETCH(int, item);
        QFETCH(int, opt);
        QFETCH(int, opt2);
        QFETCH(QString, editCopyRead);
        auto m = std::make_unique<Model>();
        m->Opt_data[3] = qint16(opt);
        m->Opt2_data[3] = qint16(opt2);
        QString open;
        for (ItemGate use : {ItemGate::Edit, ItemGate::Copy, ItemGate::Read})
            open += QLatin1Char(optionGateOpen(*m, 3, item, use) ? '1' : '0');
        QCOMPARE(open, editCopyRead);
        QCOMPARE(itemFitted(*m, 3, item), editCopyRead.endsWith(QLatin1Char('1')));
        QVERIFY(!optionGateOpen(*m, 95, item, ItemGate::Edit));
    }

    // Every item's fitting against the reference, for each use, under option words with
    // none, each one and all of the fittings.
    void everyItemsFitting_data()
    {
        QTest::addColumn<int>("opt");
        QTest::addColumn<int>("opt2");
        QTest::newRow("none") << 0 << 0;
        for (int bit = 0x1; bit <= 0x100; bit <<= 1)
            QTest::addRow("0x%x", bit) << bit << 0;
        QTest::newRow("all, opt2 0x10") << 0x1FF << 0x10;
        QTest::newRow("all, opt2 0x18") << 0x1FF << 0x18;
        QTest::newRow("every bit") << -1 << -1;
    }
    void everyItemsFitting()
    {
        QFETCH(int, opt);
        QFETCH(int, opt2);
        auto m = std::make_unique<Model>();
        m->Opt_data[7] = qint16(opt);
        m->Opt2_data[7] = qint16(opt2);
        for (const itemref::Row &r : itemref::Rows) {
            const QByteArray at = QByteArray::number(r.item);
            QVERIFY2(fittingPresent(*m, 7, r.item) == (r.fit == 0 || (opt & r.fit) != 0), at);
            QVERIFY2(optionGateOpen(*m, 7, r.item, ItemGate::Edit) == itemref::gateOpen(r, itemref::Edit, opt, opt2),
                     at);
            QVERIFY2(optionGateOpen(*m, 7, r.item, ItemGate::Copy) == itemref::gateOpen(r, itemref::Copy, opt, opt2),
                     at);
            QVERIFY2(optionGateOpen(*m, 7, r.item, ItemGate::Read) == itemref::gateOpen(r, itemref::Read, opt, opt2),
                     at);
        }
    }

    // The alarm an item belongs to, by its fitting: its action selection item.
    void alarmTypes()
    {
        QCOMPARE(alarmTypeItem(item::Alarm1Value), int(item::Alarm1Type));
        QCOMPARE(alarmTypeItem(item::Alarm1Type), int(item::Alarm1Type));
        QCOMPARE(alarmTypeItem(item::Alarm2Hold), int(item::Alarm2Type));
        QCOMPARE(alarmTypeItem(item::Alarm3Delay), int(item::Alarm3Type));
        QCOMPARE(alarmTypeItem(item::Alarm4Hysteresis), int(item::Alarm4Type));
        for (int k :
             {int(item::Sv), int(item::Hb1Alarm), int(item::LoopBreakTime), int(item::CoolOutput), -1, ItemCount})
            QCOMPARE(alarmTypeItem(k), -1);
    }

    // Model::itemSlot reads and writes the one place an item lives.
    void itemSlots()
    {
        auto m = std::make_unique<Model>();
        m->itemSlot(4, item::Status) = 0x44;
        m->itemSlot(4, item::OptionWord2) = 0x10;
        m->itemSlot(4, item::Sv) = -12;
        m->itemSlot(4, item::NotExchanged) = 6;
        QCOMPARE(m->Stat_data[4], qint16(0x44));
        QCOMPARE(m->Opt2_data[4], qint16(0x10));
        QCOMPARE(m->Para_data[4][10], qint16(-12));
        QCOMPARE(m->Para_data[4][6], qint16(6));
        QCOMPARE(m->Para_data[4][3], qint16(0));
        const Model &c = *m;
        QCOMPARE(c.itemSlot(4, item::Status), qint16(0x44));
    }

    void chains()
    {
        // the write-all chain: every setting 10..63 but the AT state, once each
        std::set<int> all(Send_chain.begin(), Send_chain.end());
        QCOMPARE(int(all.size()), 53);
        for (int k = 10; k <= 63; ++k)
            QCOMPARE(all.count(k), size_t(k == 11 ? 0 : 1));
        QCOMPARE(Send_chain.front(), 54);
        QCOMPARE(Send_chain.back(), 63);
        // the ticked-items chain lacks 18 and 54 and puts 55..57 before 60, 61
        std::set<int> sel(Copy_chain.begin(), Copy_chain.end());
        QCOMPARE(int(sel.size()), 51);
        QVERIFY(!sel.count(11) && !sel.count(18) && !sel.count(54));
        std::set<int> batch;
        for (const ItemInfo &info : Item_table)
            if (info.inBatch)
                batch.insert(info.id);
        QVERIFY(sel == batch); // the job sends what the all-channels set holds
        auto pos = [](int k) { return std::find(Copy_chain.begin(), Copy_chain.end(), k) - Copy_chain.begin(); };
        QVERIFY(pos(57) < pos(60));
        QCOMPARE(Copy_chain.front(), 29);
    }

    // The choices marked as moving other items' ranges (the option dialogs then have the
    // channel re-read) are exactly those whose value the range rules read for another
    // item's limits: each choice is set to every value a choice can take, on channels that
    // show the rules' differences (a whole-degree sensor, a tenths one, a linear input),
    // and every other item's limits are watched. The range text is not: the decimal place
    // only shows the limits.
    void rangeMoversAreTheChoicesTheRulesRead()
    {
        auto m = std::make_unique<Model>();
        struct Channel {
            int type, scaleHigh, scaleLow;
        };
        const Channel channels[] = {{0, 1370, -200}, {1, 5000, -1999}, {30, 1000, 0}};
        for (int ch = 0; ch < 3; ++ch) {
            auto &p = m->Para_data[size_t(ch)];
            p[item::InputType] = qint16(channels[ch].type);
            p[item::ScalingHigh] = qint16(channels[ch].scaleHigh);
            p[item::ScalingLow] = qint16(channels[ch].scaleLow);
            p[item::MainPropBand] = 30;
            p[item::MainOutHigh] = p[item::CoolOutHigh] = 100;
            p[item::DecimalPlace] = 1;
            m->Opt_data[size_t(ch)] = qint16(0x7FFF);
        }
        using Limits = std::tuple<RangeFrom, qint16, qint16, bool>;
        auto limitsOf = [&](int ch) {
            std::vector<Limits> all;
            for (int k = 0; k < ItemCount; ++k) {
                const RangeResult r = SetRange_disp(*m, ch, k, QString());
                all.emplace_back(r.from, r.Edit_min, r.Edit_max, r.Edit_dp);
            }
            return all;
        };

        QList<int> moving, marked;
        for (int k = 0; k < ItemCount; ++k) {
            if (choiceMovesRanges(k))
                marked << k;
            if (itemref::Rows[k].kind != itemref::Kind::Choice)
                continue;
            bool moves = false;
            for (int ch = 0; ch < 3 && !moves; ++ch) {
                const qint16 kept = m->Para_data[size_t(ch)][size_t(k)];
                const std::vector<Limits> before = limitsOf(ch);
                for (int v = 0; v < SensorCount && !moves; ++v) {
                    m->Para_data[size_t(ch)][size_t(k)] = qint16(v);
                    const std::vector<Limits> now = limitsOf(ch);
                    for (int other = 0; other < ItemCount; ++other)
                        moves = moves || (other != k && now[size_t(other)] != before[size_t(other)]);
                }
                m->Para_data[size_t(ch)][size_t(k)] = kept;
            }
            if (moves)
                moving << k;
        }
        QVERIFY(!moving.isEmpty());
        QCOMPARE(marked, moving);
        QVERIFY(!choiceMovesRanges(-1) && !choiceMovesRanges(ItemCount));
    }

    void bitTables()
    {
        QCOMPARE(Stat_bits::Alarm1, 0x4);
        QCOMPARE(Stat_bits::Alarm4, 0x20);
        QCOMPARE(Stat_bits::LoopBreak, 0x80);
        QCOMPARE(Stat_bits::AtRun, 0x800);
        QCOMPARE(Stat_bits::HB2, 0x1000);
        QCOMPARE(Stat_bits::Short2, 0x2000);
        QCOMPARE(Stat_bits::ReReadReq, 0x8000);
        QCOMPARE(Opt_bits::HB20A, 0x80);
        QCOMPARE(Opt_bits::HeatCool, 0x100);
        QCOMPARE(Opt2_bits::OutLimitWide, 0x10);
    }
};

QTEST_GUILESS_MAIN(TstItemTable)
#include "tst_itemtable.moc"
