/*
 * Keeps one shared list of modded games. parse fills it from the game-list service's JSON, hands
 * the whole document to the browser, starts address lookups and posts a change event to each live
 * observer. apkUrl answers from the list when it can; otherwise it asks the emulator manager. It
 * either returns at once while the callback stores the address later, or runs a local event loop
 * until the answer arrives or m_apkWaitMs passes. Callbacks store through shared(), so they reach
 * the list even after apkUrl has returned. Support is computed on first use and cached.
 */
#include "modedgamelist.h"

#include "hubcore.h"
#include "ibrowser.h"
#include "iremixery.h"
#include "isimulatormgr.h"
#include "launcherinterfaces.h"
#include "modedgamelistchangedevent.h"
#include "platform.h"
#include "remixerylogging.h"
#include "vocabulary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace {

void trace(int step)
{
    // The step numbers mark points in apkUrl and its callbacks in the log.
    qCInfo(lcRemixery) << "[DEBUG_TRACKING] Apk url callback--" << step;
}

// What a waiting lookup shares with its callback, which may come after the wait gave up.
struct ApkWait
{
    QString result;
    // Becomes null once apkUrl's local event loop is destroyed, so a late callback does not quit
    // it.
    QPointer<QEventLoop> loop;
    // Set by the callback. It lets apkUrl skip the wait when the answer came during requestApkUrl
    // itself.
    bool answered = false;
    bool over = false;
};

} // namespace

const QString ModedGameList::kTaskName = QStringLiteral("GetModedGameList");

ModedGameList& ModedGameList::shared()
{
    // Built on the first call with the interfaces current at that moment; every later call returns
    // the same list.
    static ModedGameList list(LauncherInterfaces::current());
    return list;
}

bool ModedGameList::isRemixerySupported()
{
    // Reads the configuration and locations only once. Later changes to them are not seen.
    if (!m_supported) {
        m_supported = availability(Hubcore::instance()->getAppConfigValue(RemixeryEnabled).toBool(),
                                   QLocale::system().country(), Platform::userGeoIso2());
    }
    return *m_supported;
}

bool ModedGameList::availability(bool enabled, QLocale::Country localeCountry, const QString& geoIso2)
{
    // Both the locale's country and the geographic code must pass; either one being blocked
    // disables the feature.
    return enabled && !kRemixeryBlockedCountries.contains(localeCountry)
        && !kRemixeryBlockedCountryCodes.contains(geoIso2);
}

HttpTaskInfo ModedGameList::requestTask(const QString& country, const QString& requestId, IFileDownHandle* handle)
{
    HttpTaskInfo task;
    task.name = kTaskName;
    task.storagePath = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // With an empty country the request has no query parameter.
    const QString path = country.isEmpty() ? QStringLiteral("/api/game/list")
                                           : QStringLiteral("/api/game/list?country=") + country;
    task.url = Hubcore::instance()->getHostUrl(GameListService, path);
    task.requestId = requestId;
    task.checksum = QStringLiteral("123");
    task.handle = handle;
    return task;
}

void ModedGameList::parse(const QByteArray& body)
{
    // Cleared first, so a parse failure leaves the list empty.
    m_games.clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // The browser gets the document before the error check. A document that failed to parse yields
    // an empty object.
    if (m_launcher.browser)
        m_launcher.browser->receiveModedGameList(document.object());
    // On a parse error the list stays empty and observers receive no event.
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcRemixery) << "[RM] Moded game list json parsed error with " << error.error;
        return;
    }
    const QJsonArray data = document.object().value(QLatin1String("data")).toArray();
    for (const QJsonValue& value : data) {
        const QJsonObject game = value.toObject();
        // Missing fields become empty strings. The APK address starts empty and is filled later by
        // storeApkUrl.
        m_games.append(ModedGame{game.value(QLatin1String("id")).toString(),
                                 game.value(QLatin1String("packageName")).toString(),
                                 game.value(QLatin1String("name")).toString(), QString()});
    }
    // The addresses are looked up in the background; copies, since answers change entries.
    const QList<ModedGame> games = m_games;
    if (m_launcher.remixery) {
        for (const ModedGame& game : games)
            m_launcher.remixery->apkUrl(game.packageName, false);
    }
    qCInfo(lcRemixery) << "[RM] Moded game list resovled finished with length of " << m_games.size();
    // Every event points to m_games itself, so receivers read the list as it is when they handle
    // the event. Destroyed observers are skipped.
    for (const QPointer<QObject>& observer : qAsConst(m_observers)) {
        if (observer)
            QCoreApplication::postEvent(observer, new ModedGameListChangedEvent(&m_games));
    }
}

QString ModedGameList::apkUrl(const QString& packageName, bool wait)
{
    trace(2);
    QString result;
    // The first entry with that package name wins.
    for (const ModedGame& game : qAsConst(m_games)) {
        if (game.packageName == packageName) {
            result = game.apkUrl;
            break;
        }
    }
    ISimulatorMgr* simulatorMgr = m_launcher.simulatorMgr;
    // A known address, or no emulator manager, answers at once. The answer is empty when the
    // address is unknown.
    if (!result.isEmpty() || !simulatorMgr) {
        trace(12);
        return result;
    }

    if (!wait) {
        // The callback captures no this and stores through shared(), so it does not depend on this
        // call still running.
        simulatorMgr->requestApkUrl(
            packageName,
            [packageName](const QString& url) {
                trace(8);
                // An empty answer changes nothing.
                if (url.isEmpty())
                    return;
                trace(9);
                const bool stored = shared().storeApkUrl(packageName, url);
                trace(10);
                if (stored)
                    trace(11);
            },
            0, false);
        trace(12);
        return result;
    }

    QEventLoop loop;
    // Shared with the callback, so the state outlives this call when the answer comes late.
    auto state = std::make_shared<ApkWait>();
    state->loop = &loop;
    simulatorMgr->requestApkUrl(
        packageName,
        [packageName, state](const QString& url) {
            trace(3);
            // An empty answer still ends the wait, and the result stays empty.
            if (!url.isEmpty()) {
                trace(4);
                shared().storeApkUrl(packageName, url);
                trace(5);
                // Once apkUrl has returned, the address is still stored in the list but no longer
                // written to the result.
                if (!state->over)
                    state->result = url;
            }
            trace(6);
            state->answered = true;
            if (state->loop)
                state->loop->quit();
            trace(7);
        },
        0, true);
    // When the callback already ran inside requestApkUrl, no loop is started.
    if (!state->answered) {
        // An emulator manager that never answers must not hold the request for ever.
        QTimer::singleShot(m_apkWaitMs, &loop, [&loop, packageName] {
            qCWarning(lcRemixery) << "[RM] no APK address for" << packageName << "in time";
            loop.quit();
        });
        // Runs a nested event loop, so other queued events are handled while waiting.
        loop.exec();
    }
    // Marks the wait finished before the result is read, so a later callback leaves it alone.
    state->over = true;
    trace(12);
    return state->result;
}

bool ModedGameList::storeApkUrl(const QString& packageName, const QString& url)
{
    // Only the first entry with the package name is updated. The answer is false when no entry has
    // that name.
    for (ModedGame& game : m_games) {
        if (game.packageName == packageName) {
            game.apkUrl = url;
            return true;
        }
    }
    return false;
}

void ModedGameList::addObserver(QObject* receiver)
{
    // Null and duplicate receivers are ignored. Observers that are destroyed later stay in the
    // list as null pointers and are skipped when events are posted.
    if (!receiver)
        return;
    for (const QPointer<QObject>& observer : qAsConst(m_observers)) {
        if (observer == receiver)
            return;
    }
    m_observers.append(receiver);
}
