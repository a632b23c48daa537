#pragma once
// The alarm history viewer: a grid of the last 100 alarm events (date, time, channel,
// message) with Erase and Exit. Grid row r (1..100) shows row r of His_Data; row 0
// carries the column headings and row 101 is the spare row that is blanked after the
// 100th event. The viewer exists while events are written into it, shown or hidden.
//
//   owner.get()->History_Line(row, date, time, channel, message);   // every new event
//   owner.get()->fillFrom(model); owner.show();                      // the menu
#include <QDialog>
#include <QList>
#include <QString>

#include <array>

class QPushButton;
class QTableWidget;
struct Model;

class SubDisp_History : public QDialog
{
    Q_OBJECT
public:
    explicit SubDisp_History(Model &m, QWidget *parent = nullptr);

    static constexpr int Rows = 102; // header row 0, data rows 1..100, spare row 101
    static constexpr int Cols = 4;

    // One column of the grid's format string: "<" left, ">" right, "^" centred; the
    // heading text with its trailing blanks sets the column's width.
    struct Column {
        QString heading;   // as shown, blanks trimmed
        QString widthText; // the heading as written, blanks included
        Qt::Alignment align;
    };
    static QList<Column> parseFormatString(const QString &format);
    // The grid's format string of the current language.
    static QString formatString();

    QTableWidget *MSFlexGrid1 = nullptr;
    std::array<QPushButton *, 3> Command1{}; // 1 Erase, 2 Exit

    // Text of a grid cell (row 0..101, column 0..3), as the original grid's TextMatrix.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // A new event in row (1..100): its four texts, then the row after it blanked.
    void History_Line(int row, const QString &date, const QString &time, const QString &channel,
                      const QString &message);
    // Rows 1..100 from His_Data.
    void fillFrom(const Model &m);

    void Command1_Click(int Index);

private:
    Model &m;
};
