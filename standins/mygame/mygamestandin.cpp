/*
 * Serves the game-library interface from the demo catalogue. Engine queries compare a package
 * against each demo engine's installed apps, and unknown engine ids read as an empty engine. Most
 * interface calls are only journalled through record(). A page switch is sent to the main window's
 * onShowGameType, and other feedback goes to the main window's notice line. installOrPlay with a
 * cloud address writes a JSON launch description under LocalGames and starts the farplay program
 * beside the executable, passing it only the file name.
 */
#include "mygamestandin.h"

#include "democatalog.h"
#include "hubcore.h"
#include "imainwindow.h"
#include "iusernotice.h"
#include "platform.h"
#include "pluginids.h"
#include "pluginlookup.h"
#include "standinlogging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>

namespace {

bool hasPackage(const QList<InstalledApp>& apps, const QString& package)
{
    // True when any app in the list has exactly that package name.
    return std::any_of(apps.cbegin(), apps.cend(), [&package](const InstalledApp& app) { return app.packageName == package; });
}

QVector<QString> engines(const QString& package, bool installed)
{
    // Keeps the engines whose membership matches installed. If e1 has the package and e2 does not,
    // installed=true gives [e1] and false gives [e2]. An engine missing from the installed map
    // reads as an empty list, so it counts as lacking the package.
    QVector<QString> ids;
    const QMap<QString, QList<InstalledApp>> apps = DemoCatalog::installedApps();
    for (const DemoCatalog::Engine& engine : DemoCatalog::engines()) {
        if (hasPackage(apps.value(engine.id), package) == installed)
            ids.append(engine.id);
    }
    return ids;
}

// The demo engine with that id; an empty one for an unknown id.
DemoCatalog::Engine engine(const QString& id)
{
    for (const DemoCatalog::Engine& candidate : DemoCatalog::engines()) {
        if (candidate.id == id)
            return candidate;
    }
    return DemoCatalog::Engine();
}

QJsonArray idList(const QVector<QString>& ids)
{
    QJsonArray list;
    for (const QString& id : ids)
        list.append(id);
    return list;
}

} // namespace

MyGameStandin::MyGameStandin()
    : StandinPlugin(this, kMyGamePluginId, QStringLiteral("mygame"))
{
}

QVector<QString> MyGameStandin::enginesWithout(const QString& package)
{
    const QVector<QString> ids = engines(package, false);
    record(QStringLiteral("enginesWithout"), {package, idList(ids)});
    return ids;
}

QVector<QString> MyGameStandin::enginesWith(const QString& package)
{
    const QVector<QString> ids = engines(package, true);
    record(QStringLiteral("enginesWith"), {package, idList(ids)});
    return ids;
}

QString MyGameStandin::defaultEngines(const QString& package)
{
    record(QStringLiteral("defaultEngines"), {package});
    // The package is ignored, and the first demo engine is always returned; this needs
    // DemoCatalog::engines() to hold at least one engine.
    return DemoCatalog::engines().constFirst().id;
}

QString MyGameStandin::engineName(const QString& engineId)
{
    // An unknown id gives the name of a default-constructed Engine.
    return engine(engineId).name;
}

QString MyGameStandin::engineType(const QString& engineId)
{
    return engine(engineId).type;
}

void MyGameStandin::switchToGameType(IMyGame::GameType type)
{
    record(QStringLiteral("switchToGameType"), {int(type)});
    IMainWindow* mainWindow = findPluginInterface<IMainWindow>(manager(), kMainWindowPluginId);
    // The slot is called by name through the meta-object system; nothing happens when the
    // main-window plug-in or its object is absent.
    if (mainWindow && mainWindow->getObject())
        QMetaObject::invokeMethod(mainWindow->getObject(), "onShowGameType", Q_ARG(IMyGame::GameType, type));
}

void MyGameStandin::openStoreUrl(const QString& url)
{
    record(QStringLiteral("openStoreUrl"), {url});
    notify(tr("Store page requested: %1").arg(url));
}

void MyGameStandin::setShareId(const PackageShare& share)
{
    // Only journalled; the share id is kept nowhere.
    record(QStringLiteral("setShareId"), {share.first, share.second});
}

void MyGameStandin::openGame(const GameEntry& game)
{
    record(QStringLiteral("openGame"), {game.packageName, game.gameName, game.bannerLocation, game.cloudAppUrl});
}

void MyGameStandin::installOrPlay(const AppEntry& app)
{
    record(QStringLiteral("installOrPlay"),
           {app.packageName, app.gameName, app.apkUrl, app.bannerLocation, app.cloudAppUrl, app.instance});
    // A non-empty cloud address alone decides between Farplay and the install notice.
    if (!app.cloudAppUrl.isEmpty()) {
        startFarplay(app);
        return;
    }
    // The notice falls back to the package name when there is no game name, and to "the store"
    // when there is no APK address.
    notify(tr("Installing %1 from %2").arg(app.gameName.isEmpty() ? app.packageName : app.gameName,
                                            app.apkUrl.isEmpty() ? tr("the store") : app.apkUrl));
}

void MyGameStandin::leaveRmGame(const QString& package)
{
    record(QStringLiteral("leaveRmGame"), {package});
}

// With a local data path L and a data folder name D, "a.json" gives "L/D/LocalGames/a.json".
QString MyGameStandin::launchDescriptionPath(const QString& fileName)
{
    // The local application data folder's data folder, as on Windows (where the configuration
    // folder + "/../" is that same folder).
    return Platform::localAppDataPath() + QLatin1Char('/') + Hubcore::instance()->getAppConfigValue(DataDirName).toString()
        + QStringLiteral("/LocalGames/") + fileName;
}

QString MyGameStandin::launchFileName(const QString& packageName)
{
    // The package name comes from a web page: only its plain characters make the name, so
    // the file stays a plain file inside LocalGames ("../x" gives "_.._x.json").
    QString name = packageName.left(kMaxPackageChars);
    // Only ASCII letters and digits, '.', '-' and '_' survive, and everything else becomes '_'.
    // The name is cut to 200 characters before this, so "com.é/x" gives "com.__x".
    for (QChar& c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('.') && c != QLatin1Char('-')
            && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    // An empty name becomes "cloud", and a leading dot gets a '_' in front, so ".x" gives
    // "_.x.json".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(name.isEmpty() ? QStringLiteral("cloud") : QStringLiteral("_"));
    return name + QStringLiteral(".json");
}

void MyGameStandin::startFarplay(const AppEntry& app)
{
    const QString fileName = launchFileName(app.packageName);
    const QString path = launchDescriptionPath(fileName);
    // Creates the LocalGames folder, and any folders above it, on first use.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Whatever has the name (an old description, a link, a pipe) goes, and the file is made
    // anew: a link put back in between makes the open fail instead of being followed.
    QFile::remove(path);
    QFile file(path);
    const QJsonObject description{{QStringLiteral("package_name"), app.packageName},
                                  {QStringLiteral("type"), QStringLiteral("fromCloudGame")},
                                  {QStringLiteral("cloud_app_url"), app.cloudAppUrl},
                                  {QStringLiteral("game_name"), app.gameName}};
    // NewOnly makes the open fail if anything has reappeared under the name since the removal. On
    // an open or write failure, Farplay is not started and no notice is shown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(QJsonDocument(description).toJson()) < 0) {
        qCWarning(lcStandins) << "[mygame] launch description not written:" << path;
        return;
    }
    file.close();
    const QString farplay = QCoreApplication::applicationDirPath() + QStringLiteral("/farplay");
    // Farplay gets the file name alone, not the path. When the program is missing or not
    // executable, started is false and the description file stays written.
    const bool started = QFileInfo(farplay).isExecutable() && QProcess::startDetached(farplay, {fileName});
    record(QStringLiteral("startFarplay"), {fileName, started});
    notify(started ? tr("Playing %1 in the cloud").arg(app.gameName) : tr("Farplay is not installed"));
}

void MyGameStandin::notify(const QString& text)
{
    // The notice is dropped when the main-window plug-in does not offer IUserNotice.
    if (auto* board = findPluginInterface<IUserNotice>(manager(), kMainWindowPluginId))
        board->showNotice(text);
}
