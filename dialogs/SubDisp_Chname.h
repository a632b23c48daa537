#pragma once
// Channel names: shows and edits the names of all 95 channels. A name the operator types
// is at most 12 bytes in the platform's ANSI code page and holds its characters only; a
// name nobody edited is shown and stored back exactly as it was read, whatever it holds.
// OK stores every name and has the windows that show names reload them (CHname_read);
// Cancel only has them reload.
//
// Opening from the channel name menu:
//   owner.get()->prepare();   // every box gets its stored name
//   owner.show();
#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class Settings;
}

class SubDisp_Chname : public QDialog
{
    Q_OBJECT
public:
    explicit SubDisp_Chname(platform::Settings &settings, QWidget *parent = nullptr);

    static constexpr int Channels = 95;
    std::array<QLineEdit *, Channels> ChName{}; // name of channel index i
    std::array<QLabel *, Channels> Label1{};    // "No.00" .. "No.94"
    std::array<QLabel *, 5> Label_channel{};    // 0: the 12-character hint, 1..4: column headings
    QPushButton *Command1 = nullptr;            // "OK"
    QPushButton *Command2 = nullptr;            // "Cancel"

    // Puts the stored name of every channel into its box, as it is stored.
    void prepare();
    // The stored name of a channel ("Ch" and the two digits when none is stored).
    QString storedName(int ch) const;

    void Command1_Click();
    void Command2_Click();

    // Reloads the names into every window that shows them (the main window's CHname_read).
    std::function<void()> CHname_read;

public slots:
    // Cancel, and the title bar's close button.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    // After every edit of box i: a name longer than 12 bytes is discarded for the stored
    // one, characters the code page lacks become "?", and line breaks never get into a name.
    void ChName_Change(int i);

    platform::Settings &m_settings;
    bool m_inChange = false; // the dialog itself sets a box's text
    // Each name as prepare read it from the store and as its box then held it: a box that
    // still holds that text was not edited, and OK stores the name as read.
    std::array<QString, Channels> m_read{}, m_shown{};
};
