// Farplay against a bare Qt WebEngine view application (bench_bareview), both loading the
// same loopback pages, in one run:
//   (a) start: from the process's start until the page's load event (the page then asks
//       the loopback server for /loaded), median over alternating runs;
//   (b) requestAnimationFrame rate of a canvas page over 5 s after its load event, median
//       of 3 runs;
//   (c) idle CPU over 20 s, from 1 s after a static page's load event: the main process
//       and the whole process tree (Chromium's helpers included), median of 3 runs;
//   (d) the main process's resident memory at the end of (c), median of the same runs.
// The bare view's window is as large as Farplay's dialog on the same screen, title bar
// included, so it draws no fewer pixels.
// Usage: bench_farplay [starts]   (default 7; at least 7)
// As root, set QTWEBENGINE_DISABLE_SANDBOX=1.

#include "localhttpserver.h"
#include "median.h"
#include "ownedprocess.h"
#include "testhome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QUrlQuery>

namespace {

QTextStream out(stdout);

const char kStaticPage[] = "<html><head><title>game</title></head><body>game<script>"
                           "addEventListener('load', function () { fetch('/loaded'); });</script></body></html>";
const char kCanvasPage[] =
    "<html><body style='margin:0'><canvas id='c' width='640' height='360'></canvas><script>"
    "var context = document.getElementById('c').getContext('2d'); var frames = 0, first = 0;"
    "function frame(time) {"
    "  if (!first) first = time;"
    "  ++frames; context.fillStyle = 'hsl(' + (frames % 360) + ',80%,50%)'; context.fillRect(0, 0, 640, 360);"
    "  if (time - first < 5000) requestAnimationFrame(frame);"
    "  else fetch('/frames?n=' + frames + '&ms=' + Math.round(time - first)); }"
    "addEventListener('load', function () { fetch('/loaded'); requestAnimationFrame(frame); });"
    "</script></body></html>";

struct Program
{
    QString name;
    QString path;
    // The arguments that make it open url.
    std::function<QStringList(const QUrl&)> arguments;
};

// Waits until the server is asked for a target that starts with prefix; the target, or
// nothing after timeoutMs.
QString waitForRequest(LocalHttpServer& server, const QString& prefix, int timeoutMs)
{
    QString seen;
    QEventLoop loop;
    const auto connection = QObject::connect(&server, &LocalHttpServer::requested, [&](const QString& target) {
        if (target.startsWith(prefix)) {
            seen = target;
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return seen;
}

OwnedProcess launch(const Program& program, const QUrl& url, const QString& logFolder)
{
    OwnedProcess process(new QProcess);
    process->setProgram(program.path);
    process->setArguments(program.arguments(url));
    process->setStandardOutputFile(logFolder + QStringLiteral("/%1.out").arg(program.name));
    process->setStandardErrorFile(logFolder + QStringLiteral("/%1.err").arg(program.name));
    process->start();
    return process;
}

void end(OwnedProcess& process)
{
    process->terminate();
    if (!process->waitForFinished(10000))
        process->kill();
}

// Fields of /proc/<pid>/stat after the command's closing parenthesis.
QList<QByteArray> statFields(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// The process and its descendants.
QList<qint64> processTree(qint64 root)
{
    QHash<qint64, qint64> parents;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        const QList<QByteArray> fields = number ? statFields(pid) : QList<QByteArray>();
        if (fields.size() > 1)
            parents.insert(pid, fields.at(1).toLongLong());
    }
    QList<qint64> tree{root};
    for (int i = 0; i < tree.size(); ++i) {
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (it.value() == tree.at(i))
                tree.append(it.key());
        }
    }
    return tree;
}

// Time on a CPU of all the process's threads, in nanoseconds: the scheduler's own count,
// exact where the clock-tick counts of /proc/<pid>/stat charge a whole 10 ms tick to a
// thread that a timer woke just as the tick came.
qint64 cpuNs(qint64 pid)
{
    qint64 ns = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (file.open(QIODevice::ReadOnly))
            ns += file.readAll().split(' ').first().toLongLong();
    }
    return ns;
}

qint64 treeNs(const QList<qint64>& tree)
{
    qint64 ns = 0;
    for (qint64 pid : tree)
        ns += cpuNs(pid);
    return ns;
}

double rssMiB(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Figures
{
    QVector<double> startsMs;
    double framesPerSecond = 0;
    double idleMainPercent = 0;
    double idleTreePercent = 0;
    double rss = 0;
};

} // namespace

int main(int argc, char** argv)
{
    TestHome home;
    QGuiApplication app(argc, argv);
    const int starts = argc > 1 ? qMax(7, QString::fromLocal8Bit(argv[1]).toInt()) : 7;

    LocalHttpServer server;
    if (!home.isValid() || !server.listen()) {
        out << "no home or no loopback server\n";
        return 1;
    }
    server.setRoute(QStringLiteral("/static"), kStaticPage);
    server.setRoute(QStringLiteral("/canvas"), kCanvasPage);
    server.setRoute(QStringLiteral("/loaded"), "");
    server.setRoute(QStringLiteral("/frames"), "");

    // Farplay opens its default address when started without a launch description.
    QFile config(home.path() + QStringLiteral("/velmora.ini"));
    const auto writeConfig = [&](const QUrl& url) {
        config.open(QIODevice::WriteOnly | QIODevice::Truncate);
        config.write(QStringLiteral("[config]\nFarplayServerName=%1/farplay.sock\nFarplayMutexName=farplay.bench\n"
                                    "FarplayDefaultUrl=%2\n")
                         .arg(home.runtime(), url.toString())
                         .toUtf8());
        config.close();
    };
    qputenv("VELMORA_CONFIG", config.fileName().toLocal8Bit());
    const QList<Program> programs{
        {QStringLiteral("farplay"), QStringLiteral(BENCH_FARPLAY), [&](const QUrl& url) {
             writeConfig(url);
             return QStringList();
         }},
        {QStringLiteral("bare view"), QStringLiteral(BENCH_BARE_VIEW),
         [](const QUrl& url) {
             // Farplay's dialog takes this share of the screen's available area.
             const QSize size = QGuiApplication::primaryScreen()->availableSize() * 0.6225;
             return QStringList{url.toString(), QString::number(size.width()), QString::number(size.height())};
         }},
    };
    QVector<Figures> figures(programs.size());

    // (a) alternating, so that both meet the same machine.
    for (int run = 0; run < starts; ++run) {
        for (int i = 0; i < programs.size(); ++i) {
            QElapsedTimer clock;
            clock.start();
            OwnedProcess process = launch(programs.at(i), server.url(QStringLiteral("/static")), home.path());
            if (waitForRequest(server, QStringLiteral("/loaded"), 60000).isEmpty()) {
                out << programs.at(i).name << ": the page did not load; see " << home.path() << "\n";
                return 1;
            }
            figures[i].startsMs.append(clock.nsecsElapsed() / 1e6);
            end(process);
        }
    }

    // (b)
    for (int i = 0; i < programs.size(); ++i) {
        QVector<double> rates;
        for (int run = 0; run < 3; ++run) {
            OwnedProcess process = launch(programs.at(i), server.url(QStringLiteral("/canvas")), home.path());
            const QUrlQuery query(QUrl(waitForRequest(server, QStringLiteral("/frames"), 90000)).query());
            const double ms = query.queryItemValue(QStringLiteral("ms")).toDouble();
            rates.append(ms > 0 ? query.queryItemValue(QStringLiteral("n")).toDouble() * 1000 / ms : 0);
            end(process);
        }
        figures[i].framesPerSecond = median(rates);
    }

    // (c) and (d)
    for (int i = 0; i < programs.size(); ++i) {
        QVector<double> main, whole, rss;
        for (int run = 0; run < 3; ++run) {
            OwnedProcess process = launch(programs.at(i), server.url(QStringLiteral("/static")), home.path());
            waitForRequest(server, QStringLiteral("/loaded"), 60000);
            pause(1000);
            const qint64 pid = process->processId();
            const QList<qint64> tree = processTree(pid);
            const qint64 main0 = cpuNs(pid);
            const qint64 tree0 = treeNs(tree);
            QElapsedTimer clock;
            clock.start();
            pause(20000);
            const double seconds = clock.elapsed() / 1000.0;
            main.append(100.0 * (cpuNs(pid) - main0) / 1e9 / seconds);
            whole.append(100.0 * (treeNs(tree) - tree0) / 1e9 / seconds);
            rss.append(rssMiB(pid));
            end(process);
        }
        figures[i].idleMainPercent = median(main);
        figures[i].idleTreePercent = median(whole);
        figures[i].rss = median(rss);
    }

    const Figures& farplay = figures.at(0);
    const Figures& bare = figures.at(1);
    out << "measure | farplay | bare view | ratio\n";
    out << QStringLiteral("start until load event, median of %1 (ms) | %2 | %3 | %4\n")
               .arg(starts)
               .arg(median(farplay.startsMs), 0, 'f', 1)
               .arg(median(bare.startsMs), 0, 'f', 1)
               .arg(median(farplay.startsMs) / median(bare.startsMs), 0, 'f', 2);
    out << QStringLiteral("requestAnimationFrame rate over 5 s (per s) | %1 | %2 | %3\n")
               .arg(farplay.framesPerSecond, 0, 'f', 1)
               .arg(bare.framesPerSecond, 0, 'f', 1)
               .arg(bare.framesPerSecond > 0 ? farplay.framesPerSecond / bare.framesPerSecond : 0, 0, 'f', 2);
    out << QStringLiteral("idle CPU over 20 s, main process (%) | %1 | %2 | %3 points\n")
               .arg(farplay.idleMainPercent, 0, 'f', 2)
               .arg(bare.idleMainPercent, 0, 'f', 2)
               .arg(farplay.idleMainPercent - bare.idleMainPercent, 0, 'f', 2);
    out << QStringLiteral("idle CPU over 20 s, process tree (%) | %1 | %2 | %3 points\n")
               .arg(farplay.idleTreePercent, 0, 'f', 2)
               .arg(bare.idleTreePercent, 0, 'f', 2)
               .arg(farplay.idleTreePercent - bare.idleTreePercent, 0, 'f', 2);
    out << QStringLiteral("main-process RSS (MiB) | %1 | %2 | %3\n")
               .arg(farplay.rss, 0, 'f', 1)
               .arg(bare.rss, 0, 'f', 1)
               .arg(bare.rss > 0 ? farplay.rss / bare.rss : 0, 0, 'f', 2);
    return 0;
}
