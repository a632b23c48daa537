#pragma once
// The start-up scan of all 95 addresses (presence, option words, the start-up
// exchanges, the fitted settings, unit and decimal point) and the re-read of one
// channel's settings.
#include <QObject>
#include <QString>

struct Model;
class LineExchange;
class PollStep;

namespace platform {
class Settings;
}

class StartupScan : public QObject
{
    Q_OBJECT
public:
    // Guard value of the start-up write to item "0000", as the controllers expect it.
    static constexpr const char *OptRead_code = "0001";

    StartupScan(Model &model, LineExchange &line, PollStep &poll, platform::Settings &settings,
                QObject *parent = nullptr);

    // Returns false when the serial layer failed or the line closed during the scan: the
    // channels from that one on keep their previous presence and the scan must be run again.
    bool Setdata_read();
    // Re-reads the settings of ReRead_ch and clears ReRead_all.
    void ReadPara_setflg();

    // A stored decimal point as a place 0..3; anything else counts as 0.
    static qint16 decimalPoint(const QString &text);

signals:
    // Channels handled so far, set when a channel is found absent and at the end (0..95).
    void openingProgress(int value);

private:
    void readSettings(int ch);

    Model &m_model;
    LineExchange &m_line;
    PollStep &m_poll;
    platform::Settings &m_settings;
};
