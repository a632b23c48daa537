/*
 * Gives Qt the names it builds per-user paths from and finds or creates the data folder;
 * initApplicationIdentity must run before programFolder.
 */
#include "platform/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {

void initApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(OrganizationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationName));
}

QString programFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Qt returns an empty string when it can determine no location.
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.local/share/") + QString::fromLatin1(OrganizationName)
              + QLatin1Char('/') + QString::fromLatin1(ApplicationName);
    QDir().mkpath(dir);
    return dir;
}

} // namespace platform
