// Launcher start-up and hand-off, in medians over repeated real processes, each as a ratio
// to the bare process (a process that constructs a QApplication, as the launcher does before
// anything else, and exits):
//   (a) second-instance hand-off: from starting a second launcher to the first instance's
//       server receiving its message (this program plays the first instance);
//   (b) first-instance start until its server listens, with 1 (the least a launcher runs
//       with) and with 10 trivial plug-ins;
//   (c) for reference, a bare QCoreApplication process.
// Then the disk syncs (fsync, fdatasync) of one first start with 10 plug-ins, counted by
// strace. Targets: (b) with 10 plug-ins at most 1.3x, (a) at most 1.1x, at most 2 syncs.
// Usage: bench_launcher [runs]   (default 21)

#include "bserver.h"
#include "median.h"
#include "namedmutex.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

namespace {

QTextStream out(stdout);

// A program folder with the launcher and pluginCount trivial plug-ins.
QString makeProgramFolder(const QTemporaryDir& root, const QString& name, int pluginCount)
{
    const QString folder = root.path() + QLatin1Char('/') + name;
    QDir().mkpath(folder + QStringLiteral("/xplugins"));
    QFile::copy(QStringLiteral(BENCH_LAUNCHER), folder + QStringLiteral("/velmora-deck"));
    for (int i = 0; i < pluginCount; ++i) {
        const QString file = QStringLiteral("/libbench_trivial%1.so").arg(i);
        QFile::copy(QStringLiteral(BENCH_PLUGINS) + file, folder + QStringLiteral("/xplugins") + file);
    }
    return folder + QStringLiteral("/velmora-deck");
}

double floorRun(const QProcessEnvironment& environment, const QString& program)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(program, QStringList());
    process.waitForFinished(30000);
    return clock.nsecsElapsed() / 1e6;
}

double handOffRun(const QString& launcher, const QProcessEnvironment& environment, BServer& server)
{
    QEventLoop loop;
    QObject::connect(&server, &BServer::messageReceived, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(launcher, {QStringLiteral("-mygames")});
    loop.exec();
    const double ms = clock.nsecsElapsed() / 1e6;
    QObject::disconnect(&server, &BServer::messageReceived, &loop, &QEventLoop::quit);
    process.waitForFinished(30000);
    return ms;
}

// Polls until a server listens under serverName; whether one did within 30 s of clock's start.
bool waitUntilListening(const QString& serverName, const QElapsedTimer& clock)
{
    while (clock.elapsed() < 30000) {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(50))
            return true;
        QThread::usleep(200);
    }
    return false;
}

double firstStartRun(const QString& launcher, const QProcessEnvironment& environment, const QString& serverName)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(launcher, QStringList());
    const double ms = waitUntilListening(serverName, clock) ? clock.nsecsElapsed() / 1e6 : -1;
    process.kill();
    process.waitForFinished(10000);
    return ms;
}

// The fsync and fdatasync calls of one start, as a user's every start is (the home has seen
// starts before), until it listens and 3 s more, from strace's summary; -1 without strace.
int countSyncs(const QString& launcher, const QProcessEnvironment& environment, const QString& serverName,
               const QString& controlFile)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        return -1;
    QTemporaryDir scratch;
    const QString summary = scratch.path() + QStringLiteral("/summary");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(strace, {QStringLiteral("-c"), QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("trace=fsync,fdatasync,sync_file_range"),
                           QStringLiteral("-o"), summary, launcher});
    QElapsedTimer clock;
    clock.start();
    waitUntilListening(serverName, clock);
    QThread::msleep(3000);
    // A launcher without a main window follows the control file's exit request; strace then
    // writes its summary.
    QFile control(controlFile);
    if (control.open(QIODevice::WriteOnly))
        control.write("0");
    control.close();
    if (!process.waitForFinished(20000)) {
        process.kill();
        return -1;
    }
    QFile file(summary);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int calls = 0;
    // "% time  seconds  usecs/call  calls  errors syscall": the calls of each sync row.
    const QStringList rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& row : rows) {
        const QStringList columns = row.simplified().split(QLatin1Char(' '));
        if (columns.size() >= 5 && columns.last().contains(QStringLiteral("sync")))
            calls += columns.at(3).toInt();
    }
    return calls;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 21;

    QTemporaryDir root;
    for (const char* folder : {"runtime", "data", "config", "cache"}) {
        const QString path = root.path() + QLatin1Char('/') + QLatin1String(folder);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path() + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.path() + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(BENCH_PROGRAM_DIR));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("VELMORA_CONFIG"));
    const QString serverName = root.path() + QStringLiteral("/runtime/velmora-deck.sock");
    const QString single = makeProgramFolder(root, QStringLiteral("single"), 1);
    const QString loaded = makeProgramFolder(root, QStringLiteral("loaded"), 10);

    QVector<double> coreFloor, floor, handOff, start1, start10;
    // One of each in turn, so that what else the machine does weighs on all rows alike.
    for (int i = 0; i < runs; ++i) {
        coreFloor << floorRun(environment, QStringLiteral(BENCH_FLOOR));
        floor << floorRun(environment, QStringLiteral(BENCH_GUI_FLOOR));
        start1 << firstStartRun(single, environment, serverName);
        start10 << firstStartRun(loaded, environment, serverName);
    }
    {
        // This process is the first instance: it holds the mutex and listens.
        qputenv("XDG_RUNTIME_DIR", environment.value(QStringLiteral("XDG_RUNTIME_DIR")).toLocal8Bit());
        NamedMutex mutex(QStringLiteral("VelmoraDeck.Launcher"));
        BServer server;
        server.start(serverName);
        for (int i = 0; i < runs; ++i)
            handOff << handOffRun(single, environment, server);
    }
    firstStartRun(loaded, environment, serverName);  // the hand-offs ran from the other folder
    const int syncs = countSyncs(loaded, environment, serverName, root.path() + QStringLiteral("/data/VelmoraDeck/control"));

    const double base = median(floor);
    auto line = [base](const char* what, double ms) {
        out << QStringLiteral("%1 %2 ms  (%3 x bare)\n").arg(QLatin1String(what), -44).arg(ms, 8, 'f', 2).arg(ms / base, 0, 'f', 2);
    };
    out << "median of " << runs << " runs each\n";
    line("    bare QApplication process (1.00)", base);
    line("(c) bare QCoreApplication process", median(coreFloor));
    line("(a) second-instance hand-off", median(handOff));
    line("(b) first start until listening, 1 plug-in", median(start1));
    line("(b) first start until listening, 10 plug-ins", median(start10));
    out << QStringLiteral("%1 %2\n").arg(QStringLiteral("    disk syncs in one start, 10 plug-ins"), -44)
               .arg(syncs < 0 ? QStringLiteral("not counted (strace missing)") : QString::number(syncs));
    return 0;
}
