#pragma once
// Numeric entry of one setting value of one channel. The main window opens it from the
// one-channel SV button and the setting page's change buttons; OK stores the value in
// Para_data and posts the single write.
//
// Opening (and re-targeting a window already shown):
//   m.EditCh = ch; m.Sel_item = item;
//   const RangeResult r = SetRange_disp(m, currentValueText);
//   owner.get()->prepare(r);
//   owner.show();
#include "dialogs/EditTarget.h"
#include "dialogs/NumericEntry.h"

struct RangeResult;
namespace platform {
class Settings;
}

class Setting_Disp : public NumericEntryDialog
{
    Q_OBJECT
public:
    Setting_Disp(Model &m, platform::Settings &settings, QWidget *parent = nullptr);

    // Takes the edit block (EditCh, Sel_item) and the range just worked out as this
    // window's target, shows the current value and range texts and empties the entry.
    void prepare(const RangeResult &r);
    const EditTarget &target() const { return t; }

protected:
    Setting_Disp(Model &m, platform::Settings &settings, const QString &suffix, QWidget *parent);

    void refreshEntry() override;
    qint64 signMin() const override { return t.min; }
    qint64 signMax() const override { return t.max; }
    void okAction() override;

    platform::Settings &settings;
    EditTarget t;
};

// The same entry for a channel's scaling high or low limit, opened by a bar graph's scale
// labels.
class Setting4_Disp : public Setting_Disp
{
    Q_OBJECT
public:
    Setting4_Disp(Model &m, platform::Settings &settings, QWidget *parent = nullptr);
};
