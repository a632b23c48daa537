#pragma once
// The number a text starts with, as the bar graph's captions and the chart's value texts
// are read: blanks are skipped anywhere ("  12.5", "1 2" = 12, "- 5" = -5), an exponent
// may be written with e or d ("-3e2", "2D2"), and the number ends at the first other
// character. A text without one gives 0.
//
// Never infinite or NaN: a number too large for a double gives the largest double of
// its sign (it is still larger than any other reading, so a trace or bar sits at its
// edge rather than at a false 0); one too small gives 0.
#include <QStringView>

double leadingNumber(QStringView text);
