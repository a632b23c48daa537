#pragma once
// Printer selection, the one modal dialog: the installed printers in a list, the current
// printer's name in the edit field (pick one or type a name). It leaves its result in
// Prn_Index: the position of the chosen name in the printer list (the first of equal
// names), -1 when the name matches no printer, -2 after Cancel. The close button leaves
// what its creation set: the position of the current printer, or -1.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
struct Model;

class prnselect : public QDialog
{
    Q_OBJECT
public:
    // printers: device names in the platform's order; current: the current printer's name.
    prnselect(Model &m, const QStringList &printers, const QString &current, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;         // "Printer name"
    QComboBox *prnName = nullptr;     // the list and the edit field
    QPushButton *prnOK = nullptr;     // "OK"
    QPushButton *prnCancel = nullptr; // "Cancel"

    // Position of the first printer whose name is exactly name (case counts, no
    // trimming), else -1.
    static int PrnSearch(const QStringList &printers, const QString &name);

    void prnOK_Click();
    void prnCancel_Click();

private:
    Model &m;
    QStringList m_printers;
};
