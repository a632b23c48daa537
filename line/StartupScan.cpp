/*
 * Probes the channels in order and fills the model for those that answer. Item reads go through
 * PollStep, so they are stored just like polled values, while the probe and the start-up exchanges
 * use LineExchange directly. The option words are read before Read_set is given the model to list
 * a channel's settings. ReadPara_setflg repeats only the settings part, for one channel.
 */
#include "line/StartupScan.h"

#include "core/ItemTable.h"
#include "core/Model.h"
#include "line/LineExchange.h"
#include "line/PollStep.h"
#include "link/STDComm.h"
#include "platform/Settings.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <cmath>

StartupScan::StartupScan(Model &model, LineExchange &line, PollStep &poll, platform::Settings &settings,
                         QObject *parent)
    : QObject(parent), m_model(model), m_line(line), m_poll(poll), m_settings(settings)
{
}

qint16 StartupScan::decimalPoint(const QString &text)
{
    // Places 0..3 are the only ones the value formats know; anything else counts as 0.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    // Rounding comes before the range test: "2.6" gives 3, but "3.6" becomes 4 and so counts as 0.
    const long places = std::lround(v);
    return (places >= 0 && places <= 3) ? qint16(places) : qint16(0);
}

void StartupScan::readSettings(int ch)
{
    // Results are ignored on purpose of going on: one refused item does not keep the rest from
    // being read.
    for (int k : Read_set(m_model, ch))
        m_poll.readItem(ch, k);
}

bool StartupScan::Setdata_read()
{
    m_model.Com_Adr = QStringLiteral(" ");
    m_model.Com_SubAdr = QStringLiteral(" ");
    m_line.clearReceive();
    m_line.clearSend();
    int count = 0;
    for (int ch = 0; ch < ChCount; ++ch) {
        const size_t c = size_t(ch);
        const QString probe = m_line.exchange(ch, QStringLiteral(" "), QStringLiteral("0000"), QString(), 1);
        if (m_line.cutShort())
            return false; // no probe was made: the channel's presence is unknown, not absent
        m_model.Ch_noreply[c] = 0;
        if (probe.isEmpty()) {
            m_model.Ch_noreply[c] = 1;
            // Present channels are counted without a signal: with channels 0 to 9 present and 10
            // absent, the first value sent is 11.
            emit openingProgress(++count);
            continue;
        }
        // Any answer makes the channel present; a NAK, a garbled reply or a positive one
        // without a proper value gives 0.
        m_model.Model_data[c] = m_line.readValue(probe).value_or(0);

        m_poll.readItem(ch, item::OptionWord2);
        m_poll.readItem(ch, item::OptionWord);

        QString reply = m_line.exchange(ch, QStringLiteral("P"), QStringLiteral("0000"),
                                        QString::fromLatin1(OptRead_code), 2);
        // The verdict decides nothing here; a channel that refuses this write still has its
        // settings read.
        m_line.judge(reply, ch, false);

        reply = m_line.exchange(ch, QStringLiteral("a"), QString(), QString(), 2);
        if (m_line.judge(reply, ch, false) == LineExchange::Reply::Ack) {
            const std::optional<qint16> v = LineExchange::rawValue(reply.mid(8, 4));
            // The OR can only add the two masked bits; those already in the option word stay, and
            // other bits of the reply are dropped.
            if (v)
                m_model.Opt_data[c] = qint16(m_model.Opt_data[c] | (*v & (Opt_bits::FromA1 | Opt_bits::FromA2)));
        }

        reply = m_line.exchange(ch, QStringLiteral("q"), QStringLiteral("0000"), QStringLiteral("0000"), 2);
        m_line.judge(reply, ch, false);

        readSettings(ch);

        const QString nnn = channelNumber3(ch);
        // Unit and decimal point come from the program's settings, not from the controller. An
        // absent channel never gets here and keeps its earlier ones.
        m_model.Unit_str[c] = m_settings.get(QStringLiteral("UNIT") + nnn, QStringLiteral("%"));
        m_model.Dp_data[c] = decimalPoint(m_settings.get(QStringLiteral("Decimalpoint") + nnn, QStringLiteral("0")));
        ++count;
        // Tested after the last channel too, so a line lost there does not pass for a complete
        // scan.
        if (m_line.cutShort())
            return false;
    }
    emit openingProgress(count);
    return true;
}

void StartupScan::ReadPara_setflg()
{
    m_model.Com_SubAdr = QStringLiteral(" ");
    m_line.clearReceive();
    m_line.clearSend();
    // A channel number out of range falls back to channel 0, as it is used as an index.
    const int ch = Model::validCh(m_model.ReRead_ch) ? m_model.ReRead_ch : 0;
    m_model.Com_Adr = Model::address(ch);
    m_line.setPanel4(LoadResString(str::DataReading));
    readSettings(ch);
    m_line.setPanel4(QString());
    // Cleared whatever the reads gave; a setting that could not be read keeps its old value.
    m_model.ReRead_all = false;
}
