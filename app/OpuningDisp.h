#pragma once
// The opening window: shown while the port is set up and the channels are scanned.
#include <QWidget>

class QLabel;
class QProgressBar;

class OpuningDisp : public QWidget
{
    Q_OBJECT
public:
    explicit OpuningDisp(QWidget *parent = nullptr);

    // True once the window has been painted.
    bool painted() const { return m_painted; }

    QLabel *Label1 = nullptr; // maker's name
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr; // "Wait for a moment."
    QLabel *Label4 = nullptr;
    QLabel *Image1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

signals:
    // The window's first paint: it is on screen from here on.
    void firstPaint();
    // The operator closed the window while the program starts: the program is to end as
    // on an end request. (Its own close when the scan is over says nothing.)
    void endRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_painted = false;
};
