#include "core/WriteStyle.h"

namespace writestyle {

QString singleLine(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return s;
}

QString quoted(const QString &text)
{
    QString t = singleLine(text);
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QByteArray line(const QStringList &items, bool trailingComma)
{
    QString out;
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0 && !trailingComma)
            out += QLatin1Char(',');
        out += quoted(items[i]);
        if (trailingComma)
            out += QLatin1Char(',');
    }
    return out.toUtf8() + "\r\n";
}

} // namespace writestyle
