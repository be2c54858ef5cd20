// Farplay against a bare Qt WebEngine view application (bench_bareview), both loading the
// same loopback pages, in one run:
//   (a) start: from the process's start until the page's load event (the page then asks
//       the loopback server for /loaded), median over alternating runs;
//   (b) requestAnimationFrame rate of a canvas page over 5 s after its load event, median
//       of 3 runs;
//   (c) idle CPU over 20 s, from 1 s after a static page's load event: the main process
//       and the whole process tree (Chromium's helpers included), median of 3 runs;
//   (d) the main process's resident memory at the end of (c), median of the same runs;
//   (e) a WebRTC stream from stream_sender.py (1280x720 VP8 at 60 fps, on loopback), the
//       programs taking turns: frames presented per second and CPU time of the process
//       tree per decoded frame over 10 s after 4 s of warm-up, then keys, mouse moves and
//       pointer-locked moves sent with XTest while it plays, and what the page got of them.
// The bare view's window is as large as Farplay's dialog on the same screen, title bar
// included, so it draws no fewer pixels.
// Usage: bench_farplay [starts]   (default 7; at least 7)
//        bench_farplay --stream-only [runs]   (only (e); default 3 runs of each program)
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
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRect>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QUrlQuery>

#include <chrono>
#include <cmath>
#include <functional>
#include <numeric>

namespace {

QTextStream out(stdout);

const char kTableHead[] = "measure | farplay | bare view | ratio\n";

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

// The value at a target's query item, fully decoded.
QString queryValue(const QString& target, const QString& name)
{
    return QUrlQuery(QUrl(target).query(QUrl::FullyEncoded)).queryItemValue(name, QUrl::FullyDecoded);
}

// The value that share of the values do not exceed (nearest rank); 0 for none.
double percentile(QVector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(qMax(0, int(std::ceil(share * values.size())) - 1));
}

// Milliseconds since the epoch, the clock of the page's performance.timeOrigin.
double wallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// One xdotool reading commands from a pipe, so that the clock read just before a command is
// written is its send time, with no process start in between.
class XInput
{
public:
    XInput()
    {
        m_xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        m_xdotool.waitForStarted();
    }
    ~XInput()
    {
        m_xdotool.closeWriteChannel();
        m_xdotool.waitForFinished();
    }
    // The send time (wallMs).
    double send(const QByteArray& commands)
    {
        const double ms = wallMs();
        m_xdotool.write(commands + '\n');
        m_xdotool.waitForBytesWritten();
        return ms;
    }

private:
    QProcess m_xdotool;
};

struct Window
{
    QByteArray id;
    QRect geometry;
};

// The process's largest visible window: Farplay's dialog, the bare view's view.
Window largestWindow(qint64 pid)
{
    QProcess xdotool;
    // search needs a name pattern before a chained command; --all with --name "" adds no condition.
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                   QString::number(pid), QStringLiteral("--name"), QString(), QStringLiteral("getwindowgeometry"),
                   QStringLiteral("%@")});
    xdotool.waitForFinished();
    // Per window: "Window <id>", "  Position: <x>,<y> (screen: 0)", "  Geometry: <width>x<height>".
    Window largest, window;
    const auto area = [](const Window& w) { return w.geometry.width() * w.geometry.height(); };
    for (const QByteArray& line : xdotool.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2)
            continue;
        const QList<QByteArray> pair = words.at(1).split(words.first() == "Geometry:" ? 'x' : ',');
        if (words.first() == "Window")
            window.id = words.at(1);
        else if (words.first() == "Position:" && pair.size() == 2)
            window.geometry.moveTopLeft(QPoint(pair.at(0).toInt(), pair.at(1).toInt()));
        else if (words.first() == "Geometry:" && pair.size() == 2) {
            window.geometry.setSize(QSize(pair.at(0).toInt(), pair.at(1).toInt()));
            if (area(window) > area(largest))
                largest = window;
        }
    }
    return largest;
}

const int kInputEvents = 200;

// The key of the i-th key send: a to z in turn, so a key comes again only 26 sends later.
QByteArray keyOf(int i)
{
    return QByteArray(1, char('a' + i % 26));
}

// Where the i-th plain move goes: a spiral out from the centre that meets no position twice.
QPoint moveOf(int i, const QPoint& centre)
{
    const double angle = i * 0.5, radius = 40 + i;
    return centre + QPoint(qRound(radius * std::cos(angle)), qRound(radius * std::sin(angle)));
}

// The i-th pointer-locked step: first all to the right, then to and fro, of varying size.
int stepOf(int i)
{
    return i < kInputEvents / 2 ? 12 + 3 * (i % 8) : (i % 2 ? -1 : 1) * (15 + i % 10);
}

QByteArray moveTo(const QPoint& point)
{
    return "mousemove " + QByteArray::number(point.x()) + ' ' + QByteArray::number(point.y());
}

struct InputSends
{
    QVector<double> keys, moves, steps;  // send times
    bool locked = false;
};

// Clicks into the window, then sends the keys, the plain moves, a click that locks the
// pointer and the locked steps, 25-45 ms apart at random.
InputSends sendInput(LocalHttpServer& server, const Window& window)
{
    XInput input;
    const QPoint centre = window.geometry.center();
    input.send("windowfocus " + window.id + '\n' + moveTo(centre) + "\nclick 1");
    pause(500);
    InputSends sends;
    const auto spaced = [&](QVector<double>& times, const QByteArray& command) {
        times.append(input.send(command));
        pause(QRandomGenerator::global()->bounded(25, 46));
    };
    for (int i = 0; i < kInputEvents; ++i)
        spaced(sends.keys, "key " + keyOf(i));
    for (int i = 0; i < kInputEvents; ++i)
        spaced(sends.moves, moveTo(moveOf(i, centre)));
    input.send(moveTo(centre) + "\nclick 1");
    sends.locked = !waitForRequest(server, QStringLiteral("/locked"), 3000).isEmpty();
    pause(300);
    for (int i = 0; i < kInputEvents; ++i)
        spaced(sends.steps, "mousemove_relative -- " + QByteArray::number(stepOf(i)) + " 0");
    pause(1000);  // the page's last report
    return sends;
}

// The page's input events ([kind, values..., handler time]) reported since request first.
QVector<QJsonArray> pageEvents(const LocalHttpServer& server, int first)
{
    QVector<QJsonArray> events;
    for (const QString& target : server.requests().mid(first)) {
        if (target.startsWith(QLatin1String("/input?"))) {
            for (const QJsonValue& event : QJsonDocument::fromJson(queryValue(target, QStringLiteral("events")).toUtf8()).array())
                events.append(event.toArray());
        }
    }
    return events;
}

// The page's events of kind whose handlers ran from fromMs until before toMs.
QVector<QJsonArray> eventsBetween(const QVector<QJsonArray>& events, const QString& kind, double fromMs, double toMs)
{
    QVector<QJsonArray> found;
    for (const QJsonArray& event : events) {
        const double ms = event.last().toDouble();
        if (event.first().toString() == kind && ms >= fromMs && ms < toMs)
            found.append(event);
    }
    return found;
}

// The handler time of the first of those events that match accepts; NaN for none.
double firstHandlerMs(const QVector<QJsonArray>& events, const QString& kind, double fromMs, double toMs,
                      const std::function<bool(const QJsonArray&)>& match)
{
    for (const QJsonArray& event : eventsBetween(events, kind, fromMs, toMs)) {
        if (match(event))
            return event.last().toDouble();
    }
    return qQNaN();
}

// The send time after times[i], or never.
double nextSend(const QVector<double>& times, int i, int step = 1)
{
    return i + step < times.size() ? times.at(i + step) : qInf();
}

// Handler time minus send time of each key the page got: a send takes the page's first
// keydown of its key before that key is sent again.
QVector<double> keyLatencies(const QVector<double>& sends, const QVector<QJsonArray>& events)
{
    QVector<double> latencies;
    for (int i = 0; i < sends.size(); ++i) {
        const QString key = QLatin1String(keyOf(i));
        const double ms = firstHandlerMs(events, QStringLiteral("k"), sends.at(i), nextSend(sends, i, 26),
                                         [&](const QJsonArray& event) { return event.at(1).toString() == key; });
        if (!qIsNaN(ms))
            latencies.append(ms - sends.at(i));
    }
    return latencies;
}

// The share of the plain moves whose position (within 1 px) a mouse move of the page carried.
double movesReceivedPercent(const QVector<double>& sends, const QVector<QJsonArray>& events, const QPoint& centre)
{
    int received = 0;
    for (int i = 0; i < sends.size(); ++i) {
        const QPoint sent = moveOf(i, centre);
        received += !qIsNaN(firstHandlerMs(events, QStringLiteral("m"), sends.at(i), qInf(), [&](const QJsonArray& event) {
            return std::abs(event.at(1).toInt() - sent.x()) <= 1 && std::abs(event.at(2).toInt() - sent.y()) <= 1;
        }));
    }
    return 100.0 * received / kInputEvents;
}

struct StreamFigures
{
    QVector<double> presentedPerSecond, cpuMsPerFrame, keyMedianMs, keyP95Ms, keysPercent, movesPercent,
        lockedErrorPercent, lockedExactPercent;

    void addInput(const InputSends& sends, const QVector<QJsonArray>& events, const QPoint& centre);
    void addLocked(const QVector<double>& sends, const QVector<QJsonArray>& events);
};

void StreamFigures::addInput(const InputSends& sends, const QVector<QJsonArray>& events, const QPoint& centre)
{
    const QVector<double> latencies = keyLatencies(sends.keys, events);
    keyMedianMs.append(median(latencies));
    keyP95Ms.append(percentile(latencies, 0.95));
    keysPercent.append(100.0 * latencies.size() / kInputEvents);
    movesPercent.append(movesReceivedPercent(sends.moves, events, centre));
    addLocked(sends.steps, events);
}

// The error of the summed movementX against the sum sent, in percent of the distance sent;
// the share of steps that reached the page as one event of their size before the next step.
void StreamFigures::addLocked(const QVector<double>& sends, const QVector<QJsonArray>& events)
{
    double sent = 0, distance = 0, received = 0;
    int exact = 0;
    for (int i = 0; i < sends.size(); ++i) {
        sent += stepOf(i);
        distance += std::abs(stepOf(i));
        QVector<int> moved;
        for (const QJsonArray& event : eventsBetween(events, QStringLiteral("l"), sends.at(i), nextSend(sends, i))) {
            if (event.at(1).toInt() != 0)
                moved.append(event.at(1).toInt());
        }
        received += std::accumulate(moved.begin(), moved.end(), 0);
        exact += moved == QVector<int>{stepOf(i)};
    }
    lockedErrorPercent.append(100.0 * std::abs(received - sent) / distance);
    lockedExactPercent.append(100.0 * exact / kInputEvents);
}

// Starts the sender and waits for its complete offer, which an empty line ends; the offer
// without that line.
QByteArray startSender(QProcess& sender, const QString& home)
{
    sender.setStandardErrorFile(home + QStringLiteral("/sender.err"));
    sender.start(QStringLiteral(BENCH_STREAM_SENDER), {home + QStringLiteral("/clip.webm")});
    QByteArray offer;
    // The first start encodes the clip.
    while (!offer.endsWith("\r\n\r\n") && sender.waitForReadyRead(120000))
        offer += sender.readAllStandardOutput();
    return offer.endsWith("\r\n\r\n") ? offer.chopped(2) : QByteArray();
}

// One run of (e); false, with the reason printed, when the stream did not play.
bool streamRun(const Program& program, LocalHttpServer& server, const QString& home, StreamFigures& figures)
{
    OwnedProcess sender(new QProcess);
    const QByteArray offer = startSender(*sender, home);
    server.setRoute(QStringLiteral("/offer"), offer, "application/sdp");
    OwnedProcess browser = launch(program, server.url(QStringLiteral("/stream")), home);
    const QString answer = queryValue(waitForRequest(server, QStringLiteral("/answer"), 60000), QStringLiteral("sdp"));
    sender->write(answer.toUtf8());
    sender->closeWriteChannel();
    if (offer.isEmpty() || answer.isEmpty() || waitForRequest(server, QStringLiteral("/started"), 60000).isEmpty()) {
        out << program.name << ": the stream did not play; see " << home << "\n";
        return false;
    }
    const QList<qint64> tree = processTree(browser->processId());
    const qint64 ns = treeNs(tree);
    const QString played = waitForRequest(server, QStringLiteral("/played"), 30000);
    const double cpuMs = (treeNs(tree) - ns) / 1e6;
    const double decoded = queryValue(played, QStringLiteral("decoded")).toDouble();
    const double presented = queryValue(played, QStringLiteral("presented")).toDouble();
    const double ms = queryValue(played, QStringLiteral("ms")).toDouble();
    if (decoded <= 0 || presented <= 0 || ms <= 0) {
        out << program.name << ": no frames in the window; see " << home << "\n";
        return false;
    }
    figures.presentedPerSecond.append(presented * 1000 / ms);
    figures.cpuMsPerFrame.append(cpuMs / decoded);

    const Window window = largestWindow(browser->processId());
    const int first = server.requests().size();
    const InputSends sends = sendInput(server, window);
    if (!sends.locked)
        out << program.name << ": the page did not get pointer lock\n";
    figures.addInput(sends, pageEvents(server, first), window.geometry.center());
    end(browser);
    end(sender);
    return true;
}

// A stream row: each program's median with the spread of its runs, and the medians' ratio.
void streamRow(const QString& measure, const QVector<double>& farplay, const QVector<double>& bare, int decimals = 1)
{
    const auto cell = [decimals](const QVector<double>& values) {
        const auto range = std::minmax_element(values.begin(), values.end());
        return QStringLiteral("%1 (%2-%3)")
            .arg(median(values), 0, 'f', decimals)
            .arg(*range.first, 0, 'f', decimals)
            .arg(*range.second, 0, 'f', decimals);
    };
    out << measure << " | " << cell(farplay) << " | " << cell(bare) << " | "
        << (median(bare) > 0 ? QString::number(median(farplay) / median(bare), 'f', 2) : QStringLiteral("-")) << "\n";
}

// (e), the programs taking turns; prints its rows.
bool streamSection(const QList<Program>& programs, LocalHttpServer& server, const QString& home, int runs)
{
    QFile page(QStringLiteral(BENCH_STREAM_PAGE));
    if (!page.open(QIODevice::ReadOnly)) {
        out << "no stream page at " << page.fileName() << "\n";
        return false;
    }
    server.setRoute(QStringLiteral("/stream"), page.readAll());
    for (const char* path : {"/answer", "/started", "/played", "/input", "/locked"})
        server.setRoute(QLatin1String(path), "");
    // Both programs alike: WebRTC may use loopback, which Chromium leaves out otherwise, and
    // the page's own addresses are not hidden behind mDNS names announced on the network.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--allow-loopback-in-peer-connection --disable-features=WebRtcHideLocalIpsWithMdns");
    QVector<StreamFigures> figures(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < programs.size(); ++i) {
            if (!streamRun(programs.at(i), server, home, figures[i]))
                return false;
        }
    }
    const StreamFigures& farplay = figures.at(0);
    const StreamFigures& bare = figures.at(1);
    out << QStringLiteral("stream 1280x720 VP8 60 fps, median (min-max) of %1 runs:\n").arg(runs);
    streamRow(QStringLiteral("stream: presented frames per s"), farplay.presentedPerSecond, bare.presentedPerSecond);
    streamRow(QStringLiteral("stream: CPU per decoded frame (ms)"), farplay.cpuMsPerFrame, bare.cpuMsPerFrame, 2);
    streamRow(QStringLiteral("stream: key to handler, median (ms)"), farplay.keyMedianMs, bare.keyMedianMs);
    streamRow(QStringLiteral("stream: key to handler, p95 (ms)"), farplay.keyP95Ms, bare.keyP95Ms);
    streamRow(QStringLiteral("stream: keys received (%)"), farplay.keysPercent, bare.keysPercent);
    streamRow(QStringLiteral("stream: plain mouse moves received (%)"), farplay.movesPercent, bare.movesPercent);
    streamRow(QStringLiteral("stream: locked movement error (%)"), farplay.lockedErrorPercent, bare.lockedErrorPercent);
    streamRow(QStringLiteral("stream: locked events exact (%)"), farplay.lockedExactPercent, bare.lockedExactPercent);
    return true;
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
    const bool streamOnly = argc > 1 && qstrcmp(argv[1], "--stream-only") == 0;
    const int streamRuns = streamOnly && argc > 2 ? qMax(1, atoi(argv[2])) : 3;
    const int starts = !streamOnly && argc > 1 ? qMax(7, QString::fromLocal8Bit(argv[1]).toInt()) : 7;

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
    if (streamOnly) {
        out << kTableHead;
        return streamSection(programs, server, home.path(), streamRuns) ? 0 : 1;
    }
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
    out << kTableHead;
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
    return streamSection(programs, server, home.path(), 3) ? 0 : 1;
}
