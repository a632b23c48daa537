#pragma once
// Setting values of one channel: Move copies all settings of the channel chosen on the
// left to the channel chosen on the right and has them sent; Save writes the left
// channel's settings to a channel file; Load reads a channel file into the left channel
// and has it sent. Nothing here talks to the line: a Move or Load posts the write of all
// settings of its channel, which the scheduler serves.
//
// Opening from the menu (the main window):
//   CHname_read();                           // fills both lists through setChannelNames()
//   d->SaveLoad_CHname[0]->setCurrentIndex(0); d->SaveLoad_CHname[1]->setCurrentIndex(0);
//   owner.show();
#include "dialogs/SettingDataFile.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
struct Model;

// The platform file dialog of the setting data files: starts in startFolder, one filter
// "*.dat(data file)", default extension "dat"; the save form asks no overwrite question,
// the open form accepts any name. Empty for Cancel.
QString setdataFileDialog(QWidget *parent, bool save, const QString &startFolder);

class SubDisp_SaveLoad : public QDialog
{
    Q_OBJECT
public:
    explicit SubDisp_SaveLoad(Model &m, QWidget *parent = nullptr);

    std::array<QComboBox *, 2> SaveLoad_CHname{}; // 0: source / the channel of Save and Load, 1: Move target
    std::array<QLabel *, 4> Label1{};
    std::array<QPushButton *, 4> Command1{}; // 0 Move, 1 Exit, 2 Save, 3 Load

    // Refills both lists with the 95 names; a list keeps the channel it had selected.
    void setChannelNames(const QStringList &names);

    void Command1_Click(int Index);
    void Move();
    void Save();
    void Load();
    void Exit();

    // The file dialog (tests replace it).
    setdata::FileChooser chooseFile = setdataFileDialog;
    // Called after a whole-channel write was posted (status text, wake the scheduler).
    std::function<void()> jobPosted;
    // Reloads the channel names everywhere (the main window's CHname_read); run by Exit.
    std::function<void()> CHname_read;

public slots:
    // Escape and the close box: the window goes, the next opening makes a new one.
    void reject() override;

private:
    // The selected channel of a list, or -1 when none is selected.
    int selected(int list) const;
    bool postSendAll(int ch);

    Model &m;
};
