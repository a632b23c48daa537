// Operator commands of the main window: the setting display's item choice and row
// buttons, the one-channel display's buttons, and the data clear.
//
// Buttons never talk to the line. A write is left in the model's request block, which
// queues it behind whatever is pending, and the scheduler serves it on its next tick;
// an entry is typed in a dialog whose OK posts the write itself.
#include "mainwindow/MainDisp.h"

#include "controls/bargraph/BarGr.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "line/LineWork.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Item index of an entry of the setting display's item list, -1 for no entry.
// The list follows the operators' manual: heater burnout 2 after heater burnout 1,
// alarm 3 and 4 types after alarm 2 type, alarm 3 and 4 HOLD after alarm 2 HOLD.
int itemOfEntry(int L)
{
    if (L >= 0 && L <= 13)
        return L + 10;
    if (L == 14)
        return 62;
    if (L >= 15 && L <= 31)
        return L + 9;
    if (L == 32 || L == 33)
        return L + 26;
    if (L >= 34 && L <= 46)
        return L + 7;
    if (L == 47 || L == 48)
        return L + 13;
    if (L >= 49 && L <= 52)
        return L + 5;
    if (L == 53)
        return 63;
    if (L == 54 || L == 55)
        return L + 11;
    return -1;
}

// Kind of row the setting display shows for an item: 0 numeric, 1 selection, 2 on/off.
int rowKindOf(int item)
{
    switch (item) {
    case 11: case 49:
        return 2;
    case 26: case 35: case 39: case 40:
    case 50: case 51: case 52: case 53: case 54: case 55:
    case 58: case 59: case 60: case 61:
    case 63: case 64: case 65: case 66:
        return 1;
    default:
        return 0;
    }
}

qint16 toggled(qint16 v)
{
    return v == 1 ? qint16(0) : qint16(1);
}

} // namespace

void MainDisp::connectCommands()
{
    connect(this, &MainDisp::selectCommandChanged, this, [this](int) { Select_Command_Click(); });
    for (int i = 0; i < 20; ++i) {
        connect(Command_change[size_t(i)], &QPushButton::clicked, this, [this, i] { Command_change_Click(i); });
        connect(Command_change2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command_change2_Click(i); });
        connect(Command_AT[size_t(i)], &QPushButton::clicked, this, [this, i] { Command_AT_Click(i); });
        connect(Command_OUT[size_t(i)], &QPushButton::clicked, this, [this, i] { Command_OUT_Click(i); });
    }
    connect(Command_1channe_sv, &QPushButton::clicked, this, [this] { Command_1channe_sv_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(Cmd_Alm[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd_Alm_Click(i); });
    connect(Cmd_AT, &QPushButton::clicked, this, [this] { Cmd_AT_Click(); });
    connect(tb3_OUTOFF, &QPushButton::clicked, this, [this] { tb3_OUTOFF_Click(); });
    connect(mnuClear, &QAction::triggered, this, [this] { mnuClear_Click(); });
    connect(mnuCHname, &QAction::triggered, this, [this] { mnuCHname_Click(); });

    // Dialogs that the display controls and the line work ask for.
    for (BarGr *bar : BarGr1)
        if (bar)
            connect(bar, &BarGr::limitDialogRequested, this,
                    [this](int, const RangeResult &range) { openSetting4_Disp(range); });
    connect(Varkel_ChartCtl1, &Varkel_ChartCtl::yLimitDialogRequested, this,
            [this](const QString &nowText) { openSetting3_Disp(nowText); });
    connect(this, &MainDisp::portDialogRequested, this, [this] { openSubDisp_comm(); });
}

void MainDisp::Select_Command_Click()
{
    const int L = Select_Command->currentIndex();
    const int item = itemOfEntry(L);
    if (item >= 0) {
        m_model.Sel_item = item;
        Frame_main->setTitle(LoadResString(str::ItemNameFirst + L));
    }
    const int kind = rowKindOf(m_model.Sel_item);
    // Hide first, so the two kinds never stand on the same spot at once.
    for (int k = 0; k < 3; ++k) {
        if (k != kind) {
            Frame_sub1[size_t(k)]->hide();
            Frame_sub2[size_t(k)]->hide();
        }
    }
    Frame_sub1[size_t(kind)]->show();
    Frame_sub2[size_t(kind)]->show();
}

int MainDisp::rowChannel(int Index) const
{
    const int base = settingBase();
    if (base < 0 || Index < 0 || Index > 19)
        return -1;
    const int ch = base + Index;
    return ch < ChCount ? ch : -1;
}

bool MainDisp::postSingleWrite(int ch, int item, qint16 value)
{
    qint16 &slot = m_model.Para_data[size_t(ch)][size_t(item)];
    const qint16 before = slot;
    slot = value;
    if (!m_model.postWrite(ch, item)) {
        // The request queue is full (the scheduler is not serving): nothing is sent, so
        // the screen keeps showing what the controller holds.
        slot = before;
        platform::messages().show(LoadResString(str::WaitAMoment), LoadResString(str::ProgramName),
                                  platform::MsgButtons::Ok, platform::MsgIcon::None);
        return false;
    }
    // The setting display's value column follows the item last written.
    m_model.Sel_item = item;
    if (m_line)
        m_line->wake();
    return true;
}

void MainDisp::Command_change_Click(int Index)
{
    platform::beep();
    const int ch = rowChannel(Index);
    if (ch < 0)
        return;
    m_model.EditCh = ch;
    if (m_model.Para_data[size_t(ch)][11] == 1)
        return;   // auto-tuning owns the channel's settings
    openSetting_Disp(Setdata_Para[size_t(Index)]->text());
}

void MainDisp::Command_change2_Click(int Index)
{
    platform::beep();
    const int ch = rowChannel(Index);
    if (ch < 0)
        return;
    m_model.EditCh = ch;
    for (int c = 0; c < ChCount; ++c) {
        if (m_model.Para_data[size_t(c)][11] == 1) {
            platform::messages().show(LoadResString(str::UnsettableAt), LoadResString(str::ProgramName),
                                      platform::MsgButtons::Ok, platform::MsgIcon::None);
            return;
        }
    }
    openSelect_Disp();
}

void MainDisp::Command_OUT_Click(int Index)
{
    platform::beep();
    const int ch = rowChannel(Index);
    if (ch < 0)
        return;
    m_model.EditCh = ch;
    const auto &P = m_model.Para_data[size_t(ch)];
    if (P[11] == 1)
        return;
    postSingleWrite(ch, 49, toggled(P[49]));
}

void MainDisp::Command_AT_Click(int Index)
{
    platform::beep();
    const int ch = rowChannel(Index);
    if (ch < 0)
        return;
    m_model.EditCh = ch;
    postSingleWrite(ch, 11, toggled(m_model.Para_data[size_t(ch)][11]));
}

void MainDisp::Command_1channe_sv_Click()
{
    platform::beep();
    int ch = tb3_CHName->currentIndex();
    Zero_clip(ch);
    if (ch >= ChCount)
        return;
    m_model.EditCh = ch;
    m_model.Sel_item = 10;
    if (m_model.Para_data[size_t(ch)][11] == 1)
        return;
    openSetting_Disp(Text_SV->text());
}

void MainDisp::tb3_OUTOFF_Click()
{
    platform::beep();
    const int ch = tb3_CHName->currentIndex();
    if (!Model::validCh(ch))
        return;
    if (m_model.atRunning(ch))
        return;
    postSingleWrite(ch, 49, toggled(m_model.Para_data[size_t(ch)][49]));
}

void MainDisp::Cmd_AT_Click()
{
    platform::beep();
    const int ch = tb3_CHName->currentIndex();
    if (!Model::validCh(ch))
        return;
    const auto &P = m_model.Para_data[size_t(ch)];
    if (P[49] == 0)
        return;   // no auto-tuning with the control output off
    postSingleWrite(ch, 11, toggled(P[11]));
}

void MainDisp::Cmd_Alm_Click(int Index)
{
    platform::beep();
    const int ch = tb3_CHName->currentIndex();
    if (!Model::validCh(ch) || Index < 0 || Index > 1)
        return;
    const auto &P = m_model.Para_data[size_t(ch)];
    if (P[49] == 0 || P[11] == 1)
        return;
    postSingleWrite(ch, 64, qint16(Index + 1));   // 1 release, 2 reset
}

void MainDisp::mnuClear_Click()
{
    const platform::MsgAnswer answer =
        platform::messages().show(LoadResString(str::AskDataClear), LoadResString(str::ProgramName),
                                  platform::MsgButtons::YesNo, platform::MsgIcon::Question);
    if (answer != platform::MsgAnswer::Yes)
        return;
    // The clear writes, the operator's time-out again, then the start-up scan, all
    // before this returns; when a job is running (this was reached from inside it) the
    // line work runs them as its very next job instead.
    if (m_line)
        m_line->dataClear();
}
