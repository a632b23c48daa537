#pragma once
// Option dialog for one selection item of the all-channels data set. The main window opens
// it from the item buttons of its all-channels page; OK only stores the choice in
// Batch_data (the unit text in Batch_unit). Nothing is sent.
//
// Opening (and re-targeting a window already shown):
//   m.Sel_item = item;
//   owner.get()->prepare();
//   owner.show();
#include "dialogs/OptionDialog.h"

class Select2_Disp : public OptionDialog
{
    Q_OBJECT
public:
    explicit Select2_Disp(Model &m, QWidget *parent = nullptr);

    // Takes Sel_item as this window's target, shows its frame and selects the option of
    // the data set's current value (the set's unit text for the unit).
    void prepare();

    QGroupBox *const Select2_lock,
        *const Select2_cool, *const Select2_alarm, *const Select2_out, *const Select2_onoff,
                                                                           *const Select2_reigi,
                                                                               *const Select2_keep,
                                                                                   *const Select2_hc,
                                                                                       *const Select2_inout,
                                                                                           *const Select2_unit,
                                                                                               *const Select2_dp;

protected:
    void okAction() override;
};
