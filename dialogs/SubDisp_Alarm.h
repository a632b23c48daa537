#pragma once
// Alarm colours: the colours of alarms 1 to 4 and of combined alarms. The five swatches
// are a working copy; OK makes them the colours in use (Alm1color .. Alm_other) and
// stores them, Cancel and the close button drop them. Colours are 0x00BBGGRR.
//
// Its load reads the stored colours into the swatches and the colours in use, so the
// next opening after Cancel shows the stored colours again.
#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QColor;
class QLabel;
class QPushButton;
struct Model;
namespace platform {
class Settings;
}

class SubDisp_Alarm : public QDialog
{
    Q_OBJECT
public:
    SubDisp_Alarm(Model &m, platform::Settings &settings, QWidget *parent = nullptr);

    static constexpr int Swatches = 5;
    static constexpr qint32 DefaultColour = 255; // red
    // Settings key of swatch k.
    static QString colourKey(int k);
    // A stored colour text: a decimal number 0..0xFFFFFF, anything else the default.
    static qint32 storedColour(const QString &text);

    std::array<QPushButton *, Swatches> Cmd_Alm{}; // one colour button per swatch
    std::array<QLabel *, Swatches> Lbl_alm{};      // the swatches
    QPushButton *Cmd_Def = nullptr;                // "Return to default"
    QPushButton *Cmd_OK = nullptr;                 // "OK"
    QPushButton *Cmd_End = nullptr;                // "Cancel"

    // Colour of swatch k (0x00BBGGRR), as its background shows it.
    qint32 swatch(int k) const;
    void setSwatch(int k, qint32 colour);

    void Cmd_Alm_Click(int Index);
    void Cmd_Def_Click();
    void Cmd_OK_Click();
    void Cmd_End_Click();

    // The colour dialog: the chosen colour, or nothing when the operator cancelled.
    // Opens with the given colour selected and the custom-colour part shown.
    std::function<std::optional<QColor>(const QColor &initial)> chooseColour;

    // Colour in use for swatch k (Alm1color .. Alm_other of the model).
    static qint32 &colourInUse(Model &m, int k);

private:
    Model &m;
    platform::Settings &m_settings;
    std::array<qint32, Swatches> m_swatch{};
};
