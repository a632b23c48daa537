/*
 * Describes the wanted screens in a JSON file and points QT_QPA_PLATFORM at it, which has to
 * happen before the application object is created.
 */
#include "tests/support/OffscreenScreens.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace testscreens {

void useOffscreenScreens(const QList<Screen> &screens)
{
    // An exact match, so a second call finds the configfile suffix and changes nothing.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    QJsonArray list;
    int x = 0;
    for (const Screen &s : screens) {
        list.append(QJsonObject{{"name", s.name}, {"x", x}, {"y", 0}, {"width", s.width}, {"height", s.height}});
        // Widths of 800 and 1024 put the screens at x 0 and 800.
        x += s.width;
    }
    // The platform reads the file as the application starts; it goes at the exit.
    static const auto dir = std::make_unique<QTemporaryDir>();
    const QString path = dir->filePath(QStringLiteral("screens.json"));
    QFile f(path);
    if (!dir->isValid() || !f.open(QIODevice::WriteOnly)
        || f.write(QJsonDocument(QJsonObject{{"screens", list}}).toJson()) < 0)
        qFatal("cannot write the offscreen platform's screens to %s", qPrintable(path));
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

} // namespace testscreens
