// The communication-error and key-operation messages come and go with the line while the
// operator watches a page: showing or hiding either, or both, moves and resizes nothing
// in the window, on any page, in English and in Japanese, at the opening size and at the
// 1024x688 a small desktop leaves. Each message shows whole, in red bold on yellow, and
// stands over no control and no menu.
#include "core/Model.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UiFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The window's size where the screen has room for it, and a 1024x768 desktop less a
// title bar and a panel.
constexpr QSize OpeningSize(1024, 760);
constexpr QSize SmallDesktop(1024, 688);

// Where every shown widget of the window stands, in the window's coordinates.
using Places = QHash<const QWidget *, QRect>;

QRect inWindow(const QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Every widget shown in window but the messages and what holds nothing else.
Places places(QWidget *window, const QList<const QWidget *> &skip)
{
    Places p;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(window)
            || std::any_of(skip.begin(), skip.end(), [w](const QWidget *s) { return s == w || s->isAncestorOf(w); }))
            continue;
        p.insert(w, inWindow(w));
    }
    return p;
}

QString describe(const QWidget *w)
{
    const auto named = [](const QWidget *p) {
        return !p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"));
    };
    QString name = named(w) ? w->objectName() : QString();
    for (const QWidget *p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
        if (named(p))
            name = QStringLiteral("in ") + p->objectName();
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

QString rect(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What differs between two walks of the window: the first few, and how many.
QStringList differences(const Places &before, const Places &after)
{
    QStringList d;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            d << QStringLiteral("%1 at %2 is hidden").arg(describe(it.key()), rect(it.value()));
        else if (after.value(it.key()) != it.value())
            d << QStringLiteral("%1 at %2 goes to %3")
                     .arg(describe(it.key()), rect(it.value()), rect(after.value(it.key())));
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            d << QStringLiteral("%1 shows at %2").arg(describe(it.key()), rect(it.value()));
    return d;
}

// Layouts and scroll bars settle in posted events; a change of one may post the next.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Every channel present, with every option fitted, so each page shows its whole content.
void fillModel(Model &m)
{
    for (int ch = 0; ch < ChCount; ++ch) {
        const size_t c = size_t(ch);
        m.Model_data[c] = 1;
        m.Opt_data[c] = qint16(0x17F);
        m.Stat_data[c] = qint16(0x37FF);
        m.Para_data[c][54] = qint16(ch % 36);
        m.Para_data[c][12] = qint16(ch % 2 ? 0 : 30);
        m.Pv_data[c] = qint16(-1999);
        m.Unit_str[c] = QStringLiteral("mmH2O/min");
    }
}

} // namespace

class tst_MessagePlace : public QObject
{
    Q_OBJECT
public:
    // A desktop with room for the window: the size it opens at is its opening size.
    static void initMain() { testscreens::useOffscreenScreens({{QStringLiteral("1280x1024"), 1280, 1024}}); }

private slots:
    void initTestCase();
    void cleanup() { setLanguage(Language::English); }
    void cleanupTestCase() { platform::setMessages(nullptr); }

    void messagesMoveNothing_data();
    void messagesMoveNothing();

private:
    platform::ScriptedMessages m_msgs;
};

void tst_MessagePlace::initTestCase()
{
    platform::setMessages(&m_msgs);
}

// Each language in the sans-serif family of a western desktop and of a Japanese one, at
// the opening size and at the small desktop's.
void tst_MessagePlace::messagesMoveNothing_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QSize>("size");
    for (Language lang : {Language::English, Language::Japanese})
        for (const uifonts::Family &f : uifonts::Desktop)
            for (const QSize &size : {OpeningSize, SmallDesktop})
                QTest::addRow("%s, %s, %dx%d", lang == Language::English ? "English" : "Japanese", f.name, size.width(),
                              size.height())
                    << int(lang) << QString::fromLatin1(f.name) << QString::fromLatin1(f.package) << size;
}

void tst_MessagePlace::messagesMoveNothing()
{
    QFETCH(int, language);
    QFETCH(QString, family);
    QFETCH(QString, package);
    QFETCH(QSize, size);
    if (const QString why = uifonts::missing(family, package); !why.isEmpty())
        QSKIP(qPrintable(why));
    uifonts::AppFamily use(family);
    const Language lang = Language(language);
    setLanguage(lang);
    if (lang == Language::Japanese && QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        QSKIP("no font with Japanese glyphs (package fonts-noto-cjk)");

    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("store.ini")));
    platform::ManualClock clock;
    Model model;
    fillModel(model);
    MainDisp w(model, settings, clock);
    w.CHname_read();
    w.listPage()->ui().Option2[0]->setChecked(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (w.size() != size) {
        w.resize(size);
        settle();
    }
    QCOMPARE(w.size(), size);

    QLabel *const messages[] = {w.Text_readmsg2, w.Text_readmsg3};
    const QString texts[] = {LoadResString(str::CommunicationError), LoadResString(str::KeyOperation)};
    // The messages, and the widget that holds them when it holds nothing else.
    QList<const QWidget *> place{w.Text_readmsg2, w.Text_readmsg3};
    const QWidget *holder = w.Text_readmsg2->parentWidget();
    if (holder && holder->findChildren<QWidget *>().size() == 2 && holder->isAncestorOf(w.Text_readmsg3))
        place << holder;

    const std::pair<QString, std::function<void()>> views[] = {
        {QStringLiteral("20-channel list"),
         [&] {
             w.SSTab2->setCurrentIndex(0);
             w.listPage()->ui().Option2[0]->setChecked(true);
         }},
        {QStringLiteral("bar graphs"), [&] { w.listPage()->ui().Option2[1]->setChecked(true); }},
        {QStringLiteral("one channel, alarms"),
         [&] {
             w.SSTab2->setCurrentIndex(1);
             w.oneChannelPage()->ui().SSTab1->setCurrentIndex(0);
         }},
        {QStringLiteral("one channel, other"), [&] { w.oneChannelPage()->ui().SSTab1->setCurrentIndex(1); }},
        {QStringLiteral("setting"), [&] { w.SSTab2->setCurrentIndex(2); }},
        {QStringLiteral("chart"), [&] { w.SSTab2->setCurrentIndex(3); }},
        {QStringLiteral("logging"), [&] { w.SSTab2->setCurrentIndex(4); }},
        {QStringLiteral("all channels"), [&] { w.SSTab2->setCurrentIndex(5); }},
    };
    for (const auto &[view, show] : views) {
        show();
        w.SelectDispItem();
        settle();
        const Places quiet = places(&w, place);
        // Each message alone, then both.
        for (int shown : {0b01, 0b10, 0b11}) {
            for (int m = 0; m < 2; ++m)
                messages[m]->setVisible(shown & (1 << m));
            settle();
            const QString step = QStringLiteral("%1 with %2")
                                     .arg(view, shown == 0b11 ? QStringLiteral("both messages")
                                                              : texts[shown == 0b01 ? 0 : 1]);
            QCOMPARE(w.size(), size);
            const QStringList moved = differences(quiet, places(&w, place));
            QVERIFY2(moved.isEmpty(), qPrintable(QStringLiteral("%1: %2 changes, first %3")
                                                     .arg(step)
                                                     .arg(moved.size())
                                                     .arg(moved.mid(0, 3).join(QStringLiteral("; ")))));

            for (int m = 0; m < 2; ++m) {
                QLabel *l = messages[m];
                if (!l->isVisible())
                    continue;
                QCOMPARE(l->text(), texts[m]);
                // Whole: inside the window, nothing of it hidden, its text within its contents.
                QVERIFY2(w.rect().contains(inWindow(l)), qPrintable(step + QStringLiteral(": ") + rect(inWindow(l))));
                QCOMPARE(l->visibleRegion().boundingRect(), l->rect());
                const QRect room = l->contentsRect();
                const QRect need = l->fontMetrics().boundingRect(room, int(l->alignment()), l->text());
                QVERIFY2(
                    room.contains(need),
                    qPrintable(
                        QStringLiteral("%1: \"%2\" needs %3, has %4").arg(step, l->text(), rect(need), rect(room))));
                // Over nothing the operator uses: no shown widget but the ones that hold it, no menu.
                const QRect at = inWindow(l);
                for (auto it = quiet.cbegin(); it != quiet.cend(); ++it)
                    QVERIFY2(it.key()->isAncestorOf(l) || !it.value().intersects(at),
                             qPrintable(QStringLiteral("%1: the message at %2 stands over %3 at %4")
                                            .arg(step, rect(at), describe(it.key()), rect(it.value()))));
                for (QAction *a : w.menuBar()->actions()) {
                    const QRect menu(w.menuBar()->mapTo(&w, w.menuBar()->actionGeometry(a).topLeft()),
                                     w.menuBar()->actionGeometry(a).size());
                    QVERIFY2(!menu.intersects(at), qPrintable(QStringLiteral("%1: the message at %2 stands over "
                                                                             "the menu \"%3\" at %4")
                                                                  .arg(step, rect(at), a->text(), rect(menu))));
                }
                // The look: bold red text on yellow.
                QVERIFY(l->font().bold());
                const QImage face = l->grab().toImage();
                QCOMPARE(face.pixelColor(3, face.height() / 2), QColor(0xff, 0xff, 0x80));
                int red = 0;
                for (int y = 0; y < face.height(); ++y)
                    for (int x = 0; x < face.width(); ++x)
                        red += face.pixelColor(x, y) == QColor(0xc0, 0, 0);
                QVERIFY2(red > 50, qPrintable(QStringLiteral("%1: %2 red pixels").arg(step).arg(red)));
            }
        }
        for (QLabel *l : messages)
            l->hide();
        settle();
        const QStringList moved = differences(quiet, places(&w, place));
        QVERIFY2(
            moved.isEmpty(),
            qPrintable(
                QStringLiteral("%1, messages hidden again: %2").arg(view, moved.mid(0, 3).join(QStringLiteral("; ")))));
    }
}

QTEST_MAIN(tst_MessagePlace)
#include "tst_messageplace.moc"
