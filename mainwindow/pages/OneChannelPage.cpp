// Buttons never talk to the line: a write is left in the model's request block and the
// scheduler serves it on its next tick; the set value is typed in a dialog whose OK posts
// the write itself.
//
// The refresh runs after every exchange, so each control is written only when its
// state really changes, and each control's final state is worked out before it is
// touched (no show-then-hide within one call).
#include "mainwindow/pages/OneChannelPage.h"

#include "controls/mvbar/MV_BerGraph.h"
#include "core/BgrColour.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "mainwindow/pages/InformationTabs.h"
#include "mainwindow/pages/PageWidgets.h"
#include "mainwindow/pages/StoredChoices.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using displaycolour::Blue;
using displaycolour::Green;
using displaycolour::Red;
using displaycolour::White;
using displaycolour::Yellow;
using pagewidgets::fixValueSize;
using pagewidgets::makeLabel;
using pagewidgets::makeValue;
using pagewidgets::NumberText;
using pagewidgets::setBackColor;
using pagewidgets::setLabelText;
using pagewidgets::setShown;
using pagewidgets::TenthsText;

namespace {

qint16 toggled(qint16 v)
{
    return v == 1 ? qint16(0) : qint16(1);
}

using infotabs::lamp;

// Name label of a value row.
QLabel *nameLabel(QWidget *parent)
{
    return makeLabel(parent);
}

} // namespace

OneChannelPage::OneChannelPage(Model &model, platform::Settings &settings, SingleWrite postSingleWrite, QWidget *parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_postSingleWrite(std::move(postSingleWrite))
{
    buildControls();
    setCaptions();

    connect(Command_1channe_sv, &QPushButton::clicked, this, [this] { Command_1channe_sv_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(Cmd_Alm[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd_Alm_Click(i); });
    connect(Cmd_AT, &QPushButton::clicked, this, [this] { Cmd_AT_Click(); });
    connect(tb3_OUTOFF, &QPushButton::clicked, this, [this] { tb3_OUTOFF_Click(); });
    connect(tb3_CHName, &QComboBox::currentIndexChanged, this, [this] { tb3_CHName_Click(); });
}

// ---- Build ----------------------------------------------------------------------------

void OneChannelPage::buildControls()
{
    auto *v = new QVBoxLayout(this);
    buildChannelChoice(v);
    auto *upper = new QHBoxLayout;
    buildControlFrame();
    upper->addWidget(Frame1);
    buildOutputFrame();
    upper->addWidget(Frame2, 1);
    v->addLayout(upper);
    SSTab1 = infotabs::build(*this);
    v->addWidget(SSTab1, 1);
    // Keeps the channel choice at the top while the frames are hidden.
    v->addStretch(0);
}

void OneChannelPage::buildChannelChoice(QVBoxLayout *v)
{
    auto *top = new QHBoxLayout;
    Label15 = makeLabel(this);
    tb3_CHName = new QComboBox(this);
    tb3_CHName->setMinimumContentsLength(14);
    Label_notConnect = makeLabel(this);
    Label_notConnect->setStyleSheet(QStringLiteral("color: #c00000;"));
    top->addWidget(Label15);
    top->addWidget(tb3_CHName);
    top->addWidget(Label_notConnect);
    top->addStretch(1);
    v->addLayout(top);
}

// Control information: input range, PV and SV, scale lamps, alarm buttons.
void OneChannelPage::buildControlFrame()
{
    Frame1 = new QGroupBox(this);
    auto *g1 = new QGridLayout(Frame1);
    Label11 = makeLabel(Frame1);
    Label11->setStyleSheet(QStringLiteral("font-weight: bold;"));
    pvCaption = makeLabel(Frame1, QStringLiteral("PV"));
    Text_PV = makeValue(Frame1);
    Text_PV->setStyleSheet(QStringLiteral("font-size: 22pt;"));
    fixValueSize(Text_PV, {NumberText});
    Label_CF[0] = makeLabel(Frame1);
    svCaption = makeLabel(Frame1, QStringLiteral("SV"));
    Text_SV = makeValue(Frame1);
    Text_SV->setStyleSheet(QStringLiteral("font-size: 16pt;"));
    fixValueSize(Text_SV, {NumberText});
    Command_1channe_sv = new QPushButton(QStringLiteral("SV"), Frame1);
    Lamp_up = lamp(Frame1);
    Label12 = makeLabel(Frame1);
    Lamp_down = lamp(Frame1);
    Label13 = makeLabel(Frame1);
    Cmd_Alm[0] = new QPushButton(Frame1);
    Cmd_Alm[1] = new QPushButton(Frame1);
    g1->addWidget(Label11, 0, 0, 1, 4);
    g1->addWidget(pvCaption, 1, 0);
    g1->addWidget(Text_PV, 1, 1, 1, 2);
    g1->addWidget(Label_CF[0], 1, 3);
    g1->addWidget(svCaption, 2, 0);
    g1->addWidget(Text_SV, 2, 1, 1, 2);
    g1->addWidget(Command_1channe_sv, 2, 3);
    {
        auto *lamps = new QHBoxLayout;
        lamps->addWidget(Lamp_up);
        lamps->addWidget(Label12);
        lamps->addSpacing(12);
        lamps->addWidget(Lamp_down);
        lamps->addWidget(Label13);
        lamps->addStretch();
        g1->addLayout(lamps, 3, 0, 1, 4);
    }
    g1->addWidget(Cmd_Alm[0], 4, 0, 1, 2);
    g1->addWidget(Cmd_Alm[1], 4, 2, 1, 2);
    g1->setColumnStretch(1, 1);
    g1->setRowStretch(5, 1);
}

// Output information: the two output bars and limits on the left; heater currents, AT,
// control output, output lamps and the control action on the right.
void OneChannelPage::buildOutputFrame()
{
    Frame2 = new QGroupBox(this);
    auto *h2 = new QHBoxLayout(Frame2);
    auto *gl = new QGridLayout;
    auto *gr = new QGridLayout;
    h2->addLayout(gl, 3);
    h2->addSpacing(8);
    h2->addLayout(gr, 2);
    buildOutputBars(gl);
    buildOutputStates(gr);
}

void OneChannelPage::buildOutputBars(QGridLayout *gl)
{
    // The output names wrap beside their bars rather than widen the window.
    Label_mv = nameLabel(Frame2);
    Label_mv->setWordWrap(true);
    MV_BerGraph1 = new MV_BerGraph(Frame2);
    Text_MV[0] = makeValue(Frame2);
    fixValueSize(Text_MV[0], {TenthsText});
    Label_mvb = nameLabel(Frame2);
    Label_mvb->setWordWrap(true);
    MV_BerGraph2 = new MV_BerGraph(Frame2);
    Text_MV[1] = makeValue(Frame2);
    fixValueSize(Text_MV[1], {TenthsText});
    for (MV_BerGraph *bar : {MV_BerGraph1, MV_BerGraph2})
        bar->setFixedSize(bar->sizeHint());
    Label19[0] = nameLabel(Frame2);
    Text_ohl = makeValue(Frame2);
    Label19[1] = nameLabel(Frame2);
    Text_oll = makeValue(Frame2);
    Label19[2] = nameLabel(Frame2);
    Text_ohlb = makeValue(Frame2);
    Label19[3] = nameLabel(Frame2);
    Text_ollb = makeValue(Frame2);
    for (QLabel *l : {Text_ohl, Text_oll, Text_ohlb, Text_ollb})
        fixValueSize(l, {NumberText});
    for (int i = 0; i < 4; ++i)
        Label21[size_t(i)] = makeLabel(Frame2, QStringLiteral("%"));
    gl->addWidget(Label_mv, 0, 0);
    gl->addWidget(MV_BerGraph1, 0, 1);
    gl->addWidget(Text_MV[0], 0, 2, 1, 2);
    gl->addWidget(Label_mvb, 1, 0);
    gl->addWidget(MV_BerGraph2, 1, 1);
    gl->addWidget(Text_MV[1], 1, 2, 1, 2);
    QLabel *limits[] = {Text_ohl, Text_oll, Text_ohlb, Text_ollb};
    for (int i = 0; i < 4; ++i) {
        gl->addWidget(Label19[size_t(i)], 2 + i, 0, 1, 2);
        gl->addWidget(limits[i], 2 + i, 2);
        gl->addWidget(Label21[size_t(i)], 2 + i, 3);
    }
    gl->setColumnStretch(0, 1);
    gl->setRowStretch(6, 1);
}

void OneChannelPage::buildOutputStates(QGridLayout *gr)
{
    // Heater currents: caption, value, unit.
    for (size_t i = 0; i < 2; ++i) {
        Label_CT1[i] = makeLabel(Frame2, i == 0 ? QStringLiteral("CT1") : QStringLiteral("A"));
        Label_CT2[i] = makeLabel(Frame2, i == 0 ? QStringLiteral("CT2") : QStringLiteral("A"));
        Lbl_CT1[i] = makeValue(Frame2);
        fixValueSize(Lbl_CT1[i], {TenthsText});
    }
    gr->addWidget(Label_CT1[0], 0, 0);
    gr->addWidget(Lbl_CT1[0], 0, 1, 1, 2);
    gr->addWidget(Label_CT1[1], 0, 3);
    gr->addWidget(Label_CT2[0], 1, 0);
    gr->addWidget(Lbl_CT1[1], 1, 1, 1, 2);
    gr->addWidget(Label_CT2[1], 1, 3);
    Label_atm = nameLabel(Frame2);
    Lamp_AT = lamp(Frame2);
    Cmd_AT = new QPushButton(QStringLiteral("AT ON/OFF"), Frame2);
    gr->addWidget(Label_atm, 2, 0);
    gr->addWidget(Lamp_AT, 2, 1);
    gr->addWidget(Cmd_AT, 2, 2, 1, 2);
    Label_OUTOFF = nameLabel(Frame2);
    tb3_OUTOFF = new QPushButton(Frame2);
    gr->addWidget(Label_OUTOFF, 3, 0, 1, 2);
    gr->addWidget(tb3_OUTOFF, 3, 2, 1, 2);
    // Output lamps: "OUT" then 1 and 2 (2 only with heating and cooling).
    Label23 = makeLabel(Frame2, QStringLiteral("OUT"));
    Label18 = makeLabel(Frame2, QStringLiteral("1"));
    Lamp_CONT[0] = lamp(Frame2);
    Label58 = makeLabel(Frame2, QStringLiteral("2"));
    Lamp_CONT[1] = lamp(Frame2);
    {
        auto *outs = new QHBoxLayout;
        outs->addWidget(Label18);
        outs->addWidget(Lamp_CONT[0]);
        outs->addSpacing(12);
        outs->addWidget(Label58);
        outs->addWidget(Lamp_CONT[1]);
        outs->addStretch();
        gr->addWidget(Label23, 4, 0);
        gr->addLayout(outs, 4, 1, 1, 3);
    }
    Label_HEETCOOL = makeLabel(Frame2);
    gr->addWidget(Label_HEETCOOL, 5, 0, 1, 4);
    gr->setColumnStretch(0, 1);
    gr->setRowStretch(6, 1);
}

void OneChannelPage::setCaptions()
{
    Label15->setText(S(str::ChannelNameSelection));
    Frame1->setTitle(S(str::ControlInformation));
    Label12->setText(S(str::Overscale));
    Label13->setText(S(str::Underscale));
    Cmd_Alm[0]->setText(S(str::AlarmRelease));
    Cmd_Alm[1]->setText(S(str::AlarmReset));
    Frame2->setTitle(S(str::MvInformation));
    Label_mv->setText(S(str::MainOutputMv));
    Label_mvb->setText(S(str::CoolOutputMv));
    Label_atm->setText(S(str::AtAction));
    Label19[0]->setText(S(str::MainOutHigh));
    Label19[1]->setText(S(str::MainOutLow));
    Label19[2]->setText(S(str::CoolOutHigh));
    Label19[3]->setText(S(str::CoolOutLow));
    infotabs::setCaptions(*this);
    Label_notConnect->setText(S(str::ChannelNotConnected));
}

// ---- Channel list and settings --------------------------------------------------------

void OneChannelPage::setChannelNames(const QStringList &names)
{
    const int sel = tb3_CHName->currentIndex();
    const QSignalBlocker block(tb3_CHName);
    tb3_CHName->clear();
    tb3_CHName->addItems(names);
    tb3_CHName->setCurrentIndex(sel);
}

void OneChannelPage::restoreInfoTab(const platform::Settings &s)
{
    SSTab1->setCurrentIndex(int(stored::readNumber(s, QStringLiteral("SSTab1"), 0, 0, SSTab1->count() - 1)));
}

void OneChannelPage::saveInfoTab(platform::Settings &s) const
{
    s.save(QStringLiteral("SSTab1"), QString::number(SSTab1->currentIndex()));
}

void OneChannelPage::restoreChannel(const platform::Settings &s)
{
    stored::restoreIndex(tb3_CHName, s, QStringLiteral("tab3name"));
}

// ---- Handlers -------------------------------------------------------------------------

void OneChannelPage::tb3_CHName_Click()
{
    const int position = tb3_CHName->currentIndex();
    if (position >= 0)
        m_settings.save(QStringLiteral("tab3name"), QString::number(position));
}

void OneChannelPage::Command_1channe_sv_Click()
{
    platform::beep();
    int ch = tb3_CHName->currentIndex();
    Zero_clip(ch);
    if (ch >= ChCount)
        return;
    m_model.EditCh = ch;
    m_model.Sel_item = item::Sv;
    if (m_model.Para_data[size_t(ch)][item::At] == 1)
        return;
    emit settingDialogRequested(Text_SV->text());
}

void OneChannelPage::tb3_OUTOFF_Click()
{
    platform::beep();
    const int ch = tb3_CHName->currentIndex();
    if (!Model::validCh(ch))
        return;
    if (m_model.atRunning(ch))
        return;
    m_postSingleWrite(ch, item::OutputOff, toggled(m_model.Para_data[size_t(ch)][item::OutputOff]));
}

void OneChannelPage::Cmd_AT_Click()
{
    platform::beep();
    const int ch = tb3_CHName->currentIndex();
    if (!Model::validCh(ch))
        return;
    const auto &P = m_model.Para_data[size_t(ch)];
    if (P[item::OutputOff] == 0)
        return; // no auto-tuning with the control output off
    m_postSingleWrite(ch, item::At, toggled(P[item::At]));
}

void OneChannelPage::Cmd_Alm_Click(int Index)
{
    platform::beep();
    const int ch = tb3_CHName->currentIndex();
    if (!Model::validCh(ch) || Index < 0 || Index > 1)
        return;
    const auto &P = m_model.Para_data[size_t(ch)];
    if (P[item::OutputOff] == 0 || P[item::At] == 1)
        return;
    m_postSingleWrite(ch, item::AlarmCommand, qint16(Index + 1)); // 1 release, 2 reset
}

// ---- Refresh --------------------------------------------------------------------------

void OneChannelPage::refresh()
{
    int sel = tb3_CHName->currentIndex();
    const int ch = Zero_clip(sel);
    if (!Model::validCh(ch)) // a list with more entries than channels: nothing to show
        return;
    const Model &m = m_model;
    const auto &para = m.Para_data[size_t(ch)];
    const int st = m.Stat_data[size_t(ch)];

    // 1. A channel that did not answer the start-up probe shows the "not connected" note
    //    that the frames otherwise cover; the rest is still filled.
    const bool connected = m.Model_data[size_t(ch)] != 0;
    setShown(Frame1, connected);
    setShown(Frame2, connected);
    setShown(SSTab1, connected);
    setShown(Label_notConnect, !connected);

    // 2. Unit labels; the one beside alarm 4's hysteresis shows "%" for a linear input.
    const QString unit = channelUnitText(m, ch);
    const int type = para[item::InputType];
    const bool sensor = type >= 0 && type <= 29;
    for (int k = 0; k < 18; ++k)
        setLabelText(Label_CF[size_t(k)], k == 13 && !sensor ? QStringLiteral("%") : unit);

    // 3., 4. Range, PV and SV.
    setLabelText(Label11, MakeRange(m, ch));
    setLabelText(Text_PV, DataToText(m, item::Pv, ch));
    setLabelText(Text_SV, DataToText(m, item::Sv, ch));

    // 5. Scale lamps.
    setBackColor(Lamp_up, st & Stat_bits::OverScale ? Red : White);
    setBackColor(Lamp_down, st & Stat_bits::UnderScale ? Red : White);

    refreshOutputs(ch);

    // 12. The page of the information tabs that is shown.
    Disp_SStab1(SSTab1->currentIndex(), ch);
}

void OneChannelPage::refreshOutputs(int ch)
{
    const Model &m = m_model;
    const auto &para = m.Para_data[size_t(ch)];
    const int st = m.Stat_data[size_t(ch)];

    // 6. Main output.
    setLabelText(Text_MV[0], DataToText(m, item::MainOutput, ch));
    MV_BerGraph1->setMvColor(Blue);
    MV_BerGraph1->setMvValue(m.Mv1_data[size_t(ch)]);
    setLabelText(Text_ohl, DataToText(m, item::MainOutHigh, ch));
    setLabelText(Text_oll, DataToText(m, item::MainOutLow, ch));

    // 7.-10. Output lamps, AT, action and control output state.
    setBackColor(Lamp_CONT[0], st & Stat_bits::Out1 ? Green : White);
    setBackColor(Lamp_AT, para[item::At] == 1 ? Yellow : White);
    setLabelText(Label_HEETCOOL, S(para[item::DirectReverse] == 0 ? str::ActionHeating : str::ActionCooling));
    setShown(Label_OUTOFF, true);
    setShown(tb3_OUTOFF, true);
    {
        const QString caption = S(str::ControlOutOffButton);
        if (tb3_OUTOFF->text() != caption)
            tb3_OUTOFF->setText(caption);
    }
    setLabelText(Label_OUTOFF, S(para[item::OutputOff] == 0 ? str::ControlOutputOff : str::ControlOutputOn));

    // 11. Cooling output group, only with heating and cooling fitted.
    const bool cool = fittingPresent(m, ch, item::CoolOutput);
    for (QWidget *w :
         {static_cast<QWidget *>(Label58), static_cast<QWidget *>(Label_mvb), static_cast<QWidget *>(Label19[2]),
          static_cast<QWidget *>(Label19[3]), static_cast<QWidget *>(Label21[2]), static_cast<QWidget *>(Label21[3]),
          static_cast<QWidget *>(Text_ohlb), static_cast<QWidget *>(Text_ollb), static_cast<QWidget *>(Text_MV[1]),
          static_cast<QWidget *>(Lamp_CONT[1]), static_cast<QWidget *>(MV_BerGraph2)})
        setShown(w, cool);
    if (cool) {
        setLabelText(Text_MV[1], DataToText(m, item::CoolOutput, ch));
        setBackColor(Lamp_CONT[1], st & Stat_bits::Out2 ? Yellow : White);
        MV_BerGraph2->setMvColor(Yellow);
        MV_BerGraph2->setMvValue(m.Mv2_data[size_t(ch)]);
        setLabelText(Text_ohlb, DataToText(m, item::CoolOutHigh, ch));
        setLabelText(Text_ollb, DataToText(m, item::CoolOutLow, ch));
    }

    // Heater currents. Their rows sit in the output frame, which shows whichever
    // information tab is open, so they follow the channel and its heater burnout options
    // here on every refresh rather than with the alarm tab only.
    const bool hb1 = fittingPresent(m, ch, item::HeaterCurrent1);
    const bool hb2 = fittingPresent(m, ch, item::HeaterCurrent2);
    for (QWidget *w : {static_cast<QWidget *>(Label_CT1[0]), static_cast<QWidget *>(Label_CT1[1]),
                       static_cast<QWidget *>(Lbl_CT1[0])})
        setShown(w, hb1);
    for (QWidget *w : {static_cast<QWidget *>(Label_CT2[0]), static_cast<QWidget *>(Label_CT2[1]),
                       static_cast<QWidget *>(Lbl_CT1[1])})
        setShown(w, hb2);
    if (hb1)
        setLabelText(Lbl_CT1[0], DataToText(m, item::HeaterCurrent1, ch));
    if (hb2)
        setLabelText(Lbl_CT1[1], DataToText(m, item::HeaterCurrent2, ch));
}

void OneChannelPage::Disp_SStab1(int tab, int ch)
{
    if (!Model::validCh(ch))
        return;
    if (tab == 0)
        infotabs::refreshAlarms(*this, m_model, ch);
    else
        infotabs::refreshOther(*this, m_model, ch);
}
