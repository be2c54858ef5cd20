/*
 * Checks how WebGameParser::parseWebGame fills a record from a JSON object for each kind: App,
 * Game and search-result records, the statistics context of App and Game records, and banner
 * images. Each test builds a record, sometimes pre-fills members, parses, then compares members.
 * The expected values therefore also show which members a parse overwrites, empties or leaves
 * alone. The anonymous helper convert lets one data-driven test compare the cloud address and
 * sign-in flag across the three record types. No application object or event loop is needed.
 */
#include "webgameparser.h"
#include "webgamerecords.h"
#include "testjson.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// What each kind makes of a game object: the cloud address, the sign-in flag.
struct CloudAndLogin
{
    QString cloudAppUrl;
    bool zapgoLoginRequired;
};

// Any kind that is neither App nor Game ends in the default branch and is parsed into a
// SearchResultApp, so one helper covers the three record types.
CloudAndLogin convert(int kind, const QJsonObject& json)
{
    switch (kind) {
    case WebGameParser::App: {
        AppEntry app;
        WebGameParser::parseWebGame(json, kind, &app);
        return {app.cloudAppUrl, app.zapgoLoginRequired};
    }
    case WebGameParser::Game: {
        GameEntry game;
        WebGameParser::parseWebGame(json, kind, &game);
        return {game.cloudAppUrl, game.zapgoLoginRequired};
    }
    default: {
        SearchResultApp result;
        WebGameParser::parseWebGame(json, kind, &result);
        return {result.cloudAppUrl, result.zapgoLoginRequired};
    }
    }
}

} // namespace

class TestWebGameParser : public QObject
{
    Q_OBJECT

private slots:
    void cloudAddressAndSignIn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("cloudAppUrl");
        QTest::addColumn<bool>("zapgoLoginRequired");
        // Five rows per kind, fifteen in all, showing rules the three records share: the cloud
        // address survives only when cloud_supported is true, so an absent flag clears it too; the
        // sign-in flag stays true unless is_zapgo_login_required is the boolean false, so the
        // string 'no' still gives true.
        for (int kind : {0, 1, 2}) {
            const QByteArray k = QByteArray::number(kind);
            QTest::newRow("kind " + k + ", not cloud: address cleared")
                << kind << QByteArray("{'cloud_supported':false,'cloud_app_url':'https://c/1'}") << "" << true;
            QTest::newRow("kind " + k + ", cloud: address kept")
                << kind << QByteArray("{'cloud_supported':true,'cloud_app_url':'https://c/1'}") << "https://c/1"
                << true;
            QTest::newRow("kind " + k + ", cloud flag missing")
                << kind << QByteArray("{'cloud_app_url':'https://c/1'}") << "" << true;
            QTest::newRow("kind " + k + ", sign-in false")
                << kind << QByteArray("{'is_zapgo_login_required':false}") << "" << false;
            QTest::newRow("kind " + k + ", sign-in not a boolean")
                << kind << QByteArray("{'is_zapgo_login_required':'no'}") << "" << true;
        }
    }
    void cloudAddressAndSignIn()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, json);
        QFETCH(QString, cloudAppUrl);
        QFETCH(bool, zapgoLoginRequired);
        // jsonObject takes a C string, so the QByteArray column is passed through constData.
        const CloudAndLogin result = convert(kind, jsonObject(json.constData()));
        QCOMPARE(result.cloudAppUrl, cloudAppUrl);
        QCOMPARE(result.zapgoLoginRequired, zapgoLoginRequired);
    }

    void appReadsEveryMember()
    {
        // Every member an App record reads, with values distinct enough that a key read into the
        // wrong member fails a comparison.
        const QJsonObject json = jsonObject("{"
            "'genre':'Action','icon_url':'i','package_name':'com.p','cloud_app_url':'u','cloud_type':'t',"
            "'cloud_supported':true,'game_name':'G','banner_url_v':'bv','banner_url':'b','instance':'n1',"
            "'action':'a','section':'s','is_zapgo_login_required':false,'game_play_preference':[1,'x'],"
            "'rm_stats_info':{'appPage':'ap','banner_location':'bl','section':'ss','arg1':'a1'},"
            "'package':7}");
        AppEntry app;
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        WebGameParser::parseWebGame(json, WebGameParser::App, &app);
        QCOMPARE(app.genre, QStringLiteral("Action"));
        QCOMPARE(app.iconUrl, QStringLiteral("i"));
        QCOMPARE(app.packageName, QStringLiteral("com.p"));
        QCOMPARE(app.cloudAppUrl, QStringLiteral("u"));
        QCOMPARE(app.cloudType, QStringLiteral("t"));
        QCOMPARE(app.gameName, QStringLiteral("G"));
        QCOMPARE(app.bannerUrlV, QStringLiteral("bv"));
        QCOMPARE(app.bannerUrl, QStringLiteral("b"));
        QCOMPARE(app.instance, QStringLiteral("n1"));
        QCOMPARE(app.action, QStringLiteral("a"));
        QCOMPARE(app.section, QStringLiteral("s"));
        // The preference array is kept whole, with its mixed number and string.
        QCOMPARE(app.gamePlayPreference, (QJsonArray{1, QStringLiteral("x")}));
        // The stats members come from the nested rm_stats_info object, so its banner_location ends
        // in stats.bannerLocation, not in the record's own bannerLocation checked below.
        QCOMPARE(app.stats.appPage, QStringLiteral("ap"));
        QCOMPARE(app.stats.bannerLocation, QStringLiteral("bl"));
        QCOMPARE(app.stats.section, QStringLiteral("ss"));
        QCOMPARE(app.stats.arg1, QStringLiteral("a1"));
        // parsedAt is stamped during the parse with the epoch time in milliseconds, so it can be
        // no earlier than the time taken just before the call.
        QVERIFY(app.parsedAt >= before);
        QVERIFY(app.bannerLocation.isEmpty() && app.apkUrl.isEmpty());  // the launch sequence's
    }

    void gameAndSearchResultReadTheirMembers()
    {
        // One object serves both records; each reads only its own keys from it, for example id and
        // video_url for the game, the steam and apk keys for the search result.
        const QJsonObject json = jsonObject("{'id':'9','package_name':'com.p','icon_url':'i','genre':'g',"
            "'game_name':'G','video_url':'v','cloud_app_url':'u','cloud_type':'t','cloud_supported':true,"
            "'steam_supported':true,'steam_appp_url':'st','apk_url':'apk','action':'a','section':'s'}");
        GameEntry game;
        WebGameParser::parseWebGame(json, WebGameParser::Game, &game);
        QCOMPARE(game.id, QStringLiteral("9"));
        QCOMPARE(game.videoUrl, QStringLiteral("v"));
        QCOMPARE(game.cloudAppUrl, QStringLiteral("u"));
        QCOMPARE(game.genre, QStringLiteral("g"));

        SearchResultApp result;
        WebGameParser::parseWebGame(json, WebGameParser::SearchResult, &result);
        QVERIFY(result.steamSupported);
        // steamAppUrl is filled from the steam_appp_url key, spelled as in the object above.
        QCOMPARE(result.steamAppUrl, QStringLiteral("st"));
        QCOMPARE(result.apkUrl, QStringLiteral("apk"));
        QCOMPARE(result.packageName, QStringLiteral("com.p"));
        QCOMPARE(result.section, QStringLiteral("s"));
    }

    // Rows only for the two kinds whose records have a stats member; the test below treats one of
    // them as App and the other as Game.
    void statisticsContext_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("bannerLocation");  // before: "kept"
        for (int kind : {0, 1}) {
            const QByteArray k = QByteArray::number(kind);
            QTest::newRow("kind " + k + ", missing: untouched") << kind << QByteArray("{}") << "kept";
            // A string under rm_stats_info empties the stats members instead of leaving the preset
            // values.
            QTest::newRow("kind " + k + ", not an object: emptied")
                << kind << QByteArray("{'rm_stats_info':'x'}") << "";
            QTest::newRow("kind " + k + ", object") << kind
                                                   << QByteArray("{'rm_stats_info':{'banner_location':'top'}}")
                                                   << "top";
        }
    }
    void statisticsContext()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, json);
        QFETCH(QString, bannerLocation);
        // All four stats members start as 'kept', so each row shows whether the parse left them,
        // emptied them or replaced them.
        RmStatsInfo before{QStringLiteral("kept"), QStringLiteral("kept"), QStringLiteral("kept"), QStringLiteral("kept")};
        RmStatsInfo after;
        if (kind == WebGameParser::App) {
            AppEntry app;
            app.stats = before;
            WebGameParser::parseWebGame(jsonObject(json.constData()), kind, &app);
            after = app.stats;
        } else {
            GameEntry game;
            game.stats = before;
            WebGameParser::parseWebGame(jsonObject(json.constData()), kind, &game);
            after = game.stats;
        }
        QCOMPARE(after.bannerLocation, bannerLocation);
        // arg1 follows the whole group: with the key missing, bannerLocation stays 'kept' and arg1
        // is not empty; with a string, both are emptied; with the object, bannerLocation becomes
        // 'top' while arg1, absent from the object, is emptied.
        QCOMPARE(after.arg1.isEmpty(), bannerLocation != QLatin1String("kept"));
    }

    void twoAppConversionsDifferOnlyInTime()
    {
        const QJsonObject json = jsonObject("{'package_name':'com.p','game_name':'G','cloud_supported':true}");
        AppEntry first;
        AppEntry second;
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        WebGameParser::parseWebGame(json, WebGameParser::App, &first);
        WebGameParser::parseWebGame(json, WebGameParser::App, &second);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        // Each record carries the time of its own conversion.
        QVERIFY(before <= first.parsedAt && first.parsedAt <= second.parsedAt && second.parsedAt <= after);
        // Flattens the string members and the two booleans, written as 1 or 0, into one list so a
        // single comparison covers them all; parsedAt is left out because it may differ between
        // the two calls.
        auto members = [](const AppEntry& app) {
            return QStringList{app.genre, app.iconUrl, app.packageName, app.cloudAppUrl, app.cloudType,
                               app.gameName, app.bannerUrlV, app.bannerUrl, app.instance, app.action, app.section,
                               QString::number(app.zapgoLoginRequired), QString::number(app.cloudSupported)};
        };
        QCOMPARE(members(first), members(second));
        QCOMPARE(first.gamePlayPreference, second.gamePlayPreference);
    }

    // direction takes a JSON number only: the number 2 gives 2, while the text '2' or a missing
    // key gives 0.
    void bannerDirection_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("direction");
        QTest::newRow("number") << QByteArray("{'url':'b.png','direction':2}") << 2;
        QTest::newRow("text") << QByteArray("{'url':'b.png','direction':'2'}") << 0;
        QTest::newRow("missing") << QByteArray("{'url':'b.png'}") << 0;
    }
    void bannerDirection()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, direction);
        BannerImage banner;
        // 5 is preset so each row shows the parse overwrote it, for instance with 0 for the text
        // '2', rather than leaving it.
        banner.direction = 5;
        WebGameParser::parseWebGame(jsonObject(json.constData()), WebGameParser::Banner, &banner);
        QCOMPARE(banner.url, QStringLiteral("b.png"));
        QCOMPARE(banner.direction, direction);
    }

    void otherKindsChangeNothing()
    {
        BannerImage banner;
        banner.url = QStringLiteral("kept");
        // Kinds 4 and -1 match no branch of the parser, and a null target with the Banner kind is
        // accepted; none of the three calls changes url.
        WebGameParser::parseWebGame(jsonObject("{'url':'new'}"), 4, &banner);
        WebGameParser::parseWebGame(jsonObject("{'url':'new'}"), -1, &banner);
        WebGameParser::parseWebGame(jsonObject("{'url':'new'}"), WebGameParser::Banner, nullptr);
        QCOMPARE(banner.url, QStringLiteral("kept"));
    }
};

// QTEST_APPLESS_MAIN creates no application object, which is enough because the parser only reads
// JSON.
QTEST_APPLESS_MAIN(TestWebGameParser)
#include "tst_webgameparser.moc"
