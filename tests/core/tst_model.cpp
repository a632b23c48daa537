/*
 * Checks how the Model hands communication jobs to a scheduler: one slot, described by Com_state
 * and the Write_ and ReRead_ fields, with the Pending queue behind it. A post goes straight into
 * the slot when Com_state is Com_poll and otherwise waits in Pending; endJob() then brings the
 * next job into the slot. The tests play the scheduler themselves through drain() or single
 * endJob() calls. WriteReq_set() sits on top: it turns the item being edited into such a post, or
 * saves it to the settings file when it is a PC-side item.
 */
#include "core/Model.h"
#include "platform/Settings.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Lets a ComRequest travel inside a QVariant, which the data column in refusedPosts_data() and its
// QFETCH need.
Q_DECLARE_METATYPE(ComRequest)

class TstModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<Model> m;

    // What the scheduler would serve on its next tick.
    struct Served {
        // Fields that a job does not use are filled with 0, an empty code or false by slot(), so
        // compare just those that belong to the job's state.
        int state, ch, item;
        QString code;
        int value;
        bool reread;
    };
    // Copies the job now in the slot. The channel comes from ReRead_ch for a re-read and from
    // Write_ch for the other jobs, so reading the wrong one would show a channel left by an
    // earlier job.
    Served slot() const
    {
        if (m->Com_state == Com_reread)
            return {Com_reread, m->ReRead_ch, 0, QString(), 0, false};
        if (m->Com_state == Com_sendOne)
            return {Com_sendOne, m->Write_ch, m->Write_item, m->Write_code, m->Write_value, m->Write_reread};
        return {m->Com_state, m->Write_ch, 0, QString(), 0, false};
    }
    // Serves requests as the scheduler does until the slot is free; returns what ran.
    QList<Served> drain()
    {
        QList<Served> ran;
        // Ends when endJob() finds nothing more to run and sets Com_state back to Com_poll. Do not
        // call this from a state that endJob() cannot leave.
        while (m->Com_state != Com_poll) {
            // The copy has to be taken before endJob(), which overwrites the slot with the next
            // job.
            ran << slot();
            // endJob() is not relied on to clear Write_busy; the one who serves a whole-channel
            // job does it, and here that is this loop.
            if (m->Com_state == Com_sendAll || m->Com_state == Com_sendSel)
                m->Write_busy = false;
            m->endJob();
        }
        return ran;
    }

private slots:
    void init()
    {
        m = std::make_unique<Model>();
        // A new Model starts in Com_start, where posts only queue up. Com_poll marks the slot as
        // free, which most tests below need as their starting point.
        m->Com_state = Com_poll;
    }

    void initialState()
    {
        Model fresh;
        QCOMPARE(fresh.Sel_item, 10);
        QCOMPARE(fresh.His_Row, 1);
        QCOMPARE(fresh.Com_state, int(Com_start));
        QVERIFY(fresh.Pending.empty());
        // Channel 94 is the last valid one, since 95 is refused further down.
        QCOMPARE(fresh.Para_data[94][66], qint16(0));
        QCOMPARE(fresh.Alm_other, 255);
    }

    void postToFreeSlot()
    {
        m->Para_data[3][10] = 250;
        QVERIFY(m->postWrite(3, 10));
        QCOMPARE(m->Com_state, int(Com_sendOne));
        QCOMPARE(m->Write_ch, 3);
        QCOMPARE(m->Write_item, 10);
        QCOMPARE(m->Write_code, QStringLiteral("0001"));
        QCOMPARE(m->Write_value, qint16(250));
        QVERIFY(m->Pending.empty());
    }

    // Posts while the slot is busy run later, in order, each with its own channel, item
    // and the value it had when posted.
    void postsWhileBusyKeepOrderAndValues()
    {
        m->Para_data[0][10] = 100;
        QVERIFY(m->postWrite(0, 10));
        m->Para_data[0][10] = 200; // the next dialog changes the same item
        // The slot still holds the value 100, so this second write of the same item has to wait
        // behind it. It must not be merged with the first, as both values are expected on the line
        // in turn.
        QVERIFY(m->postWrite(0, 10));
        m->Para_data[7][54] = 31;
        QVERIFY(m->postWrite(7, 54));
        m->Write_busy = true;
        QVERIFY(m->post({Com_sendAll, 12}));
        QVERIFY(m->post({Com_reread, 4}));
        m->Para_data[0][10] = 300; // changes after posting do not leak into a post
        // Five posts were made; the first took the free slot, so four wait.
        QCOMPARE(int(m->Pending.size()), 4);

        const QList<Served> ran = drain();
        QCOMPARE(ran.size(), 5);
        QCOMPARE(ran[0].value, 100);
        QCOMPARE(ran[1].value, 200);
        QCOMPARE(ran[1].ch, 0);
        QCOMPARE(ran[2].ch, 7);
        QCOMPARE(ran[2].code, QStringLiteral("0044"));
        QCOMPARE(ran[2].value, 31);
        QCOMPARE(ran[3].state, int(Com_sendAll));
        QCOMPARE(ran[3].ch, 12);
        QCOMPARE(ran[4].state, int(Com_reread));
        QCOMPARE(ran[4].ch, 4);
        // Cleared by drain() when it served the Com_sendAll job for channel 12.
        QVERIFY(!m->Write_busy);
        QVERIFY(m->Pending.empty());
    }

    // A whole-channel job posted while a single write waits still runs for its channel,
    // so the poster waiting on Write_busy resumes.
    void wholeChannelJobNeverDisplaced()
    {
        m->Write_busy = true;
        QVERIFY(m->post({Com_sendSel, 20}));
        QVERIFY(m->postWrite(5, 49)); // another window posts meanwhile
        // isPending() also counts the job in the slot: this one was posted to a free slot and
        // never entered Pending.
        QVERIFY(m->isPending(Com_sendSel, 20));
        QCOMPARE(m->Com_state, int(Com_sendSel));
        QCOMPARE(m->Write_ch, 20);
        const QList<Served> ran = drain();
        QCOMPARE(ran.size(), 2);
        QCOMPARE(ran[0].state, int(Com_sendSel));
        QCOMPARE(ran[1].state, int(Com_sendOne));
        QCOMPARE(ran[1].ch, 5);
        // Once served, the job is in neither the slot nor the queue, which is what a poster
        // waiting for it can test.
        QVERIFY(!m->isPending(Com_sendSel, 20));
    }

    void postsBeforeFirstScanWait()
    {
        // The first scan has not finished, so even with an otherwise idle Model the write must not
        // take the slot.
        m->Com_state = Com_start;
        QVERIFY(m->postWrite(1, 10));
        QCOMPARE(m->Com_state, int(Com_start));
        QVERIFY(m->isPending(Com_sendOne, 1));
        // Stands for the end of the first scan: the waiting write moves up from Pending.
        m->endJob();
        QCOMPARE(m->Com_state, int(Com_sendOne));
        QCOMPARE(m->Write_ch, 1);
    }

    // The re-read wish travels with the write it was posted with.
    void rereadFlagFrozenAtPost()
    {
        m->Com_state = Com_sendAll;   // busy
        QVERIFY(m->postWrite(2, 10)); // posted without a re-read
        // Set between the two posts. If the flag were read when a job reaches the slot instead of
        // when it is posted, the write for channel 2 would wrongly ask for a re-read as well.
        m->ReRead_all = true;
        QVERIFY(m->postWrite(3, 29)); // scaling limit: re-read wanted
        m->endJob();
        QCOMPARE(m->Write_ch, 2);
        QVERIFY(!m->Write_reread);
        m->endJob();
        QCOMPARE(m->Write_ch, 3);
        QVERIFY(m->Write_reread);
    }

    void rereadNotQueuedTwice()
    {
        m->Com_state = Com_sendOne;
        QVERIFY(m->post({Com_reread, 9}));
        // The duplicate is reported as accepted although nothing is added, because the wanted
        // re-read will happen anyway. Three accepted posts therefore leave two entries, for
        // channels 9 and 10.
        QVERIFY(m->post({Com_reread, 9}));
        QVERIFY(m->post({Com_reread, 10}));
        QCOMPARE(int(m->Pending.size()), 2);
    }

    void endJobToReread()
    {
        QVERIFY(m->postWrite(6, 29));
        QVERIFY(m->postWrite(8, 10)); // queued
        // endJob(Com_reread) takes no channel, so ReRead_ch has to be set before the call.
        m->ReRead_ch = 6;
        m->endJob(Com_reread); // the write's re-read comes before the queue
        QCOMPARE(m->Com_state, int(Com_reread));
        QCOMPARE(m->ReRead_ch, 6);
        m->endJob();
        QCOMPARE(m->Com_state, int(Com_sendOne));
        QCOMPARE(m->Write_ch, 8);
    }

    void refusedPosts_data()
    {
        QTest::addColumn<ComRequest>("r");
        // The slot is free in each of these cases, so a request let through by mistake would show
        // up as a changed Com_state.
        QTest::newRow("bad state poll") << ComRequest{Com_poll, 0};
        QTest::newRow("bad state 7") << ComRequest{7, 0};
        QTest::newRow("bad channel") << ComRequest{Com_sendAll, 95};
        QTest::newRow("negative channel") << ComRequest{Com_reread, -1};
        QTest::newRow("item 9") << ComRequest{Com_sendOne, 0, 9, QStringLiteral("0000")};
        QTest::newRow("monitor item") << ComRequest{Com_sendOne, 0, 0, QStringLiteral("0080")};
        QTest::newRow("PC-side item") << ComRequest{Com_sendOne, 0, 65, QStringLiteral("0052")};
        // ItemCount is one past the last index, so a bounds check written with <= instead of <
        // would let this row through.
        QTest::newRow("past the last item") << ComRequest{Com_sendOne, 0, ItemCount, QStringLiteral("0052")};
        QTest::newRow("no code") << ComRequest{Com_sendOne, 0, 10, QString()};
    }
    void refusedPosts()
    {
        QFETCH(ComRequest, r);
        QVERIFY(!m->post(r));
        QCOMPARE(m->Com_state, int(Com_poll));
        QVERIFY(m->Pending.empty());
    }

    void queueCap()
    {
        m->Com_state = Com_retry; // the port never opens: nothing is served
        // The modulo keeps the channel valid whatever the cap is; a refusal in this loop could
        // otherwise come from the channel and not from the queue.
        for (size_t i = 0; i < Model::PendingCap; ++i)
            QVERIFY(m->postWrite(int(i % ChCount), 10));
        // A full queue refuses the new post and keeps the older ones. The caller learns of it from
        // the return value alone, so that must be checked.
        QVERIFY(!m->postWrite(0, 12));
        QVERIFY(!m->post({Com_sendAll, 0}));
        QCOMPARE(m->Pending.size(), Model::PendingCap);
    }

    void writeReqPosts_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("code");
        QTest::newRow("54") << 54 << "0044";
        QTest::newRow("10") << 10 << "0001";
        QTest::newRow("64") << 64 << "0051";
    }
    void writeReqPosts()
    {
        QFETCH(int, item);
        QFETCH(QString, code);
        QTemporaryDir dir;
        platform::Settings s(dir.filePath(QStringLiteral("s.ini")));
        m->EditCh = 42;
        m->Sel_item = item;
        // A negative value shows that the sign survives the way from Para_data to Write_value.
        m->Para_data[42][item] = -7;
        QVERIFY(WriteReq_set(*m, s));
        QCOMPARE(m->Com_state, int(Com_sendOne));
        QCOMPARE(m->Write_code, code);
        QCOMPARE(m->Write_ch, 42);
        QCOMPARE(m->Write_item, item);
        QCOMPARE(m->Write_value, qint16(-7));
        QCOMPARE(m->Sel_item, item); // the edit block is left alone
    }

    void writeReqSavesPcSide()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("s.ini"));
        {
            // The inner block ends this Settings object before another one opens the same file for
            // reading.
            platform::Settings s(ini);
            m->EditCh = 94;
            m->Sel_item = 65;
            m->Unit_str[94] = QStringLiteral("kg/h");
            QVERIFY(WriteReq_set(*m, s));
            m->EditCh = 0;
            m->Sel_item = 66;
            m->Dp_data[0] = 3;
            QVERIFY(WriteReq_set(*m, s));
            m->EditCh = 1;
            m->Sel_item = 65;
            // An empty unit is a real choice and must be stored. If the key were left out, reading
            // it back would yield the caller's default, such as the "%" below.
            m->Unit_str[1] = QString();
            QVERIFY(WriteReq_set(*m, s));
            QCOMPARE(m->Com_state, int(Com_poll));
            QVERIFY(m->Pending.empty());
        }
        platform::Settings back(ini);
        // Keys count channels from 1 and pad to three digits, so index 94 becomes UNIT095 and
        // index 0 becomes Decimalpoint001.
        QCOMPARE(back.get(QStringLiteral("UNIT095")), QStringLiteral("kg/h"));
        QCOMPARE(back.get(QStringLiteral("Decimalpoint001")), QStringLiteral("3"));
        QVERIFY(back.contains(QStringLiteral("UNIT002")));
        QCOMPARE(back.get(QStringLiteral("UNIT002"), QStringLiteral("%")), QString());
    }

    void writeReqBadIndices_data()
    {
        QTest::addColumn<int>("ch");
        QTest::addColumn<int>("item");
        QTest::newRow("ch 95 item 65") << 95 << 65;
        QTest::newRow("ch -1 item 66") << -1 << 66;
        QTest::newRow("ch 95 item 10") << 95 << 10;
        QTest::newRow("past the last item") << 0 << ItemCount;
        QTest::newRow("item -1") << 0 << -1;
        QTest::newRow("item 9") << 0 << 9;
        QTest::newRow("item 0") << 0 << 0;
    }
    void writeReqBadIndices()
    {
        QFETCH(int, ch);
        QFETCH(int, item);
        QTemporaryDir dir;
        platform::Settings s(dir.filePath(QStringLiteral("s.ini")));
        m->EditCh = ch;
        m->Sel_item = item;
        QVERIFY(!WriteReq_set(*m, s));
        QCOMPARE(m->Com_state, int(Com_poll));
        QVERIFY(m->Pending.empty());
        // These are the keys that channels 95 and -1 would produce by the same counting from 1, so
        // they show whether a bad channel reached the file.
        QVERIFY(!s.contains(QStringLiteral("UNIT096")));
        QVERIFY(!s.contains(QStringLiteral("Decimalpoint000")));
    }
};

QTEST_GUILESS_MAIN(TstModel)
#include "tst_model.moc"
