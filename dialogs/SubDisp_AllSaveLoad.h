#pragma once
// Setting values of all 95 channels: Save writes every channel's settings to an
// all-channels file; Load reads such a file into every channel and then posts the write
// of all settings of one channel after another, waiting (with the window and the
// scheduler running) until each has been served before posting the next.
#include "dialogs/SettingDataFile.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
struct Model;
namespace platform {
class Settings;
}

class SubDisp_AllSaveLoad : public QDialog
{
    Q_OBJECT
public:
    SubDisp_AllSaveLoad(Model &m, platform::Settings &settings, QWidget *parent = nullptr);

    std::array<QLabel *, 2> Label1{};        // 0 "95-channel data", 1 "Loading..." while sending
    QLabel *Label2 = nullptr;                // the channel next in turn while sending
    std::array<QPushButton *, 3> Command1{}; // 0 Save, 1 Load, 2 Exit

    void Command1_Click(int Index);
    void Save();
    void Load();
    void Exit();

    // True while the Load posts its channels.
    bool sending() const { return m_sending; }

    // The file dialog (tests replace it).
    setdata::FileChooser chooseFile;
    // Called after a whole-channel write was posted (status text, wake the scheduler).
    std::function<void()> jobPosted;
    // Reloads the channel names everywhere (the main window's CHname_read); run by Exit.
    std::function<void()> CHname_read;

public slots:
    // Escape and the close box. While the Load sends, the window only hides: the
    // remaining channels are still posted, and the window goes when the Load ends.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void setButtonsEnabled(bool on);
    // Posts every channel in turn; false when the program ended meanwhile.
    bool sendAll();

    Model &m;
    platform::Settings &m_settings;
    bool m_sending = false;
    bool m_closeWhenDone = false;
};
