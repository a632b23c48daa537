// The all-channels page: one data set of setting values (Batch_data) with a tick per
// item, edited through Setting2_Disp and Select2_Disp, kept in channel files, and sent
// to every present channel by the Transmit. Also the two setting data dialogs of the
// menu, which this window owns.
#include "mainwindow/MainDisp.h"

#include "core/Model.h"
#include "core/RangeRules.h"
#include "dialogs/DialogOwner.h"
#include "dialogs/Select2_Disp.h"
#include "dialogs/Setting2_Disp.h"
#include "dialogs/SettingDataFile.h"
#include "dialogs/SubDisp_AllSaveLoad.h"
#include "dialogs/SubDisp_SaveLoad.h"
#include "dialogs/WriteBusyWait.h"
#include "line/LineWork.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

QString S(int id)
{
    return LoadResString(id);
}

void message(const QString &text)
{
    platform::messages().show(text, S(str::ProgramName), platform::MsgButtons::Ok, platform::MsgIcon::None);
}

bool selectionItem(int item)
{
    switch (item) {
    case 26: case 35: case 39: case 40: case 49: case 50: case 51: case 52: case 53:
    case 55: case 58: case 59: case 60: case 61: case 63:
        return true;
    }
    return false;
}

// Whether the Transmit copies the set's value of item into channel ch's table: never for
// the AT state, manual reset and input type; items of an option only when the channel
// has it. The cooling output low limit shares the cooling gate of the other cooling
// outputs, as the start-up scan reads them.
bool copyGateOpen(const Model &m, int ch, int item)
{
    const int opt = m.Opt_data[size_t(ch)];
    switch (item) {
    case 11: case 18: case 54:
        return false;
    case 13: case 17: case 28: case 35: case 36: case 37: case 38:
        return opt & Opt_bits::HeatCool;
    case 20: case 40: case 42: case 46:
        return opt & Opt_bits::Alarm2;
    case 21: case 43: case 47: case 58:
        return opt & Opt_bits::Alarm3;
    case 22: case 44: case 48: case 59:
        return opt & Opt_bits::Alarm4;
    case 23:
        return opt & Opt_bits::HB1;
    case 24: case 25:
        return opt & Opt_bits::LoopBreak;
    case 62:
        return opt & Opt_bits::HB2;
    }
    return true;
}

} // namespace

struct MainDisp::AllChannelsSet {
    explicit AllChannelsSet(MainDisp *w)
        : setting2([w] { return new Setting2_Disp(w->m_model, w); }),
          select2([w] { return new Select2_Disp(w->m_model, w); }),
          saveLoad([w] {
              auto *d = new SubDisp_SaveLoad(w->m_model, w);
              d->chooseFile = [w](QWidget *p, bool save, const QString &dir) { return w->chooseSetdataFile(p, save, dir); };
              d->jobPosted = [w] { w->wholeChannelJobPosted(); };
              d->CHname_read = [w] { w->CHname_read(); };
              return d;
          }),
          allSaveLoad([w] {
              auto *d = new SubDisp_AllSaveLoad(w->m_model, w->m_settings, w);
              d->chooseFile = [w](QWidget *p, bool save, const QString &dir) { return w->chooseSetdataFile(p, save, dir); };
              d->jobPosted = [w] { w->wholeChannelJobPosted(); };
              d->CHname_read = [w] { w->CHname_read(); };
              return d;
          })
    {
    }
    DialogOwner<Setting2_Disp> setting2;
    DialogOwner<Select2_Disp> select2;
    DialogOwner<SubDisp_SaveLoad> saveLoad;
    DialogOwner<SubDisp_AllSaveLoad> allSaveLoad;
    bool transmitting = false;
};

void MainDisp::AllChannelsSetDeleter::operator()(AllChannelsSet *d) const
{
    delete d;
}

void MainDisp::connectAllChannelsPage()
{
    m_allch.reset(new AllChannelsSet(this));

    for (int i = 0; i <= 53; ++i) {
        if (!hasBatchButton(i))
            continue;
        connect(Option_Check[size_t(i)], &QCheckBox::toggled, this, [this, i] { Option_Check_Click(i); });
        connect(Cmd_change2[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd_change2_Click(i); });
        Option_Check_Click(i);
    }
    for (int i = 0; i < 3; ++i)
        connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    connect(mnuSave_CH, &QAction::triggered, this, &MainDisp::mnuSave_CH_Click);
    connect(mnuSave_ALL, &QAction::triggered, this, &MainDisp::mnuSave_ALL_Click);
    connect(this, &MainDisp::channelNamesRead, this, [this](const QStringList &names) {
        if (SubDisp_SaveLoad *d = m_allch->saveLoad.existing())
            d->setChannelNames(names);
    });
}

QString MainDisp::chooseSetdataFile(QWidget *parent, bool save, const QString &startFolder)
{
    return m_services.setdataFileChooser ? m_services.setdataFileChooser(parent, save, startFolder) : QString();
}

void MainDisp::wholeChannelJobPosted()
{
    setPanelText(4, S(str::DataChanging));
    if (m_line)
        m_line->wake();
}

Setting2_Disp *MainDisp::setting2Disp() const
{
    return m_allch ? m_allch->setting2.existing() : nullptr;
}

Select2_Disp *MainDisp::select2Disp() const
{
    return m_allch ? m_allch->select2.existing() : nullptr;
}

SubDisp_SaveLoad *MainDisp::subDispSaveLoad() const
{
    return m_allch ? m_allch->saveLoad.existing() : nullptr;
}

SubDisp_AllSaveLoad *MainDisp::subDispAllSaveLoad() const
{
    return m_allch ? m_allch->allSaveLoad.existing() : nullptr;
}

bool MainDisp::transmitRunning() const
{
    return m_allch && m_allch->transmitting;
}

int MainDisp::copyBoxValue(int item) const
{
    const int i = item - 10;
    if (!hasBatchButton(i) || !Option_Check[size_t(i)])
        return 0;
    return Option_Check[size_t(i)]->isChecked() ? 1 : 0;
}

void MainDisp::Option_Check_Click(int Index)
{
    if (!hasBatchButton(Index))
        return;
    const bool on = Option_Check[size_t(Index)]->isChecked();
    Cmd_change2[size_t(Index)]->setEnabled(on);
    Setdata_Para2[size_t(Index)]->setEnabled(on);
}

void MainDisp::Cmd_change2_Click(int Index)
{
    if (!hasBatchButton(Index))
        return;
    platform::beep();
    const int item = Index + 10;
    m_model.Sel_item = item;
    for (int ch = 0; ch < ChCount; ++ch) {
        if (m_model.Para_data[size_t(ch)][11] == 1) {
            message(S(str::UnsettableAt) + QLatin1Char(' ') + channelName(ch));
            return;
        }
    }
    // The limits are those of the channel last edited elsewhere (EditCh), as the set has
    // no channel of its own.
    const RangeResult range = SetRange_disp(m_model, Setdata_Para2[size_t(Index)]->text());
    if (selectionItem(item)) {
        m_allch->select2.get()->prepare();
        m_allch->select2.show();
    } else {
        m_allch->setting2.get()->prepare(range);
        m_allch->setting2.show();
    }
}

void MainDisp::Command2_Click(int Index)
{
    switch (Index) {
    case 0: allChannelsSave(); break;
    case 1: allChannelsLoad(); break;
    case 2: allChannelsTransmit(); break;
    default: break;
    }
}

void MainDisp::allChannelsSave()
{
    platform::beep();
    const QString path = chooseSetdataFile(this, true, setdata::folder());
    if (path.isEmpty())
        return;
    setdata::saveAsked(path, setdata::encode(setdata::batchBlock(m_model)));
}

void MainDisp::allChannelsLoad()
{
    platform::beep();
    if (!setdata::askYesNo(str::AskReplaceAllDisplay))
        return;
    const QString path = chooseSetdataFile(this, false, setdata::folder());
    if (path.isEmpty())
        return;
    // A channel file, or the first channel's block of an all-channels file.
    const std::optional<setdata::Contents> file = setdata::readForLoad(path);
    if (!file)
        return;
    setdata::storeBatch(m_model, file->blocks.front());
}

void MainDisp::allChannelsTransmit()
{
    if (m_allch->transmitting)
        return;
    if (!setdata::askYesNo(str::AskReplaceAllUnits))
        return;
    Model &m = m_model;
    auto refuse = [this](int ch) {
        Label2->setText(S(str::UnsettableAt) + QLatin1Char(' ') + channelName(ch));
        message(S(str::AtNoTransmit));
        Label2->setText(QString());
    };

    for (int ch = 0; ch < ChCount; ++ch) {
        if (m.Ch_noreply[size_t(ch)] == 0 && m.atRunning(ch)) {
            refuse(ch);
            return;
        }
    }

    for (int ch = 0; ch < ChCount; ++ch) {
        if (m.Ch_noreply[size_t(ch)] != 0)
            continue;
        for (int k = 10; k <= 63; ++k)
            if (copyBoxValue(k) == 1 && copyGateOpen(m, ch, k))
                m.Para_data[size_t(ch)][size_t(k)] = m.Batch_data[size_t(k)];
    }

    // Send one channel at a time; the window and the scheduler run while it waits. The
    // page's buttons stay off meanwhile so that no second Transmit or Load starts inside.
    QPointer<MainDisp> self(this);
    m_allch->transmitting = true;
    for (QPushButton *b : Command2)
        b->setEnabled(false);
    for (int ch = 0; ch < ChCount; ++ch) {
        for (;;) {
            if (m.Ch_noreply[size_t(ch)] != 0)
                break;
            if (m.atRunning(ch)) {   // auto-tuning started since the check
                refuse(ch);
                break;
            }
            if (busywait::writeBusy(m)) {
                if (!busywait::yieldOnce() || !self)
                    return;
                continue;
            }
            m.Write_busy = true;
            if (!m.post(ComRequest(Com_sendSel, ch))) {
                // The scheduler holds as many requests as it takes: try again in a moment.
                m.Write_busy = false;
                if (!busywait::yieldOnce() || !self)
                    return;
                continue;
            }
            wholeChannelJobPosted();
            break;
        }
        if (!busywait::yieldOnce(0) || !self)
            return;
    }
    Label2->setText(QString());
    m_allch->transmitting = false;
    for (QPushButton *b : Command2)
        b->setEnabled(true);
}

void MainDisp::mnuSave_CH_Click()
{
    SubDisp_SaveLoad *d = m_allch->saveLoad.get();
    CHname_read();   // fills the lists through channelNamesRead
    for (QComboBox *c : d->SaveLoad_CHname)
        c->setCurrentIndex(0);
    m_allch->saveLoad.show();
}

void MainDisp::mnuSave_ALL_Click()
{
    m_allch->allSaveLoad.show();
}
