#include "mainwindow/MainDisp.h"

#include "controls/bargraph/BarGr.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/ChannelName.h"
#include "core/ItemTable.h"
#include "core/Model.h"
#include "link/STDComm.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "mainwindow/pages/PageWidgets.h"
#include "platform/PropertyStore.h"
#include "platform/Settings.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using pagewidgets::fixValueSize;
using pagewidgets::makeLabel;
using pagewidgets::makeLamp;
using pagewidgets::makeValue;
using pagewidgets::NumberText;
using pagewidgets::valueTexts;

namespace {

QString S(int id)
{
    return LoadResString(id);
}

} // namespace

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
    Text_readmsg2 = makeLabel(central);
    Text_readmsg3 = makeLabel(central);
    for (QLabel *m : {Text_readmsg2, Text_readmsg3}) {
        m->setAlignment(Qt::AlignCenter);
        m->setStyleSheet(QStringLiteral("QLabel { background: #ffff80; color: #c00000; font-weight: bold; "
                                        "border: 1px solid #c00000; padding: 4px; }"));
        m->hide();
        cl->addWidget(m);
    }
    cl->addWidget(SSTab2, 1);
    setCentralWidget(central);

    buildMainPage();
    m_oneChannel = new OneChannelPage(m_model, m_settings,
                                      [this](int ch, int item, qint16 value) { return postSingleWrite(ch, item, value); });
    SSTab2->addTab(m_oneChannel, QString());
    m_setting = new SettingPage(m_model, m_settings,
                                [this](int ch, int item, qint16 value) { return postSingleWrite(ch, item, value); });
    SSTab2->addTab(m_setting, QString());
    buildChartPage();
    m_logging = new LoggingPage(m_model, m_settings, m_clock, m_services);
    SSTab2->addTab(m_logging, QString());
    buildAllChannelsPage();
    buildMenus();
    buildStatusBar();

    Timer3 = new QTimer(this);
    Timer3->setInterval(2000);

    connectCommands();
    Form_Load();
    connectAllChannelsPage();
    connectSettingsAndLogging();
    connectMenus();
    resize(1024, 760);
}

MainDisp::~MainDisp()
{
    if (QTR100Com)
        DestroySTDComm(QTR100Com);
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

void MainDisp::buildMainPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);

    Frame6 = new QGroupBox(page);
    auto *h6 = new QHBoxLayout(Frame6);
    for (int i = 0; i < 4; ++i) {
        Option2[i] = new QRadioButton(Frame6);
        h6->addWidget(Option2[i]);
    }
    h6->addStretch();
    v->addWidget(Frame6);

    // 20-channel list
    List20 = new QWidget(page);
    auto *lv = new QVBoxLayout(List20);
    lv->setContentsMargins(0, 0, 0, 0);
    TabStrip1 = new QTabBar(List20);
    for (const char *t : {"1 to 20", "21 to 40", "41 to 60", "61 to 80", "81 to 95"})
        TabStrip1->addTab(QString::fromLatin1(t));
    lv->addWidget(TabStrip1);
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    for (int i = 0; i < 20; ++i) {
        auto *f = new QGroupBox(List20);
        Frame_All[i] = f;
        auto *g = new QGridLayout(f);
        g->setContentsMargins(4, 2, 4, 2);
        g->setSpacing(2);
        Label_PV[i] = makeLabel(f, QStringLiteral("PV"));
        Label_SV[i] = makeLabel(f, QStringLiteral("SV"));
        DispPv[i] = makeValue(f);
        DispSv[i] = makeValue(f);
        fixValueSize(DispPv[i], {NumberText});
        fixValueSize(DispSv[i], {NumberText});
        Label_Unit[i] = makeLabel(f);
        Label_A1[i] = makeLamp(f, QStringLiteral("A1"));
        Label_A2[i] = makeLamp(f, QStringLiteral("A2"));
        Label_A3[i] = makeLamp(f, QStringLiteral("A3"));
        Label_A4[i] = makeLamp(f, QStringLiteral("A4"));
        Label_HB[i] = makeLamp(f, QStringLiteral("HB"));
        Label_LP[i] = makeLamp(f, QStringLiteral("LP"));
        Label_SB[i] = makeLamp(f, QStringLiteral("SB"));
        Label_at[i] = makeLamp(f, QStringLiteral("AT"));
        g->addWidget(Label_PV[i], 0, 0);
        g->addWidget(DispPv[i], 0, 1, 1, 3);
        g->addWidget(Label_Unit[i], 0, 4, 1, 2);
        g->addWidget(Label_SV[i], 1, 0);
        g->addWidget(DispSv[i], 1, 1, 1, 3);
        QLabel *lamps[] = {Label_A1[i], Label_A2[i], Label_A3[i], Label_A4[i],
                           Label_HB[i], Label_LP[i], Label_SB[i], Label_at[i]};
        for (int k = 0; k < 8; ++k)
            g->addWidget(lamps[k], 2, k);
        grid->addWidget(f, i % 5, i / 5);
    }
    lv->addLayout(grid);
    v->addWidget(List20, 1);

    // Bar graphs of the three channel groups
    auto makeBarFrame = [&](int first, int last) {
        auto *f = new QGroupBox(page);
        auto *g = new QGridLayout(f);
        g->setSpacing(2);
        for (int ch = first; ch <= last; ++ch) {
            BarGr1[ch] = new BarGr(m_model, f);
            const int k = ch - first;
            g->addWidget(BarGr1[ch], k / 20, k % 20);
        }
        f->hide();
        v->addWidget(f, 1);
        return f;
    };
    Frame3 = makeBarFrame(0, 39);
    Frame4 = makeBarFrame(40, 79);
    Frame5 = makeBarFrame(80, 94);

    SSTab2->addTab(page, QString());
}

void MainDisp::buildChartPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    Varkel_ChartCtl1 = new Varkel_ChartCtl(m_model, m_settings, page);
    // The window keeps none of the chart's stored properties: it starts from their defaults.
    Varkel_ChartCtl1->ReadProperties(platform::PropertyStore(), nullptr);
    connect(Varkel_ChartCtl1, &Varkel_ChartCtl::statusText, this, [this](const QString &t) { setPanelText(3, t); });
    v->addWidget(Varkel_ChartCtl1);
    SSTab2->addTab(page, QString());
}

void MainDisp::buildAllChannelsPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    Label2 = makeLabel(page);
    v->addWidget(Label2);
    auto *items = new QWidget;
    auto *g = new QGridLayout(items);
    g->setVerticalSpacing(1);
    int slot = 0;
    for (int i = 0; i <= 53; ++i) {
        if (!hasBatchButton(i))
            continue;
        Option_Check[i] = new QCheckBox(items);
        Cmd_change2[i] = new QPushButton(items);
        Cmd_change2[i]->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px;"));
        Setdata_Para2[i] = makeValue(items);
        fixValueSize(Setdata_Para2[i], valueTexts(i + 10));
        const int col = (slot / 26) * 3;
        const int row = slot % 26;
        g->addWidget(Option_Check[i], row, col);
        g->addWidget(Cmd_change2[i], row, col + 1);
        g->addWidget(Setdata_Para2[i], row, col + 2, Qt::AlignRight);
        ++slot;
    }
    // Spare width goes to the value columns, not to the tick boxes.
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 1);
    auto *scroll = new QScrollArea(page);
    scroll->setWidget(items);
    scroll->setWidgetResizable(true);
    v->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        Command2[i] = new QPushButton(page);
        buttons->addWidget(Command2[i]);
    }
    v->addLayout(buttons);
    SSTab2->addTab(page, QString());
}

void MainDisp::buildMenus()
{
    QMenuBar *bar = menuBar();
    mnuFile = bar->addMenu(QString());
    mnupsel = mnuFile->addAction(QString());
    mnuFilePrint = mnuFile->addAction(QString());
    mnuFile->addSeparator();
    mnuEnd = mnuFile->addAction(QString());

    mnuSetting = bar->addMenu(QString());
    mnuCHname = mnuSetting->addAction(QString());
    mnuColor = mnuSetting->addAction(QString());
    mnuClear = mnuSetting->addAction(QString());
    mnuTime = mnuSetting->addMenu(QString());
    static const char *const timeCaptions[] = {
        "100 msec(&Q)", "200 msec(&W)", "300 msec(&E)", "400 msec(&R)", "500 msec(&T)",
        "600 msec(&Y)", "700 msec(&U)", "800 msec(&I)", "900 msec(&O)", "1000 msec(&P)",
        "1500 msec(&A)", "2000 msec(&S)", "3000 msec(&D)", "4000 msec(&F)"};
    for (int i = 1; i <= 14; ++i) {
        mnuTime1[i] = mnuTime->addAction(QString::fromLatin1(timeCaptions[i - 1]));
        mnuTime1[i]->setCheckable(true);
    }

    mnuUser = bar->addMenu(QString());
    mnuSave = mnuUser->addMenu(QString());
    mnuSave_CH = mnuSave->addAction(QString());
    mnuSave_ALL = mnuSave->addAction(QString());
    mnuUser->addSeparator();
    numhyst = mnuUser->addAction(QString());

    numhelp = bar->addMenu(QString());
    numhelp2 = numhelp->addAction(QString());
    numhelp->addSeparator();
    numabout = numhelp->addAction(QString());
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

    mnuFile->setTitle(S(str::MenuFile));
    mnuEnd->setText(S(str::MenuEnd));
    mnuSetting->setTitle(S(str::MenuSetting));
    mnuCHname->setText(S(str::MenuChannelName));
    mnuUser->setTitle(S(str::MenuUser));
    mnuSave->setTitle(S(str::MenuSaveLoad));
    mnuSave_CH->setText(S(str::MenuSaveLoadChannel));
    mnuSave_ALL->setText(S(str::MenuSaveLoadAll));
    numhelp->setTitle(S(str::MenuHelp));
    numhelp2->setText(S(str::MenuHelpContents));
    numabout->setText(S(str::MenuVersion));
    numhyst->setText(S(str::MenuAlarmHistory));
    mnupsel->setText(S(str::MenuPrinterSelection));
    mnuFilePrint->setText(S(str::MenuPrint));
    mnuColor->setText(S(str::MenuAlarmColour));
    mnuTime->setTitle(S(str::MenuTimeOut));
    mnuClear->setText(S(str::MenuDataClear));

    SSTab2->setTabText(0, S(str::MainDisplay));
    SSTab2->setTabText(1, S(str::OneChannelDisplay));
    SSTab2->setTabText(2, S(str::SettingDisplay));
    SSTab2->setTabText(3, S(str::ChartDisplay));
    SSTab2->setTabText(4, S(str::LoggingDisplay));
    SSTab2->setTabText(5, S(str::AllChannels));

    Frame6->setTitle(S(str::DisplaySelection));
    for (int i = 0; i < 4; ++i)
        Option2[i]->setText(S(str::DisplayChoiceFirst + i));

    setPanelText(2, S(str::LoggingStandby));
    setPanelText(3, S(str::ChartStandby));

    for (int i = 0; i <= 53; ++i)
        if (Cmd_change2[i])
            Cmd_change2[i]->setText(S(itemInfo(i + 10)->nameId));
    Command2[0]->setText(S(str::SaveButton));
    Command2[1]->setText(S(str::LoadButton));
    Command2[2]->setText(S(str::TransmitButton));

    Text_readmsg2->setText(S(str::CommunicationError));
    Text_readmsg3->setText(S(str::KeyOperation));
}

QString MainDisp::channelName(int ch) const
{
    return chname::stored(m_settings, ch);
}

int MainDisp::listBase() const
{
    return TabStrip1->currentIndex() * 20;
}

void MainDisp::CHname_read()
{
    {
        QStringList names;
        names.reserve(95);
        for (int ch = 0; ch < 95; ++ch) {
            const QString name = channelName(ch);
            names << name;
            if (BarGr1[ch]) {
                BarGr1[ch]->setToolTip(name);
                BarGr1[ch]->setNrPM(quint8(ch + 1));
            }
        }
        m_oneChannel->setChannelNames(names);
        m_logging->setChannelNames(names);
        emit channelNamesRead(names);
    }

    int base = listBase();
    const int frames = base == 80 ? 15 : 20;
    for (int i = 0; i < frames; ++i)
        Frame_All[i]->setTitle(channelName(base + i));

    const int sb = m_setting->settingBase();
    m_setting->nameRows(sb >= 0 ? sb : base);
}
