#pragma once
// Setting values from Para_data to one controller: the single write with read-back, the
// write of all settings of a channel, the write of the ticked all-channels items, and
// the line part of the data clear.
#include <QObject>
#include <QString>

#include <functional>

struct Model;
class LineExchange;
class PollStep;
class StartupScan;

class TransferJobs : public QObject
{
    Q_OBJECT
public:
    // Guard value of the data-clear write to item "0000", as the controllers expect it.
    static constexpr const char *DataClear_code = "9999";

    TransferJobs(Model &model, LineExchange &line, PollStep &poll, StartupScan &scan, QObject *parent = nullptr);

    // Value of the copy box of an item of the all-channels set on its page (1 = ticked).
    using CopyBox = std::function<int(int item)>;
    void setCopyBox(CopyBox box) { m_copyBox = std::move(box); }

    void Setdata_sendOne();
    void Setdata_sendAll();
    void Setdata_sendSel();
    // 1 when the code is one of the ticked-items chain and its copy box is ticked.
    int Setdata_chkCopy(const QString &code) const;

    // The clear write to every present channel (500 ms, three tries), the operator's
    // reply time-out again, then the start-up scan. False when the serial layer failed
    // during the scan (it must be run again).
    bool dataClear();

private:
    bool writeItem(int ch, int item, const QString &code, qint16 value, bool keyOperation);

    Model &m_model;
    LineExchange &m_line;
    PollStep &m_poll;
    StartupScan &m_scan;
    CopyBox m_copyBox;
};
