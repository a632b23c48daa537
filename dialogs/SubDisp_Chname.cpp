#include "dialogs/SubDisp_Chname.h"

#include "core/ChannelName.h"
#include "core/WriteStyle.h"
#include "dialogs/SettingsSave.h"
#include "dialogs/NameWidth.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TitleRoom.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Rows of each column: 0..24, 25..49, 50..74, 75..94.
constexpr int RowsPerColumn = 25;
// The tallest the window opens: a 1024x768 desktop less a title bar and a panel. The
// names scroll within it; 25 rows are taller than that in many fonts.
constexpr int MaxOpenHeight = 640;

// A box that shows the widest name whole: its advance, the pixel QLineEdit keeps for the
// cursor after the text (one less and the text scrolls, cutting its first character),
// in the frame and margins QLineEdit puts around the 17 "x" it sizes itself for.
int nameBoxWidth(const QLineEdit *e)
{
    const QFontMetrics fm = e->fontMetrics();
    return e->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'))
           + fm.horizontalAdvance(names::widestName(e->font(), currentLanguage())) + 1;
}
} // namespace

SubDisp_Chname::SubDisp_Chname(platform::Settings &settings, QWidget *parent) : QDialog(parent), m_settings(settings)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(LoadResString(str::ChannelNameTitle));
    titleroom::keepTitleWhole(this);

    auto *outer = new QVBoxLayout(this);
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("NameArea"));
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::NoFocus); // the first name box keeps the first focus
    auto *rows = new QWidget(area);
    auto *columns = new QGridLayout(rows);
    // The scroll area's frame is border enough, and the window's sides need little: four
    // columns of the widest names fit a small desktop's width.
    columns->setContentsMargins(2, 2, 2, 2);
    const QMargins m = outer->contentsMargins();
    outer->setContentsMargins(std::min(m.left(), 6), m.top(), std::min(m.right(), 6), m.bottom());
    for (int c = 1; c <= 4; ++c) {
        Label_channel[size_t(c)] = new QLabel(LoadResString(str::InstrumentNumber), rows);
        Label_channel[size_t(c)]->setObjectName(QStringLiteral("Label_channel_%1").arg(c));
        columns->addWidget(Label_channel[size_t(c)], 0, (c - 1) * 2, 1, 2);
    }
    for (int i = 0; i < Channels; ++i) {
        const int col = i / RowsPerColumn, row = i % RowsPerColumn;
        auto *l = new QLabel(QStringLiteral("No.%1").arg(i, 2, 10, QLatin1Char('0')), rows);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        auto *e = new QLineEdit(rows);
        e->setObjectName(QStringLiteral("ChName_%1").arg(i));
        e->setMaxLength(chname::MaxBytes);
        e->setMinimumWidth(nameBoxWidth(e));
        columns->addWidget(l, 1 + row, col * 2);
        columns->addWidget(e, 1 + row, col * 2 + 1);
        Label1[size_t(i)] = l;
        ChName[size_t(i)] = e;
        connect(e, &QLineEdit::textChanged, this, [this, i] { ChName_Change(i); });
    }
    area->setWidget(rows);
    // The whole width of the columns, beside the bar that scrolls the rows.
    area->setMinimumWidth(rows->sizeHint().width() + area->verticalScrollBar()->sizeHint().width()
                          + 2 * area->frameWidth());
    outer->addWidget(area, 1);
    Label_channel[0] = new QLabel(LoadResString(str::ChannelNameHint), this);
    Label_channel[0]->setObjectName(QStringLiteral("Label_channel_0"));
    outer->addWidget(Label_channel[0]);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(LoadResString(str::Cancel), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton *b : {Command1, Command2})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Every row when they fit, else as many as the height allows.
    const int whole = sizeHint().height() - area->sizeHint().height() + rows->sizeHint().height()
                      + 2 * area->frameWidth();
    resize(sizeHint().width(), std::min(whole, MaxOpenHeight));
}

QString SubDisp_Chname::storedName(int ch) const
{
    return chname::stored(m_settings, ch);
}

void SubDisp_Chname::prepare()
{
    // Past the change rule: it is for what the operator types. A name stored before it,
    // by another tool or in the other language shows whole, even over 12 characters.
    const QScopedValueRollback own(m_inChange, true);
    for (int i = 0; i < Channels; ++i) {
        QLineEdit *box = ChName[size_t(i)];
        m_read[size_t(i)] = storedName(i);
        box->setMaxLength(std::max(chname::MaxBytes, int(m_read[size_t(i)].size())));
        box->setText(m_read[size_t(i)]);
        m_shown[size_t(i)] = box->text();
    }
}

void SubDisp_Chname::ChName_Change(int i)
{
    if (m_inChange)
        return;
    m_inChange = true;
    QLineEdit *box = ChName[size_t(i)];
    const Language lang = currentLanguage();
    // As the code page holds it: a character it lacks shows as the "?" it would store.
    const QString clean = chname::toCodePage(writestyle::singleLine(box->text()), lang);
    if (chname::ansiByteLength(clean, lang) > chname::MaxBytes) {
        // The whole edit is discarded: the box holds the stored name as it is, as if never
        // edited. A stored name that is itself too long (never stored by this window) is
        // cut to what the rule admits, so that the operator can shorten it.
        box->setText(QString());
        const QString stored = storedName(i);
        if (chname::ansiByteLength(stored, lang) <= chname::MaxBytes)
            box->setText(stored);
        else
            box->setText(chname::truncateToBytes(chname::toCodePage(writestyle::singleLine(stored), lang),
                                                 chname::MaxBytes, lang));
    } else if (clean != box->text()) {
        const int pos = box->cursorPosition();
        box->setText(clean);
        box->setCursorPosition(pos);
    }
    // A name it holds now fits: typing stops at 12 characters again.
    box->setMaxLength(chname::MaxBytes);
    m_inChange = false;
}

void SubDisp_Chname::Command1_Click()
{
    platform::messages().show(LoadResString(str::ChannelNameRegistered), LoadResString(str::ProgramName),
                              platform::MsgButtons::Ok, platform::MsgIcon::Question);
    for (int i = 0; i < Channels; ++i) {
        const QString text = ChName[size_t(i)]->text();
        m_settings.save(chname::key(i), text == m_shown[size_t(i)] ? m_read[size_t(i)] : text);
    }
    syncSettingsOrSay(m_settings);
    if (CHname_read)
        CHname_read();
    accept();
}

void SubDisp_Chname::Command2_Click()
{
    reject();
}

void SubDisp_Chname::reject()
{
    if (CHname_read)
        CHname_read();
    QDialog::reject();
}

void SubDisp_Chname::keyPressEvent(QKeyEvent *e)
{
    // There is no cancel button: Escape does not throw the typed names away.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
