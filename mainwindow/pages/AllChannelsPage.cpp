// The data set has no channel of its own: an entry takes the limits of the channel last
// edited elsewhere, and the Transmit copies the ticked items into every present
// channel's table before it sends them one channel at a time.
#include "mainwindow/pages/AllChannelsPage.h"

#include "core/ChannelName.h"
#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "dialogs/SettingDataFile.h"
#include "dialogs/WriteBusyWait.h"
#include "mainwindow/MainDispServices.h"
#include "mainwindow/pages/PageWidgets.h"
#include "mainwindow/pages/StoredChoices.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using pagewidgets::fixValueSize;
using pagewidgets::makeLabel;
using pagewidgets::makeValue;
using pagewidgets::setLabelText;
using pagewidgets::valueTexts;

namespace {

void message(const QString &text)
{
    platform::messages().show(text, S(str::ProgramName), platform::MsgButtons::Ok, platform::MsgIcon::None);
}

QString logSettingKey(int n)
{
    return QStringLiteral("LogSetting ") + QString::number(n);
}

QString logSettingDataKey(int n)
{
    return QStringLiteral("LogSetting_data ") + QString::number(n);
}

// The set's items by Index = item - First, as its files and the page's control arrays
// hold them.
constexpr int First = setdata::FirstItem;
constexpr int LastIndex = setdata::ValueCount - 1;

// A choice (or on/off) item is edited in the option dialog, a number in the entry dialog.
bool selectionItem(int item)
{
    return itemInfo(item)->kind != ItemKind::Number;
}

// Whether the Transmit copies the set's value of item into channel ch's table: items of
// the set whose fitting the channel has, where the table says the fitting gates the copy.
bool copyGateOpen(const Model &m, int ch, int item)
{
    const ItemInfo *info = itemInfo(item);
    return info && info->inBatch && optionGateOpen(m, ch, item, ItemGate::Copy);
}

} // namespace

AllChannelsPage::AllChannelsPage(Model &model, const platform::Settings &settings, const MainDispServices &services,
                                 QWidget *parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_services(services)
{
    buildControls();
    setCaptions();
    for (int i = 0; i <= LastIndex; ++i) {
        if (!hasBatchButton(i))
            continue;
        connect(m_ui.Option_Check[size_t(i)], &QCheckBox::toggled, this, [this, i] { Option_Check_Click(i); });
        connect(m_ui.Cmd_change2[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd_change2_Click(i); });
        Option_Check_Click(i);
    }
    for (int i = 0; i < 3; ++i)
        connect(m_ui.Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
}

void AllChannelsPage::buildControls()
{
    auto *v = new QVBoxLayout(this);
    m_ui.Label2 = makeLabel(this);
    v->addWidget(m_ui.Label2);
    auto *items = new QWidget;
    auto *g = new QGridLayout(items);
    g->setVerticalSpacing(1);
    int slot = 0;
    for (int i = 0; i <= LastIndex; ++i) {
        if (!hasBatchButton(i))
            continue;
        m_ui.Option_Check[i] = new QCheckBox(items);
        m_ui.Cmd_change2[i] = new QPushButton(items);
        m_ui.Cmd_change2[i]->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px;"));
        m_ui.Setdata_Para2[i] = makeValue(items);
        fixValueSize(m_ui.Setdata_Para2[i], valueTexts(i + First));
        const int col = (slot / 26) * 3;
        const int row = slot % 26;
        g->addWidget(m_ui.Option_Check[i], row, col);
        g->addWidget(m_ui.Cmd_change2[i], row, col + 1);
        g->addWidget(m_ui.Setdata_Para2[i], row, col + 2, Qt::AlignRight);
        ++slot;
    }
    // Spare width goes to the value columns, not to the tick boxes.
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(items);
    scroll->setWidgetResizable(true);
    v->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        m_ui.Command2[i] = new QPushButton(this);
        buttons->addWidget(m_ui.Command2[i]);
    }
    v->addLayout(buttons);
}

void AllChannelsPage::setCaptions()
{
    for (int i = 0; i <= LastIndex; ++i)
        if (m_ui.Cmd_change2[i])
            m_ui.Cmd_change2[i]->setText(S(itemInfo(i + First)->nameId));
    m_ui.Command2[0]->setText(S(str::SaveButton));
    m_ui.Command2[1]->setText(S(str::LoadButton));
    m_ui.Command2[2]->setText(S(str::TransmitButton));
}

QString AllChannelsPage::channelName(int ch) const
{
    return chname::stored(m_settings, ch);
}

QString AllChannelsPage::chooseSetdataFile(bool save, const QString &startFolder)
{
    // The dialog opens over the window, not over the page.
    return m_services.setdataFileChooser ? m_services.setdataFileChooser(window(), save, startFolder) : QString();
}

bool AllChannelsPage::hasBatchButton(int i)
{
    const ItemInfo *info = itemInfo(i + First);
    return i >= 0 && i <= LastIndex && info && info->inBatch;
}

int AllChannelsPage::copyBoxValue(int item) const
{
    const int i = item - First;
    if (!hasBatchButton(i) || !m_ui.Option_Check[size_t(i)])
        return 0;
    return m_ui.Option_Check[size_t(i)]->isChecked() ? 1 : 0;
}

void AllChannelsPage::refresh()
{
    const Model &m = m_model;
    for (int i = 0; i <= LastIndex; ++i) {
        QLabel *l = m_ui.Setdata_Para2[size_t(i)];
        if (!hasBatchButton(i)) // items not in the set have no label here
            continue;
        setLabelText(l, BatchToText(m, i + First));
    }
}

void AllChannelsPage::restore(const platform::Settings &s)
{
    for (int n = 0; n <= LastIndex; ++n) {
        if (!hasBatchButton(n))
            continue;
        stored::restoreTick(m_ui.Option_Check[size_t(n)], s, logSettingKey(n));
        m_model.Batch_data[size_t(n + First)] = qint16(stored::readNumber(s, logSettingDataKey(n), 0, -32768, 32767));
    }
}

void AllChannelsPage::save(platform::Settings &s) const
{
    for (int n = 0; n <= LastIndex; ++n) {
        if (!hasBatchButton(n))
            continue;
        stored::saveTick(s, logSettingKey(n), m_ui.Option_Check[size_t(n)]);
        s.save(logSettingDataKey(n), QString::number(m_model.Batch_data[size_t(n + First)]));
    }
}

void AllChannelsPage::Option_Check_Click(int Index)
{
    if (!hasBatchButton(Index))
        return;
    const bool on = m_ui.Option_Check[size_t(Index)]->isChecked();
    m_ui.Cmd_change2[size_t(Index)]->setEnabled(on);
    m_ui.Setdata_Para2[size_t(Index)]->setEnabled(on);
}

void AllChannelsPage::Cmd_change2_Click(int Index)
{
    if (!hasBatchButton(Index))
        return;
    platform::beep();
    const int item = Index + First;
    m_model.Sel_item = item;
    for (int ch = 0; ch < ChCount; ++ch) {
        if (m_model.Para_data[size_t(ch)][item::At] == 1) {
            message(S(str::UnsettableAt) + QLatin1Char(' ') + channelName(ch));
            return;
        }
    }
    // The limits are those of the channel last edited elsewhere (EditCh), as the set has
    // no channel of its own.
    const RangeResult range = SetRange_disp(m_model, m_ui.Setdata_Para2[size_t(Index)]->text());
    if (selectionItem(item))
        emit select2DialogRequested();
    else
        emit setting2DialogRequested(range);
}

void AllChannelsPage::Command2_Click(int Index)
{
    switch (Index) {
    case 0:
        allChannelsSave();
        break;
    case 1:
        allChannelsLoad();
        break;
    case 2:
        allChannelsTransmit();
        break;
    default:
        break;
    }
}

void AllChannelsPage::allChannelsSave()
{
    platform::beep();
    const QString path = chooseSetdataFile(true, setdata::folder());
    if (path.isEmpty())
        return;
    setdata::saveAsked(path, setdata::encode(setdata::batchBlock(m_model)));
}

void AllChannelsPage::allChannelsLoad()
{
    platform::beep();
    if (!setdata::askYesNo(str::AskReplaceAllDisplay))
        return;
    const QString path = chooseSetdataFile(false, setdata::folder());
    if (path.isEmpty())
        return;
    // A channel file, or the first channel's block of an all-channels file.
    const std::optional<setdata::Contents> file = setdata::readForLoad(path);
    if (!file)
        return;
    setdata::storeBatch(m_model, file->blocks.front());
}

void AllChannelsPage::refuseTransmit(int ch)
{
    m_ui.Label2->setText(S(str::UnsettableAt) + QLatin1Char(' ') + channelName(ch));
    message(S(str::AtNoTransmit));
    m_ui.Label2->setText(QString());
}

void AllChannelsPage::setButtonsEnabled(bool on)
{
    for (QPushButton *b : m_ui.Command2)
        b->setEnabled(on);
}

void AllChannelsPage::allChannelsTransmit()
{
    if (m_transmitting)
        return;
    if (!setdata::askYesNo(str::AskReplaceAllUnits))
        return;
    Model &m = m_model;

    for (int ch = 0; ch < ChCount; ++ch) {
        if (m.Ch_noreply[size_t(ch)] == 0 && m.atRunning(ch)) {
            refuseTransmit(ch);
            return;
        }
    }

    for (int ch = 0; ch < ChCount; ++ch) {
        if (m.Ch_noreply[size_t(ch)] != 0)
            continue;
        for (int k = First; k <= First + LastIndex; ++k)
            if (copyBoxValue(k) == 1 && copyGateOpen(m, ch, k))
                m.Para_data[size_t(ch)][size_t(k)] = m.Batch_data[size_t(k)];
    }

    // Send one channel at a time; the window and the scheduler run while it waits. The
    // page's buttons stay off meanwhile so that no second Transmit or Load starts inside.
    QPointer<AllChannelsPage> self(this);
    m_transmitting = true;
    setButtonsEnabled(false);
    {
        const busywait::SendLoop loop(m);
        for (int ch = 0; ch < ChCount; ++ch) {
            if (!transmitChannel(ch))
                return;
            if (!busywait::yieldOnce(m, 0) || !self)
                return;
        }
    }
    m_ui.Label2->setText(QString());
    m_transmitting = false;
    setButtonsEnabled(true);
}

bool AllChannelsPage::transmitChannel(int ch)
{
    Model &m = m_model;
    QPointer<AllChannelsPage> self(this);
    for (;;) {
        if (m.Ch_noreply[size_t(ch)] != 0)
            return true;
        if (m.atRunning(ch)) { // auto-tuning started since the check
            refuseTransmit(ch);
            return true;
        }
        if (busywait::writeBusy(m)) {
            if (!busywait::yieldOnce(m) || !self)
                return false;
            continue;
        }
        m.Write_busy = true;
        ComRequest r(Com_sendSel, ch);
        r.sendLoop = true;
        if (!m.post(r)) {
            // The scheduler holds as many requests as it takes: try again in a moment.
            m.Write_busy = false;
            if (!busywait::yieldOnce(m) || !self)
                return false;
            continue;
        }
        emit jobPosted();
        return true;
    }
}
