#include "mainwindow/MainDisp.h"

#include "controls/chart/Varkel_ChartCtl.h"
#include "core/ChannelName.h"
#include "core/ItemTable.h"
#include "core/Model.h"
#include "link/STDComm.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "mainwindow/pages/PageWidgets.h"
#include "platform/Settings.h"
#include "platform/ui/JobHold.h"
#include "platform/ui/OpeningPlace.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using pagewidgets::fixValueSize;
using pagewidgets::makeLabel;
using pagewidgets::makeLamp;
using pagewidgets::makeValue;
using pagewidgets::NumberText;
using pagewidgets::valueTexts;

MainDisp::MainDisp(Model &model, platform::Settings &settings, platform::Clock &clock, MainDispServices services,
                   QWidget *parent)
    : QMainWindow(parent), m_model(model), m_settings(settings), m_clock(clock), m_services(std::move(services))
{
    setObjectName(QStringLiteral("MainDisp"));
    m_services.fillDefaults(this);
    SSTab2 = new QTabWidget(this);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));

    auto *central = new QWidget(this);
    auto *cl = new QVBoxLayout(central);
    cl->setContentsMargins(4, 4, 4, 4);
    // The line's two messages come and go while the operator watches a page: they stand
    // side by side at the right of the menu bar, which holds nothing there, each in a room
    // kept while it is hidden, so that showing one moves nothing. The room is no taller
    // than the menus, and the menu bar stays in the window where a desktop would take the
    // menus into its own bar.
    auto *messages = new QWidget(this);
    messages->setObjectName(QStringLiteral("messages"));
    auto *ml = new QHBoxLayout(messages);
    ml->setContentsMargins(0, 0, 4, 0);
    ml->setSpacing(4);
    Text_readmsg3 = makeLabel(messages);
    Text_readmsg2 = makeLabel(messages);
    for (QLabel *m : {Text_readmsg3, Text_readmsg2}) {
        m->setAlignment(Qt::AlignCenter);
        m->setStyleSheet(QStringLiteral("QLabel { background: #ffff80; color: #c00000; font-weight: bold; "
                                        "border: 1px solid #c00000; padding: 0px 4px; }"));
        QSizePolicy keep = m->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        m->setSizePolicy(keep);
        m->hide();
        ml->addWidget(m);
    }
    menuBar()->setNativeMenuBar(false);
    menuBar()->setCornerWidget(messages, Qt::TopRightCorner);
    cl->addWidget(SSTab2, 1);
    setCentralWidget(central);

    m_list = new ListPage(m_model, m_settings);
    SSTab2->addTab(m_list, QString());
    m_oneChannel = new OneChannelPage(
        m_model, m_settings, [this](int ch, int item, qint16 value) { return postSingleWrite(ch, item, value); });
    SSTab2->addTab(m_oneChannel, QString());
    m_setting = new SettingPage(m_model, m_settings,
                                [this](int ch, int item, qint16 value) { return postSingleWrite(ch, item, value); });
    SSTab2->addTab(m_setting, QString());
    m_chart = new ChartPage(m_model, m_settings);
    connect(m_chart->ui().Varkel_ChartCtl1, &Varkel_ChartCtl::statusText, this,
            [this](const QString &t) { setPanelText(3, t); });
    SSTab2->addTab(m_chart, QString());
    m_logging = new LoggingPage(m_model, m_settings, m_clock, m_services);
    SSTab2->addTab(m_logging, QString());
    m_allChannels = new AllChannelsPage(m_model, m_settings, m_services);
    SSTab2->addTab(m_allChannels, QString());
    m_menus = new MainMenus(*this, m_model, m_settings, m_services, [this] { return m_ended; });
    buildStatusBar();

    Timer3 = new QTimer(this);
    Timer3->setInterval(2000);

    connectCommands();
    Form_Load();
    connectAllChannelsPage();
    connectSettingsAndLogging();
    connectMenus();
}

MainDisp::~MainDisp()
{
    if (QTR100Com)
        DestroySTDComm(QTR100Com);
}

void MainDisp::setVisible(bool visible)
{
    if (visible && !m_opened) {
        m_opened = true;
        if (!testAttribute(Qt::WA_Resized))
            openWithinScreen();
    }
    QMainWindow::setVisible(visible);
}

namespace {
// The window's size when the screen has room for it.
constexpr QSize OpeningSize(1024, 760);
// What a window manager's frame takes before it has framed the window (its size is known
// only then): a title bar and borders at least as large as common desktops draw.
constexpr QMargins UnknownFrame(4, 40, 4, 4);
} // namespace

// The frame whole in the screen's available area (a panel's room left out), centred, at
// the opening size or smaller, never smaller than the window's layout allows: a screen
// too small for that gets the frame's top left corner at the area's.
void MainDisp::openWithinScreen()
{
    const QScreen *s = screen(); // asked before the window is created, which may take the primary one
    if (!s)
        return;
    ensurePolished(); // the size hints the window shows with
    create();         // a platform may know the frame it gives the window before showing it
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() && !(windowFlags() & Qt::FramelessWindowHint))
        frame = UnknownFrame;
    // A window manager's real frame, once it tells it, places the window once more.
    openingplace::place(this, *s, OpeningSize, frame);
}

void MainDisp::closeEvent(QCloseEvent *event)
{
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void MainDisp::showEvent(QShowEvent *event)
{
    // The window first shows after the start-up scan, long after the opening window is
    // on screen: measuring every character a name may have (thousands in Japanese) waits
    // until then, and the layout settles before the window's first paint.
    if (!m_namesFitted) {
        m_namesFitted = true;
        m_setting->fitNamesToEveryCharacter();
    }
    QMainWindow::showEvent(event);
}

void MainDisp::buildStatusBar()
{
    StatusBar1 = statusBar();
    for (int p = 1; p <= 4; ++p) {
        StatusPanel[p] = new QLabel(StatusBar1);
        StatusPanel[p]->setFrameShape(QFrame::Panel);
        StatusPanel[p]->setFrameShadow(QFrame::Sunken);
        StatusPanel[p]->setMinimumWidth(p == 4 ? 220 : 110);
        StatusBar1->addWidget(StatusPanel[p], p == 4 ? 1 : 0);
    }
}

void MainDisp::setPanelText(int panel, const QString &text)
{
    if (panel >= 1 && panel <= 4 && StatusPanel[panel] && StatusPanel[panel]->text() != text)
        StatusPanel[panel]->setText(text);
}

QString MainDisp::panelText(int panel) const
{
    return panel >= 1 && panel <= 4 && StatusPanel[panel] ? StatusPanel[panel]->text() : QString();
}

void MainDisp::Form_Load()
{
    // The one link object, port closed.
    QTR100Com = CreateSTDComm();

    m_model.fillItemCodes();
    m_model.Poll_ch = 0;
    m_model.Poll_type = 0;

    setWindowTitle(S(str::ProgramName));

    m_menus->setCaptions();

    SSTab2->setTabText(0, S(str::MainDisplay));
    SSTab2->setTabText(1, S(str::OneChannelDisplay));
    SSTab2->setTabText(2, S(str::SettingDisplay));
    SSTab2->setTabText(3, S(str::ChartDisplay));
    SSTab2->setTabText(4, S(str::LoggingDisplay));
    SSTab2->setTabText(5, S(str::AllChannels));

    setPanelText(2, S(str::LoggingStandby));
    setPanelText(3, S(str::ChartStandby));

    Text_readmsg2->setText(S(str::CommunicationError));
    Text_readmsg3->setText(S(str::KeyOperation));
}

QString MainDisp::channelName(int ch) const
{
    return chname::stored(m_settings, ch);
}

void MainDisp::CHname_read()
{
    {
        QStringList names;
        names.reserve(95);
        for (int ch = 0; ch < 95; ++ch) {
            const QString name = channelName(ch);
            names << name;
        }
        m_list->setChannelNames(names);
        m_oneChannel->setChannelNames(names);
        m_logging->setChannelNames(names);
        emit channelNamesRead(names);
    }

    const int base = m_list->listBase();
    const int sb = m_setting->settingBase();
    m_setting->nameRows(sb >= 0 ? sb : base);
}
