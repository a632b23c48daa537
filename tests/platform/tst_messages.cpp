#include "platform/ui/Messages.h"
#include "tests/support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QTest>

class TstMessages : public QObject
{
    Q_OBJECT
    platform::ScriptedMessages scripted;

private slots:
    void init()
    {
        scripted = {};
        platform::setMessages(&scripted);
    }
    void cleanup() { platform::setMessages(nullptr); }

    // The caller returns before the box is shown; the answer reaches the continuation.
    void showLaterReturnsBeforeTheMessage()
    {
        scripted.answers << platform::MsgAnswer::No;
        platform::MsgAnswer got = platform::MsgAnswer::Ok;
        int calls = 0;
        platform::showLater(QStringLiteral("text"), QStringLiteral("title"), platform::MsgButtons::YesNo,
                            platform::MsgIcon::Question, [&](platform::MsgAnswer a) {
                                got = a;
                                ++calls;
                            });
        QVERIFY(scripted.texts.isEmpty());
        QTRY_COMPARE(calls, 1);
        QCOMPARE(got, platform::MsgAnswer::No);
        QCOMPARE(scripted.texts, QStringList{QStringLiteral("text")});
        QCOMPARE(scripted.titles, QStringList{QStringLiteral("title")});
    }

    // Held while a job lets the event loop turn: a message shown later, before the hold or
    // during it, waits through every turn under a hold and comes, in order, at the first
    // turn after the last hold is gone.
    void heldMessagesWaitForTheLastHold()
    {
        platform::showLater(QStringLiteral("before"), QStringLiteral("title"));
        {
            const platform::LaterHold job;
            QCoreApplication::processEvents();
            platform::showLater(QStringLiteral("during"), QStringLiteral("title"));
            for (int turn = 0; turn < 3; ++turn) {
                const platform::LaterHold outer;
                {
                    const platform::LaterHold inner;
                    QCoreApplication::processEvents();
                }
                QCoreApplication::processEvents();
            }
            QCOMPARE(scripted.texts, QStringList());
        }
        QCOMPARE(scripted.texts, QStringList());
        QTRY_COMPARE(scripted.texts, (QStringList{QStringLiteral("before"), QStringLiteral("during")}));
        QTest::qWait(20);
        QCOMPARE(scripted.texts.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstMessages)
#include "tst_messages.moc"
