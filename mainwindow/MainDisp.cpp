#include "mainwindow/MainDisp.h"

#include "controls/chart/Varkel_ChartCtl.h"
#include "controls/mvbar/MV_BerGraph.h"
#include "core/ChannelName.h"
#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "link/STDComm.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "mainwindow/pages/PageWidgets.h"
#include "platform/Settings.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using pagewidgets::fixValueSize;
using pagewidgets::makeLabel;
using pagewidgets::makeLamp;
using pagewidgets::makeValue;
using pagewidgets::NumberText;
using pagewidgets::TenthsText;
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

    m_list = new ListPage(m_model, m_settings);
    SSTab2->addTab(m_list, QString());
    buildOneChannelPage();
    m_setting = new SettingPage(m_model, m_settings,
                                [this](int ch, int item, qint16 value) { return postSingleWrite(ch, item, value); });
    SSTab2->addTab(m_setting, QString());
    m_chart = new ChartPage(m_model, m_settings);
    connect(m_chart->Varkel_ChartCtl1, &Varkel_ChartCtl::statusText, this,
            [this](const QString &t) { setPanelText(3, t); });
    SSTab2->addTab(m_chart, QString());
    m_logging = new LoggingPage(m_model, m_settings, m_clock, m_services);
    SSTab2->addTab(m_logging, QString());
    m_allChannels = new AllChannelsPage(m_model, m_settings, m_services);
    SSTab2->addTab(m_allChannels, QString());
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

void MainDisp::buildOneChannelPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);

    auto *top = new QHBoxLayout;
    Label15 = makeLabel(page);
    tb3_CHName = new QComboBox(page);
    tb3_CHName->setMinimumContentsLength(14);
    Label_notConnect = makeLabel(page);
    Label_notConnect->setStyleSheet(QStringLiteral("color: #c00000;"));
    top->addWidget(Label15);
    top->addWidget(tb3_CHName);
    top->addWidget(Label_notConnect);
    top->addStretch(1);
    v->addLayout(top);

    // A lamp of the one-channel display: a small fixed box whose fill shows the state.
    auto lamp = [](QWidget *parent) {
        QLabel *l = makeLamp(parent);
        l->setFixedSize(30, 18);
        return l;
    };
    // Name label of a value row.
    auto nameLabel = [](QWidget *parent) { return makeLabel(parent); };

    auto *upper = new QHBoxLayout;
    // Control information: input range, PV and SV, scale lamps, alarm buttons.
    Frame1 = new QGroupBox(page);
    auto *g1 = new QGridLayout(Frame1);
    Label11 = makeLabel(Frame1);
    Label11->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Label3[5] = makeLabel(Frame1, QStringLiteral("PV"));
    Text_PV = makeValue(Frame1);
    Text_PV->setStyleSheet(QStringLiteral("font-size: 22pt;"));
    fixValueSize(Text_PV, {NumberText});
    Label_CF[0] = makeLabel(Frame1);
    Label3[6] = makeLabel(Frame1, QStringLiteral("SV"));
    Text_SV = makeValue(Frame1);
    Text_SV->setStyleSheet(QStringLiteral("font-size: 16pt;"));
    fixValueSize(Text_SV, {NumberText});
    Command_1channe_sv = new QPushButton(QStringLiteral("SV"), Frame1);
    Lamp_up = lamp(Frame1);
    Label12 = makeLabel(Frame1);
    Lamp_down = lamp(Frame1);
    Label13 = makeLabel(Frame1);
    Cmd_Alm[0] = new QPushButton(Frame1);
    Cmd_Alm[1] = new QPushButton(Frame1);
    g1->addWidget(Label11, 0, 0, 1, 4);
    g1->addWidget(Label3[5], 1, 0);
    g1->addWidget(Text_PV, 1, 1, 1, 2);
    g1->addWidget(Label_CF[0], 1, 3);
    g1->addWidget(Label3[6], 2, 0);
    g1->addWidget(Text_SV, 2, 1, 1, 2);
    g1->addWidget(Command_1channe_sv, 2, 3);
    {
        auto *lamps = new QHBoxLayout;
        lamps->addWidget(Lamp_up);
        lamps->addWidget(Label12);
        lamps->addSpacing(12);
        lamps->addWidget(Lamp_down);
        lamps->addWidget(Label13);
        lamps->addStretch();
        g1->addLayout(lamps, 3, 0, 1, 4);
    }
    g1->addWidget(Cmd_Alm[0], 4, 0, 1, 2);
    g1->addWidget(Cmd_Alm[1], 4, 2, 1, 2);
    g1->setColumnStretch(1, 1);
    g1->setRowStretch(5, 1);
    upper->addWidget(Frame1);

    // Output information: the two output bars and limits on the left; heater currents,
    // AT, control output, output lamps and the control action on the right.
    Frame2 = new QGroupBox(page);
    auto *h2 = new QHBoxLayout(Frame2);
    auto *gl = new QGridLayout;
    auto *gr = new QGridLayout;
    h2->addLayout(gl, 3);
    h2->addSpacing(8);
    h2->addLayout(gr, 2);
    // The output names wrap beside their bars rather than widen the window.
    Label_mv = nameLabel(Frame2);
    Label_mv->setWordWrap(true);
    MV_BerGraph1 = new MV_BerGraph(Frame2);
    Text_MV[0] = makeValue(Frame2);
    fixValueSize(Text_MV[0], {TenthsText});
    Label_mvb = nameLabel(Frame2);
    Label_mvb->setWordWrap(true);
    MV_BerGraph2 = new MV_BerGraph(Frame2);
    Text_MV[1] = makeValue(Frame2);
    fixValueSize(Text_MV[1], {TenthsText});
    for (MV_BerGraph *bar : {MV_BerGraph1, MV_BerGraph2})
        bar->setFixedSize(bar->sizeHint());
    Label19[0] = nameLabel(Frame2);
    Text_ohl = makeValue(Frame2);
    Label19[1] = nameLabel(Frame2);
    Text_oll = makeValue(Frame2);
    Label19[2] = nameLabel(Frame2);
    Text_ohlb = makeValue(Frame2);
    Label19[3] = nameLabel(Frame2);
    Text_ollb = makeValue(Frame2);
    for (QLabel *l : {Text_ohl, Text_oll, Text_ohlb, Text_ollb})
        fixValueSize(l, {NumberText});
    for (int i = 0; i < 4; ++i)
        Label21[i] = makeLabel(Frame2, QStringLiteral("%"));
    gl->addWidget(Label_mv, 0, 0);
    gl->addWidget(MV_BerGraph1, 0, 1);
    gl->addWidget(Text_MV[0], 0, 2, 1, 2);
    gl->addWidget(Label_mvb, 1, 0);
    gl->addWidget(MV_BerGraph2, 1, 1);
    gl->addWidget(Text_MV[1], 1, 2, 1, 2);
    QLabel *limits[] = {Text_ohl, Text_oll, Text_ohlb, Text_ollb};
    for (int i = 0; i < 4; ++i) {
        gl->addWidget(Label19[i], 2 + i, 0, 1, 2);
        gl->addWidget(limits[i], 2 + i, 2);
        gl->addWidget(Label21[i], 2 + i, 3);
    }
    gl->setColumnStretch(0, 1);
    gl->setRowStretch(6, 1);

    // Heater currents: caption, value, unit.
    for (int i = 0; i < 2; ++i) {
        Label_CT1[i] = makeLabel(Frame2, i == 0 ? QStringLiteral("CT1") : QStringLiteral("A"));
        Label_CT2[i] = makeLabel(Frame2, i == 0 ? QStringLiteral("CT2") : QStringLiteral("A"));
        Lbl_CT1[i] = makeValue(Frame2);
        fixValueSize(Lbl_CT1[i], {TenthsText});
    }
    gr->addWidget(Label_CT1[0], 0, 0);
    gr->addWidget(Lbl_CT1[0], 0, 1, 1, 2);
    gr->addWidget(Label_CT1[1], 0, 3);
    gr->addWidget(Label_CT2[0], 1, 0);
    gr->addWidget(Lbl_CT1[1], 1, 1, 1, 2);
    gr->addWidget(Label_CT2[1], 1, 3);
    Label_atm = nameLabel(Frame2);
    Lamp_AT = lamp(Frame2);
    Cmd_AT = new QPushButton(QStringLiteral("AT ON/OFF"), Frame2);
    gr->addWidget(Label_atm, 2, 0);
    gr->addWidget(Lamp_AT, 2, 1);
    gr->addWidget(Cmd_AT, 2, 2, 1, 2);
    Label_OUTOFF = nameLabel(Frame2);
    tb3_OUTOFF = new QPushButton(Frame2);
    gr->addWidget(Label_OUTOFF, 3, 0, 1, 2);
    gr->addWidget(tb3_OUTOFF, 3, 2, 1, 2);
    // Output lamps: "OUT" then 1 and 2 (2 only with heating and cooling).
    Label23 = makeLabel(Frame2, QStringLiteral("OUT"));
    Label18 = makeLabel(Frame2, QStringLiteral("1"));
    Lamp_CONT[0] = lamp(Frame2);
    Label58 = makeLabel(Frame2, QStringLiteral("2"));
    Lamp_CONT[1] = lamp(Frame2);
    {
        auto *outs = new QHBoxLayout;
        outs->addWidget(Label18);
        outs->addWidget(Lamp_CONT[0]);
        outs->addSpacing(12);
        outs->addWidget(Label58);
        outs->addWidget(Lamp_CONT[1]);
        outs->addStretch();
        gr->addWidget(Label23, 4, 0);
        gr->addLayout(outs, 4, 1, 1, 3);
    }
    Label_HEETCOOL = makeLabel(Frame2);
    gr->addWidget(Label_HEETCOOL, 5, 0, 1, 4);
    gr->setColumnStretch(0, 1);
    gr->setRowStretch(6, 1);
    upper->addWidget(Frame2, 1);
    v->addLayout(upper);

    // A page of the information tabs scrolls rather than squeezing its rows when the
    // window is short.
    auto scrolled = [](QWidget *content) {
        auto *area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(content);
        return area;
    };

    // Alarm and other information. Unit labels: Label_CF(1..17) carry the channel's unit
    // (the display refresh sets them), Label1(i) fixed units (seconds, minutes, A, %).
    SSTab1 = new QTabWidget(page);
    auto *alarmPage = new QWidget;
    auto *ga = new QGridLayout(alarmPage);
    // Rows of name, value, unit (column 2) and, in row 0, the lamp (column 3). Each value
    // box fits the texts of its item; a selection, which has no unit, runs on under the
    // unit and lamp columns, so that the numbers' column stays narrow.
    auto valueRows = [&](QGroupBox *f, QLabel **names, QLabel **values, const int *items, int n) {
        auto *g = new QGridLayout(f);
        g->setVerticalSpacing(3);
        for (int i = 0; i < n; ++i) {
            names[i] = nameLabel(f);
            values[i] = makeValue(f);
            fixValueSize(values[i], valueTexts(items[i]));
            g->addWidget(names[i], i, 0);
            const int span = choiceTexts(items[i]).isEmpty() ? 1 : 3;
            g->addWidget(values[i], i, 1, 1, span, Qt::AlignRight);
        }
        g->setColumnStretch(0, 3);
        g->setColumnStretch(1, 2);
        g->setRowStretch(n, 1);
        return g;
    };
    auto unitLabel = [this](QGridLayout *g, QWidget *f, int index, int row, const QString &text = QString()) {
        Label1[index] = makeLabel(f, text);
        g->addWidget(Label1[index], row, 2);
    };
    auto cfLabel = [this](QGridLayout *g, QWidget *f, int index, int row) {
        Label_CF[index] = makeLabel(f);
        g->addWidget(Label_CF[index], row, 2);
    };

    // Alarm n: value (unit), hysteresis (unit), delay (Sec), then the selections.
    struct AlarmFrame {
        QGroupBox **frame;
        QLabel **names, **values;
        int rows, cfValue, cfHyst, secLabel;
        QLabel **lamp;
        const int *items;
    };
    const AlarmFrame alarmFrames[] = {
        {&Frame_Alarm1, Label_Alm1.data(), Label_A1val.data(), 6, 1, 2, 0, &Lamp_Alm1, AlarmItems[0]},
        {&Frame_Alarm2, Label_Alm2.data(), Label_A2val.data(), 5, 3, 4, 1, &Lamp_Alm2, AlarmItems[1]},
        {&Frame_Alarm3, Label_Alm3.data(), Label_A3val.data(), 5, 12, 14, 9, &Lamp_Alm3, AlarmItems[2]},
        {&Frame_Alarm4, Label_Alm4.data(), Label_A4val.data(), 5, 15, 13, 10, &Lamp_Alm4, AlarmItems[3]},
    };
    for (const AlarmFrame &a : alarmFrames) {
        *a.frame = new QGroupBox(alarmPage);
        auto *g = valueRows(*a.frame, a.names, a.values, a.items, a.rows);
        cfLabel(g, *a.frame, a.cfValue, 0);
        cfLabel(g, *a.frame, a.cfHyst, 1);
        unitLabel(g, *a.frame, a.secLabel, 2);
        *a.lamp = lamp(*a.frame);
        g->addWidget(*a.lamp, 0, 3);
    }
    Frame_HB = new QGroupBox(alarmPage);
    {
        auto *g = new QGridLayout(Frame_HB);
        g->setVerticalSpacing(3);
        for (int i = 0; i < 4; ++i) {
            Label_Alm_HB[i] = nameLabel(Frame_HB);
            Lamp_Alm_HB[i] = lamp(Frame_HB);
            g->addWidget(Label_Alm_HB[i], i, 0);
            g->addWidget(Lamp_Alm_HB[i], i, 3);
        }
        for (int i = 0; i < 2; ++i) {
            Label_HBval[i] = makeValue(Frame_HB);
            fixValueSize(Label_HBval[i], valueTexts(HbItems[i]));
            g->addWidget(Label_HBval[i], i, 1, Qt::AlignRight);
        }
        unitLabel(g, Frame_HB, 2, 0, QStringLiteral("A"));
        unitLabel(g, Frame_HB, 11, 1, QStringLiteral("A"));
        g->setColumnStretch(0, 3);
        g->setColumnStretch(1, 2);
        g->setRowStretch(4, 1);
    }
    Frame_LP = new QGroupBox(alarmPage);
    {
        auto *g = valueRows(Frame_LP, Label_Alm_LP.data(), Label_LPval.data(), LpItems, 2);
        unitLabel(g, Frame_LP, 3, 0);
        cfLabel(g, Frame_LP, 5, 1);
        Lamp_Alm_LP = lamp(Frame_LP);
        g->addWidget(Lamp_Alm_LP, 0, 3);
    }
    ga->addWidget(Frame_Alarm1, 0, 0);
    ga->addWidget(Frame_Alarm2, 0, 1);
    ga->addWidget(Frame_Alarm3, 1, 0);
    ga->addWidget(Frame_Alarm4, 1, 1);
    ga->addWidget(Frame_HB, 2, 0);
    ga->addWidget(Frame_LP, 2, 1);
    ga->setRowStretch(3, 1);
    SSTab1->addTab(scrolled(alarmPage), QString());

    auto *otherPage = new QWidget;
    auto *go = new QHBoxLayout(otherPage);
    Frame_Other = new QGroupBox(otherPage);
    {
        auto *g = valueRows(Frame_Other, Label_oth.data(), Label_othval.data(), OtherItems, 17);
        unitLabel(g, Frame_Other, 7, 1, QStringLiteral("%"));    // main proportional band
        unitLabel(g, Frame_Other, 4, 2);                         // integral time
        unitLabel(g, Frame_Other, 5, 3);                         // derivative time
        unitLabel(g, Frame_Other, 6, 4);                         // proportional cycle
        unitLabel(g, Frame_Other, 12, 5, QStringLiteral("%"));   // anti-reset windup
        cfLabel(g, Frame_Other, 6, 6);                           // scaling high
        cfLabel(g, Frame_Other, 7, 7);                           // scaling low
        cfLabel(g, Frame_Other, 8, 8);                           // sensor correction
        unitLabel(g, Frame_Other, 8, 9);                         // PV filter
        cfLabel(g, Frame_Other, 9, 10);                          // main hysteresis
        cfLabel(g, Frame_Other, 16, 12);                         // manual reset
        cfLabel(g, Frame_Other, 17, 14);                         // AT bias
    }
    Frame_Cool = new QGroupBox(otherPage);
    {
        auto *g = valueRows(Frame_Cool, Label_cool.data(), Label_coolval.data(), CoolItems, 5);
        unitLabel(g, Frame_Cool, 13, 2);                         // cooling proportional cycle
        cfLabel(g, Frame_Cool, 10, 3);                           // cooling hysteresis
        cfLabel(g, Frame_Cool, 11, 4);                           // overlap / dead band
    }
    go->addWidget(Frame_Other, 3, Qt::AlignTop);
    go->addWidget(Frame_Cool, 2, Qt::AlignTop);
    SSTab1->addTab(scrolled(otherPage), QString());
    v->addWidget(SSTab1, 1);
    // Keeps the channel choice at the top while the frames are hidden.
    v->addStretch(0);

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

    Label15->setText(S(str::ChannelNameSelection));
    Frame1->setTitle(S(str::ControlInformation));
    Label12->setText(S(str::Overscale));
    Label13->setText(S(str::Underscale));
    Cmd_Alm[0]->setText(S(str::AlarmRelease));
    Cmd_Alm[1]->setText(S(str::AlarmReset));
    Frame2->setTitle(S(str::MvInformation));
    Label_mv->setText(S(str::MainOutputMv));
    Label_mvb->setText(S(str::CoolOutputMv));
    Label_atm->setText(S(str::AtAction));
    Label19[0]->setText(S(str::MainOutHigh));
    Label19[1]->setText(S(str::MainOutLow));
    Label19[2]->setText(S(str::CoolOutHigh));
    Label19[3]->setText(S(str::CoolOutLow));

    SSTab1->setTabText(0, S(str::AlarmInformation));
    SSTab1->setTabText(1, S(str::OtherInformation));
    Label_notConnect->setText(S(str::ChannelNotConnected));

    Frame_Alarm1->setTitle(S(str::Alarm1Information));
    {
        const int ids[] = {str::Alarm1Setting, str::Alarm1Hysteresis, str::Alarm1Delay,
                           str::Alarm1Energized, str::Alarm1Action, str::Alarm1Hold};
        for (int i = 0; i < 6; ++i)
            Label_Alm1[i]->setText(S(ids[i]));
    }
    Label1[0]->setText(S(str::Sec));
    Frame_Alarm2->setTitle(S(str::Alarm2Information));
    {
        const int ids[] = {str::Alarm2Setting, str::Alarm2Hysteresis, str::Alarm2Delay, str::Alarm2Hold,
                           str::Alarm2Action};
        for (int i = 0; i < 5; ++i)
            Label_Alm2[i]->setText(S(ids[i]));
    }
    Label1[1]->setText(S(str::Sec));
    Frame_Alarm3->setTitle(S(str::Alarm3Information));
    {
        const int ids[] = {str::Alarm3Setting, str::Alarm3Hysteresis, str::Alarm3Delay, str::Alarm3Hold,
                           str::Alarm3Action};
        for (int i = 0; i < 5; ++i)
            Label_Alm3[i]->setText(S(ids[i]));
    }
    Label1[9]->setText(S(str::Sec));
    Frame_Alarm4->setTitle(S(str::Alarm4Information));
    {
        const int ids[] = {str::Alarm4Setting, str::Alarm4Hysteresis, str::Alarm4Delay, str::Alarm4Hold,
                           str::Alarm4Action};
        for (int i = 0; i < 5; ++i)
            Label_Alm4[i]->setText(S(ids[i]));
    }
    Label1[10]->setText(S(str::Sec));
    Frame_HB->setTitle(S(str::HbAlarmInformation));
    {
        const int ids[] = {str::Hb1Alarm, str::Hb2Alarm, str::ActuatorShort1, str::ActuatorShort2};
        for (int i = 0; i < 4; ++i)
            Label_Alm_HB[i]->setText(S(ids[i]));
    }
    Frame_LP->setTitle(S(str::LpAlarmInformation));
    Label_Alm_LP[0]->setText(S(str::LoopBreakTime));
    Label_Alm_LP[1]->setText(S(str::LoopBreakSpan));
    Label1[3]->setText(S(str::Min));
    Frame_Other->setTitle(S(str::OtherInformation));
    {
        const int ids[] = {str::MemorySaveSelection, str::MainPropBand, str::IntegralTime, str::DerivativeTime,
                           str::MainPropCycle, str::AntiResetWindup, str::ScalingHigh, str::ScalingLow,
                           str::SensorCorrection, str::PvFilter, str::MainOutHysteresis, str::DecimalPlace,
                           str::ManualReset, str::PowerOnStatus, str::AtBias, str::InputAbnormalOutput,
                           str::UnitSelection};
        for (int i = 0; i < 17; ++i)
            Label_oth[i]->setText(S(ids[i]));
    }
    Label1[4]->setText(S(str::Sec));
    Label1[5]->setText(S(str::Sec));
    Label1[6]->setText(S(str::Sec));
    Label1[8]->setText(S(str::Sec));
    Frame_Cool->setTitle(S(str::CoolOutputInformation));
    {
        const int ids[] = {str::CoolActionMode, str::CoolPropBand, str::CoolPropCycle, str::CoolOutHysteresis,
                           str::OverlapBand};
        for (int i = 0; i < 5; ++i)
            Label_cool[i]->setText(S(ids[i]));
    }
    Label1[13]->setText(S(str::Sec));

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
    const int sel = tb3_CHName->currentIndex();
    {
        const QSignalBlocker block(tb3_CHName);
        tb3_CHName->clear();
        QStringList names;
        names.reserve(95);
        for (int ch = 0; ch < 95; ++ch) {
            const QString name = channelName(ch);
            names << name;
        }
        m_list->setChannelNames(names);
        tb3_CHName->addItems(names);
        m_logging->setChannelNames(names);
        emit channelNamesRead(names);
    }

    const int base = m_list->listBase();
    const int sb = m_setting->settingBase();
    m_setting->nameRows(sb >= 0 ? sb : base);

    const QSignalBlocker block(tb3_CHName);
    tb3_CHName->setCurrentIndex(sel);
}
