#pragma once
// Small constituent controls of the trend chart: an up-down bound to the label that shows
// its value, a label that can be clicked, and a button whose caption wraps.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

class QToolButton;

namespace chart {

// Steps the number shown in its buddy label by step within [min, max]. The label is the
// only store: each step starts from the label's number (limited to the range), so a
// number put there by a property or a refused step is taken up as it is.
class ChartUpDown : public QWidget
{
    Q_OBJECT
public:
    ChartUpDown(QLabel *buddy, int min, int max, int step, QWidget *parent = nullptr);

    // One step as the operator's click makes it; false when the value is at its end.
    bool stepUp();
    bool stepDown();

signals:
    void changed();

protected:
    void changeEvent(QEvent *e) override;

private:
    bool stepBy(int delta);
    QLabel *m_buddy;
    int m_min, m_max, m_step;
    QToolButton *m_up, *m_down;
};

class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};

// A push button with a caption that wraps over several lines.
class WrapButton : public QPushButton
{
    Q_OBJECT
public:
    explicit WrapButton(const QString &text, QWidget *parent = nullptr);
    void setCaption(const QString &text);
    QString caption() const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    QLabel *m_label;
};

} // namespace chart
