/*
 * Edits one of the chart's two Y limits, chosen by t: 0 is the high limit, any other value the low
 * one. An accepted number goes to the chart through the setter functions, then to the model and
 * the settings files. Without setters the model and files are still updated, but the chart is not
 * told.
 */
#include "dialogs/Setting3_Disp.h"

#include "controls/chart/ChartFiles.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "platform/ui/Beep.h"
#include "resources/StringIds.h"

#include <QLineEdit>

Setting3_Disp::Setting3_Disp(Model &model, chart::ChartFiles *files, QWidget *parent)
    : NumericEntryDialog(model, QStringLiteral("3"), parent), m_files(files), t(model.YScale_edit)
{
    if (!m_files) {
        m_ownFiles = std::make_unique<chart::ChartFiles>();
        m_files = m_ownFiles.get();
    }
}

Setting3_Disp::~Setting3_Disp() = default;

void Setting3_Disp::attachChart(Varkel_ChartCtl *chart)
{
    if (!chart)
        return;
    // The setters capture a guarded pointer, so once the chart is destroyed they do nothing
    // instead of calling into it.
    QPointer<Varkel_ChartCtl> c(chart);
    setYScaleHigh = [c](const QString &t) {
        if (c)
            c->setYScaleHigh(t);
    };
    setYScaleLow = [c](const QString &t) {
        if (c)
            c->setYScaleLow(t);
    };
    m_chart = chart;
}

chart::ChartFiles &Setting3_Disp::files()
{
    // m_chart turns null when the chart is destroyed; writing then falls back to the files given
    // to or created by the constructor.
    return m_chart ? m_chart->chartFiles() : *m_files;
}

void Setting3_Disp::prepare(const QString &nowText)
{
    t = m.YScale_edit;
    resetForTarget(nowText, QStringLiteral("%1 to %2").arg(YLimitMin).arg(YLimitMax));
}

void Setting3_Disp::okAction()
{
    if (refuseEmptyEntry() || refuseOutside(accumulator(), YLimitMin, YLimitMax))
        return;
    const int y = int(entry::accValue(Disp_setdata->text()));
    const bool high = t == 0;
    // The order check uses the limits the chart last accepted.
    const bool inOrder = high ? y > m.YScaleLow_last : y < m.YScaleHigh_last;
    const auto &setProperty = high ? setYScaleHigh : setYScaleLow;
    // Equal limits are refused too: with a last low limit of 0, a high entry of 0 fails and 1
    // passes.
    if (!inOrder) {
        // Hands the chart its last accepted limit again, so the refused number never reaches it.
        if (setProperty)
            setProperty(plainInt(high ? m.YScaleHigh_last : m.YScaleLow_last));
        showMessage(str::ScalingError);
        clearEntry();
        Disp_setdata->setFocus();
        return;
    }
    if (setProperty)
        setProperty(plainInt(y));
    if (high)
        m.Chart_YScaleHigh = y;
    else
        m.Chart_YScaleLow = y;
    // A failing file write is reported by the files' writer; the limit stays in use.
    files().writeSharedLong(high ? chart::Rec::YScaleHigh : chart::Rec::YScaleLow, y);
    m.YScale_edit = 0;
    platform::beep();
    finishAccepted();
}
