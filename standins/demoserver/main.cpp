// The demo web host: the Remixery demo web application, the web channel's script, the game
// list service's "/api/game/list", a cloud game's page ("/farplay/") and the page that
// measures what a game can use ("/farplay/capabilities"), on the loopback interface.
// Usage: velmora-demo-server [--port N]   (default 18080)

#include "democatalog.h"
#include "localhttpserver.h"
#include "standinlogging.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTextStream>
#include <QUrl>
#include <QWebChannel>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-demo-server"));
    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                        QStringLiteral("port"), QStringLiteral("18080"));
    options.addOption(portOption);
    options.process(app);
    bool valid = false;
    const uint port = options.value(portOption).toUInt(&valid);
    if (!valid || port > 65535) {
        qCCritical(lcStandins).noquote() << "not a port:" << options.value(portOption);
        return 2;
    }

    // The script is a resource of the web channel library, which an object of it keeps loaded.
    const QWebChannel keepLoaded;
    LocalHttpServer server;
    QFile script(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    script.open(QIODevice::ReadOnly);
    server.setRoute(QStringLiteral("/remixery/qwebchannel.js"), script.readAll(), "application/javascript");
    server.setRoute(QStringLiteral("/api/game/list"), DemoCatalog::modedGameList(), "application/json");
    server.setRoute(QStringLiteral("/"), "<a href=\"/remixery/\">Remixery demo</a>");
    server.setFolder(QStringLiteral("/remixery/"), QCoreApplication::applicationDirPath() + QStringLiteral("/webapp"));
    // The page a cloud game streams into, for Farplay.
    QFile cloudGame(QCoreApplication::applicationDirPath() + QStringLiteral("/webapp/cloudgame.html"));
    if (cloudGame.open(QIODevice::ReadOnly))
        server.setRoute(QStringLiteral("/farplay/"), cloudGame.readAll());
    // What a game can use in Farplay: the page measures it and reports one table, printed here.
    QFile capabilities(QCoreApplication::applicationDirPath() + QStringLiteral("/webapp/capabilities.html"));
    if (capabilities.open(QIODevice::ReadOnly))
        server.setRoute(QStringLiteral("/farplay/capabilities"), capabilities.readAll());
    const QString reportPrefix = QStringLiteral("/farplay/capabilities/report?");
    QObject::connect(&server, &LocalHttpServer::requested, [&reportPrefix](const QString& target) {
        if (target.startsWith(reportPrefix))
            QTextStream(stdout) << "capabilities:\n"
                                << QUrl::fromPercentEncoding(target.mid(reportPrefix.size()).toLatin1()) << Qt::endl;
    });
    if (!server.listen(quint16(port))) {
        qCCritical(lcStandins).noquote() << "cannot listen on 127.0.0.1:" << port;
        return 1;
    }
    QTextStream(stdout) << "demo web host on " << server.url().toString() << Qt::endl;
    return app.exec();
}
