#pragma once
// The information tabs of the one-channel page (SSTab1): the alarm tab and the
// other-information tab of one channel. They build their own labels, set their captions,
// and fill themselves from the model; the page says which channel and unit.

#include <QTabWidget>

#include <array>

class QGridLayout;
class QGroupBox;
class QLabel;
struct Model;

class InformationTabs : public QTabWidget
{
    Q_OBJECT
public:
    explicit InformationTabs(QWidget *parent = nullptr);

    // The controls others may touch: the tests.
    struct Ui {
        QGroupBox *Frame_Alarm1 = nullptr, *Frame_Alarm2 = nullptr, *Frame_Alarm3 = nullptr, *Frame_Alarm4 = nullptr;
        std::array<QLabel *, 6> Label_Alm1{}, Label_A1val{};
        std::array<QLabel *, 5> Label_Alm2{}, Label_Alm3{}, Label_Alm4{}, Label_A4val{};
        QLabel *Lamp_Alm1 = nullptr, *Lamp_Alm2 = nullptr, *Lamp_Alm3 = nullptr, *Lamp_Alm4 = nullptr;
        QGroupBox *Frame_HB = nullptr;
        std::array<QLabel *, 4> Label_Alm_HB{}, Lamp_Alm_HB{};
        std::array<QLabel *, 2> Label_HBval{};
        QGroupBox *Frame_LP = nullptr;
        std::array<QLabel *, 2> Label_Alm_LP{}, Label_LPval{};
        QLabel *Lamp_Alm_LP = nullptr;
        QGroupBox *Frame_Other = nullptr;
        std::array<QLabel *, 17> Label_oth{}, Label_othval{};
        QGroupBox *Frame_Cool = nullptr;
        std::array<QLabel *, 5> Label_cool{}, Label_coolval{};
        std::array<QLabel *, 14> Label1{};   // fixed units: seconds, minutes, A, %
        std::array<QLabel *, 18> Label_CF{}; // 1..17 the channel's unit; 0 is the page's
    };
    const Ui &ui() const { return m_ui; }

    // The unit beside the values; the one beside alarm 4's hysteresis shows "%" for a
    // linear input.
    void setUnit(const QString &unit, bool sensorInput);
    // The tab for channel ch (0..94).
    void refreshAlarms(const Model &m, int ch);
    void refreshOther(const Model &m, int ch);

private:
    QWidget *buildAlarmTab();
    void buildAlarmFrames(QWidget *alarmPage);
    void buildHbFrame(QWidget *alarmPage);
    QWidget *buildOtherTab();
    void unitLabel(QGridLayout *g, QWidget *f, int index, int row, const QString &text = QString());
    void cfLabel(QGridLayout *g, QWidget *f, int index, int row);
    void setCaptions();

    Ui m_ui;
    std::array<QLabel *, 5> Label_A2val{}, Label_A3val{};
};
