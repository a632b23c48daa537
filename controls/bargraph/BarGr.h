#pragma once
// One channel's PV as a vertical bar between its scaling limits, coloured by the
// channel's alarm state. Channel number and upper limit above the bar, lower limit and
// the value below it, a scale of short ticks to its right.
//
// Geometry is kept in twips (1/1440 inch, 15 to a screen pixel) like the stored layout,
// and only converted to pixels when painting. Every constituent "label" is painted by
// the control itself: no child widgets, so 95 instances stay cheap.
//
// Min, Max and NrPM have no member of their own: their store is the text the operator
// sees, and a get parses that text back (Max 99.96 with one decimal reads back as 100).
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "core/BgrColour.h"
#include "core/RangeRules.h"

#include <array>

struct Model;
namespace platform {
class PropertyStore;
}

class QPainter;

class BarGr : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString TipText READ tipText WRITE setTipText)
    Q_PROPERTY(uchar NrPM READ nrPM WRITE setNrPM)
    Q_PROPERTY(uchar NrIntervals READ nrIntervals WRITE setNrIntervals)
    Q_PROPERTY(uchar NumDecimals READ numDecimals WRITE setNumDecimals)
    Q_PROPERTY(float Value READ value WRITE setValue)
    Q_PROPERTY(float AlarmMin READ alarmMin WRITE setAlarmMin)
    Q_PROPERTY(float AlarmMax READ alarmMax WRITE setAlarmMax)
    Q_PROPERTY(float Min READ min WRITE setMin)
    Q_PROPERTY(float Max READ max WRITE setMax)
    Q_PROPERTY(short Alarmstatas READ alarmstatas WRITE setAlarmstatas)

public:
    static constexpr int TwipsPerPixel = 15;
    // Layout extent and the smallest size the control accepts, in twips.
    static constexpr int LayoutWidth = 510, LayoutHeight = 2745;
    static constexpr int MinWidth = 300, MinHeight = 1000;
    static constexpr quint8 MaxIntervals = 50;
    static constexpr quint8 MaxDecimals = 5;
    static constexpr qint32 DefaultBarColor = displaycolour::Blue;
    static constexpr qint32 FaultColor = displaycolour::Red;

    // The painted parts, for hit tests and for hosts/tests that look at the picture.
    enum class Part { Index, MaxText, Back, Bar, MinText, ValueText };

    // The model gives the alarm colours and takes the edit target of the limit labels.
    explicit BarGr(Model &model, QWidget *parent = nullptr);

    QString tipText() const { return m_tipText; }
    void setTipText(const QString &text);

    quint8 nrPM() const;
    void setNrPM(quint8 n);

    quint8 nrIntervals() const { return m_nrIntervals; }
    void setNrIntervals(quint8 n); // above 50: warning, then 50

    quint8 numDecimals() const { return m_numDecimals; }
    void setNumDecimals(quint8 n); // above 5: warning, then 5

    float value() const { return m_value; }
    void setValue(float v); // stores, runs SetValue

    float alarmMin() const { return m_alarmMin; }
    void setAlarmMin(float v);
    float alarmMax() const { return m_alarmMax; }
    void setAlarmMax(float v);

    float min() const; // the lower limit text read as a number
    void setMin(float v);
    float max() const; // the upper limit text read as a number
    void setMax(float v);

    short alarmstatas() const { return 0; } // the status word is not kept
    void setAlarmstatas(short status);

    // Lays out the parts for the present size, redraws the ticks, then SetValue.
    void Redraw();
    // Bar and value text from Value, Min, Max and NumDecimals.
    void SetValue();
    // Kept for hosts that call it; it does nothing.
    void SetAlarm() {}

    void ReadProperties(const platform::PropertyStore &store);
    void WriteProperties(platform::PropertyStore &store) const;

    // What the operator sees.
    QString indexText() const { return m_indexText; }
    QString maxText() const { return m_maxText; }
    QString minText() const { return m_minText; }
    QString valueText() const { return m_valueText; }
    QColor barColor() const { return m_barColor; }
    bool barVisible() const { return m_barVisible; }
    QRect partTwips(Part p) const;                     // geometry in twips
    QRect partRect(Part p) const;                      // the same in pixels of this widget
    QVector<int> tickTwips() const { return m_ticks; } // y of each tick, twips

    // The channel's alarm colour for a status word (the colours of the model).
    static qint32 alarmColor(const Model &model, int status);
    // Text rules, shared with the tests.
    static QString limitText(float v, int decimals);
    static QString valueText(float v, int decimals);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A set operation stored a value under the key of this name.
    void propertyChanged(const QString &name);
    // The operator clicked the control outside the two limit labels.
    void Click();
    // A limit label was clicked for a channel not auto-tuning: EditCh and Sel_item
    // (the scaling high or low limit) are set and the range rule has filled the edit block with the
    // clicked caption as the current value. The host labels the scaling-limit entry
    // dialog from range (Now_data, Limit_data), empties its entry and shows it.
    void limitDialogRequested(int item, const RangeResult &range);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void limitClicked(int item, const QString &caption);
    void setCaption(QString &caption, const QString &text, Part part);
    void layOutCaption(Part part, const QString &text);
    QRect labelRect(Part part) const;
    QRect textRect(Part part) const;
    QRect captionReach(Part part) const;
    void drawCaption(QPainter &p, Part part, const QRect &r);
    void setBar(bool visible, int top, int height);
    void flushDirty();
    int partAt(const QPoint &pos) const; // Part as int, or -1 for the free surface
    static QRect toPixels(const QRect &tw);

    Model &m_model;

    QString m_tipText;
    quint8 m_nrIntervals = 0;
    quint8 m_numDecimals = 0;
    float m_value = 0;
    float m_alarmMin = 0, m_alarmMax = 0;

    // Captions, and the numbers parsed from the limit captions when they were written.
    QString m_indexText = QStringLiteral("8888");
    QString m_maxText = QStringLiteral("8888");
    QString m_minText = QStringLiteral("8888");
    QString m_valueText = QStringLiteral("8888");
    double m_maxNum = 8888, m_minNum = 8888;

    // Layout (twips), as laid out until the first Redraw.
    QRect m_index{30, 30, 510, 180};
    QRect m_maxLabel{45, 210, 510, 180};
    QRect m_back{30, 390, 375, 1785};
    QRect m_bar{75, 420, 315, 975};
    QRect m_minLabel{75, 2160, 480, 180};
    QRect m_valueLabel{15, 2430, 510, 255};
    bool m_barVisible = true;
    QColor m_barColor;
    QVector<int> m_ticks;
    QSize m_laidOutFor; // widget size (pixels) of the last Redraw
    QRect m_dirty;      // pixels to repaint, gathered during one operation

    // Captions as laid out for painting, redone only when their text or font changes.
    // They are numbers, so glyphs are looked up one by one instead of shaping the text.
    // The ink is kept because a font's glyphs may reach outside the caption's box, and a
    // repaint must clear what the old caption left there.
    struct Shown {
        QGlyphRun run;
        qreal width = 0;
        QRectF ink; // the glyphs' outlines, relative to the run's origin
    };
    std::array<Shown, 6> m_shown;
    QRawFont m_rawLabelFont, m_rawValueFont;

    QFont m_labelFont;
    int m_pressedPart = -2;
};
