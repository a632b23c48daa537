#pragma once
// The trend chart: plots PV and SV of the chosen channels against time on its own timer,
// shows a page of 40 channels' latest texts on its value board, and keeps trace colours,
// selections and scale settings in the two chart settings files (ChartFiles).
//
// The host (the main window) drives it through the typed setters below: every display
// refresh sets the 190 PV/SV texts, every poll step sets ChartMaxCh. Each setter that
// stores a value emits propertyChanged(name) with the property's own name afterwards.
#include "controls/chart/ChartFiles.h"
#include "core/BgrColour.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTimer;
struct Model;

namespace platform {
class PropertyStore;
class Settings;
} // namespace platform

namespace chart {
class ChartUpDown;
class ClickLabel;
class PlotCanvas;
class WrapButton;

// One trace's drawing on the latest tick (kept for that tick only).
struct PlotMark {
    int ch = 0;
    bool sv = false;
    int x = 0;
    int y = 0;
    qint64 prevY = 0;
    qint32 colour = 0; // 0x00BBGGRR
};

// 0x00BBGGRR to a colour and back.
using ::bgrFromColour;
using ::colourFromBgr;
} // namespace chart

class Varkel_ChartCtl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Channels = 95;
    static constexpr int BoardRows = 40;

    Varkel_ChartCtl(Model &model, platform::Settings &settings, QWidget *parent = nullptr);
    ~Varkel_ChartCtl() override;

    // ---- methods the host calls
    void ScaleSet();
    void text_color_ref();
    void color_set();
    void auto_run();

    // ---- per-channel properties (ch 0..94; others are ignored / read empty)
    QString pvCaption(int ch) const;
    void setPvCaption(int ch, const QString &text);
    QString svCaption(int ch) const;
    void setSvCaption(int ch, const QString &text);
    qint16 statCaption(int ch) const;
    void setStatCaption(int ch, qint16 value);
    qint16 chartMaxCh() const { return m_chartMaxCh; }
    void setChartMaxCh(qint16 m);

    // ---- scale and timing properties
    qint32 charttime() const { return m_chartTimeMs; }
    void setCharttime(qint32 ms);
    bool xScaleLong() const;
    void setXScaleLong(bool on);
    bool xScaleShort() const;
    void setXScaleShort(bool on);
    QString xScaleTime() const;
    void setXScaleTime(const QString &text);
    QString yScaleHigh() const;
    void setYScaleHigh(const QString &text);
    QString yScaleLow() const;
    void setYScaleLow(const QString &text);
    QString yScaleDivision() const;
    void setYScaleDivision(const QString &text);

    // ---- persistence in the host's property store (293 keys)
    void InitProperties();
    // False when a stored value does not convert to its key's type; reading stops there
    // and *failedKey names the key.
    bool ReadProperties(const platform::PropertyStore &store, QString *failedKey = nullptr);
    void WriteProperties(platform::PropertyStore &store) const;

    // ---- operator actions (also callable by the host and tests)
    void cmdRUN_Click();
    void cmdStop_Click();
    void optLong_Click();
    void optShort_Click();
    void updChartitv_Change();
    void UpDown1_Change();
    void updSH_Change();
    void updSL_Change();
    void lblSH_Click();
    void lblSL_Click();
    void timChart_Timer();
    void cmdChartsel_Click();
    void TabStrip2_Click();
    void cmdDev_Click(int index);
    void cmdDev1_Click(int index);
    void cmdColor_Click();
    void cmdSelend_Click();

    // ---- state
    qint16 plotRun() const { return m_plotRun; }
    int plotX() const { return m_plotX; }
    int plotCount() const { return m_plotCount; }
    int yHigh() const { return m_yHigh; }
    int yLow() const { return m_yLow; }
    QString pvNow(int ch) const;
    QString svNow(int ch) const;
    QString pvPrev(int ch) const;
    QString svPrev(int ch) const;
    qint16 pvSel(int ch) const;
    qint16 svSel(int ch) const;
    int colorCh() const { return m_colorCh; }
    int colorKind() const { return m_colorKind; }
    bool timerActive() const;
    int timerInterval() const;
    const std::vector<chart::PlotMark> &lastTickMarks() const { return m_marks; }
    chart::ChartFiles &chartFiles() { return m_files; }

    // The colour dialog; returns nothing when the operator cancels. Tests replace it.
    using ColourChooser = std::function<std::optional<QColor>()>;
    void setColourChooser(ColourChooser chooser) { m_chooseColour = std::move(chooser); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // ---- constituent controls, under the original chart control's names
    chart::PlotCanvas *picCanbus = nullptr;
    QTimer *timChart = nullptr;
    QLabel *lblMsg = nullptr;
    QGroupBox *frmXScale = nullptr;
    QRadioButton *optShort = nullptr;
    QRadioButton *optLong = nullptr;
    QLabel *lblChartSpeed = nullptr;
    QLabel *lblChartitv = nullptr;
    QLabel *lblSec = nullptr;
    chart::ChartUpDown *updChartitv = nullptr;
    QGroupBox *frmYScale = nullptr;
    QLabel *lblHi = nullptr;
    chart::ClickLabel *lblSH = nullptr;
    chart::ChartUpDown *updSH = nullptr;
    QLabel *lblLo = nullptr;
    chart::ClickLabel *lblSL = nullptr;
    chart::ChartUpDown *updSL = nullptr;
    QLabel *Lbl_Y = nullptr;
    chart::ChartUpDown *UpDown1 = nullptr;
    QLabel *Label2 = nullptr;
    std::array<QLabel *, 12> lblXscal{};
    std::array<QLabel *, 3> lblYscal{};
    QPushButton *cmdRUN = nullptr;
    QPushButton *cmdStop = nullptr;
    chart::WrapButton *cmdChartsel = nullptr;
    // selection panel
    QGroupBox *frmChartsel = nullptr;
    QTabBar *TabStrip2 = nullptr;
    std::array<QLabel *, 2> Label1{};
    std::array<QPushButton *, BoardRows> cmdDev{};
    std::array<QPushButton *, BoardRows> cmdDev1{};
    chart::WrapButton *cmdColor = nullptr;
    QPushButton *cmdSelend = nullptr;
    // value board
    QTabBar *TabStrip1 = nullptr;
    QFrame *Frame1 = nullptr;
    std::array<QLabel *, BoardRows> lblName{};
    std::array<QLabel *, BoardRows> lblPv{};
    std::array<QLabel *, BoardRows> lblSv{};

signals:
    void propertyChanged(const QString &name);
    // Text for panel 3 of the host's status bar ("Chart run" / "Chart standby").
    void statusText(const QString &text);
    // The Y limit labels ask the host to open the Y limit dialog; YScale_edit is already
    // set (0 high, 1 low). nowText: the limit's number as the dialog shows it.
    void yLimitDialogRequested(const QString &nowText);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void buildControls();
    void buildSelectionPanel();
    void buildBoard();
    void layoutControls();
    void setRunState(bool running);
    void enableStartList(bool on, bool includeChartsel);
    void plotEnd();
    void buildSelectPage();
    void colourSelectButton(QPushButton *b, bool selected, qint32 colour);
    void setLabelColour(QLabel *l, qint32 &applied, qint32 colour);
    void selectOption(bool longMode, bool on, bool notify);
    void yLimitChanged(bool high);
    int selectPageBase() const;
    int boardPage() const;
    QString channelName(int ch) const;
    void writeRunRecords();

    Model &m_model;
    platform::Settings &m_settings;
    chart::ChartFiles m_files;
    ColourChooser m_chooseColour;

    // property members
    std::array<QString, Channels> m_pvText, m_svText, m_pvNow, m_svNow, m_pvPrev, m_svPrev;
    std::array<qint16, Channels> m_stat{};
    qint16 m_chartMaxCh = 0;
    bool m_longOn = true, m_shortOn = false; // the X mode options' selection
    qint32 m_chartTimeMs = 0;

    // plot state
    qint16 m_plotRun = 0;
    int m_plotX = 0;
    int m_plotCount = 0;
    int m_yHigh = 0, m_yLow = 0;
    float m_yUnit = 0.0f;
    std::vector<chart::PlotMark> m_marks;

    // selection state
    std::array<qint16, Channels> m_pvSel{}, m_svSel{};
    int m_colorCh = 0;
    int m_colorKind = 0;

    // board: colour last given to each label, so unchanged colours cost nothing
    std::array<qint32, BoardRows> m_pvLabelColour{}, m_svLabelColour{};

    // names built once
    std::array<QString, Channels> m_pvKey, m_svKey, m_statKey, m_nameKey, m_nameDefault;
};
