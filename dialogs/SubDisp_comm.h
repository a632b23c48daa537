#pragma once
// Communication conditions: serial port, line speed and reply time-out. Shown after a
// failed connection test; OK stores the choices, clears Port_wait and lets the main
// window's next retry tick open and test the port again (accepted() and portRetry() are
// emitted); "Shut down" ends the program without saving anything. Closing the window
// otherwise (close button, Alt+F4) stores nothing but still clears Port_wait
// (portRetry()), so the line is tried again with the stored settings and the window comes
// back if that fails: the program never waits for a window that is gone.
//
// Start-up settings restore (creates the window hidden; its load reads Time_Count):
//   owner.get()->setPortTexts(storedPort, storedSpeed);
// After a failed port test:
//   owner.get()->prepare();   // port and speed texts from the store, Port_wait = true
//   owner.show();
#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
struct Model;
namespace platform {
class Settings;
}

class SubDisp_comm : public QDialog
{
    Q_OBJECT
public:
    SubDisp_comm(Model &m, platform::Settings &settings, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;        // "Communication port selection"
    QComboBox *Combo_Port = nullptr; // "COM1", "COM2", editable
    QLabel *Label2 = nullptr;        // "Communication speed selection"
    QComboBox *Combo_Rate = nullptr; // "9600", "19200", editable
    QLabel *Label3_0 = nullptr;      // "bps"
    QLabel *Label4 = nullptr;        // "Time out period selection"
    QComboBox *Combo1 = nullptr;     // 14 time-outs, entry index + 1 = Time_Count
    QLabel *Label3_1 = nullptr;      // "msec"
    QPushButton *Command1 = nullptr; // "OK"
    QPushButton *Command3 = nullptr; // "Shut down"

    // The texts of the port and speed lists, as the main window sets them.
    void setPortTexts(const QString &port, const QString &speed);
    // Before showing after a failed test: port and speed texts from the store, Port_wait set.
    void prepare();

    void Command1_Click();
    void Command3_Click();

    // Ends the program after "Shut down" (QCoreApplication::exit(0) unless replaced).
    std::function<void()> endProgram;

signals:
    // Port_wait has been cleared: the next retry tick may open and test the port.
    void portRetry();

public:
    // Time-outs of the list in ms, entry i = choice i + 1.
    static int timeOutMs(int timeCount);

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    Model &m;
    platform::Settings &m_settings;
};
