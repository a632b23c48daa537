/*
 * Shows alarm events in a four-column table fed from the model's His_Data. Events reach the grid
 * one at a time through History_Line or all together through fillFrom; both write cells through
 * setTextMatrix, which also widens columns. The constructor takes headings, alignments and
 * starting widths from one format string. Grid row r and His_Data row r stand for the same event,
 * but the array is indexed column first. Erase empties both sides and puts His_Row back to 1.
 */
#include "dialogs/SubDisp_History.h"

#include "core/Model.h"
#include "platform/ui/TitleRoom.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Room around a heading's text in its column.
constexpr int ColumnPadding = 12;
} // namespace

// Each part between bars gives one column. "<Date  |>No|" gives two: "Date", left, measured with
// its two trailing blanks, and "No", right. Only one leading mark is taken off, and an empty
// format still yields one empty, left-aligned column.
QList<SubDisp_History::Column> SubDisp_History::parseFormatString(const QString &format)
{
    QList<Column> cols;
    const QStringList parts = format.split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); ++i) {
        QString text = parts.at(i);
        // A trailing "|" ends the last column rather than opening an empty one.
        if (i == parts.size() - 1 && text.isEmpty() && i > 0)
            break;
        Qt::Alignment align = Qt::AlignLeft;
        if (!text.isEmpty()) {
            const QChar c = text.at(0);
            if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('^')) {
                align = c == QLatin1Char('<')   ? Qt::AlignLeft
                        : c == QLatin1Char('>') ? Qt::AlignRight
                                                : Qt::AlignHCenter;
                text.remove(0, 1);
            }
        }
        cols.append({text.trimmed(), text, align | Qt::AlignVCenter});
    }
    return cols;
}

// The 88 blanks lengthen the last column: parseFormatString trims them from its heading but keeps
// them in widthText, from which the constructor measures the width.
QString SubDisp_History::formatString()
{
    return LoadResString(str::HistoryHeadDateTime) + LoadResString(str::HistoryHeadChannel)
           + QString(88, QLatin1Char(' '));
}

SubDisp_History::SubDisp_History(Model &model, QWidget *parent) : QDialog(parent), m(model)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    MSFlexGrid1 = new QTableWidget(Rows, Cols, this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->verticalHeader()->hide(); // no fixed column
    MSFlexGrid1->setWordWrap(false);
    // item() returns null for a cell that was never given an item. The heading and alignment steps
    // below use it unchecked, and setTextMatrix skips such cells, so every cell gets its item
    // first.
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            MSFlexGrid1->setItem(r, c, new QTableWidgetItem);

    // Command1[0] stays null: the indexes match the cases of Command1_Click, so a loop over the
    // buttons starts at 1.
    Command1[1] = new QPushButton(this);
    Command1[1]->setObjectName(QStringLiteral("Command1_1"));
    Command1[2] = new QPushButton(this);
    Command1[2]->setObjectName(QStringLiteral("Command1_2"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(MSFlexGrid1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 1; i <= 2; ++i) {
        Command1[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(Command1[size_t(i)]);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    v->addLayout(buttons);

    // Load: caption, the grid's headings and column layout, the button captions.
    setWindowTitle(LoadResString(str::AlarmHistory));
    titleroom::keepTitleWhole(this);
    const QList<Column> cols = parseFormatString(formatString());
    const QFontMetrics fm(MSFlexGrid1->font());
    QStringList headings;
    for (int c = 0; c < Cols; ++c) {
        const Column col = c < cols.size() ? cols.at(c)
                                           : Column{QString(), QString(), Qt::AlignLeft | Qt::AlignVCenter};
        headings << col.heading;
        // Row 0 is the grid's heading row; the table's own header shows it and stays in
        // place while the rows scroll.
        MSFlexGrid1->item(0, c)->setText(col.heading);
        for (int r = 0; r < Rows; ++r)
            MSFlexGrid1->item(r, c)->setTextAlignment(col.align);
        MSFlexGrid1->setColumnWidth(c, fm.horizontalAdvance(col.widthText) + ColumnPadding);
    }
    // This call creates the header items; before it, horizontalHeaderItem(c) would return null.
    MSFlexGrid1->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < Cols; ++c)
        MSFlexGrid1->horizontalHeaderItem(c)->setTextAlignment(c < cols.size() ? cols.at(c).align
                                                                               : Qt::AlignLeft | Qt::AlignVCenter);
    // Hidden rather than left out, so table row r remains event row r and TextMatrix(0, c) still
    // returns the heading.
    MSFlexGrid1->setRowHidden(0, true);
    Command1[1]->setText(LoadResString(str::Erase));
    Command1[2]->setText(LoadResString(str::Exit));
    resize(760, 460);
}

QString SubDisp_History::TextMatrix(int row, int col) const
{
    const QTableWidgetItem *it = MSFlexGrid1->item(row, col);
    return it ? it->text() : QString();
}

// A cell outside the table has no item and is ignored. Columns only grow here: blanking a cell
// leaves the width already reached.
void SubDisp_History::setTextMatrix(int row, int col, const QString &text)
{
    QTableWidgetItem *it = MSFlexGrid1->item(row, col);
    if (!it)
        return;
    it->setText(text);
    // The headings' widths hold neither every date and time form nor a long name: a
    // column widens to its widest text rather than cutting it.
    const int need = MSFlexGrid1->fontMetrics().horizontalAdvance(text) + ColumnPadding;
    if (need > MSFlexGrid1->columnWidth(col))
        MSFlexGrid1->setColumnWidth(col, need);
}

// Rows outside 1..100 are dropped, which protects the headings in row 0 and keeps row + 1 inside
// the table: an event in row 100 blanks row 101. An event in row 5 blanks row 6, leaving a gap
// after the entry just written. Only the grid changes here, not His_Data.
void SubDisp_History::History_Line(int row, const QString &date, const QString &time, const QString &channel,
                                   const QString &message)
{
    if (row < 1 || row > 100)
        return;
    setTextMatrix(row, 0, date);
    setTextMatrix(row, 1, time);
    setTextMatrix(row, 2, channel);
    setTextMatrix(row, 3, message);
    for (int c = 0; c < Cols; ++c)
        setTextMatrix(row + 1, c, QString());
}

// Overwrites all data rows, including the one History_Line blanked, with what His_Data holds;
// empty texts empty their cells.
void SubDisp_History::fillFrom(const Model &model)
{
    for (int r = 1; r <= 100; ++r)
        for (int c = 0; c < Cols; ++c)
            setTextMatrix(r, c, model.His_Data[size_t(c)][size_t(r)]);
}

void SubDisp_History::Command1_Click(int Index)
{
    switch (Index) {
    case 1: // Erase: the table and the grid; the history file keeps its lines
        // Grid and His_Data are emptied together; with only the grid cleared, the next fillFrom
        // would bring the old events back.
        m.His_Row = 1;
        for (int r = 1; r <= 100; ++r) {
            for (int c = 0; c < Cols; ++c) {
                setTextMatrix(r, c, QString());
                m.His_Data[size_t(c)][size_t(r)].clear();
            }
        }
        break;
    case 2: // Exit
        reject();
        break;
    default:
        break;
    }
}
