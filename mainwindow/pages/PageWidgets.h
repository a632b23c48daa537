#pragma once
// Building blocks of the main window's pages: the kinds of label they are made of, the
// sizing of value boxes, and the change-only setters of the display refresh.

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

struct Model;

namespace pagewidgets {

// A caption.
QLabel *makeLabel(QWidget *parent, const QString &text = QString());
// A lamp or status label: a small framed label whose background carries the state colour
// (white when off).
QLabel *makeLamp(QWidget *parent, const QString &text = QString());
// A lamp without text: a small fixed box.
QLabel *makeBoxLamp(QWidget *parent);
// A value box: a sunken label that shows a number or a selection text.
QLabel *makeValue(QWidget *parent);

// The widest number a value box shows: a raw 16-bit value with a decimal point.
extern const QString NumberText;
// The widest number of an item shown in tenths.
extern const QString TenthsText;

// A value box whose size does not follow its text: a new value then repaints the box
// alone instead of laying the whole window out again, which matters because the display
// refresh rewrites these after every exchange. It is sized for the widest of texts.
void fixValueSize(QLabel *l, const QStringList &texts);
// A channel-name label with the room of the widest name, so no name widens the page. Of
// the names of single-byte characters when the program's first window is not yet on
// screen, of every character of the code page after (names::widestName).
enum class NameRoom { SingleByte, EveryCharacter };
void fixNameSize(QLabel *l, NameRoom room);
// Every input range text a channel can show.
QStringList rangeTexts();
// What a value box of item can show: its selection texts, the input ranges, or a number.
QStringList valueTexts(int item);

// The refresh runs after every exchange: each setter changes the widget only when the
// new state differs.
void setBackColor(QWidget *w, qint32 bgr); // lamp / status label fill, 0x00BBGGRR
void setLabelText(QLabel *l, const QString &text);
void setShown(QWidget *w, bool shown);

} // namespace pagewidgets
