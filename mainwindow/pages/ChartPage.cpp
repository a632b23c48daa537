#include "mainwindow/pages/ChartPage.h"

#include "controls/chart/ChartFiles.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "platform/PropertyStore.h"

#include <QVBoxLayout>

ChartPage::ChartPage(Model &model, platform::Settings &settings, QWidget *parent) : QWidget(parent), m_model(model)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_ui.Varkel_ChartCtl1 = new Varkel_ChartCtl(model, settings, this);
    // The window keeps none of the chart's stored properties: it starts from their defaults.
    m_ui.Varkel_ChartCtl1->ReadProperties(platform::PropertyStore(), nullptr);
    v->addWidget(m_ui.Varkel_ChartCtl1);
}

void ChartPage::feed()
{
    // Every channel, present or not: the chart plots and boards only these texts.
    const Model &m = m_model;
    for (int ch = 0; ch < ChCount; ++ch) {
        m_ui.Varkel_ChartCtl1->setPvCaption(ch, DataToText(m, item::Pv, ch));
        m_ui.Varkel_ChartCtl1->setSvCaption(ch, DataToText(m, item::Sv, ch));
    }
}

void ChartPage::systemInit()
{
    chart::chart_system_init(m_model, *m_ui.Varkel_ChartCtl1);
}
