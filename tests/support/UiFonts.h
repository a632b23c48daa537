#pragma once
// The font families the windows are tested under, as the application font: what a
// width depends on is measured in more than one family. A family that is not installed
// is skipped with the package that brings it (scripts/install-deps.sh installs them).
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QTest>

#include "resources/StringTable.h"

#include <optional>

namespace uifonts {

struct Family {
    const char *name;
    const char *package;
};

// The "Sans Serif" of a Debian desktop in a western locale and in a Japanese one.
inline constexpr Family Desktop[] = {{"DejaVu Sans", "fonts-dejavu-core"}, {"Noto Sans CJK JP", "fonts-noto-cjk"}};

// The desktop families, a serif one (its widest letter is another) and a monospace one.
inline constexpr Family All[] = {{"DejaVu Sans", "fonts-dejavu-core"},
                                 {"Noto Sans CJK JP", "fonts-noto-cjk"},
                                 {"DejaVu Serif", "fonts-dejavu-core"},
                                 {"Noto Sans Mono", "fonts-noto-mono"}};

// Why a test of family cannot run here; empty when it can.
inline QString missing(const QString &family, const QString &package)
{
    if (QFontDatabase::hasFamily(family))
        return QString();
    return family + QStringLiteral(" is not installed (package ") + package + QLatin1Char(')');
}

// Data rows "<language>, <family>" for every language in every family of All, with the
// columns language (int), family and package.
inline void addLanguageFamilyRows()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("package");
    for (Language lang : {Language::English, Language::Japanese})
        for (const Family &f : All)
            QTest::addRow("%s, %s", lang == Language::English ? "English" : "Japanese", f.name)
                << int(lang) << QString::fromLatin1(f.name) << QString::fromLatin1(f.package);
}

// The row of addLanguageFamilyRows a test runs.
struct LanguageFamily {
    Language language;
    QString family;
};

// Fetches the row of addLanguageFamilyRows being run. When its family is not installed the
// row is marked skipped and there is nothing: the test returns at once.
//   const auto row = uifonts::languageFamilyRow();
//   if (!row)
//       return;
[[nodiscard]] inline std::optional<LanguageFamily> languageFamilyRow()
{
    QFETCH(int, language);
    QFETCH(QString, family);
    QFETCH(QString, package);
    if (const QString why = missing(family, package); !why.isEmpty()) {
        QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
        return std::nullopt;
    }
    return LanguageFamily{Language(language), family};
}

// The application font in another family at the platform's size, for the scope's life.
class AppFamily
{
public:
    explicit AppFamily(const QString &family) : m_saved(QApplication::font())
    {
        QFont f = m_saved;
        f.setFamilies({family});
        QApplication::setFont(f);
    }
    ~AppFamily() { QApplication::setFont(m_saved); }
    AppFamily(const AppFamily &) = delete;
    AppFamily &operator=(const AppFamily &) = delete;

    // The family the application font really resolves to.
    static QString resolved() { return QFontInfo(QApplication::font()).family(); }

private:
    QFont m_saved;
};

} // namespace uifonts
