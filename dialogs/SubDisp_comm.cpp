/*
 * Lets the operator choose port, speed and time-out, and hands control back to the connection
 * retry through Port_wait. prepare() loads the stored texts and sets the flag; OK and closing the
 * window clear it and emit portRetry(). The time-out travels as Time_Count, the list position plus
 * one, with 0 for no choice. The constructor already reads it from the store into the model, so
 * merely creating the window sets it.
 */
#include "dialogs/SubDisp_comm.h"

#include "core/Model.h"
#include "dialogs/SettingsSave.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TitleRoom.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// Fills the list and serves timeOutMs. The store holds a position, not milliseconds, so inserting
// or reordering entries changes what a stored choice means, and the limit of 14 in the checks must
// follow the length.
constexpr int TimeOuts[14] = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1500, 2000, 3000, 4000};

// A stored choice: a whole number 0..14; anything else is taken as the default 2.
int storedTimeCount(const QString &text)
{
    // Blanks around the number are allowed: " 3 " gives 3, while "", "2.5" and "15" give 2. 0 is
    // kept, as OK stores it for a time-out outside the list.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 14 ? v : 2;
}
} // namespace

// Choice 1 gives 100, 11 gives 1500 and 14 gives 4000; 0 and anything out of range give 0.
int SubDisp_comm::timeOutMs(int timeCount)
{
    return timeCount >= 1 && timeCount <= 14 ? TimeOuts[timeCount - 1] : 0;
}

SubDisp_comm::SubDisp_comm(Model &model, platform::Settings &settings, QWidget *parent)
    : QDialog(parent), m(model), m_settings(settings)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    endProgram = [] { QCoreApplication::exit(0); };

    setWindowTitle(LoadResString(str::CommConditionsTitle));
    titleroom::keepTitleWhole(this);
    auto label = [this](const QString &text, const char *name) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto combo = [this](const char *name, const QStringList &entries) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        // A typed text stays a typed text; it never becomes an entry of the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(entries);
        return c;
    };
    Label1 = label(LoadResString(str::CommPortSelection), "Label1");
    Combo_Port = combo("Combo_Port", {QStringLiteral("COM1"), QStringLiteral("COM2")});
    Label2 = label(LoadResString(str::CommSpeedSelection), "Label2");
    Combo_Rate = combo("Combo_Rate", {QStringLiteral("9600"), QStringLiteral("19200")});
    Label3_0 = label(QStringLiteral("bps"), "Label3_0");
    Label4 = label(LoadResString(str::TimeOutSelection), "Label4");
    QStringList outs;
    for (int ms : TimeOuts)
        outs << QString::number(ms);
    Combo1 = combo("Combo1", outs);
    Label3_1 = label(QStringLiteral("msec"), "Label3_1");
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(LoadResString(str::ShutDown), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    // With no default button, Enter in one of the editable boxes neither stores the choices nor
    // shuts the program down.
    for (QPushButton *b : {Command1, Command3})
        b->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0, 1, 2);
    g->addWidget(Combo_Port, 1, 0);
    g->addWidget(Label2, 2, 0, 1, 2);
    g->addWidget(Combo_Rate, 3, 0);
    g->addWidget(Label3_0, 3, 1);
    g->addWidget(Label4, 4, 0, 1, 2);
    g->addWidget(Combo1, 5, 0);
    g->addWidget(Label3_1, 5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    g->addLayout(buttons, 6, 0, 1, 2);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // Load step: the time-out choice in use.
    m.Time_Count = qint16(storedTimeCount(m_settings.get(QStringLiteral("Time_Count"), QStringLiteral("2"))));
    // Choice 2 selects entry 1, "200". Choice 0 becomes index -1, which leaves the box without a
    // selection.
    Combo1->setCurrentIndex(m.Time_Count - 1);
}

// The boxes are editable, so a text that is not in their lists is still shown as given.
void SubDisp_comm::setPortTexts(const QString &port, const QString &speed)
{
    Combo_Port->setCurrentText(port);
    Combo_Rate->setCurrentText(speed);
}

void SubDisp_comm::prepare()
{
    setPortTexts(m_settings.get(QStringLiteral("Port"), QStringLiteral("COM1")),
                 m_settings.get(QStringLiteral("Speed"), QStringLiteral("9600")));
    m.Port_wait = true;
}

// Everything is stored before accept() and portRetry() are emitted, so whoever reacts to them
// finds the new choices.
void SubDisp_comm::Command1_Click()
{
    m.Port_wait = false;
    // Saved as typed: the connection step accepts only COM1/COM2 and 9600/19200 and
    // replaces anything else.
    m_settings.save(QStringLiteral("Port"), Combo_Port->currentText());
    m_settings.save(QStringLiteral("Speed"), Combo_Rate->currentText());
    // A typed time-out counts only when it is one of the list's entries; else no choice (0).
    const int index = Combo1->findText(Combo1->currentText(), Qt::MatchExactly);
    // findText returns -1 for a text not in the list, so "750" gives 0, while "1500" at index 10
    // gives 11.
    m.Time_Count = qint16(index + 1);
    m_settings.save(QStringLiteral("Time_Count"), QString::number(m.Time_Count));
    syncSettingsOrSay(m_settings);
    accept();
    emit portRetry();
}

void SubDisp_comm::Command3_Click()
{
    platform::messages().show(LoadResString(str::ShuttingDown), LoadResString(str::ProgramName),
                              platform::MsgButtons::Ok, platform::MsgIcon::None);
    // Copied first because reject() closes a window that is deleted on close; the call must not
    // depend on its member.
    const std::function<void()> end = endProgram;
    reject();
    if (end)
        end();
}

// Visibility is read before the base handler, which hides the window. After OK the flag is already
// false, so a close event then emits no second portRetry(); a hidden window leaves the flag alone.
void SubDisp_comm::closeEvent(QCloseEvent *e)
{
    // Closed without OK: with Port_wait left set nothing would ever show this window again
    // and the line would never be retried.
    const bool wasWaiting = isVisible() && m.Port_wait;
    if (wasWaiting)
        m.Port_wait = false;
    QDialog::closeEvent(e);
    if (wasWaiting)
        emit portRetry();
}

// QDialog would turn Escape into reject(); taking the key here keeps the window open and Port_wait
// as it is.
void SubDisp_comm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
