// Every page of the main window at its default size and made as small as a small desktop
// leaves, in English and in Japanese, in the sans-serif family of a western and of a
// Japanese desktop: each caption and value text fits the room its widget gives it, the
// status bar stays inside the window, and the window keeps its size whichever page,
// sub-page, channel or item is shown. Then every dialog in the same languages and
// families: its texts whole, the dialog no larger than a 1024x768 desktop leaves to a
// window and wide enough for its title. Last, Qt's own texts in the language: the buttons
// of the exit question and the labels of a file dialog.
//
// The model is filled so that every value box shows the widest text its item can have
// (every selection code and the extreme numbers are tried), and the channels cover the
// cases that show or hide rows: options fitted or not, ON/OFF control, auto-tuning, a
// channel that is not connected, sensor and linear inputs of every type.
#include "controls/bargraph/BarGr.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/LogSchedule.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "core/ValueText.h"
#include "dialogs/OptionDialog.h"
#include "dialogs/Select2_Disp.h"
#include "dialogs/Select_Disp.h"
#include "dialogs/Setting2_Disp.h"
#include "dialogs/Setting3_Disp.h"
#include "dialogs/Setting_Disp.h"
#include "dialogs/SubDisp_About.h"
#include "dialogs/SubDisp_Alarm.h"
#include "dialogs/SubDisp_AllSaveLoad.h"
#include "dialogs/NameWidth.h"
#include "dialogs/SubDisp_Chname.h"
#include "dialogs/SubDisp_History.h"
#include "dialogs/SubDisp_SaveLoad.h"
#include "dialogs/SubDisp_comm.h"
#include "dialogs/prnselect.h"
#include "line/AlarmHistory.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/JapaneseScript.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UiFonts.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

void useLanguage(Language lang)
{
    setLanguage(lang);
    if (lang == Language::Japanese)
        QVERIFY2(!QFontDatabase::families(QFontDatabase::Japanese).isEmpty(),
                 "no font with Japanese glyphs: widths would be those of placeholder boxes "
                 "(scripts/install-deps.sh installs fonts-noto-cjk)");
}

// Where a widget draws its text and with which flags, in the widget's coordinates.
struct TextRoom {
    QString text;
    QRect room;
    int flags = 0;
};

QStyleOptionButton buttonOption(const QAbstractButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.iconSize = b->iconSize();
    if (const auto *p = qobject_cast<const QPushButton *>(b)) {
        if (p->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (p->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        if (p->isFlat())
            opt.features |= QStyleOptionButton::Flat;
    }
    return opt;
}

// The text a widget shows and the rectangle the style or the label draws it in; nothing
// for a widget that shows no text of the kinds walked here.
std::optional<TextRoom> textRoom(const QWidget *w)
{
    const QStyle *st = w->style();
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->text().isEmpty())
            return std::nullopt;
        // As QLabel lays out its text: contents, margin, then the indent of a framed label.
        QRect cr = l->contentsRect();
        const int m = l->margin();
        cr.adjust(m, m, -m, -m);
        int indent = l->indent();
        if (indent < 0 && l->frameWidth())
            indent = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m;
        const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (indent > 0) {
            if (align & Qt::AlignLeft)
                cr.setLeft(cr.left() + indent);
            if (align & Qt::AlignRight)
                cr.setRight(cr.right() - indent);
        }
        return TextRoom{l->text(), cr, int(align) | (l->wordWrap() ? Qt::TextWordWrap : 0)};
    }
    if (const auto *b = qobject_cast<const QPushButton *>(w)) {
        if (b->text().isEmpty())
            return std::nullopt;
        QStyleOptionButton opt = buttonOption(b);
        return TextRoom{b->text(), st->subElementRect(QStyle::SE_PushButtonContents, &opt, b),
                        Qt::AlignCenter | Qt::TextShowMnemonic};
    }
    const bool check = qobject_cast<const QCheckBox *>(w);
    if (check || qobject_cast<const QRadioButton *>(w)) {
        const auto *b = static_cast<const QAbstractButton *>(w);
        if (b->text().isEmpty())
            return std::nullopt;
        QStyleOptionButton opt = buttonOption(b);
        const auto element = check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        return TextRoom{b->text(), st->subElementRect(element, &opt, b),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic};
    }
    if (const auto *g = qobject_cast<const QGroupBox *>(w)) {
        if (g->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect label = st->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The title may run on to the frame's right edge, as far from it as it starts
        // from the left one.
        const QRect room(label.left(), label.top(), g->width() - 2 * label.left(), label.height());
        return TextRoom{g->title(), room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic};
    }
    return std::nullopt;
}

// The part of rect (widget coordinates) that the widget's ancestors leave on screen, up to
// the window or to a scroll area's viewport (whose content may scroll).
QRect unclipped(const QWidget *w, QRect rect)
{
    QPoint offset;
    for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        const QWidget *parent = p->parentWidget();
        if (!parent)
            break;
        offset += p->pos();
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
            if (area->viewport() == parent)
                break;
        rect = (rect.translated(offset) & parent->rect()).translated(-offset);
    }
    return rect;
}

// Where a picture of the current test row goes with QTR_TEST_OUTPUT set, named after the
// row; empty without it.
QString picturePath(const QString &picture)
{
    const QString dir = qEnvironmentVariable("QTR_TEST_OUTPUT");
    if (dir.isEmpty())
        return QString();
    QDir().mkpath(dir + QStringLiteral("/pagewalk"));
    QString row = QString::fromLatin1(QTest::currentDataTag());
    row.replace(QStringLiteral(", "), QStringLiteral("-")).replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("%1/pagewalk/%2-%3.png").arg(dir, row, picture);
}

QString describe(const QWidget *w, const QString &text)
{
    QString where;
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (const auto *g = qobject_cast<const QGroupBox *>(p); g && !g->title().isEmpty()) {
            where = QStringLiteral(" in \"%1\"").arg(g->title());
            break;
        }
    const QString name = w->objectName().isEmpty() ? QString() : QStringLiteral(" ") + w->objectName();
    return QStringLiteral("%1%2 \"%3\"%4").arg(QString::fromLatin1(w->metaObject()->className()), name, text, where);
}

// Long channel names of the 12 bytes the channel-name dialog allows.
QString longName(Language lang, int ch)
{
    if (lang == Language::Japanese)
        return QStringLiteral("乾燥炉ゾーン");
    return QStringLiteral("OVEN ZONE %1").arg(ch % 100, 2, 10, QLatin1Char('0'));
}

// As wide as a name can get: the width the name boxes are sized for.
QString widestName()
{
    return names::widestName(QApplication::font(), currentLanguage());
}

// Every third channel named, long and widest names in turn.
void storeLongNames(platform::Settings &settings, Language lang)
{
    for (int ch = 0; ch < ChCount; ch += 3)
        settings.save(QStringLiteral("Chname%1").arg(ch + 1, 2, 10, QLatin1Char('0')),
                      ch % 2 ? widestName() : longName(lang, ch + 1));
}

// A 1024x768 desktop less a title bar and a panel: the room of a window's frame.
const QSize SmallDesktop(1024, 768 - 2 * 40);

constexpr int Options = 0x17F; // alarms 1 to 4, loop break, heater burnout 1 and 2, heat/cool

// Among the raw values that give the widest texts (the extreme numbers and every
// selection code), the one whose text is widest in the application's font; set puts a
// value in place before text reads it, and the widest is left in place.
void widest(const std::function<void(int)> &set, const std::function<QString()> &text)
{
    QList<int> candidates{-32768, -19999, 32767};
    for (int code = 0; code <= 15; ++code)
        candidates << code;
    const QFontMetrics fm(QApplication::font());
    int best = 0, bestWidth = -1;
    for (int v : candidates) {
        set(v);
        const int width = fm.horizontalAdvance(text());
        if (width > bestWidth) {
            bestWidth = width;
            best = v;
        }
    }
    set(best);
}

// Every setting item of channel ch but those named in keep at its widest text.
void widestSettings(Model &m, int ch, const QSet<int> &keep)
{
    for (int item = 10; item <= 66; ++item)
        if (!keep.contains(item))
            widest([&](int v) { m.Para_data[size_t(ch)][size_t(item)] = qint16(v); },
                   [&] { return DataToText(m, item, ch); });
}

// Every item of the all-channels set at its widest text.
void widestBatch(Model &m)
{
    for (int item = 10; item <= 66; ++item)
        widest([&](int v) { m.Batch_data[size_t(item)] = qint16(v); }, [&] { return BatchToText(m, item); });
}

// Channels by their place r (0..19) in a group of twenty:
//   0 tenths sensor, ON/OFF control (hysteresis rows shown), every option
//   1 linear input with three decimals, every option
//   2 no option fitted
//   3 auto-tuning runs
//   4 not connected
//   5 every option, no alarm action
//   6.. every option, the input types 0 to 35 in turn
void fillModel(Model &m)
{
    int nextType = 0;
    for (int ch = 0; ch < ChCount; ++ch) {
        const int r = ch % 20;
        const size_t c = size_t(ch);
        auto &para = m.Para_data[c];
        m.Model_data[c] = r == 4 ? 0 : 1;
        m.Opt_data[c] = qint16(r == 2 ? 0 : Options);
        m.Stat_data[c] = qint16(0x37FF);
        m.Unit_str[c] = QStringLiteral("mmH2O/min"); // longer than a number
        int type = 1;
        if (r == 1)
            type = 32;
        else if (r == 2)
            type = 16;
        else if (r == 5)
            type = 30;
        else if (r >= 6)
            type = nextType++ % 36;
        para[54] = qint16(type);
        para[66] = qint16(r == 1 ? 3 : 1);
        para[11] = qint16(r == 3 ? 1 : 0);
        para[49] = qint16(r % 2); // control output off and on
        widestSettings(m, ch, {11, 49, 54, 66});
        if (r == 0) {
            para[12] = 0;
            para[13] = 0;
        }
        if (r == 5)
            for (int item : {39, 40, 58, 59})
                para[size_t(item)] = 0;
        for (qint16 *v : {&m.Pv_data[c], &m.Mv1_data[c], &m.Mv2_data[c], &m.Ct1_data[c], &m.Ct2_data[c]})
            *v = -32768;
    }
    m.Batch_unit = QStringLiteral("kPa");
    widestBatch(m);
}

// Runs open; each modal window it opens goes to answer as soon as it stands, which reads
// it and closes it.
void answerModals(const std::function<void()> &open, const std::function<void(QWidget *)> &answer)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *m = QApplication::activeModalWidget(); m && m->isVisible())
            answer(m);
    });
    poll.start();
    open();
}

// The texts a window shows on its visible labels and buttons.
QStringList shownTexts(const QWidget *window)
{
    QStringList texts;
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisibleTo(window) && !l->text().isEmpty())
            texts << l->text();
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(window) && !b->text().isEmpty())
            texts << b->text();
    return texts;
}

} // namespace

class tst_PageWalk : public QObject
{
    Q_OBJECT
public:
    // A desktop with room for the window: the default size is the one it opens at there.
    static void initMain() { testscreens::useOffscreenScreens({{QStringLiteral("1280x1024"), 1280, 1024}}); }

private slots:
    void initTestCase();
    void cleanup() { setLanguage(Language::English); }
    void cleanupTestCase() { platform::setMessages(nullptr); }

    void walk_data();
    void walk();
    void dialogs_data();
    void dialogs();
    void qtTexts_data();
    void qtTexts();

private:
    // Texts of every visible widget of a window that do not fit their room, and a
    // scroll area that hides part of its content's width.
    void checkTexts(QWidget *window, const QString &step);
    // A shown dialog: its texts, the cells of its tables, and its size against the room
    // a small desktop leaves.
    void checkDialog(QDialog *d, const QString &step, const QString &picture = QString());
    void fault(const QString &step, const QString &what);
    // The shown ones of widgets whole on screen: nothing scrolled out of view.
    void checkInView(const QString &step, const QList<QWidget *> &widgets);
    // Runs action and a refresh, then checks the window's size and texts. With
    // QTR_TEST_OUTPUT set, a named step leaves a picture of the window there.
    void visit(const QString &step, const std::function<void()> &action, const QString &picture = QString());

    platform::ScriptedMessages m_msgs;
    MainDisp *m_w = nullptr;
    QSize m_default;
    QStringList m_faults;
    QSet<QString> m_seen;
};

void tst_PageWalk::initTestCase()
{
    platform::initApplicationIdentity();
    platform::setMessages(&m_msgs);
}

// Each language in the sans-serif family of a western desktop and of a Japanese one, the
// window at its default size and made as small as a small desktop leaves.
void tst_PageWalk::walk_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QSize>("size"); // invalid: the window's default size
    for (Language lang : {Language::English, Language::Japanese})
        for (const uifonts::Family &f : uifonts::Desktop)
            for (const QSize &size : {QSize(), SmallDesktop})
                QTest::addRow("%s, %s, %s", lang == Language::English ? "English" : "Japanese", f.name,
                              size.isValid() ? "small desktop" : "default size")
                    << int(lang) << QString::fromLatin1(f.name) << QString::fromLatin1(f.package) << size;
}

// Each language in the sans-serif family of a western desktop and of a Japanese one.
void tst_PageWalk::dialogs_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("package");
    for (Language lang : {Language::English, Language::Japanese})
        for (const uifonts::Family &f : uifonts::Desktop)
            QTest::addRow("%s, %s", lang == Language::English ? "English" : "Japanese", f.name)
                << int(lang) << QString::fromLatin1(f.name) << QString::fromLatin1(f.package);
}

void tst_PageWalk::fault(const QString &step, const QString &what)
{
    if (!m_seen.contains(what)) {
        m_seen.insert(what);
        m_faults << step + QStringLiteral(": ") + what;
    }
}

void tst_PageWalk::checkInView(const QString &step, const QList<QWidget *> &widgets)
{
    for (const QWidget *w : widgets) {
        if (!w || !w->isVisibleTo(m_w))
            continue;
        const QRect shown = w->visibleRegion().boundingRect();
        const auto *g = qobject_cast<const QGroupBox *>(w);
        if (shown != w->rect())
            fault(step, QStringLiteral("%1 shows %2x%3 of its %4x%5 px")
                            .arg(describe(w, g ? g->title() : QString()))
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(w->width())
                            .arg(w->height()));
    }
}

void tst_PageWalk::checkTexts(QWidget *window, const QString &step)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (const auto *area = qobject_cast<const QScrollArea *>(w); area && area->widget()) {
            if (area->widget()->width() > area->viewport()->width())
                fault(step, QStringLiteral("a scroll area shows %1 of %2 px of its content's width")
                                .arg(area->viewport()->width())
                                .arg(area->widget()->width()));
            continue;
        }
        const std::optional<TextRoom> t = textRoom(w);
        if (!t)
            continue;
        const QRect room = unclipped(w, t->room);
        const QFontMetrics fm = w->fontMetrics();
        const QRect need = fm.boundingRect(QRect(0, 0, std::max(room.width(), 1), 100000), t->flags, t->text);
        if (need.width() <= room.width() && need.height() <= room.height())
            continue;
        fault(step, QStringLiteral("%1 needs %2x%3 px, has %4x%5")
                        .arg(describe(w, t->text))
                        .arg(need.width())
                        .arg(need.height())
                        .arg(room.width())
                        .arg(room.height()));
    }
}

void tst_PageWalk::checkDialog(QDialog *d, const QString &step, const QString &picture)
{
    d->show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QSize room = SmallDesktop;
    if (d->width() > room.width() || d->height() > room.height())
        fault(step, QStringLiteral("%1 is %2x%3 px, a small desktop leaves %4x%5")
                        .arg(QString::fromLatin1(d->metaObject()->className()))
                        .arg(d->width())
                        .arg(d->height())
                        .arg(room.width())
                        .arg(room.height()));
    // The title whole in a title bar: measured in the application font, as the window
    // manager's own font is not knowable, beside the title bar's three buttons of about
    // 32 px, the window icon (16 px) and padding (8 px at either end and either side of
    // the title, 32 px).
    const int titleNeed = QFontMetrics(QApplication::font()).horizontalAdvance(d->windowTitle()) + 3 * 32 + 16 + 32;
    if (d->width() < titleNeed)
        fault(step, QStringLiteral("%1 is %2 px wide, its title \"%3\" needs %4 px in a title bar")
                        .arg(QString::fromLatin1(d->metaObject()->className()))
                        .arg(d->width())
                        .arg(d->windowTitle())
                        .arg(titleNeed));
    checkTexts(d, step);
    // Entry boxes: what the dialog put in them shows whole, as QLineEdit lays its text out:
    // one pixel more than the text for the cursor after it, or the text scrolls.
    for (QLineEdit *e : d->findChildren<QLineEdit *>()) {
        if (!e->isVisibleTo(d) || e->text().isEmpty())
            continue;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.state |= QStyle::State_Sunken;
        const QRect contents =
            e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
        const int room = contents.width() - 2 * 2; // the line edit's own margin on each side
        const int need = e->fontMetrics().horizontalAdvance(e->text()) + 1;
        if (need > room)
            fault(step, QStringLiteral("%1 needs %2 px, has %3").arg(describe(e, e->text())).arg(need).arg(room));
    }
    // Grid cells: the text between the item view's margins, within its column.
    for (QTableWidget *t : d->findChildren<QTableWidget *>()) {
        const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        const QFontMetrics fm(t->font());
        for (int c = 0; c < t->columnCount(); ++c) {
            for (int r = 0; r < t->rowCount(); ++r) {
                const QTableWidgetItem *it = t->item(r, c);
                if (t->isRowHidden(r) || !it || it->text().isEmpty())
                    continue;
                const int need = fm.horizontalAdvance(it->text()) + margin;
                if (need > t->columnWidth(c))
                    fault(step, QStringLiteral("%1 cell \"%2\" needs %3 px, column %4 has %5")
                                    .arg(t->objectName(), it->text())
                                    .arg(need)
                                    .arg(c)
                                    .arg(t->columnWidth(c)));
            }
        }
    }
    if (const QString path = picturePath(QStringLiteral("dialog-") + picture); !picture.isEmpty() && !path.isEmpty())
        QVERIFY(d->grab().save(path));
}

void tst_PageWalk::visit(const QString &step, const std::function<void()> &action, const QString &picture)
{
    action();
    m_w->SelectDispItem();
    // Layouts and scroll bars settle in posted events, as after the tick in the program;
    // a change of one may post the next.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (m_w->size() != m_default) {
        const QString fault = QStringLiteral("window %1x%2 instead of %3x%4")
                                  .arg(m_w->width())
                                  .arg(m_w->height())
                                  .arg(m_default.width())
                                  .arg(m_default.height());
        m_faults << step + QStringLiteral(": ") + fault;
        m_w->resize(m_default); // each later step is judged on its own
        QCoreApplication::processEvents();
    }
    checkTexts(m_w, step);
    const QStatusBar *bar = m_w->statusBar();
    if (!bar->isVisible() || !m_w->rect().contains(bar->geometry()))
        fault(step, QStringLiteral("the status bar at %1,%2 %3x%4 px is not inside the %5x%6 px window")
                        .arg(bar->x())
                        .arg(bar->y())
                        .arg(bar->width())
                        .arg(bar->height())
                        .arg(m_w->width())
                        .arg(m_w->height()));
    if (const QString path = picturePath(picture); !picture.isEmpty() && !path.isEmpty()) {
        m_w->setUpdatesEnabled(true);
        QVERIFY(m_w->grab().save(path));
        m_w->setUpdatesEnabled(false);
    }
}

void tst_PageWalk::walk()
{
    QFETCH(int, language);
    QFETCH(QString, family);
    QFETCH(QString, package);
    QFETCH(QSize, size);
    if (const QString why = uifonts::missing(family, package); !why.isEmpty())
        QSKIP(qPrintable(why));
    uifonts::AppFamily use(family);
    const Language lang = Language(language);
    useLanguage(lang);
    if (QTest::currentTestFailed())
        return;

    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("store.ini")));
    storeLongNames(settings, lang);
    platform::ManualClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5)));
    Model model;
    fillModel(model);
    MainDisp w(model, settings, clock);
    m_w = &w;
    m_faults.clear();
    m_seen.clear();
    w.CHname_read();
    // As the program entry does before the restore.
    w.settingPage()->ui().Option1[0]->setChecked(true);
    w.listPage()->ui().Option2[0]->setChecked(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (size.isValid()) {
        // The whole frame, menu bar and status bar included, in the room left.
        w.resize(size);
        QCoreApplication::processEvents();
        if (w.size() != size)
            m_faults << QStringLiteral("the window cannot be made %1x%2 px: it stays %3x%4 (its minimum %5x%6)")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(w.width())
                            .arg(w.height())
                            .arg(w.minimumSizeHint().width())
                            .arg(w.minimumSizeHint().height());
    }
    m_default = size.isValid() ? size : w.size();
    // Painting changes no size; without it the walk takes seconds rather than a minute.
    w.setUpdatesEnabled(false);

    // Main display: the list's five tabs and the three bar graph groups.
    for (int tab = 0; tab < 5; ++tab) {
        const QString step = QStringLiteral("list tab %1").arg(tab + 1);
        visit(
            step,
            [&] {
                w.SSTab2->setCurrentIndex(0);
                w.listPage()->ui().Option2[0]->setChecked(true);
                w.listPage()->ui().TabStrip1->setCurrentIndex(tab);
            },
            tab == 0 ? QStringLiteral("main-list") : QString());
        checkInView(step, {w.listPage()->ui().Frame_All.begin(), w.listPage()->ui().Frame_All.end()});
    }
    for (int g = 1; g <= 3; ++g) {
        const QString step = QStringLiteral("bar graphs %1").arg(g);
        visit(
            step, [&] { w.listPage()->ui().Option2[size_t(g)]->setChecked(true); },
            g == 1 ? QStringLiteral("bar-graphs") : QString());
        checkInView(step, {w.listPage()->ui().BarGr1.begin(), w.listPage()->ui().BarGr1.end()});
    }

    // One channel: every channel on both information tabs.
    for (int tab = 0; tab < 2; ++tab)
        for (int ch = 0; ch < ChCount; ++ch)
            visit(
                QStringLiteral("one channel, ch %1, tab %2").arg(ch + 1).arg(tab),
                [&] {
                    w.SSTab2->setCurrentIndex(1);
                    w.oneChannelPage()->ui().SSTab1->setCurrentIndex(tab);
                    w.oneChannelPage()->ui().tb3_CHName->setCurrentIndex(ch);
                },
                ch == 0 ? QStringLiteral("one-channel-%1").arg(tab) : QString());

    // Setting display: every item for every channel group.
    for (int group = 0; group < 5; ++group)
        for (int entry = 0; entry < w.settingPage()->ui().Select_Command->count(); ++entry)
            visit(
                QStringLiteral("setting, group %1, entry %2").arg(group + 1).arg(entry),
                [&] {
                    w.SSTab2->setCurrentIndex(2);
                    w.settingPage()->ui().Option1[size_t(group)]->setChecked(true);
                    w.settingPage()->ui().Select_Command->setCurrentIndex(entry);
                },
                group == 0 && entry % 10 == 0 ? QStringLiteral("setting-%1").arg(entry) : QString());

    // Chart: the plot with each page of the value board, then each page of the selection
    // panel with a few traces selected.
    Varkel_ChartCtl &chart = *w.chartPage()->ui().Varkel_ChartCtl1;
    for (int page = 0; page < 3; ++page)
        visit(
            QStringLiteral("chart, board page %1").arg(page + 1),
            [&] {
                w.SSTab2->setCurrentIndex(3);
                chart.TabStrip1->setCurrentIndex(page);
                chart.setChartMaxCh(ChCount); // as after a poll step: the board's rows and names
            },
            page == 0 ? QStringLiteral("chart") : QString());
    visit(
        QStringLiteral("chart selection"),
        [&] {
            chart.cmdChartsel_Click();
            for (int k : {0, 2, 5, 17})
                chart.cmdDev_Click(k);
            chart.cmdDev1_Click(3);
        },
        QStringLiteral("chart-selection"));
    for (int page = 0; page < 3; ++page)
        visit(QStringLiteral("chart selection, page %1").arg(page + 1), [&] {
            chart.TabStrip2->setCurrentIndex(page);
            chart.TabStrip2_Click();
        });
    visit(QStringLiteral("chart after selection"), [&] { chart.cmdSelend_Click(); });

    visit(
        QStringLiteral("logging"),
        [&] {
            w.SSTab2->setCurrentIndex(4);
            // The default file in a typical home folder (the test's own folders are longer).
            w.loggingPage()->ui().Savename_text->setText(
                QStringLiteral("/home/operator/.local/share/VARKEL MERIDOX/KDV-QTR01M_R102/Logging/")
                + QFileInfo(LogFile_name(clock)).fileName());
        },
        QStringLiteral("logging"));
    visit(
        QStringLiteral("all channels"), [&] { w.SSTab2->setCurrentIndex(5); }, QStringLiteral("all-channels"));

    // Both messages of the line and the longest texts of the status bar panels.
    visit(
        QStringLiteral("messages"),
        [&] {
            w.Text_readmsg2->show();
            w.Text_readmsg3->show();
            w.setPanelText(1, QStringLiteral("NG"));
            w.setPanelText(2, LoadResString(str::Logging));
            w.setPanelText(3, LoadResString(str::ChartRun));
            w.setPanelText(4, LoadResString(str::DataChanging));
        },
        QStringLiteral("messages"));
    // The list is the page an operator watches when the line fails: its frames stay whole.
    visit(
        QStringLiteral("messages over the list"),
        [&] {
            w.SSTab2->setCurrentIndex(0);
            w.listPage()->ui().Option2[0]->setChecked(true);
            w.listPage()->ui().TabStrip1->setCurrentIndex(0);
        },
        QStringLiteral("messages-list"));
    checkInView(QStringLiteral("messages over the list"),
                {w.listPage()->ui().Frame_All.begin(), w.listPage()->ui().Frame_All.end()});

    m_w = nullptr;
    for (const QString &f : std::as_const(m_faults))
        qInfo().noquote() << f;
    QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("%1 faults (listed above)").arg(m_faults.size())));
}

void tst_PageWalk::dialogs()
{
    QFETCH(int, language);
    QFETCH(QString, family);
    QFETCH(QString, package);
    if (const QString why = uifonts::missing(family, package); !why.isEmpty())
        QSKIP(qPrintable(why));
    uifonts::AppFamily use(family);
    const Language lang = Language(language);
    useLanguage(lang);
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("store.ini")));
    storeLongNames(settings, lang);
    Model model;
    fillModel(model);
    m_faults.clear();
    m_seen.clear();
    const auto step = [](const char *what, int ch, int item) {
        return QStringLiteral("%1, ch %2, item %3").arg(QString::fromLatin1(what)).arg(ch + 1).arg(item);
    };

    // Entry and option dialogs of one channel, for every item on a sensor and a linear
    // channel (places 0 and 1 of fillModel).
    for (int ch : {0, 1}) {
        model.EditCh = ch;
        for (int item = 10; item <= 66; ++item) {
            model.Sel_item = item;
            if (option::framed(item)) {
                Select_Disp d(model, settings);
                d.prepare();
                checkDialog(&d, step("option", ch, item),
                            ch == 1 && item == 54 ? QStringLiteral("Select_Disp") : QString());
                continue;
            }
            const RangeResult range = SetRange_disp(model, DataToText(model, item, ch));
            if (!range.valid)
                continue;
            Setting_Disp d(model, settings);
            d.prepare(range);
            checkDialog(&d, step("numeric entry", ch, item),
                        ch == 0 && item == 10 ? QStringLiteral("Setting_Disp") : QString());
        }
        for (int item : {29, 30}) {
            model.Sel_item = item;
            Setting4_Disp d(model, settings);
            d.prepare(SetRange_disp(model, DataToText(model, item, ch)));
            checkDialog(&d, step("scaling limit", ch, item));
        }
    }
    // The all-channels set.
    for (int item = 10; item <= 66; ++item) {
        model.Sel_item = item;
        if (option::framed(item)) {
            Select2_Disp d(model);
            d.prepare();
            checkDialog(&d, step("all-channels option", -1, item));
            continue;
        }
        const RangeResult range = SetRange_disp(model, BatchToText(model, item));
        if (!range.valid)
            continue;
        Setting2_Disp d(model);
        d.prepare(range);
        checkDialog(&d, step("all-channels entry", -1, item));
    }
    for (int edit : {0, 1}) {
        model.YScale_edit = qint16(edit);
        Setting3_Disp d(model);
        d.prepare(QStringLiteral("-19999"));
        checkDialog(&d, QStringLiteral("chart scale %1").arg(edit));
    }

    {
        SubDisp_Chname d(settings);
        d.prepare();
        checkDialog(&d, QStringLiteral("channel names"), QStringLiteral("SubDisp_Chname"));
    }
    {
        // Events with the widest date and time, names and messages of every kind.
        const QDateTime t(QDate(2024, 12, 28), QTime(12, 58, 58));
        const QStringList kinds{QStringLiteral("Alarm1"), QStringLiteral("Alarm2"), QStringLiteral("HB1"),
                                QStringLiteral("LP"),     QStringLiteral("UPS"),    QStringLiteral("DOWNS"),
                                QStringLiteral("HB1_1"),  QStringLiteral("NAK"),    QStringLiteral("CHKSUM")};
        for (int r = 1; r <= 100; ++r) {
            const QString &kind = kinds.at(r % kinds.size());
            model.His_Data[0][size_t(r)] = AlarmHistory::eventDate(t);
            model.His_Data[1][size_t(r)] = AlarmHistory::eventTime(r % 2 ? t : t.addSecs(-12 * 3600));
            model.His_Data[2][size_t(r)] = r % 2 ? widestName() : longName(lang, r);
            model.His_Data[3][size_t(r)] = AlarmHistory::message(kind, r % 3 ? -1 : 0);
        }
        SubDisp_History d(model);
        d.fillFrom(model);
        checkDialog(&d, QStringLiteral("alarm history"), QStringLiteral("SubDisp_History"));
    }
    {
        SubDisp_comm d(model, settings);
        d.prepare();
        checkDialog(&d, QStringLiteral("communication"), QStringLiteral("SubDisp_comm"));
    }
    {
        SubDisp_Alarm d(model, settings);
        checkDialog(&d, QStringLiteral("alarm colours"), QStringLiteral("SubDisp_Alarm"));
    }
    {
        SubDisp_About d;
        checkDialog(&d, QStringLiteral("about"), QStringLiteral("SubDisp_About"));
    }
    {
        SubDisp_SaveLoad d(model);
        QStringList names;
        for (int ch = 0; ch < ChCount; ++ch)
            names << (ch % 2 ? widestName() : longName(lang, ch));
        d.setChannelNames(names);
        checkDialog(&d, QStringLiteral("setting data, one channel"), QStringLiteral("SubDisp_SaveLoad"));
    }
    {
        SubDisp_AllSaveLoad d(model, settings);
        checkDialog(&d, QStringLiteral("setting data, all channels"), QStringLiteral("SubDisp_AllSaveLoad"));
    }
    {
        const QStringList printers{QStringLiteral("Office_Laser_2nd_floor"), QStringLiteral("PDF")};
        prnselect d(model, printers, printers.first());
        checkDialog(&d, QStringLiteral("printer selection"), QStringLiteral("prnselect"));
    }

    for (const QString &f : std::as_const(m_faults))
        qInfo().noquote() << f;
    QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("%1 faults (listed above)").arg(m_faults.size())));
}

// Qt's own texts speak the language: the buttons of the exit question the window asks
// through the platform's message boxes, and the labels and buttons of the file dialog the
// window opens for setting data. In English they stay Qt's own.
void tst_PageWalk::qtTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(Language::English);
    QTest::newRow("Japanese") << int(Language::Japanese);
}

void tst_PageWalk::qtTexts()
{
    QFETCH(int, language);
    const Language lang = Language(language);
    useLanguage(lang);
    if (QTest::currentTestFailed())
        return;
    const bool japanese = lang == Language::Japanese;
    QTemporaryDir dir;
    platform::Settings settings(dir.filePath(QStringLiteral("store.ini")));
    platform::ManualClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5)));
    Model model;
    MainDisp w(model, settings, clock);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The boxes the program really shows, not the tests' scripted answers.
    platform::setMessages(nullptr);
    const auto scripted = qScopeGuard([this] { platform::setMessages(&m_msgs); });
    QStringList question;
    answerModals([&] { w.close(); },
                 [&](QWidget *m) {
                     auto *box = qobject_cast<QMessageBox *>(m);
                     QVERIFY(box);
                     if (box->text() == LoadResString(str::AskCloseProgram)) {
                         for (const QAbstractButton *b : box->buttons())
                             question << b->text();
                         box->button(QMessageBox::No)->click(); // the window stays
                     } else {
                         box->buttons().constFirst()->click(); // a word before the question
                     }
                 });
    QVERIFY(w.isVisible());
    QCOMPARE(question.size(), 2);
    if (!japanese)
        QCOMPARE(QSet<QString>(question.begin(), question.end()), (QSet<QString>{"&Yes", "&No"}));
    for (const QString &t : std::as_const(question))
        QVERIFY2(hasJapaneseScript(t) == japanese, qPrintable(QStringLiteral("exit question button \"%1\"").arg(t)));

    QStringList fileDialog;
    answerModals([&] { w.services().setdataFileChooser(&w, true, dir.path()); },
                 [&](QWidget *m) {
                     auto *d = qobject_cast<QFileDialog *>(m);
                     QVERIFY(d);
                     fileDialog = shownTexts(d);
                     d->reject();
                 });
    // Where to look, the name, the type, save and cancel at least.
    QVERIFY2(fileDialog.size() >= 5, qPrintable(fileDialog.join(QStringLiteral(" | "))));
    for (const QString &t : std::as_const(fileDialog))
        QVERIFY2(hasJapaneseScript(t) == japanese, qPrintable(QStringLiteral("file dialog text \"%1\"").arg(t)));
}

QTEST_MAIN(tst_PageWalk)
#include "tst_pagewalk.moc"
