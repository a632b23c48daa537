#pragma once
// The option dialogs' common body: one frame per kind of choice, all on the same spot so
// that only the frame of the edited item is seen; within a frame the option's index is
// the value stored (memory save excepted). Select_Disp edits one channel, Select2_Disp
// the all-channels data set.
#include <QDialog>

#include <array>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct Model;

namespace option {

enum class Frame { Lock, Cool, Alarm, Out, Onoff, Reigi, Keep, Sensor, Hc, Inout, Unit, Dp, None };
constexpr int FrameCount = int(Frame::None);

// The frame that edits an item (Frame::None for an item without one).
Frame frameOfItem(int item);

// Caption of input type option 0..35 ("-200 to 1370 deg.C K", "DC 4 to 20mA").
QString sensorCaption(int type);

} // namespace option

class OptionDialog : public QDialog
{
    Q_OBJECT
public:
    QPushButton *Command1 = nullptr; // "OK"
    QPushButton *Command2 = nullptr; // "Cancel"

    // Option arrays, index = value. A dialog without the frame leaves its array empty
    // (Select_Disp has no Option_out, Select2_Disp no Option_sensor).
    std::array<QRadioButton *, 4> Option_lock{}; // 1 and 2 hidden
    std::array<QRadioButton *, 3> Option_cool{};
    std::array<QRadioButton *, 10> Option_alarm{};
    std::array<QRadioButton *, 2> Option_out{};
    std::array<QRadioButton *, 2> Option_onoff{};
    std::array<QRadioButton *, 2> Option_reigi{};
    std::array<QRadioButton *, 2> Option_keep{};
    std::array<QRadioButton *, 36> Option_sensor{};
    std::array<QRadioButton *, 2> Option_hc{};
    std::array<QRadioButton *, 2> Option_inout{};
    std::array<QRadioButton *, 4> Option_dp{};
    QLineEdit *Text_unit = nullptr;

    // The frame of a kind, nullptr when this dialog has none.
    QGroupBox *frame(option::Frame f) const { return f == option::Frame::None ? nullptr : m_frames[size_t(f)]; }
    // The frame of an item, nullptr when this dialog has none for it.
    QGroupBox *frameForItem(int item) const { return frame(option::frameOfItem(item)); }

    // The item this window edits (taken from Sel_item when it was prepared).
    int targetItem() const { return m_item; }

    // Value the selected option of item's frame stands for; none when the dialog has no
    // frame for the item or no option of it is selected. Not for the unit (65).
    std::optional<int> choiceFor(int item) const;

    void Command1_Click();
    void Command2_Click();

protected:
    // prefix: "Select_" or "Select2_", the frames' names.
    OptionDialog(Model &m, const QString &prefix, bool withSensor, bool withOut, QWidget *parent);

    // Hides every frame, shows item's frame and selects the option of index value (none
    // when the frame has no such option).
    void showFrameAndSelect(int item, int value);
    virtual void okAction() = 0;

    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

    Model &m;
    int m_item = 0;

private:
    std::array<QGroupBox *, option::FrameCount> m_frames{};
};
