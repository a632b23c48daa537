#pragma once
// The poll step: one monitor item of one present channel per call, the item chosen by
// the pass (0..6) and the channel's option word, then on to the next present channel.
// ReadDataSet is the one place where a read value enters the data model.
#include <QObject>
#include <QString>

struct Model;
class LineExchange;
class AlarmHistory;

class PollStep : public QObject
{
    Q_OBJECT
public:
    PollStep(Model &model, LineExchange &line, AlarmHistory &history, QObject *parent = nullptr);

    void Data_poll();
    // One read of item `item` of channel ch (two tries; under `code` when given, else
    // the item's own code), judged, and stored when its reply carries a value. True when
    // it was stored.
    bool readItem(int ch, int item, const QString &code = QString());
    // Stores the value of a positive reply to a read as item `item` of channel ch.
    void ReadDataSet(const QString &reply, int ch, int item);
    // After a status word or AT state: posts a re-read on the re-read request bit or
    // when auto-tuning has just ended.
    void statecomchk(int ch);

    // Item the pass reads from a channel with this option word.
    static int pollItem(int pollType, int opt);
    // True when at least one channel answered the last scan.
    bool anyPresent() const;

signals:
    void chartMaxCh(int count);

private:
    void advance();
    void postReread(int ch);

    Model &m_model;
    LineExchange &m_line;
    AlarmHistory &m_history;
};
