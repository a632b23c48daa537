/*
 * Copies one channel's settings to another channel, to a file or from a file. Move and Load share
 * one path: keep the channel's old block, store the new one in the model, post a write of the
 * whole channel, and put the old block back if the post is refused. Save only reads the model.
 * Each action starts from the list selections and gives up without a change when a needed one is
 * missing.
 */
#include "dialogs/SubDisp_SaveLoad.h"

#include "core/Model.h"
#include "platform/ui/TitleRoom.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// The filter is put together as "text (pattern)", the form QFileDialog reads its patterns from.
// AnyFile lets a name through that does not exist yet, and a name typed without a suffix gets the
// default one. Cancel and an empty selection both return an empty string.
QString setdataFileDialog(QWidget *parent, bool save, const QString &startFolder)
{
    QFileDialog dlg(parent);
    dlg.setDirectory(startFolder);
    dlg.setNameFilter(QString::fromLatin1(setdata::FilterText) + QStringLiteral(" (")
                      + QString::fromLatin1(setdata::FilterPattern) + QLatin1Char(')'));
    dlg.setDefaultSuffix(QString::fromLatin1(setdata::DefaultExt));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

SubDisp_SaveLoad::SubDisp_SaveLoad(Model &model, QWidget *parent) : QDialog(parent), m(model)
{
    setObjectName(QStringLiteral("SubDisp_SaveLoad"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto *g = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Command1[size_t(i)] = new QPushButton(this);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[size_t(i)]->setAutoDefault(false);
        // The captured i is the array index, which Command1_Click uses to choose the action; it
        // does not follow the position in the layout, where Exit (1) comes last.
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        auto *c = new QComboBox(this);
        c->setObjectName(QStringLiteral("SaveLoad_CHname_%1").arg(i));
        c->setEditable(false);
        c->setMinimumContentsLength(14);
        c->setMaxVisibleItems(20);
        SaveLoad_CHname[size_t(i)] = c;
    }
    g->addWidget(Label1[0], 0, 0);
    g->addWidget(Label1[2], 0, 1);
    g->addWidget(Label1[1], 0, 2);
    g->addWidget(SaveLoad_CHname[0], 1, 0);
    g->addWidget(Command1[0], 1, 1);
    g->addWidget(SaveLoad_CHname[1], 1, 2);
    g->addWidget(Label1[3], 2, 0, 1, 3);
    g->addWidget(Command1[2], 3, 1);
    g->addWidget(Command1[3], 4, 1);
    g->addWidget(Command1[1], 5, 2);

    // Form_Load: captions.
    setWindowTitle(S(str::SaveLoadChannelTitle));
    titleroom::keepTitleWhole(this);
    Label1[0]->setText(S(str::ChannelNameLabel));
    Label1[1]->setText(S(str::ChannelNameLabel));
    Label1[2]->setText(S(str::DataTransmission));
    Label1[3]->setText(S(str::FileReadSave));
    Command1[0]->setText(S(str::MoveTo));
    Command1[1]->setText(S(str::Exit));
    Command1[2]->setText(S(str::SaveTo));
    Command1[3]->setText(S(str::LoadFrom));
}

// clear() drops the selection, so the index is taken before it and set again afterwards. It is
// kept by position, not by text, so a renamed channel stays selected; an index beyond a shorter
// new list is not restored.
void SubDisp_SaveLoad::setChannelNames(const QStringList &names)
{
    for (QComboBox *c : SaveLoad_CHname) {
        const int sel = c->currentIndex();
        c->clear();
        c->addItems(names);
        if (sel >= 0 && sel < c->count())
            c->setCurrentIndex(sel);
    }
}

int SubDisp_SaveLoad::selected(int list) const
{
    const int i = SaveLoad_CHname[size_t(list)]->currentIndex();
    return Model::validCh(i) ? i : -1;
}

void SubDisp_SaveLoad::Command1_Click(int Index)
{
    switch (Index) {
    case 0:
        Move();
        break;
    case 1:
        Exit();
        break;
    case 2:
        Save();
        break;
    case 3:
        Load();
        break;
    default:
        break;
    }
}

// The request carries the channel number but no values, so Move and Load put the new block into
// the model before calling this. jobPosted runs only for a request that was accepted.
bool SubDisp_SaveLoad::postSendAll(int ch)
{
    if (!m.post(ComRequest(Com_sendAll, ch)))
        return false;
    if (jobPosted)
        jobPosted();
    return true;
}

// Both channels must be connected (Model_data not 0), but only the target must be free of a
// running AT, since the source is merely read.
void SubDisp_SaveLoad::Move()
{
    const int s = selected(0), t = selected(1);
    if (s < 0 || t < 0)
        return;
    if (m.Model_data[size_t(s)] == 0) {
        setdata::tell(str::SourceNotConnected);
        return;
    }
    if (m.Model_data[size_t(t)] == 0) {
        setdata::tell(str::TargetNotConnected);
        return;
    }
    if (m.atRunning(t)) {
        setdata::tell(str::AtNoTransmit);
        return;
    }
    // The old block has to be copied before storeChannel overwrites it. With source 2 and target
    // 5, block 5 is kept, block 2 goes into 5 and the write is posted for 5; a refusal puts the
    // kept block back.
    const setdata::Block before = setdata::channelBlock(m, t);
    setdata::storeChannel(m, t, setdata::channelBlock(m, s));
    // A request the scheduler cannot take any more leaves the table as the controller has it.
    if (!postSendAll(t))
        setdata::storeChannel(m, t, before);
}

// The channel is fixed before the file dialog opens, but its settings are read after a path was
// chosen, so the file gets the values of that moment. An unset chooseFile acts like Cancel.
void SubDisp_SaveLoad::Save()
{
    const int k = selected(0);
    if (k < 0)
        return;
    if (m.atRunning(k)) {
        setdata::tell(str::AtNoSave);
        return;
    }
    const QString path = chooseFile ? chooseFile(this, true, setdata::folder()) : QString();
    if (path.isEmpty())
        return;
    setdata::saveAsked(path, setdata::encode(setdata::channelBlock(m, k)));
}

// The question, the file and its kind are settled before the model is touched, so a No, a Cancel,
// an unreadable file or one of another kind changes nothing.
void SubDisp_SaveLoad::Load()
{
    if (!setdata::askYesNo(str::AskReplaceChannel))
        return;
    const QString path = chooseFile ? chooseFile(this, false, setdata::folder()) : QString();
    if (path.isEmpty())
        return;
    const std::optional<setdata::Contents> file = setdata::readForLoad(path);
    if (!file)
        return;
    if (file->kind != setdata::Kind::OneChannel) {
        setdata::tell(str::NotChannelFile);
        return;
    }
    const int k = selected(0);
    if (k < 0)
        return;
    // The values go out as they stand; a controller that cannot take one refuses it.
    const setdata::Block before = setdata::channelBlock(m, k);
    // front() needs at least one block, which is relied on here for a file of kind OneChannel.
    setdata::storeChannel(m, k, file->blocks.front());
    if (!postSendAll(k))
        setdata::storeChannel(m, k, before);
}

// The names are reloaded on this path only; Escape and the close box go straight to reject() and
// skip it.
void SubDisp_SaveLoad::Exit()
{
    if (CHname_read)
        CHname_read();
    close();
}

// deleteLater() destroys the dialog only once control is back in the event loop, so the handlers
// still on the stack can finish with it.
void SubDisp_SaveLoad::reject()
{
    QDialog::reject();
    deleteLater();
}
