#pragma once
// The shared record of the 95 channels and of the program's working state.
// One object, created by the program entry and handed by reference to every window,
// the scheduler, the dialogs and the display controls. Names follow the operators'
// and controllers' vocabulary so the code reads like the protocol tables.

#include "core/ItemIds.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <deque>
#include <functional>
#include <utility>

constexpr int ChCount = 95; // channel index 0..94, operator number = index + 1

// Scheduler states (Com_state).
enum ComStateValue : int {
    Com_start = 0,
    Com_poll = 1,
    Com_sendOne = 2,
    Com_sendAll = 3,
    Com_sendSel = 4,
    Com_reread = 5,
    Com_retry = 6,
};

// Status word bits (item::Status).
namespace Stat_bits {
constexpr int Out1 = 0x0001, Out2 = 0x0002;
constexpr int Alarm1 = 0x0004, Alarm2 = 0x0008, Alarm3 = 0x0010, Alarm4 = 0x0020;
constexpr int HB1 = 0x0040, LoopBreak = 0x0080, OverScale = 0x0100, UnderScale = 0x0200;
constexpr int Short1 = 0x0400, AtRun = 0x0800, HB2 = 0x1000, Short2 = 0x2000, ReReadReq = 0x8000;
} // namespace Stat_bits
// Option word bits (item::OptionWord) and option word 2 bits (item::OptionWord2).
namespace Opt_bits {
constexpr int Alarm1 = 0x0001, Alarm2 = 0x0002, Alarm3 = 0x0004, Alarm4 = 0x0008;
constexpr int LoopBreak = 0x0010, HB1 = 0x0020, HB2 = 0x0040, HB20A = 0x0080, HeatCool = 0x0100;
constexpr int FromA1 = 0x0200, FromA2 = 0x0400;
} // namespace Opt_bits
namespace Opt2_bits {
constexpr int OutLimitWide = 0x0010;
// The controller has the output at an input fault (item::InputAbnormalOutput) when these
// bits hold this value.
constexpr int AbnormalOutputMask = 0x0018, AbnormalOutputFitted = 0x0010;
} // namespace Opt2_bits

// One posted job for the scheduler. A post never replaces one that is pending:
// requests that find the slot busy wait in Model::Pending, in order, each with the
// channel, item, code and value it had when it was posted.
struct ComRequest {
    ComRequest(int state_ = Com_poll, int ch_ = 0, int item_ = 0, QString code_ = QString(), qint16 value_ = 0,
               bool reread_ = false)
        : state(state_), ch(ch_), item(item_), code(std::move(code_)), value(value_), reread(reread_)
    {
    }
    int state;    // Com_sendOne, Com_sendAll, Com_sendSel or Com_reread
    int ch;       // Write_ch (ReRead_ch for Com_reread)
    int item;     // single write: the item index
    QString code; // single write: Item_code(item)
    qint16 value; // single write: Para_data(ch, item) when posted
    bool reread;  // single write: ReRead_all when posted (follow with a re-read)
    // Posted by a loop that sends one channel after another (the all-channels Transmit and
    // file load): the window stays the operator's while its job runs, so input made then
    // waits for the job's end instead of being dropped.
    bool sendLoop = false;
};

struct Model {
    Model();

    // Item table: protocol code per item index (index 9 has none, empty text).
    // Filled by the constructor; fillItemCodes() is idempotent.
    std::array<QString, ItemCount> Item_code;
    void fillItemCodes();

    // Monitor arrays.
    std::array<qint16, ChCount> Pv_data{}, Mv1_data{}, Mv2_data{}, Stat_data{}, Opt_data{}, Opt2_data{}, Ct1_data{},
        Ct2_data{}, Model_data{};
    std::array<qint16, ChCount> Ch_noreply{}; // 1 = no reply to the last start-up scan's first request
    // True once a reply has given the channel's PV since the program started; until then
    // Pv_data holds no value a controller reported.
    std::array<bool, ChCount> Pv_read{};

    // Setting table and all-channels data set.
    std::array<std::array<qint16, ItemCount>, ChCount> Para_data{};
    std::array<qint16, ItemCount> Batch_data{};
    QString Batch_unit;

    // PC-side per-channel settings.
    std::array<QString, ChCount> Unit_str;
    std::array<qint16, ChCount> Dp_data{};

    // Frame addressing of the exchange about to be made.
    QString Com_Adr = QStringLiteral(" ");
    QString Com_SubAdr = QStringLiteral(" ");

    // Scheduler request block (the slot) and the queue behind it.
    // The slot is free when Com_state is Com_poll. Windows never write the slot fields
    // directly: they call post() / postWrite(), which fill the slot when it is free and
    // queue the request otherwise. The scheduler reads the slot at the start of a tick
    // and, when a job is over, calls endJob(), which loads the next queued request.
    // Invariant between ticks: Pending is empty whenever Com_state is Com_poll.
    int Com_state = Com_start;
    int Write_ch = 0;
    QString Write_code;
    qint16 Write_value = 0;    // value of the single write in the slot, fixed when posted
    int Write_item = 0;        // item of the single write in the slot (Sel_item when posted)
    bool Write_reread = false; // single write in the slot: follow it with a re-read of Write_ch
    bool Write_loop = false;   // whole-channel job in the slot posted by a send loop (sendLoop)
    int Sel_item = 0;          // edit block item; the single write job uses Write_item, not this
    bool Write_busy = false;
    bool ReRead_all = false;
    int ReRead_ch = 0;
    std::deque<ComRequest> Pending;
    // An exchange has returned (a send loop's job, or any job or poll while a send loop
    // runs) and the input left waiting meanwhile has not had its turn yet: the loops post
    // their next channel only after that turn, so that a question it raises stands before
    // the next channel's chain (busywait::writeBusy).
    bool Write_loopTurn = false;
    // Send loops running (the all-channels Transmit and file load).
    int Write_loops = 0;
    // The innermost send loop's wait while it waits: the event-loop level it runs at and
    // how to end it. A tick at that level that finds the loop free to post ends the wait
    // instead of polling; a tick from a deeper loop (a question or a dialog standing over
    // the send loop) polls as usual.
    struct LoopWait {
        int level = 0; // 0: no send loop waits
        std::function<void()> wake;
    };
    LoopWait Write_loopWait;

    // Requests beyond this many waiting are refused (post() returns false). Multi-channel
    // posters wait on Write_busy, so they add one request at a time; the rest are operator
    // clicks. Reaching the cap means the scheduler is not serving (e.g. the port never
    // opened), and refusing is better than growing without bound.
    static constexpr size_t PendingCap = 128;

    // Post a job: fills the slot when it is free (Com_state == Com_poll), else queues it
    // behind the requests already waiting. Returns false (and changes nothing) for a
    // request with a bad state, channel or item, or when the queue is full. A re-read of
    // a channel that already waits in the queue is not queued twice (returns true).
    bool post(const ComRequest &r);
    // Posts the single write of item of channel ch with the value Para_data(ch, item)
    // holds now and ReRead_all as it stands now. False for a bad index or an item that
    // is never sent (no code, a monitor item, or one held on the PC only).
    bool postWrite(int ch, int item);
    // Moves the oldest queued request into the slot when the slot is free.
    // Returns true when it did.
    bool takeNext();
    // Called by the scheduler when a job other than the poll step is over: sets Com_state
    // to nextState and, when that frees the slot, loads the next queued request into it.
    // After a poll step Com_state is left as it is: the step may have posted a re-read.
    void endJob(int nextState = Com_poll);
    // True when a request of this state for this channel is in the slot or queued.
    bool isPending(int state, int ch) const;

    // Edit block.
    int EditCh = 0;
    qint16 Edit_max = 0, Edit_min = 0;
    bool Edit_dp = false;

    // Poll rotation.
    int Poll_ch = 0;
    int Poll_type = 0;

    // Link state and alarm memory.
    bool Port_wait = false;
    bool Com_err = false;
    std::array<bool, ChCount> At_run{};
    std::array<std::array<bool, ChCount>, 12> Alm_memory{}; // (slot, ch)

    // Alarm history table: His_Data[column 0..3][row 1..100] (row 0 unused).
    QString His_File;
    QByteArray His_Header; // its header lines, written first when an event finds it empty or missing
    std::array<std::array<QString, 101>, 4> His_Data;
    int His_Row = 1;

    // Logging schedule: hours, minutes, seconds.
    std::array<int, 3> Log_next{}, Log_interval{}, Log_now{};

    // Chart settings in memory.
    std::array<qint32, ChCount> Pvchart_color{}, Svchart_color{};
    qint32 Chart_XScaleLong = 0;
    qint32 Chart_XScaleTime = 0;
    qint32 Chart_YScaleHigh = 0, Chart_YScaleLow = 0;
    qint16 Chart_Run = 0;
    qint16 Chart_YScaleDivision = 0;
    qint16 YScaleHigh_last = 0, YScaleLow_last = 0;
    qint16 YScale_edit = 0;

    // Colours (24-bit, red in the low byte), time-out choice, printer choice.
    qint32 Alm1color = 255, Alm2color = 255, Alm3color = 255, Alm4color = 255, Alm_other = 255;
    qint16 Time_Count = 2;
    qint16 Prn_Index = 0;

    // Where item `item` of channel ch lives: a monitor item in its own array, any other
    // item in its Para_data column (the item table says which). Valid indices only.
    qint16 &itemSlot(int ch, int item);
    qint16 itemSlot(int ch, int item) const;

    static bool validCh(int ch) { return ch >= 0 && ch < ChCount; }
    static bool validItem(int item) { return item >= 0 && item < ItemCount; }
    // The channel's last status says auto-tuning is running (its settings must not be sent).
    bool atRunning(int ch) const { return (Stat_data[size_t(ch)] & Stat_bits::AtRun) != 0; }
    // Protocol address of a channel: the character ch + 32.
    static QString address(int ch) { return QString(QChar(char16_t(ch + 32))); }
};

namespace platform {
class Settings;
}

// Three-digit channel number of a channel index for settings keys ("001" for index 0).
QString channelNumber3(int ch);

// The dialogs' OK for one channel, after storing the new value: the unit saves
// Unit_str(EditCh) under "UNIT"+NNN, the decimal place saves Dp_data(EditCh) under
// "Decimalpoint"+NNN (nothing posted); any other item posts the single write of
// Para_data(EditCh, Sel_item) through postWrite(). Returns false and does nothing for
// an EditCh outside 0..94, a Sel_item that is no item or cannot be written (a monitor
// item), or when the request queue is full.
bool WriteReq_set(Model &m, platform::Settings &settings);
