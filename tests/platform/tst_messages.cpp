// The message service: messages shown later and held through a job, and the boxes the
// program shows.
#include "platform/ui/Messages.h"
#include "platform/ui/TitleRoom.h"
#include "tests/support/ScriptedMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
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
        QTest::addColumn<bool>("parent");
        const QString name = QStringLiteral("QTR-100 Monitoring software");
        struct Box {
            const char *row;
            QString text;
            QString title;
            platform::MsgButtons buttons;
            platform::MsgIcon icon;
        };
        const Box boxes[] = {
            {"short text", QStringLiteral("Saved."), name, platform::MsgButtons::Ok, platform::MsgIcon::None},
            {"question", QStringLiteral("End?"), name, platform::MsgButtons::YesNo, platform::MsgIcon::Question},
            {"two short lines", QStringLiteral("Communication error\nCH01"), name, platform::MsgButtons::RetryCancel,
             platform::MsgIcon::Warning},
            {"text wider than the title",
             QStringLiteral("The setting data file could not be written: No space left on device. The file keeps "
                            "what it held before; choose another folder or make room and save again."),
             name, platform::MsgButtons::OkCancel, platform::MsgIcon::Critical},
            {"long title", QStringLiteral("OK?"), QStringLiteral("Setting value Save / Load (All channels) - ") + name,
             platform::MsgButtons::YesNoCancel, platform::MsgIcon::Information},
        };
        for (const bool parent : {false, true})
            for (const Box &b : boxes)
                QTest::newRow(parent ? qPrintable(QStringLiteral("%1, with a parent window").arg(QLatin1String(b.row)))
                                     : b.row)
                    << b.text << b.title << int(b.buttons) << int(b.icon) << parent;
    }

    // A box the program shows is as wide as its title needs in a title bar (the room the
    // dialogs give their titles), whatever its text, no smaller than its layout needs, and
    // shows its text whole with every button inside it; on its own or over the active
    // window, its parent then, which gives it another size before it sizes itself.
    void boxHasItsTitlesRoom()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(bool, parent);
        platform::setMessages(nullptr);
        QWidget window;
        if (parent) {
            window.show();
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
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
            if (box->parentWidget() != (parent ? &window : nullptr))
                fault += QStringLiteral(" not over the active window");
            const QLayout *l = box->layout();
            const int needed = l->hasHeightForWidth() ? l->totalHeightForWidth(box->width())
                                                      : l->totalMinimumSize().height();
            if (box->width() < l->totalMinimumSize().width() || box->height() < needed)
                fault += QStringLiteral(" the box is %1x%2 px, its layout needs %3x%4")
                             .arg(box->width())
                             .arg(box->height())
                             .arg(l->totalMinimumSize().width())
                             .arg(needed);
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
