// Start-up benchmark: time from launching the program to the first paint of its opening
// window, against the same time for a bare Qt window (bench_startup_bare), both measured
// in this run, alternately, on the same display platform. The program reports its first
// paint when QTR_STARTUP_PROBE is set; each of its runs starts in an empty program folder
// (the first start, which also creates the folders and the history file).
//
//   bench_startup [runs]        (default 9; QT_QPA_PLATFORM as set, else offscreen
//                                without a display)
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int PaintWaitMs = 20000;
constexpr double TargetMs = 1000.0;

qint64 monoNs()
{
    return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
}

// Launch to first paint in ms, or nothing when no paint was reported in time.
std::optional<double> launchToPaint(const QString &program, const QProcessEnvironment &env, const QByteArray &tag)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    const qint64 launched = monoNs();
    p.start(program, {});
    if (!p.waitForStarted(PaintWaitMs))
        return std::nullopt;
    QByteArray out;
    std::optional<double> ms;
    const QDeadlineTimer deadline(PaintWaitMs);
    while (!ms && p.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
        out += p.readAll();
        const int at = out.indexOf(tag);
        const int eol = at >= 0 ? out.indexOf('\n', at) : -1;
        if (eol < 0)
            continue;
        const QList<QByteArray> parts = out.mid(at + tag.size(), eol - at - tag.size()).trimmed().split('.');
        if (parts.size() == 2)
            ms = double(parts[0].toLongLong() * 1000000000 + parts[1].toLongLong() * 1000 - launched) / 1e6;
    }
    if (p.state() != QProcess::NotRunning) {
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;

    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    if (!base.contains("QT_QPA_PLATFORM") && !base.contains("DISPLAY") && !base.contains("WAYLAND_DISPLAY"))
        base.insert("QT_QPA_PLATFORM", "offscreen");
    const QString platform = base.value("QT_QPA_PLATFORM", QStringLiteral("(default)"));

    std::vector<double> bare, program;
    for (int i = 0; i < runs; ++i) {
        if (const auto ms = launchToPaint(QStringLiteral(QTR_BARE_PATH), base, "painted "))
            bare.push_back(*ms);

        QTemporaryDir home;
        for (const char *d : {"config", "data", "run"})
            QDir(home.path()).mkpath(QString::fromLatin1(d));
        QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = base;
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
        // No device: the port test fails after the opening window is up, which is all
        // that is measured here.
        env.insert("QTR_COM1", home.filePath("no-such-port"));
        env.insert("QTR_STARTUP_PROBE", "1");
        if (const auto ms = launchToPaint(QStringLiteral(QTR_PROGRAM_PATH), env, "opening-painted "))
            program.push_back(*ms);
    }
    if (bare.empty() || program.empty()) {
        std::fprintf(stderr, "bench_startup: no first paint reported (bare %zu, program %zu of %d runs)\n", bare.size(),
                     program.size(), runs);
        return 1;
    }
    const double b = median(bare), p = median(program);
    std::printf("platform %s, %d runs each, median launch to first paint\n", qPrintable(platform), runs);
    std::printf("  bare Qt window          %8.1f ms (min %.1f, max %.1f)\n", b,
                *std::min_element(bare.begin(), bare.end()), *std::max_element(bare.begin(), bare.end()));
    std::printf("  opening window          %8.1f ms (min %.1f, max %.1f)\n", p,
                *std::min_element(program.begin(), program.end()), *std::max_element(program.begin(), program.end()));
    std::printf("  ratio program / bare    %8.2f\n", p / b);
    std::printf("  target %.0f ms           %s (%.2f of the target)\n", TargetMs, p <= TargetMs ? "met" : "NOT met",
                p / TargetMs);
    return 0;
}
