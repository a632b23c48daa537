// The message service: messages shown later and held through a job, and the boxes the
// program shows.
#include "platform/ui/Messages.h"
#include "platform/ui/TitleRoom.h"
#include "tests/support/ScriptedMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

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

    void boxHasItsTitlesRoom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        const QString name = QStringLiteral("QTR-100 Monitoring software");
        QTest::newRow("short text") << QStringLiteral("Saved.") << name << int(platform::MsgButtons::Ok)
                                    << int(platform::MsgIcon::None);
        QTest::newRow("question") << QStringLiteral("End?") << name << int(platform::MsgButtons::YesNo)
                                  << int(platform::MsgIcon::Question);
        QTest::newRow("two short lines") << QStringLiteral("Communication error\nCH01") << name
                                         << int(platform::MsgButtons::RetryCancel) << int(platform::MsgIcon::Warning);
        QTest::newRow("text wider than the title")
            << QStringLiteral("The setting data file could not be written: No space left on device. The file keeps "
                              "what it held before; choose another folder or make room and save again.")
            << name << int(platform::MsgButtons::OkCancel) << int(platform::MsgIcon::Critical);
        QTest::newRow("long title") << QStringLiteral("OK?")
                                    << QStringLiteral("Setting value Save / Load (All channels) - ") + name
                                    << int(platform::MsgButtons::YesNoCancel) << int(platform::MsgIcon::Information);
    }

    // A box the program shows is as wide as its title needs in a title bar (the room the
    // dialogs give their titles), whatever its text, and still shows its text whole with
    // every button inside it.
    void boxHasItsTitlesRoom()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, buttons);
        QFETCH(int, icon);
        platform::setMessages(nullptr);
        QString fault;
        bool looked = false;
        // Inside the box's own event loop: look at it once it is shown, then answer.
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || looked)
                return;
            looked = true;
            QCoreApplication::processEvents(); // a layout request the show posted
            const int room = std::min(titleroom::titleWidth(title), box->screen()->availableGeometry().width());
            if (box->width() < room)
                fault = QStringLiteral("the box is %1 px wide, its title needs %2").arg(box->width()).arg(room);
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            if (!label || label->text() != text)
                fault += QStringLiteral(" no text label");
            else if (label->height() < label->heightForWidth(label->width())
                     || (!label->wordWrap() && label->width() < label->sizeHint().width()))
                fault += QStringLiteral(" the text is cut: %1x%2 px").arg(label->width()).arg(label->height());
            for (const QAbstractButton *b : box->buttons())
                if (!QRect(QPoint(), box->size()).contains(QRect(b->mapTo(box, QPoint()), b->size())))
                    fault += QStringLiteral(" button %1 outside the box").arg(b->text());
            box->buttons().constFirst()->click();
        });
        look.start();
        platform::messages().show(text, title, platform::MsgButtons(buttons), platform::MsgIcon(icon));
        look.stop();
        QVERIFY(looked);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(TstMessages)
#include "tst_messages.moc"
