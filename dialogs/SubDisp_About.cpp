/*
 * Builds the whole version window in the constructor: widgets and layout first, then the caption
 * and product name from the string table and the version from the class constants. Nothing in it
 * changes afterwards, and OK only beeps and closes. The window is non-modal and deletes itself on
 * closing, so it must be created with new.
 */
#include "dialogs/SubDisp_About.h"

#include "platform/ui/Beep.h"
#include "platform/ui/TitleRoom.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

QString SubDisp_About::versionText(int major, int minor, int revision)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

SubDisp_About::SubDisp_About(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setBold(true);
    // Scales whatever size the style gives the label: a 10-point font becomes 13 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);
    // The enlarged font's line is a fraction of a pixel taller than the label's whole
    // pixels; centred, its descenders would lose that fraction.
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label6 = new QLabel(QStringLiteral("KDV-QTR01M"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label3 = new QLabel(QStringLiteral("Version"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);

    auto *g = new QGridLayout(this);
    // The icon spans the three text rows; its column is at least 64 pixels wide for a 48-pixel
    // picture, which keeps the text clear of it.
    g->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    g->addWidget(Label1, 0, 1, 1, 2);
    g->addWidget(Label6, 1, 1, 1, 2);
    g->addWidget(Label3, 2, 1);
    g->addWidget(Label4, 2, 2);
    g->setColumnStretch(2, 1);
    g->setColumnMinimumWidth(0, 64);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    g->addLayout(buttons, 3, 0, 1, 3);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Load: caption, product name, version.
    setWindowTitle(LoadResString(str::VersionInformation));
    titleroom::keepTitleWhole(this);
    Label1->setText(LoadResString(str::ProgramName));
    Label4->setText(versionText(Major, Minor, Revision));
}

void SubDisp_About::Command1_Click()
{
    platform::beep();
    // With WA_DeleteOnClose set, accept() also gets the dialog deleted, so it stays the last step.
    accept();
}
