#pragma once
// The checksum of a frame on the line, worked out here apart from the link and the
// simulator, so that a test catches either one getting it wrong: two upper-case hex
// digits that bring the byte sum of the body to a multiple of 256.
#include <QByteArray>
#include <QString>

inline QString frameChecksum(const QString &body)
{
    int s = 0;
    for (QChar c : body)
        s = (s + c.unicode()) & 0xFF;
    return QStringLiteral("%1").arg((256 - s) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

inline QByteArray frameChecksum(const QByteArray &body)
{
    return frameChecksum(QString::fromLatin1(body)).toLatin1();
}
