// Communication conditions and channel names: what the windows load, what OK stores,
// "Shut down", the 12-byte limit of a channel name, and name boxes that show the widest
// names whole in several font families.
#include "DialogTestKit.h"

#include "core/ChannelName.h"
#include "dialogs/NameWidth.h"
#include "dialogs/SubDisp_Chname.h"
#include "dialogs/SubDisp_comm.h"
#include "resources/StringIds.h"
#include "tests/support/UiFonts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

class TestCommChname : public QObject
{
    Q_OBJECT
private slots:
    void init() { setLanguage(Language::English); }

    void commCaptionsAndLists();
    void commLoadsTimeCount_data();
    void commLoadsTimeCount();
    void commOkStores_data();
    void commOkStores();
    void commPrepareSetsPortWait();
    void commShutDown();
    void commCloseButtonDoesNotLeaveTheLineWaiting();

    void chnameCaptionsAndRows();
    void widestNameIsWidest_data();
    void widestNameIsWidest();
    void chnameBoxesShowEveryNameWhole_data();
    void chnameBoxesShowEveryNameWhole();
    void chnameLimit_data();
    void chnameLimit();
    void chnameTypingOneByteTooMany();
    void chnameOkStoresAll_data();
    void chnameOkStoresAll();
    void chnameOkKeepsUntouchedNames_data();
    void chnameOkKeepsUntouchedNames();
    void chnameCancelStoresNothing();
};

void TestCommChname::commCaptionsAndLists()
{
    DialogTestKit k;
    SubDisp_comm d(k.m, *k.settings);
    QCOMPARE(d.windowTitle(), LoadResString(252));
    QCOMPARE(d.Label1->text(), LoadResString(253));
    QCOMPARE(d.Label2->text(), LoadResString(254));
    QCOMPARE(d.Label4->text(), LoadResString(49));
    QCOMPARE(d.Command3->text(), LoadResString(255));
    QCOMPARE(d.Command1->text(), QStringLiteral("OK"));
    QCOMPARE(d.Label3_0->text(), QStringLiteral("bps"));
    QCOMPARE(d.Label3_1->text(), QStringLiteral("msec"));
    QCOMPARE(d.Combo_Port->count(), 2);
    QCOMPARE(d.Combo_Port->itemText(1), QStringLiteral("COM2"));
    QCOMPARE(d.Combo_Rate->itemText(1), QStringLiteral("19200"));
    QStringList outs;
    for (int i = 0; i < d.Combo1->count(); ++i)
        outs << d.Combo1->itemText(i);
    QCOMPARE(outs, QString("100 200 300 400 500 600 700 800 900 1000 1500 2000 3000 4000").split(' '));
    QVERIFY(d.Combo_Port->isEditable() && d.Combo_Rate->isEditable() && d.Combo1->isEditable());
    QCOMPARE(SubDisp_comm::timeOutMs(11), 1500);
    QCOMPARE(SubDisp_comm::timeOutMs(0), 0);
}

void TestCommChname::commLoadsTimeCount_data()
{
    QTest::addColumn<QString>("stored"); // "-" nothing stored
    QTest::addColumn<int>("timeCount");
    QTest::addColumn<QString>("shown");

    QTest::newRow("default") << "-" << 2 << "200";
    QTest::newRow("stored 2") << "2" << 2 << "200";
    QTest::newRow("stored 11") << "11" << 11 << "1500";
    QTest::newRow("stored 14") << "14" << 14 << "4000";
    QTest::newRow("stored 0 selects none") << "0" << 0 << "";
    QTest::newRow("out of list") << "15" << 2 << "200";
    QTest::newRow("not a number") << "x" << 2 << "200";
}

void TestCommChname::commLoadsTimeCount()
{
    QFETCH(QString, stored);
    QFETCH(int, timeCount);
    QFETCH(QString, shown);
    DialogTestKit k;
    if (stored != QLatin1String("-"))
        k.settings->save(QStringLiteral("Time_Count"), stored);
    k.m.Time_Count = 99;
    SubDisp_comm d(k.m, *k.settings);
    QCOMPARE(int(k.m.Time_Count), timeCount);
    QCOMPARE(d.Combo1->currentText(), shown);
}

void TestCommChname::commOkStores_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("entry"); // entry of Combo1 chosen, -1: typed text below
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("timeCount");
    QTest::addColumn<bool>("writable");

    QTest::newRow("1500") << "COM2"
                          << "19200" << 10 << "" << 11 << true;
    QTest::newRow("100") << "COM1"
                         << "9600" << 0 << "" << 1 << true;
    QTest::newRow("typed port and speed kept as typed") << "COM7"
                                                        << "38400" << 13 << "" << 14 << true;
    QTest::newRow("typed time-out not in list") << "COM1"
                                                << "9600" << -1 << "250" << 0 << true;
    // Said once with the file and the reason; the port is tried with the choice all the same.
    QTest::newRow("store cannot be written") << "COM2"
                                             << "9600" << 0 << "" << 1 << false;
}

void TestCommChname::commOkStores()
{
    QFETCH(QString, port);
    QFETCH(QString, speed);
    QFETCH(int, entry);
    QFETCH(QString, typed);
    QFETCH(int, timeCount);
    QFETCH(bool, writable);
    DialogTestKit k;
    const QString said = writable ? QString() : k.storeCannotBeWritten();
    auto *d = new SubDisp_comm(k.m, *k.settings);
    QPointer<SubDisp_comm> guard(d);
    d->prepare();
    QVERIFY(k.m.Port_wait);
    d->show();
    QSignalSpy accepted(d, &QDialog::accepted);
    QSignalSpy retry(d, &SubDisp_comm::portRetry);
    d->Combo_Port->setCurrentText(port);
    d->Combo_Rate->setCurrentText(speed);
    if (entry >= 0) {
        d->Combo1->setCurrentIndex(entry);
    } else {
        d->Combo1->lineEdit()->clear();
        QTest::keyClicks(d->Combo1->lineEdit(), typed);
    }
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    QCOMPARE(k.msgs.texts, writable ? QStringList() : QStringList{said});
    QCOMPARE(k.msgs.titles, QStringList(k.msgs.texts.size(), LoadResString(1)));
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(retry.size(), 1);
    QVERIFY(!k.m.Port_wait);
    QCOMPARE(int(k.m.Time_Count), timeCount);
    QCOMPARE(k.settings->get(QStringLiteral("Port")), port);
    QCOMPARE(k.settings->get(QStringLiteral("Speed")), speed);
    QCOMPARE(k.settings->get(QStringLiteral("Time_Count")), QString::number(timeCount));
    // Written through: a later crash does not lose the choice.
    platform::Settings reread(k.settings->fileName());
    QCOMPARE(reread.get(QStringLiteral("Port")), writable ? port : QString());
    delete guard.data();
}

void TestCommChname::commPrepareSetsPortWait()
{
    DialogTestKit k;
    SubDisp_comm d(k.m, *k.settings);
    d.prepare();
    QCOMPARE(d.Combo_Port->currentText(), QStringLiteral("COM1"));
    QCOMPARE(d.Combo_Rate->currentText(), QStringLiteral("9600"));
    QVERIFY(k.m.Port_wait);
    k.settings->save(QStringLiteral("Port"), QStringLiteral("COM2"));
    k.settings->save(QStringLiteral("Speed"), QStringLiteral("19200"));
    d.prepare();
    QCOMPARE(d.Combo_Port->currentText(), QStringLiteral("COM2"));
    QCOMPARE(d.Combo_Rate->currentText(), QStringLiteral("19200"));
    d.setPortTexts(QStringLiteral("COM1"), QStringLiteral("9600"));
    QCOMPARE(d.Combo_Port->currentText(), QStringLiteral("COM1"));
}

void TestCommChname::commShutDown()
{
    DialogTestKit k;
    auto *d = new SubDisp_comm(k.m, *k.settings);
    QPointer<SubDisp_comm> guard(d);
    d->prepare();
    d->show();
    int ended = 0;
    d->endProgram = [&] { ++ended; };
    QSignalSpy accepted(d, &QDialog::accepted);
    QSignalSpy finished(d, &QDialog::finished);
    QSignalSpy retry(d, &SubDisp_comm::portRetry);
    d->Combo_Port->setCurrentText(QStringLiteral("COM2"));
    QTest::mouseClick(d->Command3, Qt::LeftButton);
    QCOMPARE(k.msgs.texts, QStringList{LoadResString(str::ShuttingDown)});
    QCOMPARE(k.msgs.titles, QStringList{LoadResString(str::ProgramName)});
    QCOMPARE(ended, 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(accepted.size(), 0); // the line work does not retry
    QCOMPARE(retry.size(), 0);
    QVERIFY(!k.settings->contains(QStringLiteral("Port")));
    QVERIFY(!k.settings->contains(QStringLiteral("Time_Count")));
    delete guard.data();
}

void TestCommChname::commCloseButtonDoesNotLeaveTheLineWaiting()
{
    DialogTestKit k;
    auto *d = new SubDisp_comm(k.m, *k.settings);
    QPointer<SubDisp_comm> guard(d);
    d->prepare();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QSignalSpy finished(d, &QDialog::finished);
    QSignalSpy retry(d, &SubDisp_comm::portRetry);
    QTest::keyClick(d, Qt::Key_Escape); // no cancel button
    QVERIFY(d->isVisible());
    QVERIFY(k.m.Port_wait);
    d->Combo_Port->setCurrentText(QStringLiteral("COM2"));
    d->windowHandle()->close(); // as the title bar's close button does
    QCOMPARE(finished.size(), 1);
    QCOMPARE(retry.size(), 1);
    QVERIFY(!k.m.Port_wait); // the line is tried again with the stored settings
    QVERIFY(!k.settings->contains(QStringLiteral("Port")));
    delete guard.data();
}

void TestCommChname::chnameCaptionsAndRows()
{
    DialogTestKit k;
    k.settings->save(QStringLiteral("Chname03"), QStringLiteral("Oven"));
    SubDisp_Chname d(*k.settings);
    QCOMPARE(d.windowTitle(), LoadResString(248));
    QCOMPARE(d.Label_channel[0]->text(), LoadResString(249));
    for (int c = 1; c <= 4; ++c)
        QCOMPARE(d.Label_channel[size_t(c)]->text(), LoadResString(250));
    QCOMPARE(d.Command2->text(), LoadResString(46));
    QCOMPARE(d.Label1[0]->text(), QStringLiteral("No.00"));
    QCOMPARE(d.Label1[94]->text(), QStringLiteral("No.94"));
    QCOMPARE(d.ChName[0]->maxLength(), 12);
    d.prepare();
    QCOMPARE(d.ChName[0]->text(), QStringLiteral("Ch01"));
    QCOMPARE(d.ChName[2]->text(), QStringLiteral("Oven"));
    QCOMPARE(d.ChName[94]->text(), QStringLiteral("Ch95"));
    d.show();
    // Four columns: 0..24, 25..49, 50..74, 75..94.
    QVERIFY(d.ChName[24]->x() == d.ChName[0]->x());
    QVERIFY(d.ChName[25]->x() > d.ChName[24]->x());
    QVERIFY(d.ChName[75]->x() > d.ChName[74]->x());
    QCOMPARE(d.ChName[75]->y(), d.ChName[0]->y());
    // The rows scroll: the first box takes the first focus, and tabbing on to the last
    // row of a column brings it into view.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.ChName[0]));
    d.ChName[23]->setFocus();
    QTest::keyClick(d.ChName[23], Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.ChName[24]));
    QTRY_VERIFY(!d.ChName[24]->visibleRegion().isEmpty());
    QCOMPARE(d.ChName[24]->visibleRegion().boundingRect(), d.ChName[24]->rect());
}

namespace {

// Every name the channel-name dialog admits in lang that is wider than another with the
// same characters: one character of the code page repeated to the 12 bytes (control
// characters become blanks).
QStringList admittedNames(Language lang)
{
    QStringList out;
    for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
        const QString one{QChar(char16_t(c))};
        if (QChar::isSurrogate(c) || QChar::category(c) == QChar::Other_Control || chname::toCodePage(one, lang) != one)
            continue;
        out << one.repeated(chname::MaxBytes / chname::ansiByteLength(one, lang));
    }
    return out;
}

} // namespace

void TestCommChname::widestNameIsWidest_data()
{
    uifonts::addLanguageFamilyRows();
}

// No name the dialog admits is wider than the one the name boxes and labels are sized
// for, though its characters' rounded widths may say so: every character of the code
// page, not the ASCII ones only. The rows run one after the other in one run, so no
// font or language gets the widest name measured for another.
void TestCommChname::widestNameIsWidest()
{
    const auto row = uifonts::languageFamilyRow();
    if (!row)
        return;
    const Language lang = row->language;
    uifonts::AppFamily use(row->family);
    QCOMPARE(uifonts::AppFamily::resolved(), row->family);
    const QFont font = QApplication::font();
    const QFontMetrics fm(font);
    const QString widest = names::widestName(font, lang);
    QCOMPARE(chname::toCodePage(widest, lang), widest);
    QCOMPARE(chname::ansiByteLength(widest, lang), chname::MaxBytes);
    const QString single = names::widestSingleByteName(font, lang);
    QCOMPARE(chname::ansiByteLength(single, lang), single.size());
    QVERIFY(fm.horizontalAdvance(single) <= fm.horizontalAdvance(widest));
    const QStringList all = admittedNames(lang);
    QVERIFY(all.size() > (lang == Language::Japanese ? 7000 : 200));
    for (const QString &name : all) {
        if (fm.horizontalAdvance(name) <= fm.horizontalAdvance(widest))
            continue;
        QFAIL(qPrintable(QStringLiteral("\"%1\" is %2 px, the widest name \"%3\" %4 px")
                             .arg(name)
                             .arg(fm.horizontalAdvance(name))
                             .arg(widest)
                             .arg(fm.horizontalAdvance(widest))));
    }
    if (lang == Language::English)
        QCOMPARE(single, widest);
}

void TestCommChname::chnameBoxesShowEveryNameWhole_data()
{
    uifonts::addLanguageFamilyRows();
}

// Every name the dialog admits shows whole in a name box: the box does not scroll the
// text (which would cut its first character) to keep the cursor after it in view.
void TestCommChname::chnameBoxesShowEveryNameWhole()
{
    const auto row = uifonts::languageFamilyRow();
    if (!row)
        return;
    setLanguage(row->language);
    uifonts::AppFamily use(row->family);
    QCOMPARE(uifonts::AppFamily::resolved(), row->family);
    DialogTestKit k;
    SubDisp_Chname d(*k.settings);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QLineEdit *box = d.ChName[0];
    // Where the text starts, from the cursor before its first character; a box scrolls
    // its text when it paints.
    const auto textStart = [box](const QString &text) {
        box->setText(text); // the cursor after the text
        box->grab();
        box->setCursorPosition(0);
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int unscrolled = textStart(QStringLiteral("A"));
    for (const QString &name : admittedNames(row->language)) {
        const int start = textStart(name);
        QCOMPARE(box->text(), name);
        QVERIFY2(start == unscrolled, qPrintable(QStringLiteral("\"%1\" (%2 px) starts %3 px left of the box's text "
                                                                "room in a box of %4 px")
                                                     .arg(name)
                                                     .arg(box->fontMetrics().horizontalAdvance(name))
                                                     .arg(unscrolled - start)
                                                     .arg(box->width())));
    }
}

void TestCommChname::chnameLimit_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("stored"); // "-" nothing stored for channel index 4
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");

    QTest::newRow("12 single bytes") << false << "-"
                                     << "ABCDEFGHIJKL"
                                     << "ABCDEFGHIJKL";
    QTest::newRow("6 double bytes") << true << "-" << QString::fromUtf8("温度温度温度")
                                    << QString::fromUtf8("温度温度温度");
    QTest::newRow("7 double bytes") << true << "-" << QString::fromUtf8("温度温度温度計") << "Ch05";
    QTest::newRow("11 single and 1 double") << true << "Kiln" << QString::fromUtf8("ABCDEFGHIJK炉") << "Kiln";
    QTest::newRow("12 half-width katakana")
        << true << "-" << QString::fromUtf8("ｱｲｳｴｵｶｷｸｹｺｻｼ") << QString::fromUtf8("ｱｲｳｴｵｶｷｸｹｺｻｼ");
    QTest::newRow("western code page, characters it lacks")
        << false << "-" << QString::fromUtf8("温度温度温度計") << "???????";
    QTest::newRow("12 western single bytes")
        << false << "-" << QString::fromUtf8("‰‰‰‰‰‰‰‰‰‰‰‰") << QString::fromUtf8("‰‰‰‰‰‰‰‰‰‰‰‰");
    QTest::newRow("Japanese code page, characters it lacks")
        << true << "-" << QString::fromUtf8("Œuvre €5") << "?uvre ?5";
    QTest::newRow("stored name the code page lacks")
        << true << QString::fromUtf8("Œfen Œfen Œfen") << QString::fromUtf8("温度温度温度計") << "?fen ?fen ?f";
    QTest::newRow("line break replaced") << false << "-"
                                         << "Line1\nLine2"
                                         << "Line1 Line2";
    QTest::newRow("carriage return and tab") << false << "-"
                                             << "A\r\tB"
                                             << "A  B";
    QTest::newRow("stored name too long is cut")
        << true << QString::fromUtf8("温度温度温度計") << QString::fromUtf8("温度温度温度計")
        << QString::fromUtf8("温度温度温度");
    QTest::newRow("empty kept") << false << "Kiln"
                                << ""
                                << "";
}

void TestCommChname::chnameLimit()
{
    QFETCH(bool, japanese);
    QFETCH(QString, stored);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    setLanguage(japanese ? Language::Japanese : Language::English);
    DialogTestKit k;
    if (stored != QLatin1String("-"))
        k.settings->save(QStringLiteral("Chname05"), stored);
    SubDisp_Chname d(*k.settings);
    d.ChName[4]->setText(text);
    QCOMPARE(d.ChName[4]->text(), kept);
    QVERIFY(k.msgs.texts.isEmpty());
}

void TestCommChname::chnameTypingOneByteTooMany()
{
    setLanguage(Language::Japanese);
    DialogTestKit k;
    k.settings->save(QStringLiteral("Chname10"), QStringLiteral("Old"));
    SubDisp_Chname d(*k.settings);
    d.prepare();
    d.show();
    d.ChName[9]->setText(QString::fromUtf8("温度温度温度"));
    QTest::keyClick(d.ChName[9], 'x'); // one byte more discards the whole edit
    QCOMPARE(d.ChName[9]->text(), QStringLiteral("Old"));
}

void TestCommChname::chnameOkStoresAll_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("store written") << true;
    // Said once with the file and the reason; the names hold for this run all the same.
    QTest::newRow("store cannot be written") << false;
}

void TestCommChname::chnameOkStoresAll()
{
    QFETCH(bool, writable);
    DialogTestKit k;
    const QString said = writable ? QString() : k.storeCannotBeWritten();
    auto *d = new SubDisp_Chname(*k.settings);
    QPointer<SubDisp_Chname> guard(d);
    int reads = 0;
    d->CHname_read = [&] {
        ++reads;
        // The names are in the store when the windows reload them.
        QCOMPARE(k.settings->get(QStringLiteral("Chname01")), QStringLiteral("Boiler"));
    };
    d->prepare();
    d->show();
    d->ChName[0]->clear();
    QTest::keyClicks(d->ChName[0], QStringLiteral("Boiler"));
    d->ChName[4]->clear();
    QSignalSpy finished(d, &QDialog::finished);
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    QStringList texts{LoadResString(str::ChannelNameRegistered)};
    if (!writable)
        texts << said;
    QCOMPARE(k.msgs.texts, texts);
    QCOMPARE(k.msgs.titles, QStringList(texts.size(), LoadResString(str::ProgramName)));
    QCOMPARE(reads, 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(k.settings->get(QStringLiteral("Chname01")), QStringLiteral("Boiler"));
    // An emptied box is stored empty: the default no longer applies.
    QVERIFY(k.settings->contains(QStringLiteral("Chname05")));
    QCOMPARE(k.settings->get(QStringLiteral("Chname05"), QStringLiteral("Ch05")), QString());
    QCOMPARE(k.settings->get(QStringLiteral("Chname95")), QStringLiteral("Ch95"));
    delete guard.data();
}

void TestCommChname::chnameOkKeepsUntouchedNames_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("stored"); // Chname01.., the fourth the one edited
    QTest::addColumn<QString>("typed");      // over the fourth
    QTest::addColumn<QString>("kept");       // what the fourth holds after OK
    QTest::addColumn<QString>("overflow");   // takes the first over 12 bytes ("": the box's 12 characters cannot)

    const auto u = [](const char *utf8) { return QString::fromUtf8(utf8); };
    // Names stored before the code-page rule, by another tool or in the other language:
    // characters the code page lacks, more than 12 bytes (and more than the box's 12
    // characters), a line break.
    QTest::newRow("English") << int(Language::English)
                             << QStringList{u("OmegaΩ€"), u("日本語ｱ"),     u("Äußere Zone 3"),
                                            u("Old 4"),   u("Line\nbreak"), u("한국어 Zone Six")}
                             << u("Kiln Ω") << u("Kiln ?") << QString();
    QTest::newRow("Japanese") << int(Language::Japanese)
                              << QStringList{u("Œuvre €5"), u("温度温度温度計"), u("ABCDEFGHIJKLMN"),
                                             u("旧4"),      u("Line\nbreak"),    u("한국어 Zone Six")}
                              << u("炉€") << u("炉?") << u("温度計");
}

// OK stores back what nobody edited exactly as it was read, whatever the code page and
// the byte limit say; the rule applies to what the operator types. An edit discarded for
// its length leaves the box as nobody touched it.
void TestCommChname::chnameOkKeepsUntouchedNames()
{
    QFETCH(int, language);
    QFETCH(QStringList, stored);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, overflow);
    setLanguage(Language(language));
    DialogTestKit k;
    for (int ch = 0; ch < stored.size(); ++ch)
        k.settings->save(chname::key(ch), stored[ch]);
    QVERIFY(k.settings->sync());
    const auto fileLines = [&k] {
        QFile f(k.settings->fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
    };
    const QList<QByteArray> before = fileLines();
    QVERIFY(!before.isEmpty());

    auto *d = new SubDisp_Chname(*k.settings);
    QPointer<SubDisp_Chname> guard(d);
    d->prepare();
    d->show();
    for (int ch = 0; ch < stored.size(); ++ch)
        QCOMPARE(d->ChName[size_t(ch)]->text(), stored[ch]); // whole, as the pages show it
    d->ChName[3]->selectAll();
    d->ChName[3]->insert(typed);
    QCOMPARE(d->ChName[3]->text(), kept);
    if (!overflow.isEmpty()) {
        // Bytes too many return the box to its stored name, not to that name as typed.
        d->ChName[0]->end(false);
        d->ChName[0]->insert(overflow);
        QCOMPARE(d->ChName[0]->text(), stored[0]);
    }
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    QVERIFY(k.settings->sync());

    platform::Settings reread(k.settings->fileName());
    for (int ch = 0; ch < SubDisp_Chname::Channels; ++ch) {
        const QString want = ch == 3 ? kept : ch < stored.size() ? stored[ch] : chname::fallback(ch);
        QCOMPARE(reread.get(chname::key(ch)).toUtf8(), want.toUtf8());
    }
    // Byte for byte in the file: every line but the edited name's is there as it was.
    const QList<QByteArray> after = fileLines();
    for (const QByteArray &line : before) {
        if (!line.startsWith("Chname04="))
            QVERIFY2(after.contains(line), line.constData());
    }
    delete guard.data();
}

void TestCommChname::chnameCancelStoresNothing()
{
    for (int how = 0; how < 2; ++how) { // Cancel button, close button
        DialogTestKit k;
        auto *d = new SubDisp_Chname(*k.settings);
        QPointer<SubDisp_Chname> guard(d);
        int reads = 0;
        d->CHname_read = [&] { ++reads; };
        d->prepare();
        d->show();
        d->ChName[3]->setText(QStringLiteral("Changed"));
        if (how == 0)
            QTest::mouseClick(d->Command2, Qt::LeftButton);
        else
            d->close();
        QCOMPARE(reads, 1);
        QVERIFY(!k.settings->contains(QStringLiteral("Chname04")));
        QVERIFY(k.msgs.texts.isEmpty());
        delete guard.data();
    }
}

QTEST_MAIN(TestCommChname)
#include "tst_commchname.moc"
