// The setting data dialogs, which this window owns: the menu's two (one channel, all
// channels) and the entry dialogs of the all-channels page's data set.
#include "mainwindow/MainDisp.h"

#include "mainwindow/MainMenus.h"

#include "core/Model.h"
#include "dialogs/DialogOwner.h"
#include "dialogs/Select2_Disp.h"
#include "dialogs/Setting2_Disp.h"
#include "dialogs/SubDisp_AllSaveLoad.h"
#include "dialogs/SubDisp_SaveLoad.h"
#include "line/LineWork.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QComboBox>

// Holds the four setting data dialogs that the main window owns, each through an owner that is
// given a function to make it. Those functions capture the main window as a plain pointer, which
// is valid because the window itself holds this set through m_allch.
struct MainDisp::AllChannelsSet {
    explicit AllChannelsSet(MainDisp *w)
        : setting2([w] { return new Setting2_Disp(w->m_model, w); }),
          select2([w] { return new Select2_Disp(w->m_model, w); }), saveLoad([w] {
              // The file chooser and the two callbacks are set before the dialog is handed back,
              // so no caller of get() can meet one without them.
              auto *d = new SubDisp_SaveLoad(w->m_model, w);
              d->chooseFile = [w](QWidget *p, bool save, const QString &dir) {
                  return w->chooseSetdataFile(p, save, dir);
              };
              d->jobPosted = [w] { w->wholeChannelJobPosted(); };
              d->CHname_read = [w] { w->CHname_read(); };
              return d;
          }),
          allSaveLoad([w] {
              auto *d = new SubDisp_AllSaveLoad(w->m_model, w->m_settings, w);
              d->chooseFile = [w](QWidget *p, bool save, const QString &dir) {
                  return w->chooseSetdataFile(p, save, dir);
              };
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
};

// The struct is complete only in this source, so the delete has to stand here. Code that sees just
// its declaration can still hold the pointer.
void MainDisp::AllChannelsSetDeleter::operator()(AllChannelsSet *d) const
{
    delete d;
}

void MainDisp::connectAllChannelsPage()
{
    // Made before the connections: their handlers and both save menu handlers use m_allch without
    // a null check.
    m_allch.reset(new AllChannelsSet(this));

    connect(m_allChannels, &AllChannelsPage::setting2DialogRequested, this, [this](const RangeResult &range) {
        m_allch->setting2.get()->prepare(range);
        m_allch->setting2.show();
    });
    connect(m_allChannels, &AllChannelsPage::select2DialogRequested, this, [this] {
        m_allch->select2.get()->prepare();
        m_allch->select2.show();
    });
    connect(m_allChannels, &AllChannelsPage::jobPosted, this, &MainDisp::wholeChannelJobPosted);
    connect(m_menus->mnuSave_CH, &QAction::triggered, this, &MainDisp::mnuSave_CH_Click);
    connect(m_menus->mnuSave_ALL, &QAction::triggered, this, &MainDisp::mnuSave_ALL_Click);
    // Names go only to a dialog that already exists, so reading names does not make one. A dialog
    // made later gets its names from mnuSave_CH_Click, which reads them again.
    connect(this, &MainDisp::channelNamesRead, this, [this](const QStringList &names) {
        if (SubDisp_SaveLoad *d = m_allch->saveLoad.existing())
            d->setChannelNames(names);
    });
}

// Without a chooser service the result is an empty string, so both save dialogs must accept an
// empty file name.
QString MainDisp::chooseSetdataFile(QWidget *parent, bool save, const QString &startFolder)
{
    return m_services.setdataFileChooser ? m_services.setdataFileChooser(parent, save, startFolder) : QString();
}

void MainDisp::wholeChannelJobPosted()
{
    // The text is set first, then the line work is woken. m_line is null until createLineWork has
    // succeeded, and then only the text changes.
    setPanelText(4, S(str::DataChanging));
    if (m_line)
        m_line->wake();
}

// Null before connectAllChannelsPage has run and while the dialog has not been made; callers must
// test for it. The three accessors below follow the same rule.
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

void MainDisp::mnuSave_CH_Click()
{
    // The dialog must be made before CHname_read, because the channelNamesRead handler skips one
    // that does not exist and the lists would stay unfilled at the first opening. The selections
    // go to the first entry only after the names are in.
    SubDisp_SaveLoad *d = m_allch->saveLoad.get();
    CHname_read(); // fills the lists through channelNamesRead
    for (QComboBox *c : d->SaveLoad_CHname)
        c->setCurrentIndex(0);
    m_allch->saveLoad.show();
}

void MainDisp::mnuSave_ALL_Click()
{
    m_allch->allSaveLoad.show();
}
