// Farplay: plays cloud-streamed games, each in its own window around an embedded browser.
// Started with the file name of a launch description; a second start hands its argument to
// the running instance.

#include "bclient.h"
#include "bserver.h"
#include "cef_app.h"
#include "displayscale.h"
#include "farplaylogging.h"
#include "farplaystartup.h"
#include "gamewindowlist.h"
#include "hubcore.h"
#include "language.h"
#include "launchernotice.h"
#include "log.h"
#include "namedmutex.h"
#include "platform.h"
#include "platformchoice.h"
#include "simplehandler.h"

#include <QApplication>
#include <QUrl>

#include <memory>

int main(int argc, char** argv)
{
    Platform::setDllDirectory(QStringLiteral("./cef"));
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    // Every move of the player's reaches the game; Chromium merges what it wants merged.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    PlatformChoice::choose();
    DisplayScale::choose();
    auto app = std::make_unique<QApplication>(argc, argv);
    if (FarplayStartup::initCef(argc, argv) != 0)
        return -1;
    Log::instance()->start();

    Hubcore* hubcore = Hubcore::instance();
    NamedMutex mutex(hubcore->getAppConfigValue(FarplayMutexName).toString());
    int exitCode = -1;
    if (mutex.alreadyExists()) {
        if (argc >= 2) {
            BClient client;
            // The first Farplay may still be starting: wait for its server, as the launcher does.
            client.connectServer(hubcore->getAppConfigValue(FarplayServerName).toString(), true);
            client.sendMessage(QUrl::fromPercentEncoding(QByteArray(argv[argc - 1])));
        }
    } else {
        PlatformChoice::log();
        DisplayScale::log();
        SimpleHandler::devToolsEnabled = hubcore->getAppConfigValue(RemoteDebugPort).toInt() == 9999;
        if (SimpleHandler::devToolsEnabled)
            qCInfo(lcFarplay) << "[farplay] developer tools open with F12";
        Language::instance()->init();
        GameWindowList windows;
        const auto server = std::make_unique<BServer>();
        QObject::connect(server.get(), &BServer::messageReceived, [&windows](const QString& param) { windows.openGame(param); });
        server->start(hubcore->getAppConfigValue(FarplayServerName).toString());
        windows.openGame(argc > 1 ? QString::fromUtf8(argv[1]) : QString());
        exitCode = app->exec();
        qCInfo(lcFarplay) << "[farplay] ended with" << exitCode;
        LauncherNotice::finish();
    }
    mutex.close();
    CefShutdown();
    app.reset();
    return exitCode;
}
