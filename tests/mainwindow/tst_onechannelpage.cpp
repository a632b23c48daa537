// The one-channel page on its own, without the window: its buttons post through the write
// it was given (or ask for the entry dialog), and it keeps its own keys in the store.
#include "core/Model.h"
#include "core/ValueText.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// One call of the write function handed to the page, kept in call order so a test can check both
// what was posted and how often.
struct Write {
    int ch, item;
    qint16 value;
};

// A page with a model and a store of its own, built afresh for each row. The members below are
// declared in dependency order: the page goes last, so it is destroyed before the model and
// settings it was built on. The write lambda keeps this object's address, so a Page must stay
// where it was made.
struct Page {
    Page()
    {
        page = std::make_unique<OneChannelPage>(model, settings, [this](int ch, int item, qint16 value) {
            writes.push_back({ch, item, value});
            return true;
        });
        QStringList names;
        // Indexes count from 0 and names from 1: index 12 reads Ch13.
        for (int ch = 0; ch < ChCount; ++ch)
            names << QStringLiteral("Ch%1").arg(ch + 1);
        page->setChannelNames(names);
    }
    QTemporaryDir dir;
    Model model;
    // Its path comes from dir, which therefore has to be declared first.
    platform::Settings settings{dir.filePath("store.ini")};
    std::vector<Write> writes;
    std::unique_ptr<OneChannelPage> page;
};

} // namespace

class tst_OneChannelPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The hook captures this object, so cleanupTestCase takes it out again.
        platform::setBeepHook([this] { ++m_beeps; });
    }
    void cleanupTestCase() { platform::setBeepHook(nullptr); }

    void buttons_data();
    void buttons();
    void channelChoice();
    void infoTab_data();
    void infoTab();

private:
    int m_beeps = 0;
};

// The values index the buttons array in buttons(), so both must keep the same order.
enum Button { Sv, Release, Reset, At, Out };

void tst_OneChannelPage::buttons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("out");    // item 49, the control output
    QTest::addColumn<int>("at");     // item 11, auto-tuning
    QTest::addColumn<bool>("atRun"); // the status' AT bit
    QTest::addColumn<int>("item");   // -1: nothing is written
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("dialog");

    QTest::newRow("SV asks for the entry") << int(Sv) << 1 << 0 << false << -1 << 0 << true;
    QTest::newRow("SV during auto-tuning") << int(Sv) << 1 << 1 << false << -1 << 0 << false;
    // Release and reset post to the same item, 64, and differ only in the value: 1 or 2.
    QTest::newRow("alarm release") << int(Release) << 1 << 0 << false << 64 << 1 << false;
    QTest::newRow("alarm reset") << int(Reset) << 1 << 0 << false << 64 << 2 << false;
    QTest::newRow("release, output off") << int(Release) << 0 << 0 << false << -1 << 0 << false;
    QTest::newRow("reset during auto-tuning") << int(Reset) << 1 << 1 << false << -1 << 0 << false;
    // The AT and output buttons post the opposite of the item's present value: at 0 gives 1 to
    // item 11, at 1 gives 0.
    QTest::newRow("AT on") << int(At) << 1 << 0 << false << 11 << 1 << false;
    QTest::newRow("AT off") << int(At) << 1 << 1 << false << 11 << 0 << false;
    QTest::newRow("AT, output off") << int(At) << 0 << 0 << false << -1 << 0 << false;
    QTest::newRow("output on") << int(Out) << 0 << 0 << false << 49 << 1 << false;
    QTest::newRow("output off") << int(Out) << 1 << 0 << false << 49 << 0 << false;
    // Item 11 is 0 here, so it is the status bit alone that holds the output button back.
    QTest::newRow("output while AT runs") << int(Out) << 1 << 0 << true << -1 << 0 << false;
}

void tst_OneChannelPage::buttons()
{
    QFETCH(int, button);
    QFETCH(int, out);
    QFETCH(int, at);
    QFETCH(bool, atRun);
    QFETCH(int, item);
    QFETCH(int, value);
    QFETCH(bool, dialog);

    Page p;
    // Any channel but the first, so that a write sent to index 0 by mistake fails the row.
    const int ch = 41;
    p.model.Model_data[size_t(ch)] = 1;
    p.model.Para_data[size_t(ch)][49] = qint16(out);
    p.model.Para_data[size_t(ch)][11] = qint16(at);
    p.model.Para_data[size_t(ch)][10] = 250;
    p.model.Stat_data[size_t(ch)] = atRun ? Stat_bits::AtRun : 0;
    p.page->ui().tb3_CHName->setCurrentIndex(ch);
    p.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    p.page->refresh();
    QSignalSpy asked(p.page.get(), &OneChannelPage::settingDialogRequested);
    // The counter runs on through all rows, and setup may add to it, so the click is judged by the
    // difference.
    const int beeps = m_beeps;

    const OneChannelPage::Ui &pg = p.page->ui();
    QPushButton *const buttons[] = {pg.Command_1channe_sv, pg.Cmd_Alm[0], pg.Cmd_Alm[1], pg.Cmd_AT, pg.tb3_OUTOFF};
    QTest::mouseClick(buttons[button], Qt::LeftButton);

    // A refused click beeps once too, just as an accepted one does.
    QCOMPARE(m_beeps, beeps + 1);
    if (item < 0) {
        QVERIFY(p.writes.empty());
    } else {
        QCOMPARE(p.writes.size(), size_t(1));
        QCOMPARE(p.writes[0].ch, ch);
        QCOMPARE(p.writes[0].item, item);
        QCOMPARE(p.writes[0].value, qint16(value));
    }
    QCOMPARE(asked.size(), dialog ? 1 : 0);
    if (dialog) {
        // The request carries the text of item 10, and the model is left naming the channel and
        // item to edit.
        QCOMPARE(asked[0][0].toString(), DataToText(p.model, 10, ch));
        QCOMPARE(p.model.EditCh, ch);
        QCOMPARE(p.model.Sel_item, 10);
    }
}

// The list keeps its choice when the names are read again, and stores it only when the
// operator changes it; the restore reads it back.
void tst_OneChannelPage::channelChoice()
{
    Page p;
    QComboBox *list = p.page->ui().tb3_CHName;
    QCOMPARE(list->count(), ChCount);
    list->setCurrentIndex(12);
    QCOMPARE(p.settings.get(QStringLiteral("tab3name")), QStringLiteral("12"));

    // Plants a value that differs from the list's 12, so a save made while the names are replaced
    // would show as an overwritten 3.
    p.settings.save(QStringLiteral("tab3name"), QStringLiteral("3"));
    QStringList names;
    for (int ch = 0; ch < ChCount; ++ch)
        names << QStringLiteral("Oven %1").arg(ch + 1);
    p.page->setChannelNames(names);
    QCOMPARE(list->currentIndex(), 12);
    QCOMPARE(list->currentText(), QStringLiteral("Oven 13"));
    QCOMPARE(p.settings.get(QStringLiteral("tab3name")), QStringLiteral("3"));

    p.page->restoreChannel(p.settings);
    QCOMPARE(list->currentIndex(), 3);
}

void tst_OneChannelPage::infoTab_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("tab");
    // A null string stands for a key that is never saved; infoTab() tests for it with isNull().
    QTest::newRow("absent") << QString() << 0;
    QTest::newRow("other information") << "1" << 1;
    QTest::newRow("past the last tab") << "2" << 0;
    QTest::newRow("not a number") << "x" << 0;
}

void tst_OneChannelPage::infoTab()
{
    QFETCH(QString, stored);
    QFETCH(int, tab);
    Page p;
    // Starts on tab 1, so the rows that expect 0 pass only if the restore really changes the tab.
    p.page->ui().SSTab1->setCurrentIndex(1);
    if (!stored.isNull())
        p.settings.save(QStringLiteral("SSTab1"), stored);
    p.page->restoreInfoTab(p.settings);
    QCOMPARE(p.page->ui().SSTab1->currentIndex(), tab);

    // The other of tabs 0 and 1. It is never the value the row stored ("1" is followed by 0, "2"
    // by 1), so a save that did nothing would fail.
    p.page->ui().SSTab1->setCurrentIndex(1 - tab);
    p.page->saveInfoTab(p.settings);
    QCOMPARE(p.settings.get(QStringLiteral("SSTab1")), QString::number(1 - tab));
}

QTEST_MAIN(tst_OneChannelPage)
#include "tst_onechannelpage.moc"
