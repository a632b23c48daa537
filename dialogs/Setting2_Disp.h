#pragma once
// Numeric entry of one item of the all-channels data set (Batch_data). The main window
// opens it from the item buttons of its all-channels page; OK only stores the number in
// the set, nothing is sent.
//
// Opening (and re-targeting a window already shown):
//   m.Sel_item = item;
//   const RangeResult r = SetRange_disp(m, shownValueText);
//   owner.get()->prepare(r);
//   owner.show();
#include "dialogs/EditTarget.h"
#include "dialogs/NumericEntry.h"

struct RangeResult;

class Setting2_Disp : public NumericEntryDialog
{
    Q_OBJECT
public:
    explicit Setting2_Disp(Model &m, QWidget *parent = nullptr);

    // Takes Sel_item and the range just worked out as this window's target, shows the
    // current value and range texts and empties the entry.
    void prepare(const RangeResult &r);
    const EditTarget &target() const { return t; }

protected:
    // The sign button allows any number the controllers can hold; OK checks the item's range.
    qint64 signMin() const override { return -1999; }
    qint64 signMax() const override { return 9999; }
    void okAction() override;

private:
    EditTarget t;
};
