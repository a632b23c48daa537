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
#include "core/ItemTable.h"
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
#include <QVBoxLayout>

using displaycolour::Blue;
using displaycolour::Green;
using displaycolour::Red;
using displaycolour::White;
using displaycolour::Yellow;
using pagewidgets::fixValueSize;
using pagewidgets::makeBoxLamp;
using pagewidgets::makeLabel;
using pagewidgets::makeValue;
using pagewidgets::NumberText;
using pagewidgets::setBackColor;
using pagewidgets::setLabelText;
using pagewidgets::setShown;
using pagewidgets::TenthsText;

namespace {

// Two-state items are written as 0 or 1 only: 1 gives 0, and every other value gives 1. So 0
// becomes 1, and an unexpected 5 also becomes 1 instead of being passed on.
qint16 toggled(qint16 v)
{
    return v == 1 ? qint16(0) : qint16(1);
}

// Name label of a value row.
QLabel *nameLabel(QWidget *parent)
{
    return makeLabel(parent);
}

} // namespace

// The controls must exist before their captions are set and their signals connected, since both
// steps use the pointers in m_ui. The model and the settings are held by reference and have to
// outlive the page; the write function is moved in and kept.
OneChannelPage::OneChannelPage(Model &model, platform::Settings &settings, SingleWrite postSingleWrite, QWidget *parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_postSingleWrite(std::move(postSingleWrite))
{
    buildControls();
    setCaptions();

    // The lambdas drop the signal's own argument. Each handler reads the channel from tb3_CHName
    // when it runs, so calling it directly has the same effect as a click.
    connect(m_ui.Command_1channe_sv, &QPushButton::clicked, this, [this] { Command_1channe_sv_Click(); });
    // i is captured by value, so each button keeps its own index: 0 for release, 1 for reset.
    for (int i = 0; i < 2; ++i)
        connect(m_ui.Cmd_Alm[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd_Alm_Click(i); });
    connect(m_ui.Cmd_AT, &QPushButton::clicked, this, [this] { Cmd_AT_Click(); });
    connect(m_ui.tb3_OUTOFF, &QPushButton::clicked, this, [this] { tb3_OUTOFF_Click(); });
    // currentIndexChanged also fires when code changes the selection, not just the user. That is
    // why setChannelNames blocks the signal while it rebuilds the list.
    connect(m_ui.tb3_CHName, &QComboBox::currentIndexChanged, this, [this] { tb3_CHName_Click(); });
}

// ---- Build ----------------------------------------------------------------------------

void OneChannelPage::buildControls()
{
    // The build functions create the widgets and leave the pointers in m_ui. Frame1, Frame2 and
    // SSTab1 therefore have to be built before they are added to a layout here.
    auto *v = new QVBoxLayout(this);
    buildChannelChoice(v);
    auto *upper = new QHBoxLayout;
    buildControlFrame();
    upper->addWidget(m_ui.Frame1);
    buildOutputFrame();
    upper->addWidget(m_ui.Frame2, 1);
    v->addLayout(upper);
    m_ui.SSTab1 = new InformationTabs(this);
    v->addWidget(m_ui.SSTab1, 1);
    // Keeps the channel choice at the top while the frames are hidden.
    v->addStretch(0);
}

void OneChannelPage::buildChannelChoice(QVBoxLayout *v)
{
    auto *top = new QHBoxLayout;
    m_ui.Label15 = makeLabel(this);
    m_ui.tb3_CHName = new QComboBox(this);
    // Reserves room for 14 characters, so the box has a usable width even before the names arrive.
    m_ui.tb3_CHName->setMinimumContentsLength(14);
    m_ui.Label_notConnect = makeLabel(this);
    m_ui.Label_notConnect->setStyleSheet(QStringLiteral("color: #c00000;"));
    top->addWidget(m_ui.Label15);
    top->addWidget(m_ui.tb3_CHName);
    top->addWidget(m_ui.Label_notConnect);
    top->addStretch(1);
    v->addLayout(top);
}

// Control information: input range, PV and SV, scale lamps, alarm buttons.
void OneChannelPage::buildControlFrame()
{
    // Everything in this group has Frame1 as its parent, so refresh() hides it all for an
    // unconnected channel by hiding the frame alone.
    m_ui.Frame1 = new QGroupBox(this);
    auto *g1 = new QGridLayout(m_ui.Frame1);
    m_ui.Label11 = makeLabel(m_ui.Frame1);
    m_ui.Label11->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_ui.pvCaption = makeLabel(m_ui.Frame1, QStringLiteral("PV"));
    m_ui.Text_PV = makeValue(m_ui.Frame1);
    m_ui.Text_PV->setStyleSheet(QStringLiteral("font-size: 22pt;"));
    fixValueSize(m_ui.Text_PV, {NumberText});
    m_ui.pvUnit = makeLabel(m_ui.Frame1);
    m_ui.svCaption = makeLabel(m_ui.Frame1, QStringLiteral("SV"));
    m_ui.Text_SV = makeValue(m_ui.Frame1);
    m_ui.Text_SV->setStyleSheet(QStringLiteral("font-size: 16pt;"));
    fixValueSize(m_ui.Text_SV, {NumberText});
    m_ui.Command_1channe_sv = new QPushButton(QStringLiteral("SV"), m_ui.Frame1);
    m_ui.Lamp_up = makeBoxLamp(m_ui.Frame1);
    m_ui.Label12 = makeLabel(m_ui.Frame1);
    m_ui.Lamp_down = makeBoxLamp(m_ui.Frame1);
    m_ui.Label13 = makeLabel(m_ui.Frame1);
    m_ui.Cmd_Alm[0] = new QPushButton(m_ui.Frame1);
    m_ui.Cmd_Alm[1] = new QPushButton(m_ui.Frame1);
    // The grid has four columns: caption in 0, value across 1 and 2, unit or SV button in 3. The
    // range line spans all four.
    g1->addWidget(m_ui.Label11, 0, 0, 1, 4);
    g1->addWidget(m_ui.pvCaption, 1, 0);
    g1->addWidget(m_ui.Text_PV, 1, 1, 1, 2);
    g1->addWidget(m_ui.pvUnit, 1, 3);
    g1->addWidget(m_ui.svCaption, 2, 0);
    g1->addWidget(m_ui.Text_SV, 2, 1, 1, 2);
    g1->addWidget(m_ui.Command_1channe_sv, 2, 3);
    {
        // The lamps get a row layout of their own across the whole grid, so their widths do not
        // push the caption and value columns apart.
        auto *lamps = new QHBoxLayout;
        lamps->addWidget(m_ui.Lamp_up);
        lamps->addWidget(m_ui.Label12);
        lamps->addSpacing(12);
        lamps->addWidget(m_ui.Lamp_down);
        lamps->addWidget(m_ui.Label13);
        lamps->addStretch();
        g1->addLayout(lamps, 3, 0, 1, 4);
    }
    g1->addWidget(m_ui.Cmd_Alm[0], 4, 0, 1, 2);
    g1->addWidget(m_ui.Cmd_Alm[1], 4, 2, 1, 2);
    // Column 1 takes the spare width. Row 5 below holds no widget and takes the spare height,
    // which keeps the rows together at the top.
    g1->setColumnStretch(1, 1);
    g1->setRowStretch(5, 1);
}

// Output information: the two output bars and limits on the left; heater currents, AT,
// control output, output lamps and the control action on the right.
void OneChannelPage::buildOutputFrame()
{
    m_ui.Frame2 = new QGroupBox(this);
    auto *h2 = new QHBoxLayout(m_ui.Frame2);
    auto *gl = new QGridLayout;
    auto *gr = new QGridLayout;
    // The bars and limits get three parts of the spare width, the states two. Both grids belong to
    // Frame2's layout before they are filled, and the widgets put in them are created with Frame2
    // as parent.
    h2->addLayout(gl, 3);
    h2->addSpacing(8);
    h2->addLayout(gr, 2);
    buildOutputBars(gl);
    buildOutputStates(gr);
}

void OneChannelPage::buildOutputBars(QGridLayout *gl)
{
    // The output names wrap beside their bars rather than widen the window.
    m_ui.Label_mv = nameLabel(m_ui.Frame2);
    m_ui.Label_mv->setWordWrap(true);
    m_ui.MV_BerGraph1 = new MV_BerGraph(m_ui.Frame2);
    m_ui.Text_MV[0] = makeValue(m_ui.Frame2);
    fixValueSize(m_ui.Text_MV[0], {TenthsText});
    m_ui.Label_mvb = nameLabel(m_ui.Frame2);
    m_ui.Label_mvb->setWordWrap(true);
    m_ui.MV_BerGraph2 = new MV_BerGraph(m_ui.Frame2);
    m_ui.Text_MV[1] = makeValue(m_ui.Frame2);
    fixValueSize(m_ui.Text_MV[1], {TenthsText});
    // A fixed size keeps the layout from stretching the bars when the window grows; the name
    // column takes the extra width instead.
    for (MV_BerGraph *bar : {m_ui.MV_BerGraph1, m_ui.MV_BerGraph2})
        bar->setFixedSize(bar->sizeHint());
    // Label19 and Label21 share one order: main high, main low, cooling high, cooling low.
    // setCaptions assigns the texts by it, and refreshOutputs hides indexes 2 and 3 as the cooling
    // pair, so a change of order must be made in all of these places.
    m_ui.Label19[0] = nameLabel(m_ui.Frame2);
    m_ui.Text_ohl = makeValue(m_ui.Frame2);
    m_ui.Label19[1] = nameLabel(m_ui.Frame2);
    m_ui.Text_oll = makeValue(m_ui.Frame2);
    m_ui.Label19[2] = nameLabel(m_ui.Frame2);
    m_ui.Text_ohlb = makeValue(m_ui.Frame2);
    m_ui.Label19[3] = nameLabel(m_ui.Frame2);
    m_ui.Text_ollb = makeValue(m_ui.Frame2);
    for (QLabel *l : {m_ui.Text_ohl, m_ui.Text_oll, m_ui.Text_ohlb, m_ui.Text_ollb})
        fixValueSize(l, {NumberText});
    for (int i = 0; i < 4; ++i)
        m_ui.Label21[size_t(i)] = makeLabel(m_ui.Frame2, QStringLiteral("%"));
    gl->addWidget(m_ui.Label_mv, 0, 0);
    gl->addWidget(m_ui.MV_BerGraph1, 0, 1);
    gl->addWidget(m_ui.Text_MV[0], 0, 2, 1, 2);
    gl->addWidget(m_ui.Label_mvb, 1, 0);
    gl->addWidget(m_ui.MV_BerGraph2, 1, 1);
    gl->addWidget(m_ui.Text_MV[1], 1, 2, 1, 2);
    // Must list the values in the order of Label19, because one index picks caption, value and
    // percent sign for a row. Limit i goes to row 2 + i, below the two bars: i = 0 is row 2 and i
    // = 3 is row 5, which leaves row 6 free for the stretch.
    QLabel *limits[] = {m_ui.Text_ohl, m_ui.Text_oll, m_ui.Text_ohlb, m_ui.Text_ollb};
    for (int i = 0; i < 4; ++i) {
        gl->addWidget(m_ui.Label19[size_t(i)], 2 + i, 0, 1, 2);
        gl->addWidget(limits[i], 2 + i, 2);
        gl->addWidget(m_ui.Label21[size_t(i)], 2 + i, 3);
    }
    gl->setColumnStretch(0, 1);
    gl->setRowStretch(6, 1);
}

void OneChannelPage::buildOutputStates(QGridLayout *gr)
{
    // Heater currents: caption, value, unit.
    for (size_t i = 0; i < 2; ++i) {
        // The index means different things in these arrays. In Label_CT1 and Label_CT2, 0 is the
        // caption and 1 the unit; in Lbl_CT1, 0 is the value of CT1 and 1 the value of CT2.
        m_ui.Label_CT1[i] = makeLabel(m_ui.Frame2, i == 0 ? QStringLiteral("CT1") : QStringLiteral("A"));
        m_ui.Label_CT2[i] = makeLabel(m_ui.Frame2, i == 0 ? QStringLiteral("CT2") : QStringLiteral("A"));
        m_ui.Lbl_CT1[i] = makeValue(m_ui.Frame2);
        fixValueSize(m_ui.Lbl_CT1[i], {TenthsText});
    }
    gr->addWidget(m_ui.Label_CT1[0], 0, 0);
    gr->addWidget(m_ui.Lbl_CT1[0], 0, 1, 1, 2);
    gr->addWidget(m_ui.Label_CT1[1], 0, 3);
    gr->addWidget(m_ui.Label_CT2[0], 1, 0);
    gr->addWidget(m_ui.Lbl_CT1[1], 1, 1, 1, 2);
    gr->addWidget(m_ui.Label_CT2[1], 1, 3);
    m_ui.Label_atm = nameLabel(m_ui.Frame2);
    m_ui.Lamp_AT = makeBoxLamp(m_ui.Frame2);
    m_ui.Cmd_AT = new QPushButton(QStringLiteral("AT ON/OFF"), m_ui.Frame2);
    gr->addWidget(m_ui.Label_atm, 2, 0);
    gr->addWidget(m_ui.Lamp_AT, 2, 1);
    gr->addWidget(m_ui.Cmd_AT, 2, 2, 1, 2);
    m_ui.Label_OUTOFF = nameLabel(m_ui.Frame2);
    m_ui.tb3_OUTOFF = new QPushButton(m_ui.Frame2);
    gr->addWidget(m_ui.Label_OUTOFF, 3, 0, 1, 2);
    gr->addWidget(m_ui.tb3_OUTOFF, 3, 2, 1, 2);
    // Output lamps: "OUT" then 1 and 2 (2 only with heating and cooling).
    Label23 = makeLabel(m_ui.Frame2, QStringLiteral("OUT"));
    // Label18 and Label23 are kept outside Ui because they belong to output 1, which has no
    // fitting test: no refresh changes or hides them.
    Label18 = makeLabel(m_ui.Frame2, QStringLiteral("1"));
    m_ui.Lamp_CONT[0] = makeBoxLamp(m_ui.Frame2);
    // This caption and Lamp_CONT[1] are hidden together by refreshOutputs when the channel has no
    // cooling output.
    m_ui.Label58 = makeLabel(m_ui.Frame2, QStringLiteral("2"));
    m_ui.Lamp_CONT[1] = makeBoxLamp(m_ui.Frame2);
    {
        auto *outs = new QHBoxLayout;
        outs->addWidget(Label18);
        outs->addWidget(m_ui.Lamp_CONT[0]);
        outs->addSpacing(12);
        outs->addWidget(m_ui.Label58);
        outs->addWidget(m_ui.Lamp_CONT[1]);
        outs->addStretch();
        gr->addWidget(Label23, 4, 0);
        gr->addLayout(outs, 4, 1, 1, 3);
    }
    // Created without a text; refreshOutputs writes heating or cooling here from the channel's
    // data.
    m_ui.Label_HEETCOOL = makeLabel(m_ui.Frame2);
    gr->addWidget(m_ui.Label_HEETCOOL, 5, 0, 1, 4);
    gr->setColumnStretch(0, 1);
    gr->setRowStretch(6, 1);
}

void OneChannelPage::setCaptions()
{
    // Only the fixed texts from the string table are set here. Captions such as PV, SV and CT1 are
    // given at creation, while the units, the text of tb3_OUTOFF and its state label come with the
    // refresh.
    m_ui.Label15->setText(S(str::ChannelNameSelection));
    m_ui.Frame1->setTitle(S(str::ControlInformation));
    m_ui.Label12->setText(S(str::Overscale));
    m_ui.Label13->setText(S(str::Underscale));
    m_ui.Cmd_Alm[0]->setText(S(str::AlarmRelease));
    m_ui.Cmd_Alm[1]->setText(S(str::AlarmReset));
    m_ui.Frame2->setTitle(S(str::MvInformation));
    m_ui.Label_mv->setText(S(str::MainOutputMv));
    m_ui.Label_mvb->setText(S(str::CoolOutputMv));
    m_ui.Label_atm->setText(S(str::AtAction));
    m_ui.Label19[0]->setText(S(str::MainOutHigh));
    m_ui.Label19[1]->setText(S(str::MainOutLow));
    m_ui.Label19[2]->setText(S(str::CoolOutHigh));
    m_ui.Label19[3]->setText(S(str::CoolOutLow));
    m_ui.Label_notConnect->setText(S(str::ChannelNotConnected));
}

// ---- Channel list and settings --------------------------------------------------------

void OneChannelPage::setChannelNames(const QStringList &names)
{
    // Read before clear(), which resets the index to -1 and would lose the choice.
    const int sel = m_ui.tb3_CHName->currentIndex();
    // Without the blocker, adding the first name to the emptied list would select entry 0 and run
    // tb3_CHName_Click, which would overwrite the stored channel with 0.
    const QSignalBlocker block(m_ui.tb3_CHName);
    m_ui.tb3_CHName->clear();
    m_ui.tb3_CHName->addItems(names);
    // An index of -1, or one beyond the end of a shorter new list, leaves nothing selected. As the
    // signal is still blocked, the stored channel does not change in that case either.
    m_ui.tb3_CHName->setCurrentIndex(sel);
}

void OneChannelPage::restoreInfoTab(const platform::Settings &s)
{
    // The upper bound follows the number of tabs: with two tabs the limits passed are 0 and 1.
    m_ui.SSTab1->setCurrentIndex(int(stored::readNumber(s, QStringLiteral("SSTab1"), 0, 0, m_ui.SSTab1->count() - 1)));
}

void OneChannelPage::saveInfoTab(platform::Settings &s) const
{
    // Written only when the owner asks for a save, unlike the channel, which is stored at every
    // change.
    s.save(QStringLiteral("SSTab1"), QString::number(m_ui.SSTab1->currentIndex()));
}

void OneChannelPage::restoreChannel(const platform::Settings &s)
{
    // A combo box can select only an entry it has, so the names must be in the list before this is
    // called.
    stored::restoreIndex(m_ui.tb3_CHName, s, QStringLiteral("tab3name"));
}

// ---- Handlers -------------------------------------------------------------------------

void OneChannelPage::tb3_CHName_Click()
{
    // The index is -1 while nothing is selected; the stored channel is then left as it is. The
    // handler only stores the choice, and the page shows the new channel's values at the next
    // refresh().
    const int position = m_ui.tb3_CHName->currentIndex();
    if (position >= 0)
        m_settings.save(QStringLiteral("tab3name"), QString::number(position));
}

void OneChannelPage::Command_1channe_sv_Click()
{
    platform::beep();
    // Not const, because Zero_clip works on ch in place and its return value is not used here.
    // With nothing selected the index starts as -1; after the clip only the upper bound is tested.
    int ch = m_ui.tb3_CHName->currentIndex();
    Zero_clip(ch);
    if (ch >= ChCount)
        return;
    // The dialog learns its target from these two fields and not from the signal, so they must be
    // set before the emit. They are set even if auto-tuning then ends the click without a dialog.
    m_model.EditCh = ch;
    m_model.Sel_item = item::Sv;
    // The set value cannot be edited while the channel is auto-tuning.
    if (m_model.Para_data[size_t(ch)][item::At] == 1)
        return;
    // The dialog starts from the text on the page, which is as old as the last refresh, and not
    // from a new reading of the model.
    emit settingDialogRequested(m_ui.Text_SV->text());
}

void OneChannelPage::tb3_OUTOFF_Click()
{
    // The beep comes before the checks, so it confirms the press, not that a write was posted. The
    // other buttons do the same.
    platform::beep();
    const int ch = m_ui.tb3_CHName->currentIndex();
    // With nothing selected the index is -1 and the press does nothing.
    if (!Model::validCh(ch))
        return;
    // The output cannot be switched during auto-tuning. Together with the test in Cmd_AT_Click,
    // which refuses AT while the output is off, this keeps the page from asking for both at once.
    if (m_model.atRunning(ch))
        return;
    // Despite the item's name, 0 means the control output is off, as refreshOutputs shows it. A
    // press at 0 therefore posts 1 and switches the output on; a press at 1 posts 0.
    m_postSingleWrite(ch, item::OutputOff, toggled(m_model.Para_data[size_t(ch)][item::OutputOff]));
}

void OneChannelPage::Cmd_AT_Click()
{
    platform::beep();
    const int ch = m_ui.tb3_CHName->currentIndex();
    if (!Model::validCh(ch))
        return;
    const auto &P = m_model.Para_data[size_t(ch)];
    if (P[item::OutputOff] == 0)
        return; // no auto-tuning with the control output off
    // One button starts and stops auto-tuning: At = 0 posts 1, and At = 1 posts 0.
    m_postSingleWrite(ch, item::At, toggled(P[item::At]));
}

void OneChannelPage::Cmd_Alm_Click(int Index)
{
    platform::beep();
    const int ch = m_ui.tb3_CHName->currentIndex();
    // Index is checked because the handler is public and can be called with any number, and it
    // goes into the posted value below.
    if (!Model::validCh(ch) || Index < 0 || Index > 1)
        return;
    const auto &P = m_model.Para_data[size_t(ch)];
    // Alarm commands are posted only while the control output is on and no auto-tuning runs.
    if (P[item::OutputOff] == 0 || P[item::At] == 1)
        return;
    m_postSingleWrite(ch, item::AlarmCommand, qint16(Index + 1)); // 1 release, 2 reset
}

// ---- Refresh --------------------------------------------------------------------------

void OneChannelPage::refresh()
{
    // Zero_clip gets a copy of the index, so the selection in the list itself stays untouched.
    int sel = m_ui.tb3_CHName->currentIndex();
    const int ch = Zero_clip(sel);
    if (!Model::validCh(ch)) // a list with more entries than channels: nothing to show
        return;
    const Model &m = m_model;
    const auto &para = m.Para_data[size_t(ch)];
    const int st = m.Stat_data[size_t(ch)];

    // A channel that did not answer the start-up probe shows the "not connected" note
    // that the frames otherwise cover; the rest is still filled.
    const bool connected = m.Model_data[size_t(ch)] != 0;
    // The frames and the tabs are shown or hidden together, always opposite to the note, so
    // exactly one of the two views is up.
    setShown(m_ui.Frame1, connected);
    setShown(m_ui.Frame2, connected);
    setShown(m_ui.SSTab1, connected);
    setShown(m_ui.Label_notConnect, !connected);

    // Unit labels, here and in the information tabs.
    const QString unit = channelUnitText(m, ch);
    // Input types 0 to 29 count as sensors, both ends included: 29 gives true, 30 and -1 give
    // false. The flag matters only to the information tabs, which get it along with the unit.
    const int type = para[item::InputType];
    const bool sensor = type >= 0 && type <= 29;
    setLabelText(m_ui.pvUnit, unit);
    m_ui.SSTab1->setUnit(unit, sensor);

    // Range, PV and SV.
    setLabelText(m_ui.Label11, MakeRange(m, ch));
    setLabelText(m_ui.Text_PV, DataToText(m, item::Pv, ch));
    setLabelText(m_ui.Text_SV, DataToText(m, item::Sv, ch));

    // Scale lamps.
    setBackColor(m_ui.Lamp_up, st & Stat_bits::OverScale ? Red : White);
    // Each lamp follows its own bit in the status word, so neither depends on the other's state.
    setBackColor(m_ui.Lamp_down, st & Stat_bits::UnderScale ? Red : White);

    refreshOutputs(ch);

    // Only the information tab that is shown; another is filled by the first refresh
    // after it is opened.
    Disp_SStab1(m_ui.SSTab1->currentIndex(), ch);
}

void OneChannelPage::refreshOutputs(int ch)
{
    // ch is used as an index without a check here, so the caller must have validated it, as
    // refresh() does.
    const Model &m = m_model;
    const auto &para = m.Para_data[size_t(ch)];
    const int st = m.Stat_data[size_t(ch)];

    // Main output.
    setLabelText(m_ui.Text_MV[0], DataToText(m, item::MainOutput, ch));
    // The bar is fed from Mv1_data, while the number beside it is the text DataToText makes for
    // the main output item.
    m_ui.MV_BerGraph1->setMvColor(Blue);
    m_ui.MV_BerGraph1->setMvValue(m.Mv1_data[size_t(ch)]);
    setLabelText(m_ui.Text_ohl, DataToText(m, item::MainOutHigh, ch));
    setLabelText(m_ui.Text_oll, DataToText(m, item::MainOutLow, ch));

    // Output lamps, AT, action and control output state.
    setBackColor(m_ui.Lamp_CONT[0], st & Stat_bits::Out1 ? Green : White);
    // The lamp lights only at exactly 1, the same test the SV and alarm buttons use to refuse a
    // press.
    setBackColor(m_ui.Lamp_AT, para[item::At] == 1 ? Yellow : White);
    setLabelText(m_ui.Label_HEETCOOL, S(para[item::DirectReverse] == 0 ? str::ActionHeating : str::ActionCooling));
    setShown(m_ui.Label_OUTOFF, true);
    setShown(m_ui.tb3_OUTOFF, true);
    {
        const QString caption = S(str::ControlOutOffButton);
        // The comparison avoids setting an unchanged caption at every refresh. The button's
        // caption is fixed; the state is told by Label_OUTOFF beside it.
        if (m_ui.tb3_OUTOFF->text() != caption)
            m_ui.tb3_OUTOFF->setText(caption);
    }
    setLabelText(m_ui.Label_OUTOFF, S(para[item::OutputOff] == 0 ? str::ControlOutputOff : str::ControlOutputOn));

    // Cooling output group, only with heating and cooling fitted.
    const bool cool = fittingPresent(m, ch, item::CoolOutput);
    // The casts give the list one element type; labels and a bar mixed would not let the compiler
    // deduce it. A control added to the cooling group has to be listed here, or it stays visible
    // on channels without cooling.
    for (QWidget *w : {static_cast<QWidget *>(m_ui.Label58), static_cast<QWidget *>(m_ui.Label_mvb),
                       static_cast<QWidget *>(m_ui.Label19[2]), static_cast<QWidget *>(m_ui.Label19[3]),
                       static_cast<QWidget *>(m_ui.Label21[2]), static_cast<QWidget *>(m_ui.Label21[3]),
                       static_cast<QWidget *>(m_ui.Text_ohlb), static_cast<QWidget *>(m_ui.Text_ollb),
                       static_cast<QWidget *>(m_ui.Text_MV[1]), static_cast<QWidget *>(m_ui.Lamp_CONT[1]),
                       static_cast<QWidget *>(m_ui.MV_BerGraph2)})
        setShown(w, cool);
    // Hidden cooling controls are not filled and keep their old contents. When the fitting is
    // present they are filled in the same call that shows them, so old values do not stay on view.
    if (cool) {
        setLabelText(m_ui.Text_MV[1], DataToText(m, item::CoolOutput, ch));
        setBackColor(m_ui.Lamp_CONT[1], st & Stat_bits::Out2 ? Yellow : White);
        m_ui.MV_BerGraph2->setMvColor(Yellow);
        m_ui.MV_BerGraph2->setMvValue(m.Mv2_data[size_t(ch)]);
        setLabelText(m_ui.Text_ohlb, DataToText(m, item::CoolOutHigh, ch));
        setLabelText(m_ui.Text_ollb, DataToText(m, item::CoolOutLow, ch));
    }

    // Heater currents. Their rows sit in the output frame, which shows whichever
    // information tab is open, so they follow the channel and its heater burnout options
    // here on every refresh rather than with the alarm tab only.
    const bool hb1 = fittingPresent(m, ch, item::HeaterCurrent1);
    const bool hb2 = fittingPresent(m, ch, item::HeaterCurrent2);
    // Caption, unit and value of CT1. The value of CT2 is Lbl_CT1[1] and belongs to the next list.
    for (QWidget *w : {static_cast<QWidget *>(m_ui.Label_CT1[0]), static_cast<QWidget *>(m_ui.Label_CT1[1]),
                       static_cast<QWidget *>(m_ui.Lbl_CT1[0])})
        setShown(w, hb1);
    for (QWidget *w : {static_cast<QWidget *>(m_ui.Label_CT2[0]), static_cast<QWidget *>(m_ui.Label_CT2[1]),
                       static_cast<QWidget *>(m_ui.Lbl_CT1[1])})
        setShown(w, hb2);
    // The two currents are tested separately, so a channel may show either one, both or neither.
    if (hb1)
        setLabelText(m_ui.Lbl_CT1[0], DataToText(m, item::HeaterCurrent1, ch));
    if (hb2)
        setLabelText(m_ui.Lbl_CT1[1], DataToText(m, item::HeaterCurrent2, ch));
}

void OneChannelPage::Disp_SStab1(int tab, int ch)
{
    // Repeats the check made in refresh() because this method is public and can be called on its
    // own.
    if (!Model::validCh(ch))
        return;
    // Only 0 selects the alarm page; every other number, negative ones included, fills the
    // other-information page.
    if (tab == 0)
        m_ui.SSTab1->refreshAlarms(m_model, ch);
    else
        m_ui.SSTab1->refreshOther(m_model, ch);
}
