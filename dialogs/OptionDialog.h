#pragma once
// The option dialogs' common body: a frame for each choice list of the item table, all on
// the same spot so that only the frame of the edited item is seen; within a frame the
// option's index is the value stored, and an option that repeats an earlier text is
// hidden and stands for that one's value. The input types and the unit text, which have
// no list of texts, have frames of their own. Select_Disp edits one channel, Select2_Disp
// the all-channels data set.
#include <QDialog>
#include <QList>

#include <array>
#include <optional>
#include <span>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ChoiceList;
struct Model;

namespace option {

// Whether the option dialogs have a frame for the item: its choice list's, the input
// types' or the unit's.
bool framed(int item);

// Caption of input type option 0..35 ("-200 to 1370 deg.C K", "DC 4 to 20mA").
QString sensorCaption(int type);

} // namespace option

class OptionDialog : public QDialog
{
    Q_OBJECT
public:
    QPushButton *Command1 = nullptr; // "OK"
    QPushButton *Command2 = nullptr; // "Cancel"

    // The original option arrays of the frames it names, index = value. A dialog without
    // the frame leaves its array empty (Select_Disp has no Option_out, Select2_Disp no
    // Option_sensor).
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

    // Every frame of this dialog, in the item table's order.
    const QList<QGroupBox *> &frames() const { return m_frames; }
    // The frame of an item, nullptr when this dialog has none for it.
    QGroupBox *frameForItem(int item) const;
    // The options of an item's frame, index = value; empty when this dialog has no options
    // for it.
    std::span<QRadioButton *const> optionsFor(int item) const;

    // The item this window edits (taken from Sel_item when it was prepared).
    int targetItem() const { return m_item; }

    // Value the selected option of item's frame stands for; none when the dialog has no
    // frame for the item or no option of it is selected. Not for the unit.
    std::optional<int> choiceFor(int item) const;

    void Command1_Click();
    void Command2_Click();

protected:
    // prefix: "Select_" or "Select2_", the frames' names. withSensor: the input types'
    // frame. withToggles: the lists of the on/off items too (the all-channels set edits the
    // control output as a choice).
    OptionDialog(Model &m, const QString &prefix, bool withSensor, bool withToggles, QWidget *parent);

    // Hides every frame, shows item's frame and selects the option of index value (none
    // when the frame has no such option).
    void showFrameAndSelect(int item, int value);
    virtual void okAction() = 0;

    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

    Model &m;
    int m_item = 0;

private:
    struct ChoiceFrame {
        const ChoiceList *list;
        QGroupBox *box;
        std::vector<QRadioButton *> options;
    };
    const ChoiceFrame *choiceFrameFor(int item) const;
    QGroupBox *makeFrame(const QString &name, int captionId);
    void addChoiceFrame(const ChoiceList &list);
    void addSensorFrame();
    void addUnitFrame();
    template<size_t N>
    void nameOptions(std::array<QRadioButton *, N> &names, int item) const
    {
        const std::span<QRadioButton *const> options = optionsFor(item);
        for (size_t i = 0; i < N && i < options.size(); ++i)
            names[i] = options[i];
    }

    QString m_prefix;
    std::vector<ChoiceFrame> m_choiceFrames;
    QGroupBox *m_sensorFrame = nullptr;
    QGroupBox *m_unitFrame = nullptr;
    QList<QGroupBox *> m_frames;
};
