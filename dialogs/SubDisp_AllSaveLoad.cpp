/*
 * Saves the settings of all channels to one file, or loads such a file into the model and posts
 * one write request per channel. Load() makes all its checks before it stores anything, then
 * sendAll() posts the channels in order. Events keep running while it waits, so the window can be
 * closed or destroyed in the middle of the loop. m_sending turns a close into a hide,
 * m_closeWhenDone remembers it for the end of Load(), and a QPointer tells whether the object
 * still exists.
 */
#include "dialogs/SubDisp_AllSaveLoad.h"

#include "core/ChannelName.h"
#include "core/Model.h"
#include "dialogs/SubDisp_SaveLoad.h"
#include "dialogs/WriteBusyWait.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TitleRoom.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Save() and Load() both refuse while this is true for even one channel.
bool anyAtRunning(const Model &m)
{
    for (int ch = 0; ch < ChCount; ++ch)
        if (m.atRunning(ch))
            return true;
    return false;
}

} // namespace

SubDisp_AllSaveLoad::SubDisp_AllSaveLoad(Model &model, platform::Settings &settings, QWidget *parent)
    : QDialog(parent), chooseFile(setdataFileDialog), m(model), m_settings(settings)
{
    setObjectName(QStringLiteral("SubDisp_AllSaveLoad"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto *g = new QGridLayout(this);
    for (int i = 0; i < 2; ++i) {
        Label1[size_t(i)] = new QLabel(this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAutoFillBackground(true);
    {
        QPalette p = Label2->palette();
        p.setColor(QPalette::Window, Qt::white);
        Label2->setPalette(p);
    }
    Label2->setMinimumWidth(140);
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = new QPushButton(this);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[size_t(i)]->setAutoDefault(false);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    g->addWidget(Label1[0], 0, 0);
    g->addWidget(Command1[0], 0, 1);
    g->addWidget(Command1[1], 1, 1);
    g->addWidget(Label1[1], 2, 0);
    g->addWidget(Label2, 2, 1);
    g->addWidget(Command1[2], 3, 1);

    // Form_Load: captions.
    setWindowTitle(S(str::SaveLoadAllTitle));
    titleroom::keepTitleWhole(this);
    Label1[0]->setText(S(str::AllChannelData));
    Label1[1]->setText(QStringLiteral("Loading..."));
    Label1[1]->hide();
    Command1[0]->setText(S(str::SaveTo));
    Command1[1]->setText(S(str::LoadFrom));
    Command1[2]->setText(S(str::Exit));
}

void SubDisp_AllSaveLoad::Command1_Click(int Index)
{
    switch (Index) {
    case 0:
        Save();
        break;
    case 1:
        Load();
        break;
    case 2:
        Exit();
        break;
    default:
        break;
    }
}

void SubDisp_AllSaveLoad::setButtonsEnabled(bool on)
{
    for (QPushButton *b : Command1)
        b->setEnabled(on);
}

void SubDisp_AllSaveLoad::Save()
{
    if (anyAtRunning(m)) {
        setdata::tell(str::AtNoSave);
        return;
    }
    // A missing chooser counts as a cancelled dialog: both give an empty path.
    const QString path = chooseFile ? chooseFile(this, true, setdata::folder()) : QString();
    if (path.isEmpty())
        return;
    // A block's position is its channel number; Load() relies on that when it indexes the blocks
    // by channel.
    std::vector<setdata::Block> blocks;
    blocks.reserve(setdata::Channels);
    for (int ch = 0; ch < setdata::Channels; ++ch)
        blocks.push_back(setdata::channelBlock(m, ch));
    setdata::saveAsked(path, setdata::encodeAll(blocks));
}

void SubDisp_AllSaveLoad::Load()
{
    // sendAll() lets events run, so a second call could arrive while the first is still posting.
    if (m_sending)
        return;
    if (!setdata::askYesNo(str::AskReplaceAllChannels))
        return;
    // From here on, each early return has to enable the buttons again.
    setButtonsEnabled(false);
    const QString path = chooseFile ? chooseFile(this, false, setdata::folder()) : QString();
    if (path.isEmpty()) {
        setButtonsEnabled(true);
        return;
    }
    const std::optional<setdata::Contents> file = setdata::readForLoad(path);
    if (!file) {
        setButtonsEnabled(true);
        return;
    }
    if (file->kind != setdata::Kind::AllChannels) {
        setdata::tell(str::NotAllChannelsFile);
        setButtonsEnabled(true);
        return;
    }
    // Asked after the dialogs have closed, because the state may have changed while they were
    // open.
    if (anyAtRunning(m)) {
        setdata::tell(str::AtNoLoad);
        setButtonsEnabled(true);
        return;
    }
    // The values go out as they stand; a controller that cannot take one refuses it.
    for (int ch = 0; ch < setdata::Channels; ++ch)
        setdata::storeChannel(m, ch, file->blocks[size_t(ch)]);

    QPointer<SubDisp_AllSaveLoad> self(this);
    m_sending = true;
    const bool finished = sendAll();
    // Nothing of this object may be touched on this path, as it may already be deleted; m_sending
    // is therefore not reset.
    if (!finished || !self)
        return; // the program is ending, or the window is gone with its owner
    m_sending = false;
    Label2->clear();
    Label1[1]->hide();
    setButtonsEnabled(true);
    // Carries out a close asked for during the sending. The window is already hidden, so its
    // deletion is requested explicitly.
    if (m_closeWhenDone) {
        done(QDialog::Rejected);
        deleteLater();
    }
}

bool SubDisp_AllSaveLoad::sendAll()
{
    QPointer<SubDisp_AllSaveLoad> self(this);
    // The loop reaches the model through this local reference, because the member m is gone if the
    // window is deleted during a wait.
    Model &model = m;
    const busywait::SendLoop loop(model);
    for (int ch = 0; ch < setdata::Channels; ++ch) {
        Label1[1]->show();
        Label2->setText(chname::stored(m_settings, ch));
        // Repeats the same channel until its request is accepted, so a full queue delays a channel
        // but does not skip it.
        for (;;) {
            if (!busywait::waitWhileBusy(model))
                return false;
            if (!self)
                return false;
            // Set before the post and cleared again on refusal; left set, it would mark a write as
            // busy with no request behind it.
            model.Write_busy = true;
            ComRequest r(Com_sendAll, ch);
            r.sendLoop = true;
            if (model.post(r))
                break;
            // The scheduler holds as many requests as it takes: try again in a moment.
            model.Write_busy = false;
            if (!busywait::yieldOnce(model) || !self)
                return false;
        }
        if (jobPosted)
            jobPosted();
    }
    // The job of the last channel is not waited for.
    return busywait::yieldOnce(model) && self;
}

void SubDisp_AllSaveLoad::Exit()
{
    // Runs before close(), which can lead to the deletion of this window.
    if (CHname_read)
        CHname_read();
    close();
}

void SubDisp_AllSaveLoad::reject()
{
    if (m_sending) {
        hide();
        m_closeWhenDone = true;
        return;
    }
    QDialog::reject();
    deleteLater();
}

void SubDisp_AllSaveLoad::closeEvent(QCloseEvent *e)
{
    if (m_sending) {
        // An accepted close would delete the window through WA_DeleteOnClose while Load() is still
        // running in it.
        e->ignore();
        hide();
        m_closeWhenDone = true;
        return;
    }
    QDialog::closeEvent(e);
}
