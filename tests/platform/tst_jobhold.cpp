// The job hold: while one exists, window-system input is dropped (and nothing else), closes
// wait for its end unless a window's close acts at once, the cursor says busy, messages
// shown later wait, and work put off runs once at the first turn after the last hold. A
// hold that lets input wait drops nothing: the line's yields leave it queued, and the turn
// after the job carries it out.
#include "platform/ui/JobHold.h"
#include "platform/ui/LineYield.h"
#include "platform/ui/Messages.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WindowSystemInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// A window with a button and an entry box that counts its closes.
class Window : public QWidget
{
public:
    QPushButton *button = new QPushButton(QStringLiteral("button"), this);
    QLineEdit *entry = new QLineEdit(this);
    int clicks = 0;
    int closes = 0;
    bool acceptClose = false;

    Window()
    {
        auto *v = new QVBoxLayout(this);
        v->addWidget(button);
        v->addWidget(entry);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        resize(200, 100);
    }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++closes;
        if (!acceptClose)
            e->ignore(); // stays, so it can be asked again
    }
};

// Turns of the event loop as a job's yield makes them: everything, input included.
void yieldTurns(int n = 5)
{
    for (int i = 0; i < n; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

} // namespace

class TstJobHold : public QObject
{
    Q_OBJECT
    platform::ScriptedMessages scripted;
    std::unique_ptr<Window> w;

private slots:
    void init()
    {
        scripted = {};
        platform::setMessages(&scripted);
        w = std::make_unique<Window>();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->entry->setFocus();
    }
    void cleanup()
    {
        w.reset();
        platform::setMessages(nullptr);
    }

    // Clicks and keys made while a hold exists are gone for good; the same input without a
    // hold is carried out. The cursor is busy exactly while it holds.
    void inputDroppedOnlyWhileHeld()
    {
        {
            const platform::JobHold hold;
            QVERIFY(platform::JobHold::active());
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            wsinput::click(w->button);
            wsinput::key(w->entry, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            yieldTurns();
        }
        QVERIFY(!platform::JobHold::active());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QTest::qWait(50);
        QCOMPARE(w->clicks, 0);
        QCOMPARE(w->entry->text(), QString());

        wsinput::key(w->entry, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        wsinput::click(w->button); // after the key: the button takes the focus
        QTRY_COMPARE(w->clicks, 1);
        QTRY_COMPARE(w->entry->text(), QStringLiteral("b"));
    }

    // What the program does itself passes: a click or a key sent by code, a close by code.
    void programmaticEventsPass()
    {
        const platform::JobHold hold;
        w->button->click();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
        QCoreApplication::sendEvent(w->entry, &key);
        w->close();
        QCOMPARE(w->clicks, 1);
        QCOMPARE(w->entry->text(), QStringLiteral("c"));
        QCOMPARE(w->closes, 1);
    }

    // The window system's close waits for the hold's end and is then served once, however
    // often it was asked; a window whose close acts at once gets it at once.
    void closeWaitsUnlessAtOnce()
    {
        {
            const platform::JobHold hold;
            wsinput::closeRequest(w.get());
            wsinput::closeRequest(w.get());
            yieldTurns();
            QCOMPARE(w->closes, 0);
        }
        QCOMPARE(w->closes, 0); // at the next turn, not inside the job
        QTRY_COMPARE(w->closes, 1);
        QTest::qWait(50);
        QCOMPARE(w->closes, 1);

        Window atOnce;
        atOnce.show();
        QVERIFY(QTest::qWaitForWindowExposed(&atOnce));
        platform::JobHold::closeAtOnce(&atOnce);
        const platform::JobHold hold;
        wsinput::closeRequest(&atOnce);
        yieldTurns();
        QCOMPARE(atOnce.closes, 1);
    }

    // A kept close that the window accepts closes it, asking it once.
    void keptCloseAcceptedClosesOnce()
    {
        w->acceptClose = true;
        {
            const platform::JobHold hold;
            wsinput::closeRequest(w.get());
            yieldTurns();
        }
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(w->closes, 1);
    }

    // A hold that lets input wait: nothing is dropped and no busy cursor shows; the line's
    // yields leave clicks, keys and closes queued, and the turn after the job carries them
    // out in order. Samples and messages wait as for any hold.
    void waitingHoldKeepsInputForItsTurn()
    {
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] { ++ticks; });
        tick.start(0);
        {
            const platform::JobHold hold(platform::JobHold::Input::Waits);
            QVERIFY(platform::JobHold::active());
            QVERIFY(!platform::JobHold::dropsInput());
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
            wsinput::key(w->entry, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            wsinput::click(w->button);
            wsinput::closeRequest(w.get());
            for (int i = 0; i < 5; ++i)
                platform::lineYield();
            QCOMPARE(w->clicks, 0);
            QCOMPARE(w->entry->text(), QString());
            QCOMPARE(w->closes, 0);
        }
        // No timer fires in that turn: a scheduler tick there would start the next job
        // before the input.
        ticks = 0;
        platform::waitingInputTurn();
        QCOMPARE(ticks, 0);
        QCOMPARE(w->entry->text(), QStringLiteral("a"));
        QCOMPARE(w->clicks, 1);
        QCOMPARE(w->closes, 1);
    }

    // Put off work runs once per owner at the first turn after the last of nested holds,
    // never while one stands, and not at all when its owner is gone.
    void afterJobOncePerOwner()
    {
        QObject owner;
        auto gone = std::make_unique<QObject>();
        int runs = 0;
        int goneRuns = 0;
        {
            std::optional<platform::JobHold> outer(std::in_place);
            for (int i = 0; i < 3; ++i)
                platform::JobHold::afterJob(&owner, [&] { ++runs; });
            platform::JobHold::afterJob(gone.get(), [&] { ++goneRuns; });
            {
                const platform::JobHold inner;
            }
            yieldTurns();
            QCOMPARE(runs, 0);
            gone.reset();
        }
        QCOMPARE(runs, 0);
        QTRY_COMPARE(runs, 1);
        QTest::qWait(50);
        QCOMPARE(runs, 1);
        QCOMPARE(goneRuns, 0);

        // A hold that starts again before that turn keeps it for its own end.
        {
            const platform::JobHold first;
            platform::JobHold::afterJob(&owner, [&] { ++runs; });
        }
        {
            const platform::JobHold second;
            yieldTurns();
            QCOMPARE(runs, 1);
        }
        QTRY_COMPARE(runs, 2);
    }

    // A message shown later during a hold waits for its end.
    void messagesWait()
    {
        {
            const platform::JobHold hold;
            platform::showLater(QStringLiteral("later"), QStringLiteral("title"));
            yieldTurns();
            QVERIFY(scripted.texts.isEmpty());
        }
        QTRY_COMPARE(scripted.texts, QStringList{QStringLiteral("later")});
    }
};

QTEST_MAIN(TstJobHold)
#include "tst_jobhold.moc"
