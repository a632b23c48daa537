#include "app/OpuningDisp.h"

#include "platform/ui/JobHold.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

OpuningDisp::OpuningDisp(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("OpuningDisp"));
    auto *v = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label2 = new QLabel(QStringLiteral("QTR-13A Monitoring Software"), this);
    Image1 = new QLabel(this);
    Image1->setMinimumSize(495, 200);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(
        QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1c3f7a, stop:1 #4f86c6);"
                       " color: white; font-size: 28pt; font-weight: bold; }"));
    Image1->setText(QStringLiteral("QTR-100"));
    Label4 = new QLabel(QStringLiteral("KDV-QTR01M"), this);
    Label3 = new QLabel(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 95);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    QFont big = Label2->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label2->setFont(big);
    for (QLabel *l : {Label1, Label2, Label3, Label4})
        l->setAlignment(Qt::AlignCenter);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addWidget(Image1, 1);
    v->addWidget(Label4);
    v->addWidget(Label3);
    v->addWidget(ProgressBar1);

    // Form_Load: the three texts from the string table.
    setWindowTitle(LoadResString(str::ProgramName));
    // Closing it ends the program, also while the scan holds the line.
    platform::JobHold::closeAtOnce(this);
    Label1->setText(LoadResString(str::MakerName));
    Label3->setText(LoadResString(str::WaitAMoment));
}

void OpuningDisp::closeEvent(QCloseEvent *event)
{
    if (!event->spontaneous()) {
        QWidget::closeEvent(event);
        return;
    }
    // It stays until the end, which follows within moments; closed now it could be the
    // last window and end the event loop without the exit save.
    event->ignore();
    emit endRequested();
}

void OpuningDisp::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        emit firstPaint();
    }
}
