// Alarm colours: the swatches are a working copy of the colours in use; OK confirms and
// stores them, Cancel drops them, the colour buttons start from the confirmed colour.
#include "DialogTestKit.h"

#include "dialogs/DialogOwner.h"
#include "dialogs/SubDisp_Alarm.h"
#include "resources/StringIds.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace {

// The index used throughout the suite: 0 to 3 for alarms 1 to 4, and 4 for Alm_other. The swatches
// and colour buttons of the dialog follow the same order.
const char *const kKeys[5] = {"Alm1color", "Alm2color", "Alm3color", "Alm4color", "Alm_other"};

// Gives the confirmed colour for index k by copying the Model fields in the order of kKeys. The
// two lists must stay in step, and k must be 0 to 4.
qint32 inUse(const Model &m, int k)
{
    const qint32 v[5] = {m.Alm1color, m.Alm2color, m.Alm3color, m.Alm4color, m.Alm_other};
    return v[k];
}

QString stored(DialogTestKit &kit, int k)
{
    return kit.settings->get(QString::fromLatin1(kKeys[k]));
}

// The swatch as the operator sees it.
QColor shown(const SubDisp_Alarm &d, int k)
{
    // Read from the label's palette and not from swatch(), so a number that changes without the
    // label following it is noticed.
    return d.Lbl_alm[size_t(k)]->palette().color(QPalette::Window);
}

// A colour window that records the colour it opened with and answers as planned.
struct ColourScript {
    QList<QColor> openedWith;
    // No value stands for a cancelled colour window.
    std::optional<QColor> answer;
    void install(SubDisp_Alarm &d)
    {
        // The dialog keeps a pointer to this script, so the script must stay alive and in place as
        // long as a colour button can be clicked. The answer is read at each click and may be
        // changed between clicks.
        d.chooseColour = [this](const QColor &initial) {
            openedWith << initial;
            return answer;
        };
    }
};

} // namespace

// Each test builds its own kit, and with it a new Model and a new store. Colours are numbers with
// red in the low byte, then green, then blue: red + 256 * green + 65536 * blue, so plain red is
// 255.
class TestAlarmColours : public QObject
{
    Q_OBJECT
private slots:
    void loadSetsCaptions();
    void firstRunIsRed();
    void storedTextsAreRead_data();
    void storedTextsAreRead();
    void okConfirmsAndStores_data();
    void okConfirmsAndStores();
    void cancelDropsTheWorkingCopy_data();
    void cancelDropsTheWorkingCopy();
    void colourButtonStartsFromConfirmedColour();
    void colourWindowCancelKeepsSwatch();
    void defaultButton_data();
    void defaultButton();
};

void TestAlarmColours::loadSetsCaptions()
{
    DialogTestKit kit;
    SubDisp_Alarm d(kit.m, *kit.settings);
    QCOMPARE(d.windowTitle(), LoadResString(40));
    // The ids do not run on: alarms 3 and 4 use 53 and 54, while the last button has 43.
    const int ids[5] = {41, 42, 53, 54, 43};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(d.Cmd_Alm[size_t(k)]->text(), LoadResString(ids[k]));
    QCOMPARE(d.Cmd_Def->text(), LoadResString(44));
    QCOMPARE(d.Cmd_OK->text(), QStringLiteral("OK"));
    QCOMPARE(d.Cmd_End->text(), LoadResString(46));
    QVERIFY(!d.isModal());
}

void TestAlarmColours::firstRunIsRed()
{
    DialogTestKit kit;
    // Green is put in first, so the red found in these three fields can only come from building
    // the dialog.
    kit.m.Alm1color = kit.m.Alm3color = kit.m.Alm_other = 0x00FF00;
    SubDisp_Alarm d(kit.m, *kit.settings);
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(d.swatch(k), 255);
        QCOMPARE(shown(d, k), QColor(255, 0, 0));
        QCOMPARE(inUse(kit.m, k), 255);
    }
}

void TestAlarmColours::storedTextsAreRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("colour");
    QTest::newRow("green") << "65280" << 65280;
    QTest::newRow("white") << "16777215" << 0xFFFFFF;
    // Zero is a valid colour, and it is also what a failed number conversion returns. Black must
    // therefore not fall back to red.
    QTest::newRow("black") << "0" << 0;
    QTest::newRow("blanks around") << " 4210752 " << 4210752;
    QTest::newRow("not a number") << "blue" << 255;
    QTest::newRow("empty") << "" << 255;
    QTest::newRow("negative") << "-1" << 255;
    // 16777216 is 0x1000000, one more than the largest colour, 0xFFFFFF.
    QTest::newRow("beyond 24 bits") << "16777216" << 255;
    // With the prefix understood this would be 65280, the green of the first row. Only decimal
    // texts count, so red is expected.
    QTest::newRow("hexadecimal") << "0xFF00" << 255;
}

void TestAlarmColours::storedTextsAreRead()
{
    QFETCH(QString, text);
    QFETCH(qint32, colour);
    DialogTestKit kit;
    kit.settings->save(QStringLiteral("Alm3color"), text);
    // A second, valid colour is stored in every row, so a bad text for alarm 3 must not disturb
    // the others.
    kit.settings->save(QStringLiteral("Alm_other"), QStringLiteral("16711680"));
    SubDisp_Alarm d(kit.m, *kit.settings);
    QCOMPARE(d.swatch(2), colour);
    QCOMPARE(kit.m.Alm3color, colour);
    QCOMPARE(d.swatch(4), 0xFF0000);
    QCOMPARE(shown(d, 4), QColor(0, 0, 255)); // red in the low byte: this is blue
    QCOMPARE(kit.m.Alm_other, 0xFF0000);
}

void TestAlarmColours::okConfirmsAndStores_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("store written") << true;
    // Said once with the file and the reason; the colours are in use all the same.
    QTest::newRow("store cannot be written") << false;
}

void TestAlarmColours::okConfirmsAndStores()
{
    QFETCH(bool, writable);
    DialogTestKit kit;
    // Must come before the dialog is made: storeCannotBeWritten replaces the kit's settings
    // object, and the dialog is given a reference to it.
    const QString said = writable ? QString() : kit.storeCannotBeWritten();
    DialogOwner<SubDisp_Alarm> owner([&] { return new SubDisp_Alarm(kit.m, *kit.settings); });
    // A QPointer turns null when the window is deleted, which the end of the test waits for.
    QPointer<SubDisp_Alarm> d = owner.show();
    ColourScript script;
    script.install(*d);
    script.answer = QColor(1, 2, 3);
    d->Cmd_Alm[0]->click();
    script.answer = QColor(0, 128, 255);
    d->Cmd_Alm[4]->click();
    // QColor(1, 2, 3) becomes 1 + 2 * 256 + 3 * 65536 = 197121, or 0x030201. The same sum gives
    // 16744448, or 0xFF8000, for QColor(0, 128, 255).
    QCOMPARE(d->swatch(0), 0x030201);
    QCOMPARE(shown(*d, 0), QColor(1, 2, 3));
    // Not confirmed yet: colours in use and store unchanged.
    QCOMPARE(kit.m.Alm1color, 255);
    QVERIFY(stored(kit, 0).isEmpty());

    d->Cmd_OK->click();
    QCOMPARE(kit.msgs.texts, writable ? QStringList() : QStringList{said});
    // Expects one title for each message, so the list is empty when the store could be written.
    QCOMPARE(kit.msgs.titles, QStringList(kit.msgs.texts.size(), LoadResString(1)));
    QCOMPARE(kit.m.Alm1color, 0x030201);
    QCOMPARE(kit.m.Alm_other, 0xFF8000);
    QCOMPARE(kit.m.Alm2color, 255);
    QCOMPARE(stored(kit, 0), QStringLiteral("197121"));
    // OK also stores colours nobody changed: alarm 2 had no entry before and now has its red.
    // These texts can be read back from the settings object even when its file cannot be written.
    QCOMPARE(stored(kit, 1), QStringLiteral("255"));
    QCOMPARE(stored(kit, 4), QStringLiteral("16744448"));
    // OK destroys the window; the next one shows the stored colours.
    QVERIFY(!owner.exists());
    // The deletion may only happen once the event loop runs again, so this check waits while the
    // one on the owner does not.
    QTRY_VERIFY(!d);
    QCOMPARE(owner.get()->swatch(0), 0x030201);
}

void TestAlarmColours::cancelDropsTheWorkingCopy_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestAlarmColours::cancelDropsTheWorkingCopy()
{
    QFETCH(bool, closeBox);
    DialogTestKit kit;
    kit.settings->save(QStringLiteral("Alm2color"), QStringLiteral("4096"));
    DialogOwner<SubDisp_Alarm> owner([&] { return new SubDisp_Alarm(kit.m, *kit.settings); });
    SubDisp_Alarm *d = owner.show();
    ColourScript script;
    script.install(*d);
    script.answer = QColor(Qt::yellow);
    d->Cmd_Alm[1]->click();
    // Yellow is full red and full green: 255 + 255 * 256 = 65535, or 0x00FFFF.
    QCOMPARE(d->swatch(1), 0x00FFFF);
    // Both ways out must have the same effect. The pointer d is not used after this, since the
    // owner has given the window up.
    if (closeBox)
        d->close();
    else
        d->Cmd_End->click();
    QVERIFY(!owner.exists());
    QCOMPARE(kit.m.Alm2color, 4096);
    QCOMPARE(stored(kit, 1), QStringLiteral("4096"));
    // The owner has no window at this point, so get() makes a new one, which reads the store
    // again.
    QCOMPARE(owner.get()->swatch(1), 4096);
}

void TestAlarmColours::colourButtonStartsFromConfirmedColour()
{
    DialogTestKit kit;
    kit.settings->save(QStringLiteral("Alm2color"), QStringLiteral("1000"));
    SubDisp_Alarm d(kit.m, *kit.settings);
    ColourScript script;
    script.install(d);
    script.answer = QColor(10, 20, 30);
    d.Cmd_Alm[1]->click();
    // The first click has already changed the swatch to QColor(10, 20, 30), so only the second
    // click can show which colour the window starts from.
    d.Cmd_Alm[1]->click();
    QCOMPARE(script.openedWith.size(), 2);
    // Both times the stored colour of alarm 2 (1000 = 0x0003E8: red E8, green 03), not
    // the swatch's unconfirmed one.
    QCOMPARE(script.openedWith.at(0), QColor(0xE8, 0x03, 0x00));
    QCOMPARE(script.openedWith.at(1), QColor(0xE8, 0x03, 0x00));
}

void TestAlarmColours::colourWindowCancelKeepsSwatch()
{
    DialogTestKit kit;
    kit.settings->save(QStringLiteral("Alm4color"), QStringLiteral("77"));
    SubDisp_Alarm d(kit.m, *kit.settings);
    ColourScript script;
    script.install(d);
    script.answer = QColor(Qt::green);
    d.Cmd_Alm[3]->click();
    script.answer.reset(); // the operator cancels the colour window
    d.Cmd_Alm[3]->click();
    // Cancelling the colour window goes back to the swatch as it was before that click, the
    // unconfirmed green, and not to the confirmed 77.
    QCOMPARE(d.swatch(3), 0x00FF00);
    QCOMPARE(kit.m.Alm4color, 77);
    QVERIFY(kit.msgs.texts.isEmpty());
}

void TestAlarmColours::defaultButton_data()
{
    QTest::addColumn<bool>("answerOk");
    QTest::addColumn<bool>("thenOk");
    QTest::newRow("OK, then OK") << true << true;
    QTest::newRow("OK, then Cancel") << true << false;
    QTest::newRow("Cancel, then OK") << false << true;
}

void TestAlarmColours::defaultButton()
{
    QFETCH(bool, answerOk);
    QFETCH(bool, thenOk);
    DialogTestKit kit;
    // Each alarm gets its own value, 1000 to 1004, so colours swapped between alarms would show.
    for (int k = 0; k < 5; ++k)
        kit.settings->save(QString::fromLatin1(kKeys[k]), QString::number(1000 + k));
    DialogOwner<SubDisp_Alarm> owner([&] { return new SubDisp_Alarm(kit.m, *kit.settings); });
    SubDisp_Alarm *d = owner.show();
    // The answer is queued before the click because the message box takes it while the click is
    // still being handled.
    kit.msgs.answers << (answerOk ? platform::MsgAnswer::Ok : platform::MsgAnswer::Cancel);
    d->Cmd_Def->click();
    QCOMPARE(kit.msgs.texts, QStringList{LoadResString(str::AskRevertAlarmColour)});
    // The blank at the end belongs to the text in the string table; trimming it there makes this
    // check fail.
    QVERIFY(kit.msgs.texts.at(0).endsWith(QLatin1Char(' ')));
    QCOMPARE(kit.msgs.titles, QStringList{LoadResString(str::AlarmColourSetting)});
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(d->swatch(k), answerOk ? 255 : 1000 + k);
        QCOMPARE(inUse(kit.m, k), 1000 + k); // nothing confirmed or stored by the button
        QCOMPARE(stored(kit, k), QString::number(1000 + k));
    }
    (thenOk ? d->Cmd_OK : d->Cmd_End)->click();
    // Red is reached only if the question and the dialog are both confirmed. In the row "Cancel,
    // then OK" the dialog stores the old values again, so the texts stay 1000 to 1004.
    const bool reverted = answerOk && thenOk;
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(inUse(kit.m, k), reverted ? 255 : 1000 + k);
        QCOMPARE(stored(kit, k), reverted ? QStringLiteral("255") : QString::number(1000 + k));
    }
}

// Starts the tests with a full QApplication, which the dialog's widgets need.
QTEST_MAIN(TestAlarmColours)
#include "tst_alarmcolours.moc"
