#include "resources/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace qttranslation {

namespace {
// The one this unit put on the application; the application owns it.
QPointer<QTranslator> &installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}
} // namespace

QString systemFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool use(Language lang, const QString &folder)
{
    // A translator deleted leaves the application by itself.
    delete installed().data();
    if (lang == Language::English)
        return true;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // Only the base module's texts: the program uses no other Qt module with texts of its own.
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_ja"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed() = translator;
    return true;
}

} // namespace qttranslation
