#pragma once
// The main window's menu bar: its items with their captions, and the menus' own work:
// time-out check marks, printer selection and print, alarm colours, alarm history, help
// and version. The items that act on the window or the line (end, channel names, data
// clear, setting data, the time-out choice itself) are connected by the window.

#include "dialogs/DialogOwner.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QUrl;
class SubDisp_About;
class SubDisp_Alarm;
class SubDisp_History;
struct MainDispServices;
struct Model;

namespace platform {
class Settings;
}

class MainMenus : public QObject
{
    Q_OBJECT
public:
    // ended tells whether the program has ended (the printer selection then stops asking).
    MainMenus(QMainWindow &window, Model &model, platform::Settings &settings, const MainDispServices &services,
              std::function<bool()> ended);
    ~MainMenus() override;

    QMenu *mnuFile = nullptr, *mnuSetting = nullptr, *mnuUser = nullptr, *numhelp = nullptr;
    QMenu *mnuTime = nullptr, *mnuSave = nullptr;
    QAction *mnupsel = nullptr, *mnuFilePrint = nullptr, *mnuEnd = nullptr;
    QAction *mnuCHname = nullptr, *mnuColor = nullptr, *mnuClear = nullptr;
    std::array<QAction *, 15> mnuTime1{}; // 1..14
    QAction *mnuSave_CH = nullptr, *mnuSave_ALL = nullptr, *numhyst = nullptr;
    QAction *numhelp2 = nullptr, *numabout = nullptr;

    // Captions from the string table in use.
    void setCaptions();

    // Check mark of the time-out choice only (the port set-up applies its time-out).
    void setTimeoutChecks(int timeCount);

    void mnuFilePrint_Click(); // the program's active window, fitted on one page
    void mnupsel_Click();      // printer selection (modal), again after an unknown name
    void mnuColor_Click();
    void numhyst_Click(); // the viewer refilled from His_Data, then shown
    void numhelp2_Click();
    void numabout_Click();

    // Device name of the printer that printing uses (empty when none is installed).
    QString currentPrinter() const;

    // The menus' dialogs: created hidden on first use, or the one that exists (else null).
    SubDisp_Alarm *alarmDialog();
    SubDisp_Alarm *existingAlarmDialog() const;
    SubDisp_History *historyDialog();
    SubDisp_History *existingHistoryDialog() const;
    SubDisp_About *existingAboutDialog() const;

    // A new alarm event into the viewer's grid, creating the viewer hidden.
    void writeHistoryGrid(int row, const QString &date, const QString &time, const QString &channel,
                          const QString &message);

    // Alarm colour swatches 0..4 (alarms 1..4, combined alarms) as the restore sets them
    // and the exit save stores them: the colours in use (the model's Alm1color ..
    // Alm_other), shown in the colour dialog when it exists.
    qint32 alarmSwatch(int k) const;
    void setAlarmSwatch(int k, qint32 colour);

    // Help document name by the string table in use ("KDV-QTR01M_E" or "KDV-QTR01M_J"),
    // and its local file (installed beside the program, else the built-in copy written to
    // the program folder); empty when there is none, with the system's reason in *reason
    // when the copy could not be written.
    static QString helpName();
    static QUrl helpFileUrl(const QString &name, QString *reason = nullptr);
    // Where the built-in copies of both help documents are written.
    static QStringList helpCopyPaths();

private:
    void build(QMainWindow &window);

    QMainWindow *m_window;
    Model &m_model;
    const MainDispServices &m_services;
    std::function<bool()> m_ended;
    DialogOwner<SubDisp_Alarm> m_alarm;
    DialogOwner<SubDisp_History> m_history;
    DialogOwner<SubDisp_About> m_about;
    QString m_printer; // chosen in the printer selection; empty: the platform's default
};
