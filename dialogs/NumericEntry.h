#pragma once
// The family of numeric entry dialogs: one window layout, one keypad, one key handling.
// The number being typed lives as text in the hidden accumulator label (change_data),
// always a whole number in the target's raw units; the entry box only shows it.
// The members differ in how the entry is shown, the range the sign button checks and
// what their OK does (Setting_Disp, Setting2_Disp, Setting3_Disp, Setting4_Disp).
#include <QDialog>
#include <QString>
#include <QtGlobal>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
struct Model;

namespace entry {

// Accumulator text of a value, as the platform's number-to-text conversion writes it:
// one blank before zero and positive numbers, a minus sign before negative ones.
QString accText(qint64 v);
// Value of an accumulator or entry text: its leading whole number, blanks skipped;
// no number reads as 0.
qint64 accValue(const QString &text);

// Key codes the entry box acts on.
constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;

} // namespace entry

class NumericEntryDialog : public QDialog
{
    Q_OBJECT
public:
    // Controls; object names as the window's (the entry box and the accumulator carry
    // the dialog's number: Disp_setdata4, change_data4 ...).
    QLineEdit *Disp_setdata = nullptr; // entry box, shows the entry; takes no typed text
    QLabel *change_data = nullptr;     // accumulator, hidden
    QLabel *Label1 = nullptr;          // "Current setting value"
    QLabel *Now_data = nullptr;
    QLabel *Label2 = nullptr; // "Setting range"
    QLabel *Limit_data = nullptr;
    std::array<QPushButton *, 10> Ten_key{};
    QPushButton *Command1 = nullptr; // "+/-"
    QPushButton *Command2 = nullptr; // "CE"
    QPushButton *Command3 = nullptr; // "OK"
    QPushButton *Command4 = nullptr; // "Cancel"

    // The window's event handlers, public so that keypad and keyboard share them.
    void Ten_key_Click(int index);
    void Disp_setdata_KeyPress(int keyAscii);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // Value of the accumulator (0 when empty).
    qint64 accumulator() const;

protected:
    // suffix: the dialog's number in the names of its entry box and accumulator.
    NumericEntryDialog(Model &m, const QString &suffix, QWidget *parent);

    // Shows the accumulator in the entry box (plain copy unless a member scales it).
    virtual void refreshEntry();
    // Range the "+/-" button checks.
    virtual qint64 signMin() const = 0;
    virtual qint64 signMax() const = 0;
    // The member's OK.
    virtual void okAction() = 0;

    void setAccumulator(qint64 v);
    // Empties the accumulator and the entry box.
    void clearEntry();
    // A new target: writes its current value and range texts and empties the entry.
    void resetForTarget(const QString &nowText, const QString &limitText);
    // A message of these dialogs: the string's text, OK only, no icon, the program's title.
    static void showMessage(int stringId);
    // OK with an empty entry: says a value is wanted and puts the focus back. True when empty.
    bool refuseEmptyEntry();
    // v outside lo..hi: says it is out of the setting range, empties the entry and puts the
    // focus back. True when refused.
    bool refuseOutside(qint64 v, qint64 lo, qint64 hi);
    // Closes the window after an accepted OK (destroys it).
    void finishAccepted();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

    Model &m;
};
