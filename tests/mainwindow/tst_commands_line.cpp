// Operator commands on the line, against the controller simulator: the frames of a
// single write and its read-back posted by a button or by an entry dialog's OK, writes
// queued behind each other, a write refused at the controller's keys, and the data
// clear (clear writes, the operator's time-out again, then the start-up scan).
#include "core/Model.h"
#include "dialogs/Setting_Disp.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/FrameChecksum.h"
#include "tests/support/SimProcess.h"
#include "tests/mainwindow/LineKit.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A request frame as the controller must receive it.
QString frame(int ch, const QString &cmd, const QString &item, const QString &data = QString())
{
    const QString body = QString(QChar(char16_t(ch + 32))) + QLatin1Char(' ') + cmd + item + data;
    return QChar(0x02) + body + frameChecksum(body) + QChar(0x03);
}
QString readFrame(int ch, const QString &item)
{
    return frame(ch, QStringLiteral(" "), item);
}
QString writeFrame(int ch, const QString &item, const QString &data)
{
    return frame(ch, QStringLiteral("P"), item, data);
}

// Consecutive frames (s) of which each followed the one before by one time-out: the larger
// gap is at least the time-out less 5 ms, the smaller below it plus 100 ms.
bool timeoutWithin(const QList<double> &at, double timeout)
{
    double larger = 0;
    double smaller = 1e9;
    for (qsizetype i = 1; i < at.size(); ++i) {
        larger = qMax(larger, at[i] - at[i - 1]);
        smaller = qMin(smaller, at[i] - at[i - 1]);
    }
    return larger >= timeout - 0.005 && smaller < timeout + 0.1;
}
QString gapsText(const QList<double> &at)
{
    QStringList gaps;
    for (qsizetype i = 1; i < at.size(); ++i)
        gaps << QString::number(at[i] - at[i - 1], 'f', 3);
    return QStringLiteral("gaps (s): ") + gaps.join(QStringLiteral(", "));
}

} // namespace

class tst_CommandsLine : public QObject
{
    Q_OBJECT

private slots:
    void buttonWrite_data();
    void buttonWrite();
    void dialogWrite_data();
    void dialogWrite();
    void queuedWritesAllSent();
    void keyOperationRefusal();
    void dataClear();
    void dataClearEveryChannelAbsent();
};

// One click, one tick: the write of the new value, then (except for the alarm command)
// the read-back, whose answer is what the screen shows afterwards.
void tst_CommandsLine::buttonWrite_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("ch");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("readBack");
    QTest::newRow("setting page output") << "Command_OUT" << 1 << "0037"
                                         << "0000" << true;
    QTest::newRow("setting page AT") << "Command_AT" << 2 << "0003"
                                     << "0001" << true;
    QTest::newRow("one-channel output") << "tb3_OUTOFF" << 2 << "0037"
                                        << "0000" << true;
    QTest::newRow("alarm release") << "Cmd_Alm0" << 1 << "0051"
                                   << "0001" << false;
    QTest::newRow("alarm reset") << "Cmd_Alm1" << 2 << "0051"
                                 << "0002" << false;
}

void tst_CommandsLine::buttonWrite()
{
    QFETCH(QString, button);
    QFETCH(int, ch);
    QFETCH(QString, code);
    QFETCH(QString, data);
    QFETCH(bool, readBack);

    LineKit k({QStringLiteral("--channels"), QStringLiteral("1-3")});
    QVERIFY(k.open({0, 1, 2}, LineKit::LongestTimeOut));
    for (int c = 0; c < 3; ++c) {
        k.sim.command(QStringLiteral("set %1 item 0037 1").arg(c + 1));
        k.m.Para_data[size_t(c)][49] = 1;
    }
    k.w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(ch);

    if (button == QLatin1String("Command_OUT"))
        k.w->settingPage()->Command_OUT_Click(ch);
    else if (button == QLatin1String("Command_AT"))
        k.w->settingPage()->Command_AT_Click(ch);
    else if (button == QLatin1String("tb3_OUTOFF"))
        k.w->oneChannelPage()->tb3_OUTOFF_Click();
    else
        k.w->oneChannelPage()->Cmd_Alm_Click(button.back().digitValue());
    QCOMPARE(k.m.Com_state, int(Com_sendOne));

    k.tick();
    QStringList expected{writeFrame(ch, code, data)};
    if (readBack)
        expected << readFrame(ch, code);
    QCOMPARE(k.received(expected.size()), expected);
    QCOMPARE(k.m.Com_state, int(Com_poll));
    QCOMPARE(k.w->panelText(1), QStringLiteral("OK"));
    if (readBack) {
        const int item = code == QLatin1String("0003") ? 11 : 49;
        QCOMPARE(k.m.Para_data[size_t(ch)][size_t(item)], k.held(ch, code));
        QCOMPARE(int(k.m.Para_data[size_t(ch)][size_t(item)]), data.toInt(nullptr, 16));
    }
    QVERIFY(k.historyLines().isEmpty());
}

// The numeric entry's OK: the typed value written to the channel and item the dialog was
// opened for, as four hexadecimal digits of its two's complement, then read back.
void tst_CommandsLine::dialogWrite_data()
{
    QTest::addColumn<QString>("keys"); // digits, 's' for "+/-"
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("data");
    QTest::newRow("250") << "250" << 250 << "00FA";
    QTest::newRow("-5") << "5s" << -5 << "FFFB";
    QTest::newRow("0") << "0" << 0 << "0000";
    QTest::newRow("-1") << "1s" << -1 << "FFFF";
}

void tst_CommandsLine::dialogWrite()
{
    QFETCH(QString, keys);
    QFETCH(int, value);
    QFETCH(QString, data);

    LineKit k({QStringLiteral("--channels"), QStringLiteral("1-3")});
    QVERIFY(k.open({0, 1, 2}, LineKit::LongestTimeOut));
    constexpr int Ch = 1;
    k.m.Para_data[Ch][29] = 1370; // SV between the scaling limits
    k.m.Para_data[Ch][30] = -200;
    k.w->settingPage()->ui().Select_Command->setCurrentIndex(0); // SV
    k.w->settingPage()->Command_change_Click(Ch);
    Setting_Disp *d = k.w->settingDisp();
    QVERIFY(d);
    k.w->settingPage()->Command_AT_Click(0); // the edit block moves on; the dialog keeps its target
    k.tick();                                // the AT write and its read-back
    k.sim.clearLog();

    for (QChar c : keys) {
        if (c == QLatin1Char('s'))
            d->Command1_Click();
        else
            d->Ten_key_Click(c.digitValue());
    }
    d->Command3_Click();
    QCOMPARE(int(k.m.Para_data[Ch][10]), value);
    k.tick();
    const QStringList expected{writeFrame(Ch, QStringLiteral("0001"), data), readFrame(Ch, QStringLiteral("0001"))};
    QCOMPARE(k.received(2), expected);
    QCOMPARE(int(k.m.Para_data[Ch][10]), value);
    QCOMPARE(int(k.held(Ch, QStringLiteral("0001"))), value);
}

void tst_CommandsLine::queuedWritesAllSent()
{
    LineKit k({QStringLiteral("--channels"), QStringLiteral("1-3")});
    QVERIFY(k.open({0, 1, 2}, LineKit::LongestTimeOut));
    k.sim.command(QStringLiteral("set 1 item 0037 1"));
    k.m.Para_data[0][49] = 1;
    k.w->settingPage()->Command_OUT_Click(0); // 1 -> 0
    k.w->settingPage()->Command_AT_Click(2);  // 0 -> 1
    k.w->settingPage()->Command_OUT_Click(0); // 0 -> 1 again, its own request
    k.tick(3);
    const QStringList expected{
        writeFrame(0, QStringLiteral("0037"), QStringLiteral("0000")), readFrame(0, QStringLiteral("0037")),
        writeFrame(2, QStringLiteral("0003"), QStringLiteral("0001")), readFrame(2, QStringLiteral("0003")),
        writeFrame(0, QStringLiteral("0037"), QStringLiteral("0001")), readFrame(0, QStringLiteral("0037")),
    };
    QCOMPARE(k.received(expected.size()), expected);
    QCOMPARE(k.m.Com_state, int(Com_poll));
    QVERIFY(k.m.Pending.empty());
    QCOMPARE(int(k.m.Para_data[0][49]), 1);
    QCOMPARE(int(k.m.Para_data[2][11]), 1);
}

// Settings locked at the controller's keys: the write is answered NAK "5". The operator
// hears a beep and sees the key-operation text for 2 s; no history line; the read-back
// brings the screen back to the value the controller kept.
void tst_CommandsLine::keyOperationRefusal()
{
    LineKit k({QStringLiteral("--channels"), QStringLiteral("1-2")});
    QVERIFY(k.open({0, 1}, LineKit::LongestTimeOut));
    k.sim.command(QStringLiteral("set 1 item 0037 1"));
    k.sim.command(QStringLiteral("set 1 keylock on"));
    k.m.Para_data[0][49] = 1;
    k.w->oneChannelPage()->ui().tb3_CHName->setCurrentIndex(0);
    QSignalSpy panel1(k.lw, &LineWork::panel1Changed);

    k.w->oneChannelPage()->tb3_OUTOFF_Click();
    QCOMPARE(int(k.m.Para_data[0][49]), 0); // shown at once, before the write is sent
    k.tick();
    QElapsedTimer shown;
    shown.start();
    const QStringList expected{writeFrame(0, QStringLiteral("0037"), QStringLiteral("0000")),
                               readFrame(0, QStringLiteral("0037"))};
    QCOMPARE(k.received(2), expected);
    QCOMPARE(int(k.m.Para_data[0][49]), 1);
    QCOMPARE(k.beeps, 2); // the click, then the refusal
    QVERIFY(!k.w->Text_readmsg3->isHidden());
    QCOMPARE(k.w->Text_readmsg3->text(), LoadResString(str::KeyOperation));
    QCOMPARE(panel1.size(), 2);
    QCOMPARE(panel1.at(0).at(0).toString(), QStringLiteral("NG"));
    QCOMPARE(panel1.at(1).at(0).toString(), QStringLiteral("OK")); // the read-back's answer
    QVERIFY(k.historyLines().isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(k.w->Text_readmsg3->isHidden(), 30000);
    QVERIFY(shown.elapsed() >= 1900);
}

// The data clear with three present channels, one of them refusing at its keys and one
// not answering: every present channel gets the clear write (the silent one three times,
// 500 ms apart), then all 95 addresses are probed anew at the operator's time-out.
void tst_CommandsLine::dataClear()
{
    LineKit k({QStringLiteral("--channels"), QStringLiteral("1-4")});
    QVERIFY(k.open({0, 1, 2}, 2)); // 200 ms chosen; channel 3 not yet known
    QCOMPARE(k.w->QTR100Com->TimeOut(), 200);
    k.sim.command(QStringLiteral("fault 2 nak 5 x1"));
    k.sim.command(QStringLiteral("fault 3 noreply x3"));
    k.sim.command(QStringLiteral("set 1 item 0001 777"));
    k.sim.clearLog();
    k.msgs.answers = {platform::MsgAnswer::Yes};
    QSignalSpy panel1(k.lw, &LineWork::panel1Changed);
    // The text's 2 s timer runs while the clear goes on: the text is seen as it comes.
    bool keyTextShown = false;
    connect(k.lw, &LineWork::keyOperationTextVisible, this, [&](bool visible) {
        if (visible)
            keyTextShown = !k.w->Text_readmsg3->isHidden();
    });

    k.w->menus()->mnuClear->trigger();

    // The whole clear ran inside the menu handler. The key-operation refusal: "NG", the
    // text and a beep, no history line.
    QVERIFY(keyTextShown);
    QCOMPARE(k.beeps, 1);
    QVERIFY(panel1.size() >= 2);
    QCOMPARE(panel1.at(0).at(0).toString(), QStringLiteral("OK"));
    QCOMPARE(panel1.at(1).at(0).toString(), QStringLiteral("NG"));
    QVERIFY(k.historyLines().isEmpty());
    QCOMPARE(k.msgs.texts, QStringList{LoadResString(str::AskDataClear)});
    const QString code = QStringLiteral("9999");
    const QString clear0 = writeFrame(0, QStringLiteral("0000"), code);
    const QString clear1 = writeFrame(1, QStringLiteral("0000"), code);
    const QString clear2 = writeFrame(2, QStringLiteral("0000"), code);
    const QStringList got = k.received(6 + 95);
    QVERIFY(got.size() > 6);
    QCOMPARE(got.mid(0, 6),
             QStringList({clear0, clear1, clear2, clear2, clear2, readFrame(0, QStringLiteral("0000"))}));

    // The silent channel's tries come 500 ms apart. The simulator notes a frame when it
    // reads it: a late read stretches the gap before and shrinks the one after, so the
    // larger gap bounds the time-out from below and the smaller from above.
    const QList<double> tries = k.receivedAt(clear2);
    QCOMPARE(tries.size(), 3);
    QVERIFY2(timeoutWithin(tries, 0.5), qPrintable(gapsText(tries)));

    // Then the scan: every address probed once, in order.
    QStringList allProbes;
    for (int ch = 0; ch < 95; ++ch)
        allProbes << readFrame(ch, QStringLiteral("0000"));
    QStringList probes;
    for (const QString &f : got)
        if (allProbes.contains(f))
            probes << f;
    QCOMPARE(probes, allProbes);
    // Absent addresses wait the operator's 200 ms, not the clear's 500 ms or a fixed 100.
    // All of them: a loaded machine stretches some gaps, never every one.
    QList<double> absent;
    for (int ch = 4; ch < 95; ++ch) {
        const QList<double> at = k.receivedAt(readFrame(ch, QStringLiteral("0000")));
        QCOMPARE(at.size(), 1);
        absent << at[0];
    }
    QVERIFY2(timeoutWithin(absent, 0.2), qPrintable(gapsText(absent)));
    QCOMPARE(k.w->QTR100Com->TimeOut(), 200);

    // Presence renewed: channel 3 answers now, the others never did.
    for (int ch = 0; ch < 95; ++ch)
        QCOMPARE(int(k.m.Ch_noreply[size_t(ch)]), ch < 4 ? 0 : 1);
    // The clear reset the controller's settings, and the scan read them.
    QCOMPARE(k.m.Para_data[0][10], k.held(0, QStringLiteral("0001")));
    QVERIFY(k.m.Para_data[0][10] != 777);
}

void tst_CommandsLine::dataClearEveryChannelAbsent()
{
    LineKit k({QStringLiteral("--channels"), QStringLiteral("1")});
    QVERIFY(k.open({}, 1));
    k.sim.command(QStringLiteral("present 1 off"));
    k.sim.clearLog();
    k.msgs.answers = {platform::MsgAnswer::Yes};
    k.w->mnuClear_Click();

    QStringList allProbes;
    for (int ch = 0; ch < 95; ++ch)
        allProbes << readFrame(ch, QStringLiteral("0000"));
    QCOMPARE(k.received(95), allProbes); // no clear write, only the scan
    QCOMPARE(k.w->QTR100Com->TimeOut(), 100);
    for (int ch = 0; ch < 95; ++ch)
        QCOMPARE(int(k.m.Ch_noreply[size_t(ch)]), 1);
    QCOMPARE(k.beeps, 0);
}

QTEST_MAIN(tst_CommandsLine)
#include "tst_commands_line.moc"
