/*
 * Fills the plug-in's game records from JSON objects the web application sends. parseWebGame takes
 * a kind and an untyped pointer, casts the pointer to the record type that kind names and hands it
 * to one reader. App, game and search-result readers share readCloudFields through templates, and
 * app and game entries also share readCloudGame. Missing keys give empty strings, except flags,
 * which keep the value the record already held, and the banner direction, which falls back to 0.
 */
#include "webgameparser.h"

#include "webgamerecords.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

QString text(const QJsonObject& json, const char* key)
{
    return json.value(QLatin1String(key)).toString();
}

// A key that is absent or not a boolean yields fallback. The callers pass the field's current
// value, so the record's default survives an incomplete object.
bool flag(const QJsonObject& json, const char* key, bool fallback)
{
    return json.value(QLatin1String(key)).toBool(fallback);
}

QJsonArray array(const QJsonObject& json, const char* key)
{
    return json.value(QLatin1String(key)).toArray();
}

// Only a present "rm_stats_info" touches the statistics context.
void readStats(const QJsonObject& json, RmStatsInfo& stats)
{
    if (!json.contains(QLatin1String("rm_stats_info")))
        return;
    // A present value that is not an object reads as an empty object, so all four fields are
    // cleared to empty strings.
    const QJsonObject info = json.value(QLatin1String("rm_stats_info")).toObject();
    stats.appPage = text(info, "appPage");
    stats.bannerLocation = text(info, "banner_location");
    stats.section = text(info, "section");
    stats.arg1 = text(info, "arg1");
}

// The fields every entry that can be played in the cloud has, under the same names.
template <class Entry>
void readCloudFields(const QJsonObject& json, Entry& entry)
{
    entry.iconUrl = text(json, "icon_url");
    entry.packageName = text(json, "package_name");
    entry.gameName = text(json, "game_name");
    entry.cloudAppUrl = text(json, "cloud_app_url");
    entry.cloudType = text(json, "cloud_type");
    entry.cloudSupported = flag(json, "cloud_supported", entry.cloudSupported);
    // The flag is read first, with the record's default deciding when the key is missing. A
    // cloud_app_url that comes with cloud_supported false is still dropped.
    if (!entry.cloudSupported)
        entry.cloudAppUrl.clear();
    entry.zapgoLoginRequired = flag(json, "is_zapgo_login_required", entry.zapgoLoginRequired);
    entry.gamePlayPreference = array(json, "game_play_preference");
}

// What a game and an app entry share beyond those: the genre and the statistics context.
template <class Entry>
void readCloudGame(const QJsonObject& json, Entry& entry)
{
    readCloudFields(json, entry);
    entry.genre = text(json, "genre");
    readStats(json, entry.stats);
}

void readApp(const QJsonObject& json, AppEntry& app)
{
    readCloudGame(json, app);
    app.bannerUrlV = text(json, "banner_url_v");
    app.bannerUrl = text(json, "banner_url");
    app.instance = text(json, "instance");
    app.action = text(json, "action");
    app.section = text(json, "section");
    app.parsedAt = QDateTime::currentMSecsSinceEpoch();
}

void readGame(const QJsonObject& json, GameEntry& game)
{
    readCloudGame(json, game);
    game.id = text(json, "id");
    game.videoUrl = text(json, "video_url");
}

void readSearchResult(const QJsonObject& json, SearchResultApp& app)
{
    readCloudFields(json, app);
    app.steamSupported = flag(json, "steam_supported", app.steamSupported);
    app.steamAppUrl = text(json, "steam_appp_url");
    app.apkUrl = text(json, "apk_url");
    app.action = text(json, "action");
    app.section = text(json, "section");
}

void readBanner(const QJsonObject& json, BannerImage& banner)
{
    banner.url = text(json, "url");
    banner.direction = json.value(QLatin1String("direction")).toInt(0);
}

} // namespace

void WebGameParser::parseWebGame(const QJsonObject& json, int kind, void* record)
{
    // A null record is ignored. Otherwise the record must be of the type the kind names, as the
    // casts below assume.
    if (!record)
        return;
    switch (kind) {
    case App: readApp(json, *static_cast<AppEntry*>(record)); break;
    case Game: readGame(json, *static_cast<GameEntry*>(record)); break;
    case SearchResult: readSearchResult(json, *static_cast<SearchResultApp*>(record)); break;
    case Banner: readBanner(json, *static_cast<BannerImage*>(record)); break;
    // An unknown kind leaves the record untouched.
    default: break;
    }
}
