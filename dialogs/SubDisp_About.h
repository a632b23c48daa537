#pragma once
// Version information: product name, product code and the program's version.
#include <QDialog>

class QLabel;
class QPushButton;

class SubDisp_About : public QDialog
{
    Q_OBJECT
public:
    explicit SubDisp_About(QWidget *parent = nullptr);

    // The program's version numbers.
    static constexpr int Major = 1, Minor = 0, Revision = 2;
    // "major.minor.revision", each in decimal without leading zeros.
    static QString versionText(int major, int minor, int revision);

    QLabel *Label1 = nullptr;        // product name
    QLabel *Label6 = nullptr;        // "KDV-QTR01M"
    QLabel *Label3 = nullptr;        // "Version"
    QLabel *Label4 = nullptr;        // the version text
    QLabel *Image1 = nullptr;        // the icon
    QPushButton *Command1 = nullptr; // "OK"

    void Command1_Click();
};
