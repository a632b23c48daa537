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
};

QTEST_GUILESS_MAIN(TstMessages)
#include "tst_messages.moc"
