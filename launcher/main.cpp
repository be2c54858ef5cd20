// Velmora Deck: the launcher host. It prepares the process, becomes the single instance,
// loads and starts the platform's plug-ins, routes messages from other programs to them
// and restarts itself when its event loop ends with kRestartCode.

#include "appconfig.h"
#include "bapplication.h"
#include "bclient.h"
#include "bevent.h"
#include "bserver.h"
#include "commandparser.h"
#include "crashhandler.h"
#include "filewatcher.h"
#include "hubcore.h"
#include "iaccount.h"
#include "iburiedpoint.h"
#include "imainwindow.h"
#include "language.h"
#include "launcherlogging.h"
#include "launchersettings.h"
#include "log.h"
#include "namedmutex.h"
#include "pluginids.h"
#include "pluginlookup.h"
#include "pluginmanager.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QTextCodec>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <memory>

// Ask hybrid-graphics drivers for the high-performance GPU.
extern "C" {
Q_DECL_EXPORT quint32 NvOptimusEnablement = 1;
Q_DECL_EXPORT quint32 AmdPowerXpressRequestHighPerformance = 1;
}

namespace {

constexpr int kRestartCode = 773;
// The start ended with no main window while plug-ins were missing: the user was shown why.
constexpr int kStartFailedCode = 2;
constexpr int kStatisticsFlushMs = 2000;
constexpr int kStatisticsPollMs = 100;

// The last argument, percent-decoded, as second instances hand it over.
QString lastArgument(int argc, char** argv)
{
    return QUrl::fromPercentEncoding(QString::fromUtf8(argv[argc - 1]).toUtf8());
}

void setWebEngineEnvironment()
{
    const int debugPort = Hubcore::instance()->getAppConfigValue(RemoteDebugPort).toInt();
    if (debugPort > 0)
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray::number(debugPort));
#ifdef Q_OS_WIN
    qputenv("QTWEBENGINEPROCESS_PATH", "VelmoraWeb.exe");
#else
    // Chromium on Linux cannot start a helper named by a bare file name.
    qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(QDir::currentPath() + QStringLiteral("/VelmoraWeb.exe")));
#endif
    qCInfo(lcLauncher) << "[QTWEBENGINEPROCESS_PATH]:" << qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
}

void applyStyleSheet(QApplication& app)
{
    QFile file(QStringLiteral(":/qss/styles.qss"));
    if (!file.open(QIODevice::ReadOnly))
        qCWarning(lcLauncher) << "Can't open the style sheet file.";
    app.setStyleSheet(QString::fromUtf8(file.readAll()));
}

void connectCommands(CommandParser* commands, PluginManager* plugins)
{
    if (IMainWindow* window = plugins->mainWindow()) {
        QObject* receiver = window->getObject();
        QObject::connect(commands, SIGNAL(windowToTop()), receiver, SLOT(onWindowToTop()));
        QObject::connect(commands, SIGNAL(showGameType(const IMyGame::GameType)), receiver,
                         SLOT(onShowGameType(const IMyGame::GameType)));
        QObject::connect(commands, SIGNAL(flePlayGame(const QString&, const QString&)), receiver,
                         SLOT(onFlePlayGame(const QString&, const QString&)));
        QObject::connect(commands, SIGNAL(shareMod(const QString&)), receiver, SLOT(onShareMod(const QString&)));
        QObject::connect(commands, SIGNAL(deepLink(const QString&, const QString&, const QString&)), receiver,
                         SLOT(onDeepLink(const QString&, const QString&, const QString&)));
    }
    if (IAccount* account = plugins->account()) {
        QObject* receiver = account->getObject();
        QObject::connect(commands, SIGNAL(loginPageShow()), receiver, SLOT(onLoginPageShow()));
        QObject::connect(commands, SIGNAL(getSsoInfo()), receiver, SLOT(onGetSsoInfo()));
        QObject::connect(commands, SIGNAL(closeLogin()), receiver, SLOT(onCloseLogin()));
    }
}

// Gives the statistics plug-in up to kStatisticsFlushMs to finish its last reports, with
// events processed meanwhile.
void flushStatistics(IBuriedpoint* statistics)
{
    const QList<QUuid> reports = {statistics->report(2), statistics->reportFinal()};
    QElapsedTimer clock;
    clock.start();
    // Wakes the wait below at least once per pause. No nested event loop: once anything
    // has called quit(), every new one ends at once and the flush would spin without
    // processing a single event.
    QTimer pause;
    pause.start(kStatisticsPollMs);
    QElapsedTimer sincePoll;
    while (clock.elapsed() < kStatisticsFlushMs) {
        bool allDone = true;
        for (const QUuid& id : reports) {
            if (!statistics->isDone(id)) {
                allDone = false;
                break;
            }
        }
        if (allDone)
            return;
        sincePoll.start();
        while (sincePoll.elapsed() < kStatisticsPollMs && clock.elapsed() < kStatisticsFlushMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Hands the message to the launcher that owns the name. That one may still be starting (no
// server yet) or already ending (no longer listening): it is tried until it takes the
// message, or it has gone and the name is this process's. Whether the message was handed
// over (or given up after the wait); false when this process is now the first instance.
bool handOver(NamedMutex& mutex, const QString& serverName, const QString& message)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < BClient::kWaitMs) {
        BClient client;
        const bool reached = client.connectServer(serverName, true, [&mutex] { return mutex.retry(); });
        if (mutex.state() == NamedMutex::State::Owned) {
            qCInfo(lcLauncher) << "[BClient] the running launcher has ended: this one is the first";
            return false;
        }
        if (reached && client.sendMessage(message))
            return true;
        if (!reached)
            break;  // the wait is over, already logged
    }
    qCWarning(lcLauncher) << "[BClient] message not handed over:" << message;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    BApplication app(argc, argv);
    BEvent::init();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    loadLauncherSettings();
    Log::instance()->start();
    Log::enableConsoleOutput = true;
    CrashHandler::install(QFileInfo(Log::instance()->filePath()).absolutePath() + QStringLiteral("/crashes"),
                          QCoreApplication::applicationName(),
                          Hubcore::instance()->getAppConfigValue(InstallVersion).toString());
    Language::instance()->init();
    QThreadPool::globalInstance()->setMaxThreadCount(100);
    setWebEngineEnvironment();
    QNetworkProxyFactory::setUseSystemConfiguration(
        Hubcore::instance()->getAppConfigValue(UseSystemProxy).toBool());

    QString commandLine;
    for (int i = 0; i < argc; ++i)
        commandLine += QString::fromUtf8(argv[i]) + QStringLiteral(" ; ");
    qCInfo(lcLauncher) << "[app run cmd]: " << commandLine;
    qCInfo(lcLauncher) << "[booting time]:[main]" << commandLine;

    Hubcore* hubcore = Hubcore::instance();
    NamedMutex mutex(hubcore->getAppConfigValue(LauncherMutexName).toString());
    if (mutex.alreadyExists()
        && handOver(mutex, hubcore->getAppConfigValue(LauncherServerName).toString(),
                    argc < 2 ? QStringLiteral("NULL") : lastArgument(argc, argv))) {
        return 0;
    }
    hubcore->doClearWebCache();
    applyStyleSheet(app);

    auto* plugins = new PluginManager(&app);
    if (!plugins->loadPlugins()) {
        // Nothing would ever show, and every later start would be handed to this process.
        qCCritical(lcLauncher) << "[PluginManager] no plug-in could be loaded from" << plugins->pluginFolder();
        return 1;
    }
    app.mainWindow = plugins->mainWindow();
    if (app.mainWindow)
        app.mainWindow->preInit(1);
    if (!plugins->startPlugins())
        qCWarning(lcLauncher) << "[PluginManager] a plug-in failed to start";
    if (!app.mainWindow) {
        // No one else would follow the control file's exit request.
        QObject::connect(FileWatcher::instance(), &FileWatcher::fileEvent, &app, [](FileWatcher::FileEvent event) {
            if (event == FileWatcher::Exit)
                QCoreApplication::exit(0);
        });
    }

    const auto server = std::make_unique<BServer>();
    CommandParser commands;
    QObject::connect(server.get(), &BServer::messageReceived, &commands,
                     [&commands](const QString& text) { commands.send(text, true); });
    connectCommands(&commands, plugins);
    qCDebug(lcLauncher) << "Run Server ok";
    server->start(hubcore->getAppConfigValue(LauncherServerName).toString());
    if (argc >= 2)
        commands.send(lastArgument(argc, argv), false);

    IBuriedpoint* statistics = findPluginInterface<IBuriedpoint>(plugins, kBuriedpointPluginId);
    if (statistics)
        statistics->report(0);
    const int exitCode = app.exec();

    // A start from now on must not hand its argument to this ending process: it waits for
    // the name and runs as the first instance.
    server->stop();
    if (statistics)
        flushStatistics(statistics);
    app.mainWindow = nullptr;  // released with the plug-ins
    plugins->releasePlugins();
    if (plugins->startFailed())
        return kStartFailedCode;
    if (exitCode == kRestartCode) {
        mutex.close();
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
        return 0;
    }
    return exitCode;
}
