#pragma once
// Option dialog for one selection setting of one channel. The main window opens it from
// the setting page's change buttons for selection items; OK stores the choice in
// Para_data (unit and decimal place in Unit_str, Dp_data) and posts the single write or
// saves the PC-side item.
//
// Opening (and re-targeting a window already shown):
//   m.EditCh = ch;                      // Sel_item holds the item
//   owner.get()->prepare();             // frame of the item, current value selected
//   owner.show();
#include "dialogs/OptionDialog.h"

namespace platform {
class Settings;
}

class Select_Disp : public OptionDialog
{
    Q_OBJECT
public:
    Select_Disp(Model &m, platform::Settings &settings, QWidget *parent = nullptr);

    // Takes EditCh and Sel_item as this window's target, shows the item's frame and
    // selects the option of the channel's current value (the unit text for the unit).
    void prepare();
    int targetCh() const { return m_ch; }

    QGroupBox *const Select_lock, *const Select_cool, *const Select_alarm, *const Select_onoff,
                                                                               *const Select_reigi,
                                                                                   *const Select_keep,
                                                                                       *const Select_sensor,
                                                                                           *const Select_hc,
                                                                                               *const Select_inout,
                                                                                                   *const Select_unit,
                                                                                                       *const Select_dp;

protected:
    void okAction() override;

private:
    platform::Settings &m_settings;
    int m_ch = 0;
};
