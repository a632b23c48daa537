/*
 * Shows a modal dialog around an editable printer list and reports the choice as a position
 * through Prn_Index in the shared model. The constructor fills the widgets and already stores a
 * position, so the model holds an answer before a button is pressed. The two click handlers
 * overwrite it and close the dialog. Both lookups run PrnSearch over m_printers.
 */
#include "dialogs/prnselect.h"

#include "core/Model.h"
#include "platform/ui/TitleRoom.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int prnselect::PrnSearch(const QStringList &printers, const QString &name)
{
    for (int i = 0; i < printers.size(); ++i)
        if (printers.at(i) == name)
            return i;
    return -1;
}

prnselect::prnselect(Model &model, const QStringList &printers, const QString &current, QWidget *parent)
    : QDialog(parent), m(model), m_printers(printers)
{
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    prnName = new QComboBox(this);
    prnName->setObjectName(QStringLiteral("prnName"));
    prnName->setEditable(true);
    // A typed name stays typed; it never joins the list.
    prnName->setInsertPolicy(QComboBox::NoInsert);
    prnName->setMinimumContentsLength(30);
    prnOK = new QPushButton(QStringLiteral("OK"), this);
    prnOK->setObjectName(QStringLiteral("prnOK"));
    prnCancel = new QPushButton(this);
    prnCancel->setObjectName(QStringLiteral("prnCancel"));
    prnOK->setDefault(true);
    // Keeps Cancel from becoming the default button when it gets the focus, so Enter still means
    // OK.
    prnCancel->setAutoDefault(false);

    auto *v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(prnName);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(prnOK);
    buttons->addWidget(prnCancel);
    v->addLayout(buttons);
    connect(prnOK, &QPushButton::clicked, this, [this] { prnOK_Click(); });
    connect(prnCancel, &QPushButton::clicked, this, [this] { prnCancel_Click(); });

    // Load: captions, the current printer's position, the list and the current name.
    setWindowTitle(LoadResString(str::PrinterSelection));
    titleroom::keepTitleWhole(this);
    Label1->setText(LoadResString(str::PrinterName));
    prnCancel->setText(LoadResString(str::Cancel));
    m.Prn_Index = qint16(PrnSearch(m_printers, current));
    prnName->clear();
    prnName->addItems(m_printers);
    // Adding the first entry selects it; the edit field starts with the current name.
    prnName->setCurrentIndex(-1);
    // Must follow setCurrentIndex(-1), which empties the edit field; the other order would lose
    // the name.
    prnName->setEditText(current);
}

void prnselect::prnOK_Click()
{
    // Searches by text, not by the combo box's index, so a typed name counts too: with printers A
    // and B, typing B gives 1 and typing C gives -1. The dialog is accepted either way.
    m.Prn_Index = qint16(PrnSearch(m_printers, prnName->currentText()));
    accept();
}

void prnselect::prnCancel_Click()
{
    m.Prn_Index = -2;
    reject();
}
