/*
 * Runs the trend chart: it keeps the latest PV and SV text of each channel, plots the selected
 * ones at every timer tick and shows a page of them on the value board. The host delivers values
 * through the caption setters, and the tick reads them from m_pvNow and m_svNow. The scale labels
 * hold the settings themselves; ScaleSet turns them into timer period, limits, grid and axis
 * numbers, so handlers change a label first and call it afterwards. Start, Stop and the end of the
 * plot move m_plotRun between 0 and 1 and lock or free the scale controls. The selection panel
 * edits the selections here and the colours in the model, and m_files keeps the records.
 */
#include "controls/chart/Varkel_ChartCtl.h"

#include "controls/chart/ChartMath.h"
#include "controls/chart/ChartWidgets.h"
#include "controls/chart/PlotCanvas.h"
#include "core/ChannelName.h"
#include "core/LeadingNumber.h"
#include "core/Model.h"
#include "platform/PropertyStore.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/JobHold.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QColorDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

using namespace chart;

namespace {

constexpr QRgb GridGrey = 0xFFC0C0C0;
constexpr QRgb AxisBlack = 0xFF000000;
// The same limits in milliseconds as the 1 to 60 seconds that updChartitv steps through.
constexpr int MinPeriodMs = 1000, MaxPeriodMs = 60000;

// Layout of the chart face in pixels (twips / 15).
constexpr int FaceW = 783, FaceH = 541;
constexpr int BoardH = 253;  // from the tab strip's top to the face's bottom
constexpr int ColumnW = 198; // scale controls on the right

// How wide text is laid out in f, the overhang of its last character included.
int textWidth(const QFont &f, const QString &text)
{
    return QFontMetrics(f).boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, text).width();
}

// f, drawn as much narrower (its stretch) as text needs to fit room; f unstretched when
// it fits.
QFont fittedFont(QFont f, const QString &text, int room)
{
    // The font may still be narrowed for an earlier name; the stretch is taken off first so that
    // the natural width is measured.
    f.setStretch(QFont::AnyStretch);
    const int need = textWidth(f, text);
    if (need > room) {
        // A name 120 pixels wide in a room of 95 starts at 79 percent. The floor of 1 matters when
        // there is no room at all, because a stretch of 0 is AnyStretch and would undo the
        // narrowing.
        int stretch = std::max(1, 100 * room / need);
        f.setStretch(stretch);
        // Glyph widths do not shrink exactly in proportion, so the estimate is lowered until the
        // measured text fits.
        while (stretch > 1 && textWidth(f, text) > room)
            f.setStretch(--stretch);
    }
    return f;
}

// A name wider than its board label is drawn narrower (the font's stretch) rather than
// cut where the PV text begins; a name that fits keeps the board's font. Done only when
// the name changes: the board is refilled after every poll step.
void setBoardName(QLabel *l, const QString &name)
{
    if (l->text() == name)
        return;
    l->setFont(fittedFont(l->font(), name, l->contentsRect().width()));
    l->setText(name);
}

// A selection button's name, narrower as on the board when it is wider than the button's
// text room; again when the button's size or face changes.
void fitButtonName(QPushButton *b)
{
    // The style decides how much of a button its frame and padding take, so the text room is asked
    // of the style rather than reckoned from the width.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
    const QFont f = fittedFont(b->font(), b->text(), room);
    // Setting an equal font is skipped, which saves the button a needless font change.
    if (f != b->font())
        b->setFont(f);
}

// A stored value as the key's type; false when it does not convert.
bool toText(const QVariant &v, QString *out)
{
    if (!v.isValid() || !v.canConvert<QString>())
        return false;
    *out = v.toString();
    return true;
}

// Reads a number and rounds it to a whole one within lo..hi. *out is written on success alone, so
// a caller's value survives a refusal.
bool toWhole(const QVariant &v, double lo, double hi, qint64 *out)
{
    double d = 0;
    if (v.typeId() == QMetaType::Bool) {
        d = v.toBool() ? -1 : 0; // a stored True reads as -1, as the store's numbers do
    } else {
        bool ok = false;
        d = v.toDouble(&ok);
        if (!ok)
            return false;
    }
    // Written as a negated range test so that NaN fails as well. The half on either side lets
    // through values that may still round into the range.
    if (!(d >= lo - 0.5 && d <= hi + 0.5))
        return false;
    const qint64 r = roundHalfEven(d);
    // Checked again after rounding: with hi = 32767, 32767.4 becomes 32767 and is taken, while
    // 32767.5 passes the first test, becomes 32768 and is refused.
    if (double(r) < lo || double(r) > hi)
        return false;
    *out = r;
    return true;
}

// Takes a stored flag as a bool, as the words true or false in any case with blanks around them,
// or as a number, where everything but 0 is true. So "-1" and "2" give true, and "yes" does not
// convert.
bool toBool(const QVariant &v, bool *out)
{
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool();
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            *out = true;
            return true;
        }
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            *out = false;
            return true;
        }
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return false;
    *out = d != 0.0;
    return true;
}

// Keeps the variant's type at 16 bits; a plain int would be stored as a 32-bit value.
QVariant short16(qint16 v)
{
    return QVariant::fromValue<qint16>(v);
}

} // namespace

Varkel_ChartCtl::Varkel_ChartCtl(Model &model, platform::Settings &settings, QWidget *parent)
    : QWidget(parent), m_model(model), m_settings(settings)
{
    // The property keys are built once, because the setters name them in a signal with each value
    // that arrives.
    for (int n = 0; n < Channels; ++n) {
        m_pvKey[size_t(n)] = QStringLiteral("Pv%1Caption").arg(n);
        m_svKey[size_t(n)] = QStringLiteral("Sv%1Caption").arg(n);
        m_statKey[size_t(n)] = QStringLiteral("Stat%1Caption").arg(n);
        m_nameKey[size_t(n)] = chname::key(n);
        m_nameDefault[size_t(n)] = chname::fallback(n);
    }
    // Room for a PV and an SV mark of every channel, so a tick does not have to grow the vector.
    m_marks.reserve(2 * size_t(Channels));
    // -1 differs from the colours buildBoard passes, so setLabelColour applies them at first use.
    // This has to come before buildBoard.
    m_pvLabelColour.fill(-1);
    m_svLabelColour.fill(-1);
    // The colour choice is held as a function, which cmdColor_Click calls; a cancelled dialog
    // returns an invalid colour and becomes an empty optional.
    m_chooseColour = [this]() -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(Qt::white, this);
        if (!c.isValid())
            return std::nullopt;
        return c;
    };

    // layoutControls touches the widgets of all three builders, so it comes last. It is called
    // directly because a widget not yet shown gets its resize event only when it is shown.
    buildControls();
    buildSelectionPanel();
    buildBoard();
    resize(FaceW, FaceH);
    layoutControls();
}

Varkel_ChartCtl::~Varkel_ChartCtl() = default;

QSize Varkel_ChartCtl::sizeHint() const
{
    return {FaceW, FaceH};
}

QSize Varkel_ChartCtl::minimumSizeHint() const
{
    return {FaceW, FaceH};
}

// ---------------------------------------------------------------- construction

void Varkel_ChartCtl::buildControls()
{
    picCanbus = new PlotCanvas(this);
    timChart = new QTimer(this);
    // Qt's default coarse timer may be off by some percent of the interval, which would shift the
    // time axis over a long run.
    timChart->setTimerType(Qt::PreciseTimer);
    // A late tick fires once; the timer does not make up missed ones.
    connect(timChart, &QTimer::timeout, this, &Varkel_ChartCtl::timChart_Timer);

    lblMsg = new QLabel(QStringLiteral("Chart stanby"), this);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setFrameShape(QFrame::Panel);
    lblMsg->setFrameShadow(QFrame::Sunken);

    frmXScale = new QGroupBox(QStringLiteral("X scal"), this);
    optShort = new QRadioButton(QStringLiteral("Short"), frmXScale);
    optLong = new QRadioButton(QStringLiteral("Long"), frmXScale);
    // Exclusivity is kept by hand: a property may clear an option, leaving neither selected.
    optShort->setAutoExclusive(false);
    optLong->setAutoExclusive(false);
    optLong->setChecked(true);
    // clicked comes from the operator and not from setChecked, so selectOption can set the buttons
    // without coming back here. The last argument is false: an operator's choice sends no
    // propertyChanged.
    connect(optShort, &QRadioButton::clicked, this, [this](bool on) { selectOption(false, true, false), (void)on; });
    connect(optLong, &QRadioButton::clicked, this, [this](bool on) { selectOption(true, true, false), (void)on; });
    lblChartSpeed = new QLabel(QStringLiteral("Record period"), frmXScale);
    lblChartitv = new QLabel(QStringLiteral("5"), frmXScale);
    lblSec = new QLabel(QStringLiteral("(sec)"), frmXScale);
    // Each up-down writes its label before it emits changed, so the handlers connected below read
    // the new number from the label.
    updChartitv = new ChartUpDown(lblChartitv, 1, 60, 1, frmXScale);
    connect(updChartitv, &ChartUpDown::changed, this, &Varkel_ChartCtl::updChartitv_Change);

    frmYScale = new QGroupBox(QStringLiteral("Y scal"), this);
    lblHi = new QLabel(QStringLiteral("High"), frmYScale);
    lblSH = new ClickLabel(QStringLiteral("400"), frmYScale);
    updSH = new ChartUpDown(lblSH, -200, 2000, 50, frmYScale);
    lblLo = new QLabel(QStringLiteral("Low"), frmYScale);
    lblSL = new ClickLabel(QStringLiteral("0"), frmYScale);
    updSL = new ChartUpDown(lblSL, -200, 2000, 50, frmYScale);
    Lbl_Y = new QLabel(QStringLiteral("4"), frmYScale);
    UpDown1 = new ChartUpDown(Lbl_Y, 2, 10, 1, frmYScale);
    Label2 = new QLabel(QStringLiteral("Division"), frmYScale);
    connect(updSH, &ChartUpDown::changed, this, &Varkel_ChartCtl::updSH_Change);
    connect(updSL, &ChartUpDown::changed, this, &Varkel_ChartCtl::updSL_Change);
    connect(UpDown1, &ChartUpDown::changed, this, &Varkel_ChartCtl::UpDown1_Change);
    connect(lblSH, &ClickLabel::clicked, this, &Varkel_ChartCtl::lblSH_Click);
    connect(lblSL, &ClickLabel::clicked, this, &Varkel_ChartCtl::lblSL_Click);
    // These labels are the store of the scale settings and are made to look like entry fields; the
    // white background shows only with autoFillBackground on.
    for (QLabel *l : {lblChartitv, static_cast<QLabel *>(lblSH), static_cast<QLabel *>(lblSL), Lbl_Y}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        l->setPalette(p);
    }
    lblSH->setCursor(Qt::PointingHandCursor);
    lblSL->setCursor(Qt::PointingHandCursor);

    // Entries 0 to 10 are the numbers under the grid lines; entry 11 is the unit to their right,
    // hence its left alignment.
    for (size_t i = 0; i < lblXscal.size(); ++i) {
        lblXscal[i] = new QLabel(this);
        lblXscal[i]->setAlignment(i == 11 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
    }
    lblXscal[11]->setText(QStringLiteral("Min"));
    for (size_t i = 0; i < lblYscal.size(); ++i) {
        lblYscal[i] = new QLabel(this);
        lblYscal[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    cmdRUN = new QPushButton(QStringLiteral("Start"), this);
    cmdStop = new QPushButton(QStringLiteral("Stop"), this);
    cmdChartsel = new WrapButton(QStringLiteral("It chooses the item and the channel which executes a chart."), this);
    connect(cmdRUN, &QPushButton::clicked, this, &Varkel_ChartCtl::cmdRUN_Click);
    connect(cmdStop, &QPushButton::clicked, this, &Varkel_ChartCtl::cmdStop_Click);
    connect(cmdChartsel, &QPushButton::clicked, this, &Varkel_ChartCtl::cmdChartsel_Click);
}

void Varkel_ChartCtl::buildSelectionPanel()
{
    frmChartsel = new QGroupBox(QStringLiteral("The channel selection to execute a chart"), this);
    frmChartsel->setAutoFillBackground(true);
    frmChartsel->hide();
    TabStrip2 = new QTabBar(frmChartsel);
    for (const char *t : {"1 to 40", "41 to 80", "81 to 95"})
        TabStrip2->addTab(QString::fromLatin1(t));
    TabStrip2->setDrawBase(false);
    // TabStrip2_Click finds its page through the tab bar's current index, so the index is set here
    // before the call.
    connect(TabStrip2, &QTabBar::tabBarClicked, this, [this](int i) {
        TabStrip2->setCurrentIndex(i);
        TabStrip2_Click();
    });
    Label1[0] = new QLabel(QStringLiteral("PV chart selection"), frmChartsel);
    Label1[1] = new QLabel(QStringLiteral("SV chart selection"), frmChartsel);
    for (int k = 0; k < BoardRows; ++k) {
        cmdDev[size_t(k)] = new QPushButton(frmChartsel);
        cmdDev1[size_t(k)] = new QPushButton(frmChartsel);
        connect(cmdDev[size_t(k)], &QPushButton::clicked, this, [this, k] { cmdDev_Click(k); });
        connect(cmdDev1[size_t(k)], &QPushButton::clicked, this, [this, k] { cmdDev1_Click(k); });
    }
    cmdColor = new WrapButton(
        QStringLiteral("Select the device number of which color you want to change first, then click this button."),
        frmChartsel);
    // Stays off until a trace has been selected, since cmdColor_Click recolours the channel last
    // pressed.
    cmdColor->setEnabled(false);
    cmdSelend = new QPushButton(QStringLiteral("Selection completed"), frmChartsel);
    connect(cmdColor, &QPushButton::clicked, this, &Varkel_ChartCtl::cmdColor_Click);
    connect(cmdSelend, &QPushButton::clicked, this, &Varkel_ChartCtl::cmdSelend_Click);
}

void Varkel_ChartCtl::buildBoard()
{
    TabStrip1 = new QTabBar(this);
    for (const char *t : {"1 to 40", "41 to 80", "81 to 95"})
        TabStrip1->addTab(QString::fromLatin1(t));
    // Choosing a tab changes nothing at once: the next refresh from the host fills the page.
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::StyledPanel);
    QFont small = font();
    small.setPixelSize(11);
    // Ten rows to a column, 190 pixels apart: row 23 is column 2, row 3, so its name starts at x =
    // 388, y = 66. The name's 95 pixels and twice 45 for the values leave a gap of 5 before the
    // next column.
    for (int k = 0; k < BoardRows; ++k) {
        const int col = k / 10, row = k % 10;
        const int top = 12 + 18 * row;
        auto make = [&](const QString &text, int left, int width, Qt::Alignment align) {
            auto *l = new QLabel(text, Frame1);
            l->setFont(small);
            l->setAlignment(align);
            // fixed size: a new text repaints the label only, never relayouts the board
            l->setFixedSize(width, 17);
            l->move(left, top);
            return l;
        };
        // The value labels take the widest value text, "-3276.8", whole in this font; the
        // name gives up the few pixels that needs.
        lblName[size_t(k)] = make(QStringLiteral("Dev%1").arg(k), 8 + 190 * col, 95, Qt::AlignLeft | Qt::AlignVCenter);
        lblPv[size_t(k)] = make(QStringLiteral("xxxxx"), 103 + 190 * col, 45, Qt::AlignRight | Qt::AlignVCenter);
        lblSv[size_t(k)] = make(QStringLiteral("xxxxx"), 148 + 190 * col, 45, Qt::AlignRight | Qt::AlignVCenter);
        for (QLabel *l : {lblPv[size_t(k)], lblSv[size_t(k)]}) {
            l->setAutoFillBackground(true);
            QPalette p = l->palette();
            p.setColor(QPalette::Window, Qt::white);
            l->setPalette(p);
        }
        setLabelColour(lblPv[size_t(k)], m_pvLabelColour[size_t(k)], 0xC000C0);
        setLabelColour(lblSv[size_t(k)], m_svLabelColour[size_t(k)], 0x00C000);
    }
}

void Varkel_ChartCtl::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutControls();
}

void Varkel_ChartCtl::layoutControls()
{
    // A widget smaller than the face is laid out at face size and clipped, since the fixed offsets
    // below would otherwise overlap. At 783 x 541 this gives boardTop = 288 and x0 = 585.
    const int W = std::max(width(), FaceW);
    const int H = std::max(height(), FaceH);
    const int boardTop = H - BoardH;

    // value board: tab strip over the frame, as laid out in twips
    TabStrip1->setGeometry(6, boardTop, 300, 24);
    Frame1->setGeometry(10, boardTop + 24, W - 16, 197);

    // scale controls on the right
    const int x0 = W - ColumnW;
    lblMsg->setGeometry(x0, 4, ColumnW - 4, 20);
    frmXScale->setGeometry(x0, 26, ColumnW - 4, 70);
    optShort->setGeometry(8, 18, 90, 20);
    optLong->setGeometry(100, 18, 90, 20);
    lblChartSpeed->setGeometry(6, 44, 104, 20);
    lblChartitv->setGeometry(110, 44, 28, 20);
    updChartitv->move(140, 43);
    lblSec->setGeometry(158, 44, 34, 20);
    frmYScale->setGeometry(x0, 98, ColumnW - 4, 94);
    lblHi->setGeometry(8, 20, 70, 20);
    lblSH->setGeometry(80, 20, 48, 20);
    updSH->move(130, 19);
    lblLo->setGeometry(8, 44, 70, 20);
    lblSL->setGeometry(80, 44, 48, 20);
    updSL->move(130, 43);
    Label2->setGeometry(8, 68, 70, 20);
    Lbl_Y->setGeometry(80, 68, 48, 20);
    UpDown1->move(130, 67);
    cmdRUN->setGeometry(x0, 196, (ColumnW - 8) / 2, 26);
    cmdStop->setGeometry(x0 + (ColumnW - 8) / 2 + 4, 196, (ColumnW - 8) / 2, 26);
    cmdChartsel->setGeometry(x0, 226, ColumnW - 4, boardTop - 230);

    // plot area with its axis numbers
    const int left = 48, top = 10;
    // At face size the plot is 585 - 8 - 48 - 40 = 489 wide and 288 - 10 - 26 = 252 high. The 40
    // pixels on the right hold half of the last number and the unit.
    const int pw = std::max(100, x0 - 8 - left - 40);
    const int ph = std::max(60, boardTop - top - 26);
    picCanbus->setGeometry(left, top, pw, ph);
    // Each number is 44 pixels wide and centred on its tenth of the plot: for i = 3 the tenth lies
    // at 48 + 146 = 194, so the label starts at 172.
    for (int i = 0; i <= 10; ++i)
        lblXscal[size_t(i)]->setGeometry(left + i * pw / 10 - 22, top + ph + 2, 44, 18);
    lblXscal[11]->setGeometry(left + pw + 22, top + ph + 2, 40, 18);
    lblYscal[0]->setGeometry(0, top - 9, left - 4, 18);
    lblYscal[1]->setGeometry(0, top + ph / 2 - 9, left - 4, 18);
    lblYscal[2]->setGeometry(0, top + ph - 9, left - 4, 18);

    // selection panel covers most of the face
    frmChartsel->setGeometry(4, 4, W - 8, H - 8);
    const int pwid = W - 8;
    TabStrip2->setGeometry(8, 20, 300, 24);
    const int bw = (pwid - 16) / 5;
    Label1[0]->setGeometry(10, 48, 300, 18);
    const int gridH = 22;
    // Eight rows in five columns for each kind. The PV block ends at 66 + 8 * 22 = 242 and the SV
    // block at 446, just above the two buttons at 452; a larger gridH would run into them.
    for (int k = 0; k < BoardRows; ++k) {
        const int col = k / 8, row = k % 8;
        cmdDev[size_t(k)]->setGeometry(8 + col * bw, 66 + row * gridH, bw - 4, gridH - 2);
        cmdDev1[size_t(k)]->setGeometry(8 + col * bw, 270 + row * gridH, bw - 4, gridH - 2);
        // The button width has just changed, so the name is fitted anew.
        fitButtonName(cmdDev[size_t(k)]);
        fitButtonName(cmdDev1[size_t(k)]);
    }
    Label1[1]->setGeometry(10, 250, 300, 18);
    cmdColor->setGeometry(8, 452, pwid / 2 - 12, 48);
    cmdSelend->setGeometry(pwid / 2 + 4, 452, pwid / 2 - 12, 48);
}

// ---------------------------------------------------------------- helpers

QString Varkel_ChartCtl::channelName(int ch) const
{
    // No range check here; the callers pass channels computed from a page and its row limit.
    return m_settings.get(m_nameKey[size_t(ch)], m_nameDefault[size_t(ch)]);
}

// First channel of the page open in the selection panel: 0, 40 or 80. The clamp covers a tab bar
// without a current tab, whose index is -1.
int Varkel_ChartCtl::selectPageBase() const
{
    return std::clamp(TabStrip2->currentIndex(), 0, 2) * 40;
}

// Page of the value board, counted from 1, whereas selectPageBase gives a channel number. The two
// tab strips are independent of each other.
int Varkel_ChartCtl::boardPage() const
{
    return std::clamp(TabStrip1->currentIndex(), 0, 2) + 1;
}

// applied is the caller's memory of the colour this label already has. The board is refreshed at
// every poll, and an unchanged colour then costs no palette update. Each label must be passed with
// its own array element.
void Varkel_ChartCtl::setLabelColour(QLabel *l, qint32 &applied, qint32 colour)
{
    if (applied == colour)
        return;
    applied = colour;
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colourFromBgr(colour));
    l->setPalette(p);
}

void Varkel_ChartCtl::colourSelectButton(QPushButton *b, bool selected, qint32 colour)
{
    // Leaving the selected state has to take off both the style sheet and the palette; the sheet
    // alone would go on painting the trace colour.
    if (!selected) {
        b->setStyleSheet(QString());
        b->setPalette(QPalette()); // back to the button face
        b->setProperty("traceColour", QVariant());
        fitButtonName(b);
        return;
    }
    const QColor c = colourFromBgr(colour);
    // the name must stay readable on a dark trace colour
    const QColor text = qGray(c.rgb()) < 110 ? Qt::white : Qt::black;
    QPalette p = b->palette();
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::ButtonText, text);
    b->setPalette(p);
    // The style shades a button face from its palette colour, lighter than the trace; a
    // flat fill shows the trace colour itself, as the trace and the value board do.
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid #808080; "
                                    "border-radius: 2px; } QPushButton:pressed { border-color: #000000; }")
                         .arg(c.name(), text.name()));
    b->setProperty("traceColour", colour);
    fitButtonName(b); // the face's frame leaves the name another room
}

// ---------------------------------------------------------------- per-channel properties

QString Varkel_ChartCtl::pvCaption(int ch) const
{
    // A channel out of range reads as empty text, and the setters ignore it, so callers need no
    // check of their own.
    return Model::validCh(ch) ? m_pvText[size_t(ch)] : QString();
}

QString Varkel_ChartCtl::svCaption(int ch) const
{
    return Model::validCh(ch) ? m_svText[size_t(ch)] : QString();
}

// One value goes to three places: the property text, the board if its page is open, and m_pvNow,
// from which the next tick plots. A value for a page not shown is kept, and its label is written
// when a value arrives with that page open.
void Varkel_ChartCtl::setPvCaption(int ch, const QString &text)
{
    if (!Model::validCh(ch))
        return;
    const size_t n = size_t(ch);
    m_pvText[n] = text;
    // Channel 85 belongs to page 85 / 40 + 1 = 3 and row 85 % 40 = 5.
    if (boardPage() == ch / 40 + 1)
        lblPv[size_t(ch % 40)]->setText(text); // QLabel repaints only when the text differs
    m_pvNow[n] = text;
    emit propertyChanged(m_pvKey[n]);
}

// The SV twin of setPvCaption, with its own text, board label and plot value.
void Varkel_ChartCtl::setSvCaption(int ch, const QString &text)
{
    if (!Model::validCh(ch))
        return;
    const size_t n = size_t(ch);
    m_svText[n] = text;
    if (boardPage() == ch / 40 + 1)
        lblSv[size_t(ch % 40)]->setText(text);
    m_svNow[n] = text;
    emit propertyChanged(m_svKey[n]);
}

qint16 Varkel_ChartCtl::statCaption(int ch) const
{
    return Model::validCh(ch) ? m_stat[size_t(ch)] : qint16(0);
}

void Varkel_ChartCtl::setStatCaption(int ch, qint16 value)
{
    if (!Model::validCh(ch))
        return;
    m_stat[size_t(ch)] = value;
    emit propertyChanged(m_statKey[size_t(ch)]);
}

// Besides storing the count this refreshes the whole board page: visibility, names and colours.
// With m = 50 on the second page, rows 0 to 9 show channels 40 to 49 and the others are hidden. A
// channel marked in Ch_noreply is hidden whatever the count is.
void Varkel_ChartCtl::setChartMaxCh(qint16 m)
{
    m_chartMaxCh = m;
    emit propertyChanged(QStringLiteral("ChartMaxCh"));

    const int base = 40 * (boardPage() - 1);
    // The last page ends with channel 94, so it uses rows 0 to 14. This limit also keeps the
    // channel index inside the arrays when m is larger than the number of channels.
    const int last = base == 80 ? 14 : 39;
    for (int k = 0; k <= last; ++k) {
        const int ch = base + k;
        const size_t r = size_t(k);
        if (ch < m && m_model.Ch_noreply[size_t(ch)] == 0) {
            lblPv[r]->setVisible(true);
            lblSv[r]->setVisible(true);
            // one store read per shown row, nothing cached: a renamed channel shows at once
            setBoardName(lblName[r], channelName(ch));
            lblName[r]->setVisible(true);
            setLabelColour(lblPv[r], m_pvLabelColour[r], m_model.Pvchart_color[size_t(ch)]);
            setLabelColour(lblSv[r], m_svLabelColour[r], m_model.Svchart_color[size_t(ch)]);
        } else {
            lblPv[r]->setVisible(false);
            lblSv[r]->setVisible(false);
            lblName[r]->setVisible(false);
        }
    }
    // The remaining rows may still show channels of a full page opened before.
    if (base == 80) {
        for (int k = 15; k < BoardRows; ++k) {
            lblPv[size_t(k)]->setVisible(false);
            lblSv[size_t(k)]->setVisible(false);
            lblName[size_t(k)]->setVisible(false);
        }
    }
}

// ---------------------------------------------------------------- scale properties

void Varkel_ChartCtl::setCharttime(qint32 ms)
{
    // The property keeps the period as it was given, while the timer gets the limited one: 0 is
    // stored as 0 and ticks every 1000 ms.
    m_chartTimeMs = ms;
    // A period outside 1..60 s would spin the timer (0) or exceed its range; the tick
    // keeps to the nearest sound period and the X numbers follow it.
    timChart->setInterval(std::clamp(ms, MinPeriodMs, MaxPeriodMs));
    emit propertyChanged(QStringLiteral("Charttime"));
}

bool Varkel_ChartCtl::xScaleLong() const
{
    return m_longOn;
}

bool Varkel_ChartCtl::xScaleShort() const
{
    return m_shortOn;
}

// m_longOn and m_shortOn are the state and the radio buttons follow them. Turning an option on
// clears the other and runs its handler; turning one off runs nothing and may leave both off,
// which ScaleSet and the tick treat as the long scale. notify is set for changes made through a
// property.
void Varkel_ChartCtl::selectOption(bool longMode, bool on, bool notify)
{
    QRadioButton *self = longMode ? optLong : optShort;
    QRadioButton *other = longMode ? optShort : optLong;
    bool &selfOn = longMode ? m_longOn : m_shortOn;
    bool &otherOn = longMode ? m_shortOn : m_longOn;
    // Taken before the flag is overwritten: it separates a real change from a click on the option
    // already selected, which must not write the record and redraw the scale again.
    const bool wasOn = selfOn;
    // (an operator's click on the selected option has toggled it off; it stays selected)
    self->setChecked(on);
    selfOn = on;
    // Both flags are settled before the handler runs, because its ScaleSet reads m_shortOn for the
    // X numbers.
    if (on && !wasOn) {
        other->setChecked(false);
        otherOn = false;
        if (longMode)
            optLong_Click();
        else
            optShort_Click();
    }
    if (notify)
        emit propertyChanged(longMode ? QStringLiteral("XScaleLong") : QStringLiteral("XScaleShort"));
}

void Varkel_ChartCtl::setXScaleLong(bool on)
{
    selectOption(true, on, true);
}

void Varkel_ChartCtl::setXScaleShort(bool on)
{
    selectOption(false, on, true);
}

QString Varkel_ChartCtl::xScaleTime() const
{
    return lblChartitv->text();
}

// Changes the label alone; timer and X numbers take up the new period with the next ScaleSet or
// Start.
void Varkel_ChartCtl::setXScaleTime(const QString &text)
{
    lblChartitv->setText(text);
    emit propertyChanged(QStringLiteral("XScaleTime"));
}

QString Varkel_ChartCtl::yScaleHigh() const
{
    return lblSH->text();
}

// The number is also kept as the last accepted limit, which yLimitChanged puts back when a step
// would make the limits meet.
void Varkel_ChartCtl::setYScaleHigh(const QString &text)
{
    lblSH->setText(text);
    m_model.YScaleHigh_last = toInteger(leadingNumber(text));
    ScaleSet();
    emit propertyChanged(QStringLiteral("YScaleHigh"));
}

QString Varkel_ChartCtl::yScaleLow() const
{
    return lblSL->text();
}

void Varkel_ChartCtl::setYScaleLow(const QString &text)
{
    lblSL->setText(text);
    m_model.YScaleLow_last = toInteger(leadingNumber(text));
    ScaleSet();
    emit propertyChanged(QStringLiteral("YScaleLow"));
}

QString Varkel_ChartCtl::yScaleDivision() const
{
    return Lbl_Y->text();
}

// As with the record period, the grid follows at the next ScaleSet.
void Varkel_ChartCtl::setYScaleDivision(const QString &text)
{
    Lbl_Y->setText(text);
    emit propertyChanged(QStringLiteral("YScaleDivision"));
}

// ---------------------------------------------------------------- scales

void Varkel_ChartCtl::ScaleSet()
{
    // Comes first, because the X numbers below are worked out from the timer's interval. A label
    // of "5" gives 5000 ms.
    setCharttime(toLong(leadingNumber(lblChartitv->text()) * 1000.0));

    m_yHigh = toInteger(leadingNumber(lblSH->text()));
    m_yLow = toInteger(leadingNumber(lblSL->text()));
    m_model.YScaleHigh_last = qint16(m_yHigh);
    m_model.YScaleLow_last = qint16(m_yLow);
    m_yUnit = yUnitFor(m_yHigh, m_yLow);

    lblYscal[0]->setText(QString::number(m_yHigh));
    // The middle is reckoned in double because it need not be whole: limits of 401 and 0 give
    // 200.5.
    lblYscal[1]->setText(numberText(double(m_yHigh - m_yLow) / 2.0 + m_yLow));
    lblYscal[2]->setText(QString::number(m_yLow));

    // One painter for the whole grid, and so one repaint request at the end.
    picCanbus->begin();
    const double n = leadingNumber(Lbl_Y->text());
    // A division count below 1, or one so large that the step is 0, draws no lines
    // instead of dividing by zero or looping without end.
    if (n >= 1.0) {
        // With 4 divisions the step is 3800 / 4 = 950 and last is 2850, so lines lie at 950, 1900
        // and 2850. With 3 the step is cut to 1266 and last is 2533, giving 1266 and 2532. A
        // single division has last = 0 and draws none.
        const qint64 step = qint64(std::floor(ScaleH / n));
        const qint64 last = qint64(std::floor(ScaleH / n * (n - 1)));
        if (step >= 1) {
            for (qint64 y = step; y <= last; y += step)
                picCanbus->line(0, y, ScaleW, y, GridGrey);
        }
    }
    picCanbus->line(0, BottomAxisY, ScaleW, BottomAxisY, AxisBlack);
    // Nine lines at the tenths of the width, above the numbers 1 to 9. Their lower end at 4000
    // lies below the area and is cut by the canvas.
    for (int x = 900; x <= 8100; x += 900)
        picCanbus->line(x, 0, x, 4000, GridGrey);
    picCanbus->line(RightAxisX, 0, RightAxisX, 4000, AxisBlack);
    picCanbus->end();

    // Taken from the timer and not from the label, so the numbers match the limited period that is
    // really in use.
    const double seconds = timChart->interval() / 1000.0;
    const bool shortMode = m_shortOn;
    for (int i = 0; i <= 10; ++i) {
        // Gives minutes. The long scale moves 1 unit a tick, so at 5 seconds the full width takes
        // 9000 ticks or 45000 s, and i = 10 shows 750. The short scale moves 15 units, takes 600
        // ticks or 3000 s and shows 50. The divisors 9000 and 600 depend on the step widths in
        // timChart_Timer and must change with them.
        const double v = shortMode ? seconds * (i * double(ScaleW) / 9000.0) : seconds * (i * double(ScaleW) / 600.0);
        lblXscal[size_t(i)]->setText(QString::number(roundHalfEven(v)));
    }
    lblXscal[11]->setText(LoadResString(str::ChartMin));
}

// ---------------------------------------------------------------- run states

void Varkel_ChartCtl::enableStartList(bool on, bool includeChartsel)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{frmXScale, optShort, optLong, lblChartSpeed, lblSec, lblChartitv, updChartitv,
                                          frmYScale, lblHi, lblLo, updSH, updSL, lblSH, lblSL, Lbl_Y, UpDown1, Label2})
        w->setEnabled(on);
    frmChartsel->setEnabled(on);
    if (includeChartsel)
        cmdChartsel->setEnabled(on);
}

// Shows and announces the state without changing m_plotRun, which the callers set themselves.
void Varkel_ChartCtl::setRunState(bool running)
{
    const QString s = LoadResString(running ? str::ChartRun : str::ChartStandby);
    lblMsg->setText(s);
    emit statusText(s);
}

// Writes the present m_plotRun, so callers have to set it before they call.
void Varkel_ChartCtl::writeRunRecords()
{
    m_files.writeRunState(m_model.Chart_XScaleLong, m_model.Chart_XScaleTime, m_plotRun);
}

// Starts a run when none is active and at least one trace is selected; otherwise the run state
// stays as it is.
void Varkel_ChartCtl::cmdRUN_Click()
{
    if (m_plotRun == 0) {
        int sum = 0;
        for (int c = 0; c < Channels; ++c)
            sum += m_pvSel[size_t(c)] + m_svSel[size_t(c)];
        if (sum == 0) {
            // Shown once the caller has returned: the restart at start-up runs inside a
            // scheduler job, which must not wait for the operator.
            platform::showLater(LoadResString(str::NoTraceSelected), LoadResString(str::ProgramName));
        } else {
            // Period and timer are set before the flag and the picture; ticks are delivered by the
            // event loop, so none can come in between.
            setCharttime(toLong(leadingNumber(lblChartitv->text()) * 1000.0));
            timChart->start();
            m_plotRun = 1;
            m_files.writeSharedInteger(Rec::Run, 1);
            setRunState(true);
            enableStartList(false, true);
            // Cleared before ScaleSet, which draws the grid on the white picture; the other way
            // round the grid would be wiped out.
            picCanbus->clear();
            ScaleSet();
            m_plotX = 0;
            // A count of 0 makes the coming tick number 1, which tells tracePoint that there is no
            // earlier point of this run.
            m_plotCount = 0;
            cmdRUN->setEnabled(false);
        }
    }
    // Plots the first point at once instead of one period later. When nothing was selected
    // m_plotRun is still 0 and the call returns straight away.
    timChart_Timer();
}

void Varkel_ChartCtl::cmdStop_Click()
{
    // Without a run there is nothing to undo, and the run record is not written again.
    if (m_plotRun == 0)
        return;
    optShort->setEnabled(true);
    optLong->setEnabled(true);
    m_plotRun = 0;
    writeRunRecords();
    setRunState(false);
    enableStartList(true, false);
    timChart->stop();
    cmdRUN->setEnabled(true);
    cmdChartsel->setEnabled(true);
}

// Clearing the flag makes cmdRUN_Click take its start branch even if a run is marked as active, so
// the plot begins again at the left edge.
void Varkel_ChartCtl::auto_run()
{
    m_plotRun = 0;
    cmdRUN_Click();
}

// The same return to standby as cmdStop_Click, reached from the tick when the trace arrives at the
// right edge, followed by a message to the operator.
void Varkel_ChartCtl::plotEnd()
{
    timChart->stop();
    setRunState(false);
    m_plotRun = 0;
    writeRunRecords();
    enableStartList(true, false);
    cmdRUN->setEnabled(true);
    cmdChartsel->setEnabled(true);
    // After the tick: the chart's timer does not wait for the operator. The beep follows
    // the message's OK.
    platform::showLater(LoadResString(str::PlotEnd), LoadResString(str::ProgramName), platform::MsgButtons::Ok,
                        platform::MsgIcon::None, [](platform::MsgAnswer) { platform::beep(); });
}

// One step of the plot: moves right, then draws a point and a vertical segment for each selected
// trace. cmdRUN_Click and the deferred call after a job come through here as well, so the run flag
// is tested first.
void Varkel_ChartCtl::timChart_Timer()
{
    if (m_plotRun != 1)
        return;
    // No point for a time at which a job kept the values from being read: the one that
    // fell due is plotted when the job has returned.
    if (platform::JobHold::active()) {
        // By the time the job has returned the run may have been stopped; the deferred call then
        // ends at the test above. The position has not moved yet, so the held point loses no
        // place.
        platform::JobHold::afterJob(this, [this] { timChart_Timer(); });
        return;
    }
    // 15 units are one image pixel, so the short scale fills a new column at each tick, while on
    // the long scale 15 ticks share one.
    m_plotX += m_shortOn ? 15 : 1;
    ++m_plotCount;
    // Tested before drawing: on the short scale tick 600 reaches 9000 and ends the run, so 599
    // points are plotted.
    if (m_plotX >= ScaleW) {
        plotEnd();
        return;
    }
    // Holds what this tick draws; the marks of the tick before are dropped.
    m_marks.clear();
    const bool first = m_plotCount == 1;
    picCanbus->begin();
    for (int i = 0; i < Channels; ++i) {
        const size_t c = size_t(i);
        // A channel without reply gets no point, and its previous text stays as it was, so its
        // next segment starts from the last value plotted.
        if (m_model.Ch_noreply[c] != 0)
            continue;
        for (int kind = 0; kind < 2; ++kind) {
            const bool sv = kind == 1;
            if ((sv ? m_svSel[c] : m_pvSel[c]) != 1)
                continue;
            QString &now = sv ? m_svNow[c] : m_pvNow[c];
            QString &before = sv ? m_svPrev[c] : m_pvPrev[c];
            const qint32 colour = sv ? m_model.Svchart_color[c] : m_model.Pvchart_color[c];
            // Turns the present and the previous text into heights on the scale, using the limits
            // that ScaleSet left in m_yHigh, m_yLow and m_yUnit.
            const TracePoint t = tracePoint(now, before, first, m_yHigh, m_yLow, m_yUnit);
            picCanbus->point(m_plotX, t.y, rgbFromBgr(colour));
            // Updated after tracePoint has used the old text; done earlier, both heights would
            // come from the same value and the segment would vanish.
            before = now;
            // The segment stands upright at the present position, from the previous height to the
            // new one, so a jump between two ticks shows as a closed step and not as two loose
            // points.
            picCanbus->line(m_plotX, t.prevY, m_plotX, t.y, rgbFromBgr(colour));
            m_marks.push_back({i, sv, m_plotX, t.y, t.prevY, colour});
        }
    }
    picCanbus->end();
}

bool Varkel_ChartCtl::timerActive() const
{
    return timChart->isActive();
}

int Varkel_ChartCtl::timerInterval() const
{
    return timChart->interval();
}

// ---------------------------------------------------------------- scale handlers

void Varkel_ChartCtl::optLong_Click()
{
    m_model.Chart_XScaleLong = 1;
    m_files.writeSharedLong(Rec::XScaleLong, 1);
    ScaleSet();
}

void Varkel_ChartCtl::optShort_Click()
{
    m_model.Chart_XScaleLong = 0;
    m_files.writeSharedLong(Rec::XScaleLong, 0);
    ScaleSet();
}

void Varkel_ChartCtl::updChartitv_Change()
{
    m_model.Chart_XScaleTime = toLong(leadingNumber(lblChartitv->text()));
    m_files.writeSharedLong(Rec::XScaleTime, m_model.Chart_XScaleTime);
    ScaleSet();
}

// The lines of the old division would stay in the retained picture, so it is wiped before the grid
// is drawn anew. The traces go with them.
void Varkel_ChartCtl::UpDown1_Change()
{
    m_model.Chart_YScaleDivision = toInteger(leadingNumber(Lbl_Y->text()));
    m_files.writeSharedInteger(Rec::YScaleDivision, m_model.Chart_YScaleDivision);
    picCanbus->clear();
    ScaleSet();
}

// Keeps the low limit below the high one after a step of either. With last limits of 100 and 50,
// stepping the high one down to 50 makes them equal, so its label goes back to 100. Only the limit
// that was stepped is restored.
void Varkel_ChartCtl::yLimitChanged(bool high)
{
    m_yHigh = toInteger(leadingNumber(lblSH->text()));
    m_yLow = toInteger(leadingNumber(lblSL->text()));
    QLabel *label = high ? static_cast<QLabel *>(lblSH) : static_cast<QLabel *>(lblSL);
    qint16 &last = high ? m_model.YScaleHigh_last : m_model.YScaleLow_last;
    if (m_yLow >= m_yHigh)
        label->setText(QString::number(last));
    // Read from the label again, so the accepted and the restored number take the same path into
    // the model and the record.
    last = toInteger(leadingNumber(label->text()));
    if (high) {
        m_model.Chart_YScaleHigh = last;
        m_files.writeSharedLong(Rec::YScaleHigh, m_model.Chart_YScaleHigh);
    } else {
        m_model.Chart_YScaleLow = last;
        m_files.writeSharedLong(Rec::YScaleLow, m_model.Chart_YScaleLow);
    }
    picCanbus->clear();
    // Also replaces m_yHigh and m_yLow, which after a refused step still hold the rejected number.
    ScaleSet();
}

void Varkel_ChartCtl::updSH_Change()
{
    yLimitChanged(true);
}

void Varkel_ChartCtl::updSL_Change()
{
    yLimitChanged(false);
}

// Asks the host for a limit dialog filled with the present number. YScale_edit tells which limit
// is meant, 0 for high and 1 for low, and is set before the signal because a directly connected
// receiver runs inside the emit.
void Varkel_ChartCtl::lblSH_Click()
{
    if (!lblSH->isEnabled())
        return;
    platform::beep();
    m_model.YScale_edit = 0;
    emit yLimitDialogRequested(numberText(leadingNumber(lblSH->text())));
}

void Varkel_ChartCtl::lblSL_Click()
{
    if (!lblSL->isEnabled())
        return;
    platform::beep();
    m_model.YScale_edit = 1;
    emit yLimitDialogRequested(numberText(leadingNumber(lblSL->text())));
}

// ---------------------------------------------------------------- selection panel

void Varkel_ChartCtl::buildSelectPage()
{
    const int base = selectPageBase();
    const int last = base == 80 ? 14 : 39;
    for (int i = 0; i <= last; ++i) {
        const int c = base + i;
        QPushButton *pv = cmdDev[size_t(i)];
        QPushButton *sv = cmdDev1[size_t(i)];
        if (m_model.Ch_noreply[size_t(c)] != 0) {
            pv->hide();
            sv->hide();
            continue;
        }
        const QString name = channelName(c);
        // The text is set before the colouring, because colourSelectButton fits the font to it.
        pv->setText(name);
        sv->setText(name);
        pv->show();
        sv->show();
        colourSelectButton(pv, m_pvSel[size_t(c)] == 1, m_model.Pvchart_color[size_t(c)]);
        colourSelectButton(sv, m_svSel[size_t(c)] == 1, m_model.Svchart_color[size_t(c)]);
    }
    // Buttons 15 and up have no channel on the last page, and pressing one would lead beyond the
    // channel range.
    if (base == 80) {
        for (int i = 15; i < BoardRows; ++i) {
            cmdDev[size_t(i)]->hide();
            cmdDev1[size_t(i)]->hide();
        }
    }
}

// The panel opens only while no run is active. Start and Stop are then locked until
// cmdSelend_Click frees them, so a run cannot begin with a half-made selection.
void Varkel_ChartCtl::cmdChartsel_Click()
{
    buildSelectPage();
    if (m_plotRun == 0) {
        frmChartsel->show();
        frmChartsel->raise();
        cmdRUN->setEnabled(false);
        cmdStop->setEnabled(false);
    }
}

void Varkel_ChartCtl::TabStrip2_Click()
{
    buildSelectPage();
}

// Toggles the PV trace of a channel and remembers it as the target of the colour button. The
// change lives in memory until cmdSelend_Click writes it.
void Varkel_ChartCtl::cmdDev_Click(int index)
{
    // 0 stands for PV and 1 for SV; cmdColor_Click picks the colour array by it.
    m_colorKind = 0;
    const int c = selectPageBase() + index;
    if (index < 0 || !Model::validCh(c))
        return;
    QPushButton *b = cmdDev[size_t(index)];
    if (m_pvSel[size_t(c)] == 1) {
        m_pvSel[size_t(c)] = 0;
        m_colorCh = c;
        // The colour is ignored for a button that is not selected, so 0 merely fills the place.
        colourSelectButton(b, false, 0);
        cmdColor->setEnabled(false);
    } else {
        m_pvSel[size_t(c)] = 1;
        cmdColor->setEnabled(true);
        m_colorCh = c;
        colourSelectButton(b, true, m_model.Pvchart_color[size_t(c)]);
    }
}

// The same toggle for the SV trace, with the kind set to 1. The last button pressed in either
// block decides what the colour button changes.
void Varkel_ChartCtl::cmdDev1_Click(int index)
{
    m_colorKind = 1;
    const int c = selectPageBase() + index;
    if (index < 0 || !Model::validCh(c))
        return;
    QPushButton *b = cmdDev1[size_t(index)];
    if (m_svSel[size_t(c)] == 1) {
        m_svSel[size_t(c)] = 0;
        m_colorCh = c;
        colourSelectButton(b, false, 0);
        cmdColor->setEnabled(false);
    } else {
        m_svSel[size_t(c)] = 1;
        cmdColor->setEnabled(true);
        m_colorCh = c;
        colourSelectButton(b, true, m_model.Svchart_color[size_t(c)]);
    }
}

void Varkel_ChartCtl::cmdColor_Click()
{
    const int base = selectPageBase();
    const int last = base == 80 ? 14 : 39;
    const std::optional<QColor> chosen = m_chooseColour ? m_chooseColour() : std::nullopt;
    if (!chosen || !chosen->isValid())
        return; // Cancel: no change
    // The model and the records hold colours in BGR order, while Qt works in RGB.
    const qint32 v = bgrFromColour(*chosen);
    const bool pv = m_colorKind == 0;
    (pv ? m_model.Pvchart_color : m_model.Svchart_color)[size_t(m_colorCh)] = v;
    // The operator may have changed the tab since pressing the button. With channel 10 remembered
    // and the second page open, base is 40 and no button may be recoloured, as the one in that
    // place belongs to another channel.
    if (m_colorCh >= base && m_colorCh <= base + last) {
        QPushButton *b = pv ? cmdDev[size_t(m_colorCh - base)] : cmdDev1[size_t(m_colorCh - base)];
        colourSelectButton(b, true, v);
    }
    // The record is written whichever page is shown, so a colour chosen for a channel of
    // another page is kept even when the panel is never closed with Selection completed.
    m_files.writeLong(pv ? Trace::Pv : Trace::Sv, Rec::ColourFirst + m_colorCh, v);
}

// Closes the panel, frees Start and Stop, and writes colours and selections of all channels, not
// just of the page shown. The board's text colours follow at once.
void Varkel_ChartCtl::cmdSelend_Click()
{
    frmChartsel->hide();
    cmdRUN->setEnabled(true);
    cmdStop->setEnabled(true);
    m_files.writeColoursAndSelections(Trace::Pv, m_model.Pvchart_color, m_pvSel);
    m_files.writeColoursAndSelections(Trace::Sv, m_model.Svchart_color, m_svSel);
    text_color_ref();
}

// Loads the selections from the records and recolours the open panel page and the board. The
// colours are not read here but taken from the model, so they have to be there before the call.
// Button names are left to buildSelectPage.
void Varkel_ChartCtl::color_set()
{
    m_pvSel = m_files.readSelections(Trace::Pv);
    m_svSel = m_files.readSelections(Trace::Sv);
    const int base = selectPageBase();
    const int last = base == 80 ? 14 : 39;
    for (int i = 0; i <= last; ++i) {
        const size_t c = size_t(base + i);
        colourSelectButton(cmdDev[size_t(i)], m_pvSel[c] == 1, m_model.Pvchart_color[c]);
        colourSelectButton(cmdDev1[size_t(i)], m_svSel[c] == 1, m_model.Svchart_color[c]);
    }
    text_color_ref();
}

// Colours the board texts of the selected traces on the open page. A trace that is not selected
// keeps its present colour until setChartMaxCh goes over the page.
void Varkel_ChartCtl::text_color_ref()
{
    const int base = 40 * (boardPage() - 1);
    const int last = base == 80 ? 14 : 39;
    for (int i = 0; i <= last; ++i) {
        const size_t c = size_t(base + i);
        const size_t r = size_t(i);
        if (m_pvSel[c] == 1)
            setLabelColour(lblPv[r], m_pvLabelColour[r], m_model.Pvchart_color[c]);
        if (m_svSel[c] == 1)
            setLabelColour(lblSv[r], m_svLabelColour[r], m_model.Svchart_color[c]);
    }
}

// ---------------------------------------------------------------- state reads

QString Varkel_ChartCtl::pvNow(int ch) const
{
    return Model::validCh(ch) ? m_pvNow[size_t(ch)] : QString();
}

QString Varkel_ChartCtl::svNow(int ch) const
{
    return Model::validCh(ch) ? m_svNow[size_t(ch)] : QString();
}

// The text used at the last tick that plotted this trace, from which its next segment starts.
QString Varkel_ChartCtl::pvPrev(int ch) const
{
    return Model::validCh(ch) ? m_pvPrev[size_t(ch)] : QString();
}

QString Varkel_ChartCtl::svPrev(int ch) const
{
    return Model::validCh(ch) ? m_svPrev[size_t(ch)] : QString();
}

qint16 Varkel_ChartCtl::pvSel(int ch) const
{
    return Model::validCh(ch) ? m_pvSel[size_t(ch)] : qint16(0);
}

qint16 Varkel_ChartCtl::svSel(int ch) const
{
    return Model::validCh(ch) ? m_svSel[size_t(ch)] : qint16(0);
}

// ---------------------------------------------------------------- persistence

void Varkel_ChartCtl::InitProperties()
{
    for (int n = 0; n < Channels; ++n)
        m_pvText[size_t(n)] = QStringLiteral("0");
    m_chartMaxCh = 0;
    m_chartTimeMs = 0;
    for (int n = 0; n < Channels; ++n)
        m_svText[size_t(n)] = QStringLiteral("0");
    m_stat.fill(0);
}

// Sets the captions from the string table, then reads the properties one after another. The first
// value that does not convert ends the reading: its key goes to failedKey, if given, and
// properties read before it keep their new values.
bool Varkel_ChartCtl::ReadProperties(const platform::PropertyStore &store, QString *failedKey)
{
    frmXScale->setTitle(LoadResString(str::XAxis));
    optShort->setText(LoadResString(str::Short));
    optLong->setText(LoadResString(str::Long));
    lblChartSpeed->setText(LoadResString(str::RecordingCycle));
    lblSec->setText(LoadResString(str::ChartSec));
    frmYScale->setTitle(LoadResString(str::YAxis));
    lblHi->setText(LoadResString(str::High));
    lblLo->setText(LoadResString(str::Low));
    Label2->setText(LoadResString(str::Division));
    cmdRUN->setText(LoadResString(str::ChartStart));
    cmdStop->setText(LoadResString(str::ChartStop));
    lblXscal[11]->setText(LoadResString(str::ChartMin));
    cmdChartsel->setCaption(LoadResString(str::ChartSelect));
    frmChartsel->setTitle(LoadResString(str::ChartChannelSelection));
    Label1[0]->setText(LoadResString(str::PvChartSelection));
    Label1[1]->setText(LoadResString(str::SvChartSelection));
    cmdColor->setCaption(LoadResString(str::ChartColourHint));
    cmdSelend->setText(LoadResString(str::SelectionCompleted));
    lblMsg->setText(LoadResString(m_plotRun != 0 ? str::ChartRun : str::ChartStandby));

    auto fail = [&](const QString &key) {
        if (failedKey)
            *failedKey = key;
        return false;
    };
    const QVariant textZero = QStringLiteral("0");
    for (int n = 0; n < Channels; ++n) {
        const QString &key = m_pvKey[size_t(n)];
        if (!toText(store.read(key, textZero), &m_pvText[size_t(n)]))
            return fail(key);
    }
    qint64 whole = 0;
    // The range is that of the 16-bit property: a stored 40000 is refused rather than wrapped
    // round.
    if (!toWhole(store.read(QStringLiteral("ChartMaxCh"), short16(0)), -32768, 32767, &whole))
        return fail(QStringLiteral("ChartMaxCh"));
    m_chartMaxCh = qint16(whole);
    // Checked against 32 bits although its default is a 16-bit zero, because periods above 32767
    // ms are valid.
    if (!toWhole(store.read(QStringLiteral("Charttime"), short16(0)), -2147483648.0, 2147483647.0, &whole))
        return fail(QStringLiteral("Charttime"));
    m_chartTimeMs = qint32(whole);
    bool flag = false;
    if (!toBool(store.read(QStringLiteral("XScaleLong"), QVariant(true)), &flag))
        return fail(QStringLiteral("XScaleLong"));
    selectOption(true, flag, false);
    QString text;
    if (!toText(store.read(QStringLiteral("YScaleLow"), QVariant(QStringLiteral("0"))), &text))
        return fail(QStringLiteral("YScaleLow"));
    lblSL->setText(text);
    if (!toText(store.read(QStringLiteral("YScaleHigh"), QVariant(QStringLiteral("400"))), &text))
        return fail(QStringLiteral("YScaleHigh"));
    lblSH->setText(text);
    if (!toBool(store.read(QStringLiteral("XScaleShort"), QVariant(false)), &flag))
        return fail(QStringLiteral("XScaleShort"));
    // Read after XScaleLong, so if both are stored as true the short scale wins, because turning
    // it on clears the other.
    selectOption(false, flag, false);
    if (!toText(store.read(QStringLiteral("XScaleTime"), QVariant(QStringLiteral("5"))), &text))
        return fail(QStringLiteral("XScaleTime"));
    lblChartitv->setText(text);
    if (!toText(store.read(QStringLiteral("YScaleDivision"), QVariant(QStringLiteral("4"))), &text))
        return fail(QStringLiteral("YScaleDivision"));
    Lbl_Y->setText(text);
    for (int n = 0; n < Channels; ++n) {
        const QString &key = m_svKey[size_t(n)];
        if (!toText(store.read(key, textZero), &m_svText[size_t(n)]))
            return fail(key);
    }
    for (int n = 0; n < Channels; ++n) {
        const QString &key = m_statKey[size_t(n)];
        if (!toWhole(store.read(key, short16(0)), -32768, 32767, &whole))
            return fail(key);
        m_stat[size_t(n)] = qint16(whole);
    }
    return true;
}

// Each default repeats the one ReadProperties asks with for the same key; change them together, or
// a value that is absent from the store could be read back as another one.
void Varkel_ChartCtl::WriteProperties(platform::PropertyStore &store) const
{
    const QVariant textZero = QStringLiteral("0");
    for (int n = 0; n < Channels; ++n)
        store.write(m_pvKey[size_t(n)], m_pvText[size_t(n)], textZero);
    store.write(QStringLiteral("ChartMaxCh"), short16(m_chartMaxCh), short16(0));
    store.write(QStringLiteral("Charttime"), QVariant::fromValue<qint32>(m_chartTimeMs), short16(0));
    store.write(QStringLiteral("XScaleLong"), m_longOn, true);
    // The label's text is written as it stands, without turning it into a number, and is read back
    // into the label the same way.
    store.write(QStringLiteral("YScaleLow"), lblSL->text(), QStringLiteral("0"));
    store.write(QStringLiteral("YScaleHigh"), lblSH->text(), QStringLiteral("400"));
    store.write(QStringLiteral("XScaleShort"), m_shortOn, false);
    store.write(QStringLiteral("XScaleTime"), lblChartitv->text(), QStringLiteral("5"));
    store.write(QStringLiteral("YScaleDivision"), Lbl_Y->text(), QStringLiteral("4"));
    for (int n = 0; n < Channels; ++n)
        store.write(m_svKey[size_t(n)], m_svText[size_t(n)], textZero);
    for (int n = 0; n < Channels; ++n)
        store.write(m_statKey[size_t(n)], short16(m_stat[size_t(n)]), short16(0));
}
