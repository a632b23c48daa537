#pragma once
// Numeric entry of the trend chart's Y high or low limit. The chart opens it from its
// Y limit labels; OK checks the limit against the other one, sets the chart's property
// and writes the limit into both chart settings files.
//
// Opening (and re-targeting a window already shown):
//   m.YScale_edit = 0;                  // 0 high limit, 1 low limit
//   owner.get()->prepare(labelText);    // Now_data = the label's number
//   owner.show();
// The owner wires setYScaleHigh / setYScaleLow to the chart's text properties.
#include "dialogs/NumericEntry.h"

#include <functional>
#include <memory>

namespace chart {
class ChartFiles;
}

class Setting3_Disp : public NumericEntryDialog {
    Q_OBJECT
public:
    // files: the chart settings files to write (the program folder's when null).
    explicit Setting3_Disp(Model &m, chart::ChartFiles *files = nullptr, QWidget *parent = nullptr);
    ~Setting3_Disp() override;

    // Takes YScale_edit as this window's target, shows nowText and the fixed range,
    // empties the entry.
    void prepare(const QString &nowText);
    // 0: this window edits the Y high limit; any other value: the Y low limit.
    int target() const { return t; }

    // The chart's YScaleHigh and YScaleLow properties (text). Setting one makes the chart
    // show the limit, take it as its last accepted limit and redraw its scale.
    std::function<void(const QString &)> setYScaleHigh;
    std::function<void(const QString &)> setYScaleLow;

    static constexpr int YLimitMin = -200;
    static constexpr int YLimitMax = 2000;

protected:
    qint64 signMin() const override { return -1999; }
    qint64 signMax() const override { return 9999; }
    void okAction() override;

private:
    std::unique_ptr<chart::ChartFiles> m_ownFiles;
    chart::ChartFiles *m_files;
    int t = 0;
};
