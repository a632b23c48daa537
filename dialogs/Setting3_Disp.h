#pragma once
// Numeric entry of the trend chart's Y high or low limit. The chart opens it from its
// Y limit labels; OK checks the limit against the other one, sets the chart's property
// and writes the limit into both chart settings files.
//
// Opening, from the chart's yLimitDialogRequested(nowText) (YScale_edit already set):
//   Setting3_Disp *d = owner.get();
//   d->attachChart(chart);              // the chart's properties and its settings files
//   d->prepare(nowText);                // re-targets a window already shown
//   owner.show();
#include "dialogs/NumericEntry.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace chart {
class ChartFiles;
}
class Varkel_ChartCtl;

class Setting3_Disp : public NumericEntryDialog
{
    Q_OBJECT
public:
    // files: the chart settings files to write (the program folder's when null).
    explicit Setting3_Disp(Model &m, chart::ChartFiles *files = nullptr, QWidget *parent = nullptr);
    ~Setting3_Disp() override;

    // Takes YScale_edit as this window's target, shows nowText and the fixed range,
    // empties the entry.
    void prepare(const QString &nowText);
    // Sets the chart's YScaleHigh / YScaleLow properties on OK and writes the chart's
    // settings files (through the chart's own writer).
    void attachChart(Varkel_ChartCtl *chart);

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
    chart::ChartFiles &files();

    std::unique_ptr<chart::ChartFiles> m_ownFiles;
    chart::ChartFiles *m_files;
    QPointer<Varkel_ChartCtl> m_chart;
    int t = 0;
};
