#include "fakelauncher.h"
#include "hubcore.h"
#include "localhttpserver.h"
#include "logcapture.h"
#include "pageprobe.h"
#include "probesite.h"
#include "remixerypage.h"
#include "testhome.h"
#include "testjson.h"
#include "trustedorigins.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QWebEngineView>
#include <QtTest>

namespace {

const QString kRefused = QStringLiteral("[RM] not loaded in the Remixery view, another origin:");

QByteArray resource(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The origin as log lines and QUrl print it: scheme, host and port.
QString originOf(const QUrl& url)
{
    return url.toString(QUrl::RemovePath | QUrl::RemoveQuery);
}

// A point of an element of the main frame, in the view's coordinates; script: an
// expression giving the element's client rectangle.
QPoint centreOf(const PageProbe& probe, const QString& rectangle)
{
    const QVariantList box = probe.evaluate(QStringLiteral("(function () { var r = %1;"
                                                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                                .arg(rectangle))
                                 .toList();
    return box.size() == 2 ? QPoint(box.at(0).toInt(), box.at(1).toInt()) : QPoint(-1, -1);
}

// Whether the page's request reaches the client and its reply comes back.
bool answersRequests(const PageProbe& probe)
{
    probe.send(jsonText("{'event':'getLanguage','callbackEvent':'cb-language'}"));
    return events(probe.receivedUpTo(QStringLiteral("cb-language"))).contains(QStringLiteral("cb-language"));
}

// The Remixery view made for url, with the launcher's plug-ins faked and the log recorded.
struct ShownApplication
{
    explicit ShownApplication(const QUrl& url)
        : remixery(url)
    {
    }

    FakeLauncher launcher;
    LogCapture log;
    RemixeryPage remixery;
    const PageProbe probe{remixery.page()};
};

} // namespace

// Which documents the Remixery view shows and lets use its bridge, on Qt WebEngine with
// real pages on loopback servers: the web application's address and its redirects, links,
// and the frames of other origins that mod pages embed.
class TestRemixeryOrigins : public QObject
{
    Q_OBJECT

public slots:
    void recordOpenedUrl(const QUrl& url) { m_opened.append(url); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        const QSslCertificate certificate(resource(QStringLiteral(":/tls/loopback.crt")));
        const QSslKey key(resource(QStringLiteral(":/tls/loopback.key")), QSsl::Rsa);
        QVERIFY(!certificate.isNull() && !key.isNull());
        // Chromium takes the loopback certificate of this test, and no other one it cannot verify.
        const QByteArray spki = QCryptographicHash::hash(certificate.publicKey().toDer(), QCryptographicHash::Sha256);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --ignore-certificate-errors-spki-list=" + spki.toBase64());

        for (LocalHttpServer* server : {&m_server, &m_platform, &m_foreign}) {
            QVERIFY(serveBridgeProbe(*server));
            server->setRoute(QStringLiteral("/frame"), resource(QStringLiteral(":/probe/frameprobe.html")));
        }
        m_server.setTls(certificate, key);
        // One of the platform's own services, as the host map names it.
        Hubcore::instance()->setAppconfigValue(GameListService, m_platform.url(QStringLiteral("/api")).toString());
        for (const char* scheme : {"http", "https", "velmoradeck"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "recordOpenedUrl");
    }

    void cleanupTestCase()
    {
        for (const char* scheme : {"http", "https", "velmoradeck"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    void init()
    {
        Hubcore::instance()->setAppconfigValue(DomainTestHost, m_server.url().toString());
        m_opened.clear();
    }

    // Which addresses count as trusted, for an application address and a host map.
    void trustedOriginsOf_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("trusted");
        const QString app = QStringLiteral("http://app.test:8080/remixery/");
        QTest::newRow("own origin, another path") << app << "http://app.test:8080/other?x=1" << true;
        QTest::newRow("host in capitals") << app << "http://APP.test:8080/" << true;
        QTest::newRow("user info") << app << "http://someone@app.test:8080/" << true;
        QTest::newRow("https on its port") << app << "https://app.test/" << true;
        QTest::newRow("https on the application's port") << app << "https://app.test:8080/" << true;
        QTest::newRow("https on another port") << app << "https://app.test:9443/" << false;
        QTest::newRow("http on another port") << app << "http://app.test:9090/" << false;
        QTest::newRow("another host") << app << "http://other.test:8080/" << false;
        QTest::newRow("a host that begins alike") << app << "http://app.test.other.test:8080/" << false;
        QTest::newRow("another scheme") << app << "ftp://app.test:8080/" << false;
        QTest::newRow("a local file") << app << "file:///etc/passwd" << false;
        QTest::newRow("default port: https") << "http://app.test/" << "https://app.test/" << true;
        QTest::newRow("default port: https on 80") << "http://app.test/" << "https://app.test:80/" << false;
        QTest::newRow("a platform host") << app << "http://region.test/sign-in" << true;
        QTest::newRow("a platform host over https") << app << "https://region.test/" << false;
        QTest::newRow("a platform host's port") << app << "https://login.test:8443/" << true;
        QTest::newRow("a host that is no web address") << app << "ftp://files.test/" << false;
    }

    void trustedOriginsOf()
    {
        QFETCH(QString, application);
        QFETCH(QString, url);
        QFETCH(bool, trusted);
        LogCapture log;
        const QMap<QString, QString> hosts{{QStringLiteral("Region"), QStringLiteral("http://region.test/api/")},
                                           {QStringLiteral("Login"), QStringLiteral("https://login.test:8443")},
                                           {QStringLiteral("Files"), QStringLiteral("ftp://files.test/")}};
        const TrustedOrigins origins(QUrl(application), hosts);
        QCOMPARE(origins.contains(QUrl(url)), trusted);
        QCOMPARE(log.count(QStringLiteral("[RM] host \"Files\" is not a web address, not trusted")), 1);
    }

    // The application's address answering with a redirect within the platform: the page
    // it leads to shows and talks to the client.
    void trustedRedirectsLoadWithTheBridge_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QUrl>("landing");
        m_server.setRedirect(QStringLiteral("/upgrade"), m_server.secureUrl(QStringLiteral("/remixery")));
        m_server.setRedirect(QStringLiteral("/region"), m_platform.url(QStringLiteral("/remixery")));
        m_server.setRedirect(QStringLiteral("/upgrade-then-region"), m_server.secureUrl(QStringLiteral("/region")));
        QTest::newRow("https on the same host") << "/upgrade" << m_server.secureUrl(QStringLiteral("/remixery"));
        QTest::newRow("a platform host") << "/region" << m_platform.url(QStringLiteral("/remixery"));
        QTest::newRow("https, then a platform host")
            << "/upgrade-then-region" << m_platform.url(QStringLiteral("/remixery"));
    }

    void trustedRedirectsLoadWithTheBridge()
    {
        QFETCH(QString, path);
        QFETCH(QUrl, landing);
        ShownApplication shown(m_server.url(path));
        QVERIFY(shown.probe.waitUntilReady());
        QCOMPARE(shown.remixery.page()->url(), landing);
        QTRY_VERIFY(shown.remixery.view()->isVisible());

        shown.probe.send(jsonText("{'event':'callClientToLogin','callbackEvent':'asked'}"));
        QCOMPARE(events(shown.probe.receivedUpTo(QStringLiteral("asked"))), QStringList{"asked"});
        shown.remixery.manager->sendMessage(8, QStringLiteral("pushed"), {});
        QCOMPARE(events(shown.probe.receivedUpTo(QStringLiteral("pushed"))), (QStringList{"asked", "pushed"}));
        QVERIFY(shown.launcher.journal.contains(QStringLiteral("requestLogin()")));
        QCOMPARE(shown.log.count(kRefused), 0);
        QCOMPARE(shown.log.count(kLoadFail), 0);
    }

    // The application's address leading to another origin: the offline page at once, not a
    // blank pane until the time-outs and retries have run out.
    void foreignRedirectOfTheApplicationShowsTheOfflinePage()
    {
        m_server.setRedirect(QStringLiteral("/moved"), m_foreign.url(QStringLiteral("/remixery")));
        ShownApplication shown(m_server.url(QStringLiteral("/moved")));
        QTRY_VERIFY_WITH_TIMEOUT(isOfflinePage(shown.remixery.page()->requestedUrl()), 15000);
        QVERIFY(shown.probe.waitUntil(QStringLiteral("!document.getElementById('retry').disabled")));
        QTRY_VERIFY(shown.remixery.view()->isVisible());
        QVERIFY(shown.launcher.journal.contains(QStringLiteral("closeBootAnimation(true)")));

        // Neither a failed load nor a time-out came first, and the other origin was never asked.
        QCOMPARE(shown.log.count(kLoadFail), 0);
        QCOMPARE(shown.log.count(kLookup), 1);
        QCOMPARE(m_foreign.requestCount(QStringLiteral("/remixery")), 0);
        // A line for each refused load, naming the origin.
        const QStringList refusals = shown.log.lines().filter(kRefused);
        QVERIFY(!refusals.isEmpty());
        QVERIFY(refusals.size() <= m_server.requestCount(QStringLiteral("/moved")));
        for (const QString& line : refusals)
            QVERIFY2(line.contains(originOf(m_foreign.url())), qPrintable(line));
    }

    // A page showing that sends the view elsewhere stays; without the user's own click or
    // key, nothing reaches the desktop's browser either.
    void otherOriginsAreNotLoaded_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("page, by script") << "location.href = '%1'; true";
        QTest::newRow("page, by a script's click on a link")
            << "var a = document.createElement('a'); a.href = '%1'; document.body.appendChild(a); a.click(); true";
        // The application's own address answering with a redirect to the other origin.
        m_server.setRedirect(QStringLiteral("/elsewhere"), m_foreign.url(QStringLiteral("/remixery")));
        QTest::newRow("page, by a redirect") << "location.href = '/elsewhere?to=%1'; true";
    }

    void otherOriginsAreNotLoaded()
    {
        QFETCH(QString, script);
        ShownApplication shown(m_server.url(QStringLiteral("/remixery")));
        QVERIFY(shown.probe.waitUntilReady());
        const int before = m_foreign.requestCount(QStringLiteral("/remixery"));
        shown.probe.evaluate(script.arg(m_foreign.url(QStringLiteral("/remixery")).toString()));
        QTRY_COMPARE(shown.log.count(kRefused), 1);
        // One line, naming the origin.
        QVERIFY(shown.log.lines().filter(kRefused).first().contains(originOf(m_foreign.url())));
        QCOMPARE(m_foreign.requestCount(QStringLiteral("/remixery")), before);
        QCOMPARE(shown.remixery.page()->url(), m_server.url(QStringLiteral("/remixery")));
        QCOMPARE(m_opened, QList<QUrl>());
        // The page itself still talks to the client.
        QVERIFY(answersRequests(shown.probe));
    }

    // A link to another origin that the user follows with a click or a key opens in the
    // desktop's browser, once for each time the user acted.
    void linkTheUserFollowsOpensInTheDesktopBrowser_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click") << false;
        QTest::newRow("Enter on the focused link") << true;
    }

    void linkTheUserFollowsOpensInTheDesktopBrowser()
    {
        QFETCH(bool, byKey);
        ShownApplication shown(m_server.url(QStringLiteral("/remixery")));
        QVERIFY(shown.probe.waitUntilReady());
        const QUrl other = m_foreign.url(QStringLiteral("/remixery"));
        shown.probe.evaluate(QStringLiteral("var a = document.createElement('a'); a.id = 'out'; a.href = '%1';"
                                      " a.textContent = 'mod page'; a.style = 'position: absolute; left: 10px;"
                                      " top: 10px; width: 200px; height: 40px; display: block';"
                                      " document.body.appendChild(a); true")
                           .arg(other.toString()));
        QWidget* input = shown.remixery.view()->focusProxy();
        QVERIFY(input);
        if (byKey) {
            shown.remixery.view()->setFocus();
            QVERIFY(shown.probe.evaluate(QStringLiteral("document.getElementById('out').focus();"
                                                  " document.activeElement.id")) == QStringLiteral("out"));
            QTest::keyClick(input, Qt::Key_Return);
        } else {
            const QPoint link = centreOf(shown.probe, QStringLiteral("document.getElementById('out').getBoundingClientRect()"));
            QTest::mouseClick(input, Qt::LeftButton, {}, link);
        }
        QTRY_COMPARE(m_opened, QList<QUrl>{other});

        // The user acted once: a script's click that follows opens nothing more.
        shown.probe.evaluate(QStringLiteral("document.getElementById('out').click(); true"));
        QTRY_COMPARE(shown.log.count(kRefused), 2);
        QCOMPARE(m_opened, QList<QUrl>{other});
        QCOMPARE(shown.remixery.page()->url(), m_server.url(QStringLiteral("/remixery")));
    }

    // A mod page embeds another site's frame: it loads and shows, but the bridge neither
    // hears it nor tells it anything, while the page itself talks to the client as before.
    void foreignFrameShowsButIsCutOffFromTheBridge()
    {
        ShownApplication shown(m_server.url(QStringLiteral("/remixery")));
        QVERIFY(shown.probe.waitUntilReady());
        embedFrame(shown.probe, m_foreign.url(QStringLiteral("/frame")));
        QVERIFY(shown.probe.waitUntil(QStringLiteral("window.frameReport && window.frameReport.shown")));
        QCOMPARE(frameReport(shown.probe).value("origin").toString(), originOf(m_foreign.url()));
        qInfo() << "the frame's web channel transport:" << frameReport(shown.probe).value("transport").toBool();

        // The frame's requests went out when it loaded; anything they started would be
        // queued before what the page asks now.
        shown.probe.send(jsonText("{'event':'getLanguage','callbackEvent':'page-language'}"));
        QCOMPARE(events(shown.probe.receivedUpTo(QStringLiteral("page-language"))), QStringList{"page-language"});
        shown.remixery.manager->sendMessage(8, QStringLiteral("pushed"), {});
        QCOMPARE(events(shown.probe.receivedUpTo(QStringLiteral("pushed"))), (QStringList{"page-language", "pushed"}));
        QVERIFY(!shown.launcher.journal.contains(QStringLiteral("requestLogin()")));

        // Nothing reached the frame: not the page's reply, not the push.
        QTest::qWait(300);  // nothing more arrives
        const QJsonObject report = frameReport(shown.probe);
        QCOMPARE(report.value("received").toArray(), QJsonArray());
        QCOMPARE(report.value("channel").toBool(), false);
        QCOMPARE(events(shown.probe.received()), (QStringList{"page-language", "pushed"}));
        QCOMPARE(shown.log.count(kRefused), 0);
    }

    // The frames a page makes of its own data load as they do in a browser.
    void framesWithoutAWebAddressLoad_data()
    {
        QTest::addColumn<QString>("source");  // how the frame's src or srcdoc is set
        const QString report = QStringLiteral("<script>parent.postMessage({ frameReport: { loaded: true } }, \\'*\\');</script>");
        QTest::newRow("data") << QStringLiteral("f.src = 'data:text/html,' + encodeURIComponent('%1')").arg(report);
        QTest::newRow("blob") << QStringLiteral("f.src = URL.createObjectURL(new Blob(['%1'], { type: 'text/html' }))")
                                     .arg(report);
    }

    void framesWithoutAWebAddressLoad()
    {
        QFETCH(QString, source);
        ShownApplication shown(m_server.url(QStringLiteral("/remixery")));
        QVERIFY(shown.probe.waitUntilReady());
        shown.probe.evaluate(QStringLiteral("window.frameReport = null; window.addEventListener('message', function (e) {"
                                            "  if (e.data && e.data.frameReport) window.frameReport = e.data.frameReport; });"
                                            " var f = document.createElement('iframe'); %1; document.body.appendChild(f); true")
                                 .arg(source));
        QVERIFY(shown.probe.waitUntil(QStringLiteral("window.frameReport && window.frameReport.loaded")));
        QCOMPARE(shown.log.count(QStringLiteral("not loaded")), 0);
    }

    // A frame of another origin that tries to take the whole view: the page stays, and the
    // frame never hands anything to the desktop without the user.
    void foreignFrameCannotNavigateTheView_data()
    {
        QTest::addColumn<QString>("query");    // the frame's
        QTest::addColumn<QString>("click");    // the frame's element the user clicks; empty: none
        QTest::addColumn<QString>("refusal");  // the client's log line; empty: the engine stops it first
        // Chromium itself keeps a frame of another site from moving the view without the user.
        QTest::newRow("at once, by script") << "leave=%1" << "" << "";
        QTest::newRow("by script, after the user's click in the frame") << "top=%1" << "top" << kRefused;
        QTest::newRow("a link to the launcher's own scheme, clicked")
            << "top=%1" << "scheme" << "[RM] not loaded in a frame of the Remixery view, not a web document: \"velmoradeck:";
    }

    void foreignFrameCannotNavigateTheView()
    {
        QFETCH(QString, query);
        QFETCH(QString, click);
        QFETCH(QString, refusal);
        ShownApplication shown(m_server.url(QStringLiteral("/remixery")));
        QVERIFY(shown.probe.waitUntilReady());
        const QUrl target = m_foreign.url(QStringLiteral("/target"));
        const int before = m_foreign.requestCount(QStringLiteral("/target"));
        QUrl frame = m_foreign.url(QStringLiteral("/frame"));
        frame.setQuery(query.arg(QString::fromUtf8(QUrl::toPercentEncoding(target.toString()))));
        embedFrame(shown.probe, frame);
        QVERIFY(shown.probe.waitUntil(QStringLiteral("window.frameReport && window.frameReport.shown")));

        if (!click.isEmpty()) {
            // The frame's own elements, at their place in the frame (frameprobe.html).
            const QPoint element = click == QLatin1String("top") ? QPoint(70, 25) : QPoint(70, 65);
            QTest::mouseClick(shown.remixery.view()->focusProxy(), Qt::LeftButton, {}, kFrameCorner + element);
        }
        if (!refusal.isEmpty())
            QTRY_COMPARE(shown.log.count(refusal), 1);
        QTest::qWait(500);  // nothing more arrives
        QCOMPARE(shown.log.count(kRefused), refusal == kRefused ? 1 : 0);
        QCOMPARE(shown.remixery.page()->url(), m_server.url(QStringLiteral("/remixery")));
        QCOMPARE(m_foreign.requestCount(QStringLiteral("/target")), before);
        // Nothing reached the desktop: not the launcher's own link, not the frame's choice.
        QCOMPARE(m_opened, QList<QUrl>());
        // The page is still there and still talks to the client.
        QVERIFY(answersRequests(shown.probe));
    }

private:
    // Where embedFrame puts the frame in the view.
    static constexpr QPoint kFrameCorner{0, 100};

    // Adds the frame, 300 by 200 pixels at kFrameCorner, and keeps its last report in
    // window.frameReport.
    static void embedFrame(const PageProbe& probe, const QUrl& url)
    {
        probe.evaluate(QStringLiteral("window.frameReport = null; window.addEventListener('message', function (e) {"
                                      "  if (e.data && e.data.frameReport) window.frameReport = e.data.frameReport; });"
                                      " var f = document.createElement('iframe'); f.id = 'embedded'; f.src = '%1';"
                                      " f.style = 'position: absolute; left: 0; top: 100px; width: 300px;"
                                      " height: 200px; border: 0'; document.body.appendChild(f); true")
                           .arg(url.toString()));
    }

    static QJsonObject frameReport(const PageProbe& probe)
    {
        return QJsonDocument::fromJson(
                   probe.evaluate(QStringLiteral("JSON.stringify(window.frameReport)")).toString().toUtf8())
            .object();
    }

    TestHome m_home;
    LocalHttpServer m_server;    // the web application's host, http and https
    LocalHttpServer m_platform;  // another service of the host map
    LocalHttpServer m_foreign;   // anyone else's
    QList<QUrl> m_opened;
};

VD_WEB_TEST_MAIN(TestRemixeryOrigins)

#include "tst_remixeryorigins.moc"
