/*
 * Keeps the process's game windows and opens them from launch arguments. openGame reads the named
 * launch description from LocalGames and deletes the file. It then either raises the window
 * already open for that package, or creates one, registers it and cascades it from the previous
 * window. A window's deleteSelf signal removes its entry and schedules its deletion. Entries hold
 * guarded pointers, so a window deleted elsewhere reads as null and is skipped.
 */
#include "gamewindowlist.h"

#include "farplay.h"
#include "farplaylogging.h"
#include "guithread.h"
#include "hubcore.h"
#include "platform.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

namespace {

QString dataFolder()
{
    return Platform::localAppDataPath() + QLatin1Char('/') + Hubcore::instance()->getAppConfigValue(DataDirName).toString();
}

// A launch argument names a file in the launch folder, nothing else.
bool isPlainFileName(const QString& argument)
{
    // "game.json" passes, while "../game.json", "sub/game.json", ".", ".." and absolute paths are
    // refused, so only entry names of the launch folder go on.
    return !argument.contains(QLatin1Char('/')) && !argument.contains(QLatin1Char('\\')) && argument != QLatin1String(".")
        && argument != QLatin1String("..") && !QDir::isAbsolutePath(argument);
}

} // namespace

GameWindowList::GameWindowList(QObject* parent)
    : QObject(parent)
{
}

QString GameWindowList::launchFolder()
{
    // On Windows the configuration folder + "/../" is the local application data folder.
    return dataFolder() + QStringLiteral("/LocalGames");
}

void GameWindowList::readLaunchInfo(const QString& argument, FarplayLaunchInfo& info)
{
    // With no argument only the default URL is set, and no file is read or removed.
    if (argument.isEmpty()) {
        info.url = Hubcore::instance()->getAppConfigValue(FarplayDefaultUrl).toString();
        return;
    }
    if (!isPlainFileName(argument)) {
        // A refused name leaves info untouched and removes nothing.
        qCWarning(lcFarplay) << "[farplay] not a launch description name, ignored:" << argument;
        return;
    }
    const QString path = launchFolder() + QLatin1Char('/') + argument;
    // Only a small regular file of the folder itself: a link may lead anywhere, and a FIFO
    // or a device would hold the program before any window shows.
    QString refused;
    const QByteArray content = Platform::readPlainFile(path, kMaxLaunchBytes, &refused);
    if (refused.isEmpty()) {
        QJsonParseError error;
        // A top level that is not an object parses without error but gives an empty object, so
        // every field reads empty, as missing keys do.
        const QJsonObject json = QJsonDocument::fromJson(content, &error).object();
        if (error.error == QJsonParseError::NoError) {
            info.packageName = json.value(QLatin1String("package_name")).toString();
            info.type = json.value(QLatin1String("type")).toString();
            info.url = json.value(QLatin1String("cloud_app_url")).toString();
            info.gameName = json.value(QLatin1String("game_name")).toString();
            // The icon path needs only the package name. The window's refreshIcon retries until
            // that file exists.
            if (!info.packageName.isEmpty())
                info.iconPath = dataFolder() + QStringLiteral("/cache/icons/") + info.packageName;
        } else {
            qCWarning(lcFarplay) << "[farplay] launch description is not JSON:" << path << error.errorString();
        }
    } else {
        qCWarning(lcFarplay) << "[farplay] no launch description:" << path << refused;
    }
    // Runs on every outcome once the name was accepted, whether the file parsed or not.
    QFile::remove(path);  // the name only: a link goes, not what it leads to
}

void GameWindowList::openGame(const QString& argument)
{
    VD_ASSERT_GUI_THREAD();
    FarplayLaunchInfo info;
    readLaunchInfo(argument, info);
    Farplay* dialog = nullptr;
    // An empty package name never matches, so such launches always open a new window. So does a
    // matching entry whose window was deleted, since its pointer reads null.
    if (!info.packageName.isEmpty()) {
        const QByteArray key = info.packageName.toLatin1();
        for (const Entry& entry : qAsConst(m_gameDialogs)) {
            if (entry.key == key) {
                dialog = entry.dialog;
                break;
            }
        }
    }
    const bool reused = dialog;
    if (!dialog) {
        dialog = new Farplay(info);
        connect(dialog, &Farplay::deleteSelf, this, &GameWindowList::removeGameDialog);
        // Appended before cascade, which treats the entry before last as the previous window.
        m_gameDialogs.append(Entry{info.packageName.toLatin1(), dialog});
        cascade(dialog);
    }
    bringToFront(dialog);
    qCInfo(lcFarplay).noquote() << (reused ? "[farplay] window raised:" : "[farplay] window opened:") << info.packageName
                      << dialog->gameUrl() << QStringLiteral("at %1,%2").arg(dialog->x()).arg(dialog->y());
}

GameWindowList::~GameWindowList()
{
    // dialogs() skips null guarded pointers, so a window already deleted is not deleted again.
    qDeleteAll(dialogs());
}

void GameWindowList::cascade(Farplay* dialog)
{
    if (m_gameDialogs.size() < 2)
        return;
    Farplay* previous = m_gameDialogs.at(m_gameDialogs.size() - 2).dialog;
    if (!previous || (previous->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // A previous window at (362,196) gives (392,226). A 1195x647 window fits a 1920x1040 area at
    // (0,0) there, since 1587 and 873 stay inside, so it moves. Otherwise it keeps the position
    // placeOnScreen gave it.
    const QPoint candidate = previous->geometry().topLeft() + QPoint(kCascade, kCascade);
    QScreen* screen = Farplay::screenAt(candidate);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (candidate.x() + dialog->width() <= available.x() + available.width()
        && candidate.y() + dialog->height() <= available.y() + available.height())
        dialog->move(candidate);
}

void GameWindowList::bringToFront(Farplay* dialog)
{
    // showNormal runs either way. Raise and activate run only when the platform call reports
    // failure.
    const bool native = Platform::bringToFront(dialog->winId());
    dialog->showNormal();  // a minimised, maximised or full-screen window comes back normal
    if (!native) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void GameWindowList::removeGameDialog(QObject* dialog)
{
    VD_ASSERT_GUI_THREAD();
    auto* farplay = qobject_cast<Farplay*>(dialog);
    const auto found = std::find_if(m_gameDialogs.cbegin(), m_gameDialogs.cend(),
                                    [farplay](const Entry& entry) { return entry.dialog == farplay; });
    if (found != m_gameDialogs.cend()) {
        // Copied before erasing, since found points into the list. Every entry with the same key
        // and window goes, duplicates included.
        const Entry match = *found;
        m_gameDialogs.erase(std::remove_if(m_gameDialogs.begin(), m_gameDialogs.end(),
                                           [&match](const Entry& entry) {
                                               return entry.key == match.key && entry.dialog == match.dialog;
                                           }),
                            m_gameDialogs.end());
    }
    // Deleted later even when no entry matched, so the closeEvent that emitted deleteSelf finishes
    // before deletion.
    dialog->deleteLater();
}

QList<Farplay*> GameWindowList::dialogs() const
{
    QList<Farplay*> list;
    for (const Entry& entry : m_gameDialogs) {
        if (entry.dialog)
            list.append(entry.dialog);
    }
    return list;
}
