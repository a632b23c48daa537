#pragma once
// One controller output (MV, tenths of a percent) as a horizontal bar over a fixed
// scale from -5.0 % to 105.0 %, ticks every 10 % and the scale texts 0, 50 and 100.
//
// Geometry in twips (15 to a screen pixel), as the stored layout gives it: 0 % lies at
// x = 340 and 100 % at x = 2340, so one tenth of a percent is 2 twips. The bar's left
// edge never moves; only its width follows the value, and only when the value's text
// changes (a set to the value already shown repaints nothing).
//
// BackColor, ForeColor, Enabled, Font, BackStyle, BorderStyle, MaxValue and MinValue
// are held and stored for the host only; none of them changes the picture.

#include "core/BgrColour.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace platform {
class PropertyStore;
}

class MV_BerGraph : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(int ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ storedEnabled WRITE setStoredEnabled)
    Q_PROPERTY(QFont Font READ storedFont WRITE setStoredFont)
    Q_PROPERTY(short BackStyle READ backStyle WRITE setBackStyle)
    Q_PROPERTY(short BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(short MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(short MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(short MvValue READ mvValue WRITE setMvValue)
    Q_PROPERTY(QVariant MvColor READ mvColor WRITE setMvColor)

public:
    static constexpr int TwipsPerPixel = 15;
    static constexpr int LayoutWidth = 2595, LayoutHeight = 825;
    static constexpr qint32 DefaultColor = displaycolour::Blue;
    // The background spans 240 to 2442; a bar from 240 ends on it at 105 %.
    static constexpr int MaxBarWidth = 2200;

    // The control as laid out: bar at 241,121, 15 wide, blue; text trigger "Text1".
    // Call InitProperties() for a new instance or ReadProperties() for a stored one.
    explicit MV_BerGraph(QWidget *parent = nullptr);

    // New instance: every member at its default, bar width from "0" (100), the bar
    // moved to the background's top left corner. The bar's colour is not touched.
    void InitProperties();
    // Straight into the members; neither the bar nor its text trigger is touched.
    void ReadProperties(const platform::PropertyStore &store);
    void WriteProperties(platform::PropertyStore &store) const;

    qint32 backColor() const { return m_backColor; }
    void setBackColor(qint32 c);
    qint32 foreColor() const { return m_foreColor; }
    void setForeColor(qint32 c);
    // Named apart from QWidget's own enabled/font: these are held, never applied.
    bool storedEnabled() const { return m_enabled; }
    void setStoredEnabled(bool on);
    QFont storedFont() const { return m_font; }
    void setStoredFont(const QFont &f);
    qint16 backStyle() const { return m_backStyle; }
    void setBackStyle(qint16 v);
    qint16 borderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 v);
    qint16 maxValue() const { return m_maxValue; }
    void setMaxValue(qint16 v);
    qint16 minValue() const { return m_minValue; }
    void setMinValue(qint16 v);

    // The output in tenths of a percent. The get also writes the value's text into the
    // trigger, so a bar that does not match the value yet is set.
    qint16 mvValue();
    void setMvValue(qint16 v);

    // The bar colour, kept as given (any numeric type); painted as a 24-bit colour with
    // red in the low byte. The get paints the bar with it again.
    QVariant mvColor();
    void setMvColor(const QVariant &c);
    void setMvColor(qint32 c) { setMvColor(QVariant(c)); }

    // Kept for hosts that call it; it does nothing.
    void Refresh() {}

    // What the operator sees.
    QRect barTwips() const { return m_bar; }
    QRect barRect() const { return toPixels(m_bar); }
    QRect backRect() const { return toPixels(m_back); }
    QColor barColor() const { return m_barColor; }
    QString triggerText() const { return m_text1; }

    // Bar width in twips for an output in tenths of a percent.
    static int barWidthFor(double tenths);
    static QRect toPixels(const QRect &tw);

    QSize sizeHint() const override;

signals:
    // A set operation stored a value under the key of this name.
    void propertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setTriggerText(const QString &text);
    void paintColor(const QVariant &c);
    QFont ambientFont() const;

    qint32 m_backColor = 0;
    qint32 m_foreColor = 0;
    bool m_enabled = false;
    QFont m_font;
    qint16 m_backStyle = 0;
    qint16 m_borderStyle = 0;
    qint16 m_maxValue = 1050;
    qint16 m_minValue = -50;
    qint16 m_mvValue = 0;
    QVariant m_mvColor = QVariant(qint32(DefaultColor));

    QString m_text1 = QStringLiteral("Text1");
    const QRect m_back{240, 120, 2202, 372};
    QRect m_bar{241, 121, 15, 370};
    QColor m_barColor;
    QFont m_scaleFont;
};
