#pragma once
// The setting page: one item of a channel group of 20 (15 for the last group), a row per
// channel with its value and change button. The item choice decides which kind of rows
// shows (numeric, selection, on/off). A change opens an entry dialog, which the window
// owns; the on/off rows post their write at once.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

struct Model;

namespace platform {
class Settings;
}

class SettingPage : public QWidget
{
    Q_OBJECT
public:
    // Stores value as item of channel ch and posts its single write; false when refused.
    using SingleWrite = std::function<bool(int ch, int item, qint16 value)>;

    SettingPage(Model &model, const platform::Settings &settings, SingleWrite postSingleWrite,
                QWidget *parent = nullptr);

    // The controls others may touch: the shell and the tests.
    struct Ui {
        QGroupBox *Frame7 = nullptr;
        std::array<QRadioButton *, 5> Option1{}; // channel group 1-20 .. 81-95
        QComboBox *Select_Command = nullptr;
        QGroupBox *Frame_main = nullptr;
        std::array<QLabel *, 20> label_setdata{};
        std::array<QWidget *, 3> Frame_sub1{}, Frame_sub2{}; // numeric, selection, on/off rows
        std::array<QPushButton *, 20> Command_change{}, Command_change2{}, Command_AT{}, Command_OUT{};
        std::array<QLabel *, 20> Setdata_Para{}, settin_inf{}, Select_comand{}, Shape_AT{}, Shape_OUT{};
    };
    const Ui &ui() const { return m_ui; }

    // Base channel of the selected group, or -1 when none is selected.
    int settingBase() const;
    // The row names of the group starting at base (15 rows for the last group).
    void nameRows(int base);
    // The name labels sized for every character a name may have; until then they have
    // the room of the single-byte ones, which is cheap to measure before the program's
    // first window is on screen.
    void fitNamesToEveryCharacter();

    // Item choice: Sel_item, Frame_main's caption and which kind of rows shows. The
    // window's tab switch runs it too.
    void Select_Command_Click();
    void Option1_Click(int Index);
    // Row buttons; Index is the row 0..19 of the chosen group.
    void Command_change_Click(int Index);
    void Command_change2_Click(int Index);
    void Command_AT_Click(int Index);
    void Command_OUT_Click(int Index);

    // The rows from the model for the chosen group and item.
    void refresh();

signals:
    // Entry dialogs for (EditCh, Sel_item): a number, with the value shown now; a selection.
    void settingDialogRequested(const QString &nowText);
    void selectDialogRequested();

private:
    void buildControls();
    void buildHalf(QGridLayout *frame, int half, const QStringList &selectionTexts, const QStringList &infoTexts);
    void buildRow(QVBoxLayout *names, int row, const QStringList &selectionTexts, const QStringList &infoTexts);
    void setCaptions();
    // Channel of a row, or -1 (no group chosen, or past the last channel).
    int rowChannel(int Index) const;
    // The ten controls of a row.
    std::array<QWidget *, 10> rowWidgets(int i) const;
    // A row past the last channel stands for nothing.
    void hideRow(int i);
    // With reshow the row's name, value and information are shown again first.
    void refreshRow(int i, int ch, int item, bool reshow);

    Ui m_ui;
    Model &m_model;
    const platform::Settings &m_settings;
    SingleWrite m_postSingleWrite;
};
