/*
 * Edits five alarm colours through a working copy, m_swatch, which setSwatch() keeps in step with
 * the label backgrounds. The constructor parses the stored texts into the swatches and copies them
 * to the model. The colour buttons and the default button change only the swatches; OK copies
 * these to the model and then to the settings. One index k selects the settings key, caption,
 * button, label and model field, so all of them must keep the same order.
 */
#include "dialogs/SubDisp_Alarm.h"

#include "core/BgrColour.h"
#include "core/Model.h"
#include "dialogs/SettingsSave.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TitleRoom.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QColor>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

const char *const kKeys[SubDisp_Alarm::Swatches] = {"Alm1color", "Alm2color", "Alm3color", "Alm4color", "Alm_other"};
const int kCaptions[SubDisp_Alarm::Swatches] = {str::Alarm1Colour, str::Alarm2Colour, str::Alarm3Colour,
                                                str::Alarm4Colour, str::CombinedAlarmColour};

} // namespace

QString SubDisp_Alarm::colourKey(int k)
{
    return k >= 0 && k < Swatches ? QString::fromLatin1(kKeys[k]) : QString();
}

qint32 SubDisp_Alarm::storedColour(const QString &text)
{
    // ok stays false for empty or non-decimal text. "65280" gives 65280, while "16777216", one
    // above 0xFFFFFF, and "-1" both give the default 255.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    return ok && v >= 0 && v <= 0xFFFFFF ? qint32(v) : DefaultColour;
}

qint32 &SubDisp_Alarm::colourInUse(Model &m, int k)
{
    // Returns a reference, so the same call reads or assigns the model's colour. An index outside
    // 0..3 lands on Alm_other, so callers must check the range themselves.
    switch (k) {
    case 0:
        return m.Alm1color;
    case 1:
        return m.Alm2color;
    case 2:
        return m.Alm3color;
    case 3:
        return m.Alm4color;
    default:
        return m.Alm_other;
    }
}

SubDisp_Alarm::SubDisp_Alarm(Model &model, platform::Settings &settings, QWidget *parent)
    : QDialog(parent), m(model), m_settings(settings)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    chooseColour = [this](const QColor &initial) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, this);
        // getColor() reports a cancel as an invalid colour; it becomes an empty optional here,
        // which leaves the swatch as it was.
        if (!c.isValid())
            return std::nullopt;
        return c;
    };

    auto *g = new QGridLayout(this);
    for (int k = 0; k < Swatches; ++k) {
        Cmd_Alm[size_t(k)] = new QPushButton(this);
        Cmd_Alm[size_t(k)]->setObjectName(QStringLiteral("Cmd_Alm_%1").arg(k));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // one of them.
        Cmd_Alm[size_t(k)]->setAutoDefault(false);
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Lbl_alm_%1").arg(k));
        l->setFrameShape(QFrame::Box);
        l->setMinimumSize(60, 22);
        // A label does not paint its own background by default; without this the palette colour
        // set by setSwatch() would not show.
        l->setAutoFillBackground(true);
        Lbl_alm[size_t(k)] = l;
        g->addWidget(Cmd_Alm[size_t(k)], k, 0);
        g->addWidget(l, k, 1);
        // setSwatch() uses the label pointer, so Lbl_alm must be filled before this call.
        setSwatch(k, DefaultColour);
        connect(Cmd_Alm[size_t(k)], &QPushButton::clicked, this, [this, k] { Cmd_Alm_Click(k); });
    }
    Cmd_Def = new QPushButton(this);
    Cmd_Def->setObjectName(QStringLiteral("Cmd_Def"));
    g->addWidget(Cmd_Def, Swatches, 0);
    Cmd_OK = new QPushButton(QStringLiteral("OK"), this);
    Cmd_OK->setObjectName(QStringLiteral("Cmd_OK"));
    Cmd_End = new QPushButton(this);
    Cmd_End->setObjectName(QStringLiteral("Cmd_End"));
    for (QPushButton *b : {Cmd_Def, Cmd_OK, Cmd_End})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Cmd_OK);
    buttons->addWidget(Cmd_End);
    // Row 6 stays empty as an 8-pixel gap between the default button in row 5 and OK and Cancel in
    // row 7.
    g->setRowMinimumHeight(Swatches + 1, 8);
    g->addLayout(buttons, Swatches + 2, 0, 1, 2);
    connect(Cmd_Def, &QPushButton::clicked, this, [this] { Cmd_Def_Click(); });
    connect(Cmd_OK, &QPushButton::clicked, this, [this] { Cmd_OK_Click(); });
    connect(Cmd_End, &QPushButton::clicked, this, [this] { Cmd_End_Click(); });

    // Load: captions, then the stored colours into the swatches and the colours in use.
    setWindowTitle(LoadResString(str::AlarmColourSetting));
    titleroom::keepTitleWhole(this);
    for (int k = 0; k < Swatches; ++k)
        Cmd_Alm[size_t(k)]->setText(LoadResString(kCaptions[k]));
    Cmd_Def->setText(LoadResString(str::ReturnToDefault));
    Cmd_End->setText(LoadResString(str::Cancel));
    for (int k = 0; k < Swatches; ++k) {
        // The fallback is the default colour as text, "255", so a missing key passes through the
        // same parser as a stored one.
        setSwatch(k, storedColour(m_settings.get(colourKey(k), QString::number(DefaultColour))));
        colourInUse(m, k) = swatch(k);
    }
}

qint32 SubDisp_Alarm::swatch(int k) const
{
    return k >= 0 && k < Swatches ? m_swatch[size_t(k)] : DefaultColour;
}

void SubDisp_Alarm::setSwatch(int k, qint32 colour)
{
    if (k < 0 || k >= Swatches)
        return;
    // Keeps the low 24 bits, so 0x01FF0000 is held as 0xFF0000 and the number saved later stays
    // within what storedColour() accepts.
    m_swatch[size_t(k)] = colour & 0xFFFFFF;
    QLabel *l = Lbl_alm[size_t(k)];
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colourFromBgr(colour));
    l->setPalette(p);
}

void SubDisp_Alarm::Cmd_Alm_Click(int Index)
{
    // An empty std::function throws when called, so a chooser that was cleared makes the click do
    // nothing.
    if (Index < 0 || Index >= Swatches || !chooseColour)
        return;
    // The dialog opens on the colour last confirmed, not on the swatch's working copy.
    const std::optional<QColor> chosen = chooseColour(colourFromBgr(colourInUse(m, Index)));
    if (chosen && chosen->isValid())
        setSwatch(Index, bgrFromColour(*chosen));
}

void SubDisp_Alarm::Cmd_Def_Click()
{
    const platform::MsgAnswer a = platform::messages().show(
        LoadResString(str::AskRevertAlarmColour), LoadResString(str::AlarmColourSetting),
        platform::MsgButtons::OkCancel, platform::MsgIcon::Question);
    if (a != platform::MsgAnswer::Ok)
        return;
    // Only the working copy is reset; Cancel can still drop the change.
    for (int k = 0; k < Swatches; ++k)
        setSwatch(k, DefaultColour);
}

void SubDisp_Alarm::Cmd_OK_Click()
{
    for (int k = 0; k < Swatches; ++k)
        colourInUse(m, k) = swatch(k);
    // Saved as decimal text, the form storedColour() reads back at the next opening.
    for (int k = 0; k < Swatches; ++k)
        m_settings.save(colourKey(k), QString::number(swatch(k)));
    // The result is not used: if the store cannot be written the operator is told, the new colours
    // stay in use and the window still closes.
    syncSettingsOrSay(m_settings);
    accept();
}

void SubDisp_Alarm::Cmd_End_Click()
{
    reject();
}
