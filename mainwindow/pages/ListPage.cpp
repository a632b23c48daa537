// The refresh runs after every exchange, so each control is written only when its state
// really changes, and each control's final state is worked out before it is touched.
#include "mainwindow/pages/ListPage.h"

#include "controls/bargraph/BarGr.h"
#include "core/BgrColour.h"
#include "core/ChannelName.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "core/ValueText.h"
#include "mainwindow/pages/PageWidgets.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

using displaycolour::LightYellow;
using displaycolour::Red;
using displaycolour::White;
using pagewidgets::fixValueSize;
using pagewidgets::makeLabel;
using pagewidgets::makeLamp;
using pagewidgets::makeValue;
using pagewidgets::NumberText;
using pagewidgets::setBackColor;
using pagewidgets::setLabelText;
using pagewidgets::setShown;

ListPage::ListPage(Model &model, const platform::Settings &settings, QWidget *parent)
    : QWidget(parent), m_model(model), m_settings(settings)
{
    // The list's rows fit a 1024x768 desktop with a panel, closely spaced for the taller
    // lines of a CJK font. In a window made smaller than that the page scrolls rather than
    // push the window's status bar off the desktop.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(area);
    auto *v = new QVBoxLayout(content);
    const QMargins m = v->contentsMargins();
    v->setContentsMargins(m.left(), 4, m.right(), 4);
    v->setSpacing(4);
    buildSelection(v);
    buildList(v);
    m_ui.Frame3 = buildBarFrame(v, 0, 39);
    m_ui.Frame4 = buildBarFrame(v, 40, 79);
    m_ui.Frame5 = buildBarFrame(v, 80, 94);
    setCaptions();
    area->setWidget(content);
    // The page shows the tab's own face, as the other pages do: neither the scroll area
    // nor its content paints a background of its own.
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    outer->addWidget(area);
    // The content's whole width beside the bar that scrolls it.
    area->setMinimumWidth(content->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width());

    // An option button's click is its becoming set; the one it unsets runs nothing.
    for (int i = 0; i < 4; ++i)
        connect(m_ui.Option2[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option2_Click(i);
        });
    connect(m_ui.TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
    for (BarGr *bar : m_ui.BarGr1)
        connect(bar, &BarGr::limitDialogRequested, this,
                [this](int, const RangeResult &range) { emit limitDialogRequested(range); });
}

void ListPage::buildSelection(QVBoxLayout *v)
{
    m_ui.Frame6 = new QGroupBox(this);
    auto *h6 = new QHBoxLayout(m_ui.Frame6);
    const QMargins m = h6->contentsMargins();
    h6->setContentsMargins(m.left(), 2, m.right(), 2);
    for (int i = 0; i < 4; ++i) {
        m_ui.Option2[i] = new QRadioButton(m_ui.Frame6);
        h6->addWidget(m_ui.Option2[i]);
    }
    h6->addStretch();
    v->addWidget(m_ui.Frame6);
}

void ListPage::buildList(QVBoxLayout *v)
{
    m_ui.List20 = new QWidget(this);
    auto *lv = new QVBoxLayout(m_ui.List20);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(2);
    m_ui.TabStrip1 = new QTabBar(m_ui.List20);
    for (const char *t : {"1 to 20", "21 to 40", "41 to 60", "61 to 80", "81 to 95"})
        m_ui.TabStrip1->addTab(QString::fromLatin1(t));
    lv->addWidget(m_ui.TabStrip1);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 20; ++i) {
        auto *f = new QGroupBox(m_ui.List20);
        m_ui.Frame_All[i] = f;
        // A frame keeps its place and size in the grid whatever channels are present: a
        // hidden one leaves its room empty.
        QSizePolicy keep = f->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        f->setSizePolicy(keep);
        auto *g = new QGridLayout(f);
        g->setContentsMargins(4, 2, 4, 2);
        g->setSpacing(2);
        Label_PV[i] = makeLabel(f, QStringLiteral("PV"));
        Label_SV[i] = makeLabel(f, QStringLiteral("SV"));
        m_ui.DispPv[i] = makeValue(f);
        m_ui.DispSv[i] = makeValue(f);
        fixValueSize(m_ui.DispPv[i], {NumberText});
        fixValueSize(m_ui.DispSv[i], {NumberText});
        m_ui.Label_Unit[i] = makeLabel(f);
        m_ui.Label_A1[i] = makeLamp(f, QStringLiteral("A1"));
        m_ui.Label_A2[i] = makeLamp(f, QStringLiteral("A2"));
        m_ui.Label_A3[i] = makeLamp(f, QStringLiteral("A3"));
        m_ui.Label_A4[i] = makeLamp(f, QStringLiteral("A4"));
        m_ui.Label_HB[i] = makeLamp(f, QStringLiteral("HB"));
        m_ui.Label_LP[i] = makeLamp(f, QStringLiteral("LP"));
        m_ui.Label_SB[i] = makeLamp(f, QStringLiteral("SB"));
        m_ui.Label_at[i] = makeLamp(f, QStringLiteral("AT"));
        g->addWidget(Label_PV[i], 0, 0);
        g->addWidget(m_ui.DispPv[i], 0, 1, 1, 3);
        g->addWidget(m_ui.Label_Unit[i], 0, 4, 1, 2);
        g->addWidget(Label_SV[i], 1, 0);
        g->addWidget(m_ui.DispSv[i], 1, 1, 1, 3);
        QLabel *lamps[] = {m_ui.Label_A1[i], m_ui.Label_A2[i], m_ui.Label_A3[i], m_ui.Label_A4[i],
                           m_ui.Label_HB[i], m_ui.Label_LP[i], m_ui.Label_SB[i], m_ui.Label_at[i]};
        for (int k = 0; k < 8; ++k)
            g->addWidget(lamps[k], 2, k);
        grid->addWidget(f, i % 5, i / 5);
    }
    lv->addLayout(grid);
    v->addWidget(m_ui.List20, 1);
}

// The bar graphs of one channel group, hidden until the display selection shows them.
QGroupBox *ListPage::buildBarFrame(QVBoxLayout *v, int first, int last)
{
    auto *f = new QGroupBox(this);
    auto *g = new QGridLayout(f);
    g->setSpacing(2);
    for (int ch = first; ch <= last; ++ch) {
        m_ui.BarGr1[ch] = new BarGr(m_model, f);
        const int k = ch - first;
        g->addWidget(m_ui.BarGr1[ch], k / 20, k % 20);
    }
    f->hide();
    v->addWidget(f, 1);
    return f;
}

void ListPage::setCaptions()
{
    m_ui.Frame6->setTitle(LoadResString(str::DisplaySelection));
    for (int i = 0; i < 4; ++i)
        m_ui.Option2[i]->setText(LoadResString(str::DisplayChoiceFirst + i));
}

int ListPage::listBase() const
{
    return m_ui.TabStrip1->currentIndex() * 20;
}

// ---- Page switches --------------------------------------------------------------------

void ListPage::Option2_Click(int /*Index*/)
{
    int mode = -1;
    for (int i = 0; i < 4; ++i)
        if (m_ui.Option2[size_t(i)]->isChecked())
            mode = i;
    if (mode < 0)
        return;
    if (mode == 0) {
        m_ui.List20->setVisible(true);
        m_ui.TabStrip1->setVisible(true);
        const int b = listBase();
        if (b >= 0) {
            const int rows = b == 80 ? 15 : 20;
            for (int i = 0; i < rows; ++i)
                m_ui.Frame_All[size_t(i)]->setVisible(m_model.Ch_noreply[size_t(b + i)] != 1);
        }
        m_ui.Frame3->setVisible(false);
        m_ui.Frame4->setVisible(false);
        m_ui.Frame5->setVisible(false);
        return;
    }
    m_ui.TabStrip1->setVisible(false);
    for (QGroupBox *f : m_ui.Frame_All)
        f->setVisible(false);
    // The list's place goes to the bar graphs.
    m_ui.List20->setVisible(false);
    m_ui.Frame3->setVisible(mode == 1);
    m_ui.Frame4->setVisible(mode == 2);
    m_ui.Frame5->setVisible(mode == 3);
}

void ListPage::TabStrip1_Click()
{
    const int b = listBase();
    if (b < 0)
        return;
    const int rows = b == 80 ? 15 : 20;
    for (int i = 0; i < rows; ++i)
        m_ui.Frame_All[size_t(i)]->setTitle(chname::stored(m_settings, b + i));
}

void ListPage::setChannelNames(const QStringList &names)
{
    for (int ch = 0; ch < 95 && ch < names.size(); ++ch) {
        m_ui.BarGr1[size_t(ch)]->setToolTip(names[ch]);
        m_ui.BarGr1[size_t(ch)]->setNrPM(quint8(ch + 1));
    }
    const int base = listBase();
    const int frames = base == 80 ? 15 : 20;
    for (int i = 0; i < frames; ++i)
        m_ui.Frame_All[size_t(i)]->setTitle(names.value(base + i));
}

// ---- the refresh ----------------------------------------------------------------------

// One correctly rounded float division gives the float nearest the exact decimal
// quotient: the same number as the quotient's display text (n decimals) read back,
// without going through a locale-dependent text.
float ListPage::scaledValue(int raw, int decimals)
{
    static constexpr float pow10[] = {1.f, 10.f, 100.f, 1000.f, 10000.f};
    Q_ASSERT(decimals >= 0 && decimals <= 4);
    if (decimals <= 0 || decimals > 4)
        return float(raw);
    return float(raw) / pow10[decimals];
}

void ListPage::refresh()
{
    if (m_ui.Option2[0]->isChecked())
        refreshList20();
    else if (m_ui.Option2[1]->isChecked())
        refreshBarGroup(0, 39);
    else if (m_ui.Option2[2]->isChecked())
        refreshBarGroup(40, 79);
    else if (m_ui.Option2[3]->isChecked())
        refreshBarGroup(80, 94);
}

void ListPage::refreshList20()
{
    const int base = listBase();
    if (base < 0 || base > 80) // no tab selected
        return;
    const Model &m = m_model;
    for (int i = 0; i < 20; ++i) {
        const int ch = base + i;
        if (ch > 94 || m.Model_data[size_t(ch)] == 0) {
            setShown(m_ui.Frame_All[i], false);
            continue;
        }
        setLabelText(m_ui.Label_Unit[i], channelUnitText(m, ch));
        setShown(m_ui.Frame_All[i], true);
        setLabelText(m_ui.DispPv[i], DataToText(m, item::Pv, ch));
        setLabelText(m_ui.DispSv[i], DataToText(m, item::Sv, ch));

        const int st = m.Stat_data[size_t(ch)];
        setBackColor(m_ui.Label_at[i], m.Para_data[size_t(ch)][item::At] == 1 ? LightYellow : White);
        setBackColor(m_ui.Label_A1[i], st & Stat_bits::Alarm1 ? m.Alm1color : White);
        setBackColor(m_ui.Label_A2[i], st & Stat_bits::Alarm2 ? m.Alm2color : White);
        setBackColor(m_ui.Label_A3[i], st & Stat_bits::Alarm3 ? m.Alm3color : White);
        setBackColor(m_ui.Label_A4[i], st & Stat_bits::Alarm4 ? m.Alm4color : White);
        setBackColor(m_ui.Label_HB[i], st & (Stat_bits::HB1 | Stat_bits::HB2) ? Red : White);
        setBackColor(m_ui.Label_LP[i], st & Stat_bits::LoopBreak ? Red : White);
        setBackColor(m_ui.Label_SB[i], st & (Stat_bits::OverScale | Stat_bits::UnderScale) ? Red : White);
    }
}

void ListPage::refreshBarGroup(int first, int last)
{
    const Model &m = m_model;
    for (int ch = first; ch <= last; ++ch) {
        BarGr *bar = m_ui.BarGr1[size_t(ch)];
        Q_ASSERT(bar);
        if (!bar)
            continue;
        if (m.Model_data[size_t(ch)] == 0) {
            setShown(bar, false);
            continue;
        }
        setShown(bar, true);
        BarFeed &fed = m_barFeed[size_t(ch)];
        const auto &para = m.Para_data[size_t(ch)];

        // Decimals by input type; a linear input with a decimal place outside 0..3 keeps
        // the decimals and limits the bar holds.
        const int type = para[item::InputType];
        const int dp = para[item::DecimalPlace];
        int n = 0;
        if (isTenthsType(type))
            n = 1;
        else if (isLinearType(type))
            n = dp >= 0 && dp <= 3 ? dp : -1;
        bool limitsSet = false;
        if (n >= 0) {
            // Decimals first: the bar formats its limit texts with the decimals it holds.
            if (bar->numDecimals() != n)
                bar->setNumDecimals(quint8(n));
            const qint16 hi = para[item::ScalingHigh], lo = para[item::ScalingLow];
            if (!fed.limits || fed.n != n || fed.hi != hi || fed.lo != lo) {
                bar->setMax(scaledValue(hi, n));
                bar->setMin(scaledValue(lo, n));
                fed.limits = true;
                fed.n = quint8(n);
                fed.hi = hi;
                fed.lo = lo;
                limitsSet = true;
            }
        }
        bar->setAlarmstatas(m.Stat_data[size_t(ch)]); // keeps its colour when unchanged

        // The value carries the decimals the bar holds now; 5 decimals take no value.
        const int dec = bar->numDecimals();
        if (dec <= 4) {
            const float v = scaledValue(m.Pv_data[size_t(ch)], dec);
            // Limits move the bar too, so a new scale always redraws the value.
            if (limitsSet || !fed.value || fed.m != dec || fed.v != v || bar->value() != v) {
                bar->setValue(v);
                fed.value = true;
                fed.m = quint8(dec);
                fed.v = v;
            }
        }
    }
}
