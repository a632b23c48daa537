#include "dialogs/NumericEntry.h"

#include "core/Model.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TitleRoom.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace entry {

QString accText(qint64 v)
{
    return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v);
}

qint64 accValue(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool neg = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        neg = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 v = 0;
    // The accumulator holds at most eight digits; more are never read, so no overflow.
    for (int digits = 0; i < n && text[i].isDigit() && text[i].unicode() < 128 && digits < 15; ++i, ++digits)
        v = v * 10 + (text[i].unicode() - '0');
    return neg ? -v : v;
}

} // namespace entry

NumericEntryDialog::NumericEntryDialog(Model &model, const QString &suffix, QWidget *parent) : QDialog(parent), m(model)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // Form_Load: captions from the string table; entry, accumulator and labels empty.
    setWindowTitle(LoadResString(str::ValueChangeTitle));
    titleroom::keepTitleWhole(this);
    Disp_setdata = new QLineEdit(this);
    Disp_setdata->setObjectName(QStringLiteral("Disp_setdata") + suffix);
    // The box shows the entry only: keys go to the dialog's key handling (event filter),
    // nothing can be typed, pasted or deleted in it directly.
    Disp_setdata->setReadOnly(true);
    Disp_setdata->setFocusPolicy(Qt::StrongFocus);
    Disp_setdata->setContextMenuPolicy(Qt::NoContextMenu);
    Disp_setdata->setAlignment(Qt::AlignRight);
    Disp_setdata->installEventFilter(this);

    change_data = new QLabel(this);
    change_data->setObjectName(QStringLiteral("change_data") + suffix);
    change_data->hide();

    Label1 = new QLabel(LoadResString(str::CurrentValue), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Now_data = new QLabel(this);
    Now_data->setObjectName(QStringLiteral("Now_data"));
    Label2 = new QLabel(LoadResString(str::SettingRange), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Limit_data = new QLabel(this);
    Limit_data->setObjectName(QStringLiteral("Limit_data"));

    auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Neither OK nor Cancel is a default button: Enter belongs to the entry box.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setFixedSize(44, 44);
        return b;
    };
    for (int d = 0; d < 10; ++d) {
        Ten_key[size_t(d)] = button(QString::number(d), QStringLiteral("Ten_key_%1").arg(d));
        connect(Ten_key[size_t(d)], &QPushButton::clicked, this, [this, d] { Ten_key_Click(d); });
    }
    Command1 = button(QStringLiteral("+/-"), QStringLiteral("Command1"));
    Command2 = button(QStringLiteral("CE"), QStringLiteral("Command2"));
    Command3 = button(QStringLiteral("OK"), QStringLiteral("Command3"));
    Command4 = button(QStringLiteral("Cancel"), QStringLiteral("Command4"));
    Command3->setFixedWidth(80);
    Command4->setFixedWidth(80);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });

    auto *g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0, 1, 2);
    g->addWidget(Now_data, 0, 2, 1, 3);
    g->addWidget(Label2, 1, 0, 1, 2);
    g->addWidget(Limit_data, 1, 2, 1, 3);
    g->addWidget(Disp_setdata, 2, 0, 1, 3);
    // Keypad: 7 8 9 / 4 5 6 / 1 2 3 / 0 +/- CE; OK and Cancel to the right, Cancel level
    // with the last row.
    static constexpr int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g->addWidget(Ten_key[size_t(rows[r][c])], 3 + r, c);
    g->addWidget(Ten_key[0], 6, 0);
    g->addWidget(Command1, 6, 1);
    g->addWidget(Command2, 6, 2);
    g->addWidget(Command3, 5, 4);
    g->addWidget(Command4, 6, 4);
    g->setColumnMinimumWidth(3, 12);

    // The entry box is first in the tab order, so it has the focus when the window opens.
    QWidget *prev = Disp_setdata;
    for (QWidget *w :
         {static_cast<QWidget *>(Ten_key[7]), static_cast<QWidget *>(Ten_key[8]), static_cast<QWidget *>(Ten_key[9]),
          static_cast<QWidget *>(Ten_key[4]), static_cast<QWidget *>(Ten_key[5]), static_cast<QWidget *>(Ten_key[6]),
          static_cast<QWidget *>(Ten_key[1]), static_cast<QWidget *>(Ten_key[2]), static_cast<QWidget *>(Ten_key[3]),
          static_cast<QWidget *>(Ten_key[0]), static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command2),
          static_cast<QWidget *>(Command3), static_cast<QWidget *>(Command4)}) {
        setTabOrder(prev, w);
        prev = w;
    }
    Disp_setdata->setFocus();
}

qint64 NumericEntryDialog::accumulator() const
{
    return entry::accValue(change_data->text());
}

void NumericEntryDialog::setAccumulator(qint64 v)
{
    change_data->setText(entry::accText(v));
}

void NumericEntryDialog::clearEntry()
{
    change_data->clear();
    Disp_setdata->clear();
}

void NumericEntryDialog::resetForTarget(const QString &nowText, const QString &limitText)
{
    Now_data->setText(nowText);
    Limit_data->setText(limitText);
    clearEntry();
    Disp_setdata->setFocus();
}

void NumericEntryDialog::refreshEntry()
{
    Disp_setdata->setText(change_data->text());
}

void NumericEntryDialog::showMessage(int stringId)
{
    platform::messages().show(LoadResString(stringId), LoadResString(str::ProgramName), platform::MsgButtons::Ok,
                              platform::MsgIcon::None);
}

bool NumericEntryDialog::refuseEmptyEntry()
{
    if (!Disp_setdata->text().isEmpty())
        return false;
    showMessage(str::CheckInputValue);
    Disp_setdata->setFocus();
    return true;
}

bool NumericEntryDialog::refuseOutside(qint64 v, qint64 lo, qint64 hi)
{
    if (v <= hi && v >= lo)
        return false;
    showMessage(str::OutOfRange);
    clearEntry();
    Disp_setdata->setFocus();
    return true;
}

void NumericEntryDialog::finishAccepted()
{
    accept();
}

void NumericEntryDialog::Ten_key_Click(int index)
{
    if (index < 0 || index > 9)
        return;
    // The first character is the sign position, so at most eight digits are kept.
    if (change_data->text().size() <= 8) {
        const qint64 v = accumulator();
        setAccumulator(v < 0 ? v * 10 - index : v * 10 + index);
    }
    refreshEntry();
}

void NumericEntryDialog::Command1_Click()
{
    setAccumulator(-accumulator());
    if (refuseOutside(accumulator(), signMin(), signMax()))
        return;
    refreshEntry();
}

void NumericEntryDialog::Command2_Click()
{
    clearEntry();
    Disp_setdata->setFocus();
}

void NumericEntryDialog::Command3_Click()
{
    okAction();
}

void NumericEntryDialog::Command4_Click()
{
    reject();
}

void NumericEntryDialog::Disp_setdata_KeyPress(int keyAscii)
{
    if (keyAscii >= '0' && keyAscii <= '9') {
        Ten_key_Click(keyAscii - '0');
    } else if (keyAscii == '-') {
        // No range check here: OK checks the range in any case.
        setAccumulator(-accumulator());
        refreshEntry();
    } else if (keyAscii == entry::KeyEnter) {
        Command3_Click();
    } else if (keyAscii == entry::KeyBackspace || keyAscii == '.') {
        clearEntry();
    } else {
        refreshEntry();
    }
}

bool NumericEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Disp_setdata || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false; // focus moves on as usual
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Disp_setdata_KeyPress(entry::KeyEnter);
        return true;
    case Qt::Key_Backspace:
        Disp_setdata_KeyPress(entry::KeyBackspace);
        return true;
    case Qt::Key_Escape:
        Disp_setdata_KeyPress(entry::KeyEscape);
        return true;
    default:
        break;
    }
    const QString t = k->text();
    // Keys that type a character reach the handler; the others (arrows, Delete, function
    // keys) do nothing, since the box takes no editing of its own.
    if (!t.isEmpty())
        Disp_setdata_KeyPress(t.at(0).unicode());
    return true;
}

void NumericEntryDialog::keyPressEvent(QKeyEvent *e)
{
    // There is no cancel button: Escape outside the entry box does nothing.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
