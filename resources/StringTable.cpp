#include "resources/StringTable.h"

#include "resources/QtTranslation.h"
#include "resources/StringTableFile.h"

#include <QHash>
#include <QtGlobal>

namespace {

// The platform's language setting, held once for the process.
Language &languageSetting()
{
    static Language lang = languageFromEnvironment();
    return lang;
}

const QHash<int, QString> &table(Language lang)
{
    static const QHash<int, QString> en = parseStringTable(builtInStringTableData(QStringLiteral("en")));
    static const QHash<int, QString> ja = parseStringTable(builtInStringTableData(QStringLiteral("ja")));
    return lang == Language::Japanese ? ja : en;
}

} // namespace

Language languageFromEnvironment()
{
    // The first of these that is set decides, as the C library does.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        return value.startsWith(QLatin1String("ja"), Qt::CaseInsensitive) ? Language::Japanese : Language::English;
    }
    return Language::English;
}

void setLanguage(Language lang)
{
    languageSetting() = lang;
    // The message boxes' standard buttons and Qt's dialogs speak the same language.
    qttranslation::use(lang);
}

Language currentLanguage()
{
    return languageSetting();
}

QString LoadResString(int id)
{
    const auto &t = table(currentLanguage());
    const auto it = t.constFind(id);
    if (it == t.constEnd())
        return QStringLiteral("#%1").arg(id);
    return *it;
}

bool hasResString(int id)
{
    return table(currentLanguage()).contains(id);
}
