/*
 * Starts the real Farplay binary (VD_FARPLAY) as child processes, each test in a fresh TestHome
 * with its own config, launch folder, socket and log. The child learns its server name, mutex
 * name, default URL and debug port from an ini file whose path is passed in VELMORA_CONFIG. Tests
 * place launch descriptions in the launch folder, start a first instance and optionally forward
 * arguments through a short-lived second one. They then read results from farplay.log, from the
 * files left behind or from a loopback HTTP server's request counts. Started processes live in
 * m_running until cleanup, which drops them before the home they run in.
 */
#include "bserver.h"
#include "localhttpserver.h"
#include "ownedprocess.h"
#include "testhome.h"
#include "weston.h"
#include "xinput.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

// One timeout, in milliseconds, shared by process starts and log waits.
constexpr int kStartMs = 30000;

} // namespace

// Real Farplay processes in a home of their own: the launch argument rules, the single
// instance, the window list, and the developer tools switch.
class TestFarplayProcess : public QObject
{
    Q_OBJECT

private slots:
    // The debug port 0 here is later overwritten by the tests that need a real one. The launch
    // folder must exist before writeLaunch, which does not create directories.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->isValid());
        writeConfig(0);
        QVERIFY(QDir().mkpath(launchFolder()));
    }

    void cleanup()
    {
        // Processes go first, so none is still running when its home directory is removed.
        m_running.clear();
        m_home.reset();
    }

    // Only a.json is opened, and its file is deleted once read. b.json stays untouched and never
    // shows in the log.
    void firstStartOpensOnlyTheFirstArgument()
    {
        writeLaunch("a.json", "{'package_name':'com.a','cloud_app_url':'about:blank','game_name':'A'}");
        writeLaunch("b.json", "{'package_name':'com.b','cloud_app_url':'about:blank','game_name':'B'}");
        start({"a.json", "b.json"});
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened: com.a"), kStartMs);
        QVERIFY(!QFile::exists(launchFolder() + "/a.json"));
        QVERIFY(QFile::exists(launchFolder() + "/b.json"));
        QVERIFY(!logHas("com.b"));
    }

    // The first instance has no arguments. The second forwards only its last argument,
    // percent-decoded: "%41b.json" becomes "Ab.json", so the first argument plays no part.
    void secondStartForwardsItsLastArgumentDecoded()
    {
        start({});
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened:"), kStartMs);
        writeLaunch("Ab.json", "{'package_name':'com.forwarded','cloud_app_url':'about:blank'}");
        QProcess second;
        second.start(QStringLiteral(VD_FARPLAY), {QStringLiteral("ignored.json"), QStringLiteral("%41b.json")});
        QVERIFY(second.waitForFinished(kStartMs));
        // -1 as an 8-bit exit status reads as 255.
        QCOMPARE(second.exitCode(), 255);  // -1
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened: com.forwarded"), kStartMs);
    }

    // The first Farplay holds its name but does not listen yet (it is still starting): a
    // second start keeps trying, as the launcher's does, instead of losing its argument.
    void secondStartWaitsForAFirstThatIsStillStarting()
    {
        // The helper takes the mutex name from writeConfig and prints "owned" once it holds it, so
        // Farplay finds a first instance that is not yet listening.
        const OwnedProcess holder(new QProcess);
        holder->start(QStringLiteral(MUTEXHOLDER_PATH), {mutexName()});
        QVERIFY(holder->waitForReadyRead(10000));
        QCOMPARE(holder->readLine().trimmed(), QByteArray("owned"));

        const OwnedProcess second(new QProcess);
        second->start(QStringLiteral(VD_FARPLAY), {QStringLiteral("late.json")});
        QVERIFY(second->waitForStarted());
        QTest::qWait(1500);  // well past its start: a second start that gave up has ended by now
        QStringList received;
        BServer first;
        connect(&first, &BServer::messageReceived, [&received](const QString& text) { received << text; });
        // Same socket path as FarplayServerName in writeConfig. Listening this late stands in for
        // a first instance that has finished starting.
        first.start(m_home->runtime() + QStringLiteral("/farplay.sock"));
        // Exactly one message, holding the argument, must arrive after the 1.5 s wait.
        QTRY_COMPARE_WITH_TIMEOUT(received, QStringList{"late.json"}, kStartMs);
        QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, kStartMs);  // served meanwhile
        QCOMPARE(second->exitCode(), 255);
    }

    // A pop-up (or the developer tools) does not keep Farplay running once its last game
    // window has closed: here a sign-in window closed by the control file, its pop-up open.
    void popupDoesNotKeepFarplayRunning()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        // The provider's window opens at the user's click, as pop-ups do.
        server.setRoute(QStringLiteral("/signin"),
                        "<html><body style='margin:0;height:100%'>sign in<script>document.body.onclick = function () {"
                        " window.open('/popup', 'p', 'width=400,height=300'); };</script></body></html>");
        server.setRoute(QStringLiteral("/popup"), "<html><body>provider</body></html>");
        // The "fromCloudLogin" type gives the window the title "Sign in Velmora Deck", which is
        // the title XInput clicks by.
        writeLaunch("in.json", QStringLiteral("{'package_name':'com.in','type':'fromCloudLogin','cloud_app_url':'%1'}")
                                   .arg(server.url(QStringLiteral("/signin")).toString())
                                   .toUtf8()
                                   .constData());
        start({"in.json"});
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(QStringLiteral("/signin")), 1, kStartMs);
        // The user clicks until the page, shown once it has loaded, takes a click.
        QElapsedTimer clock;
        clock.start();
        // The page takes clicks only once it has loaded, so clicking repeats every 250 ms until
        // the pop-up is requested or kStartMs passes.
        while (server.requestCount(QStringLiteral("/popup")) == 0 && !clock.hasExpired(kStartMs)) {
            XInput::clickWindow(QStringLiteral("Sign in Velmora Deck"), QPoint(400, 300));
            QTest::qWait(250);
        }
        QVERIFY(server.requestCount(QStringLiteral("/popup")) > 0);
        // The control file closes the sign-in window while its pop-up stays open. The whole
        // process must then end on its own, without crashing.
        QVERIFY(m_home->writeControl("2"));
        QTRY_COMPARE_WITH_TIMEOUT(m_running.back()->state(), QProcess::NotRunning, kStartMs);
        QCOMPARE(m_running.back()->exitStatus(), QProcess::NormalExit);
    }

    // A second launch with the same package_name raises the open window instead of opening another
    // one. "window opened" is logged only once.
    void samePackageRaisesItsWindow()
    {
        writeLaunch("one.json", "{'package_name':'com.same','cloud_app_url':'about:blank'}");
        writeLaunch("two.json", "{'package_name':'com.same','cloud_app_url':'about:blank'}");
        start({"one.json"});
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened: com.same"), kStartMs);
        forward("two.json");
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window raised: com.same"), kStartMs);
        QCOMPARE(log().count("[farplay] window opened:"), 1);
    }

    // Launches without a package name never match each other, so each gets a window. The second is
    // placed 30 px right and down from the first, as read back from the log.
    void emptyPackagesGetTwoWindowsCascaded()
    {
        writeLaunch("one.json", "{'cloud_app_url':'about:blank'}");
        writeLaunch("two.json", "{'cloud_app_url':'about:blank'}");
        start({"one.json"});
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened:"), kStartMs);
        forward("two.json");
        QTRY_COMPARE_WITH_TIMEOUT(log().count("[farplay] window opened:"), 2, kStartMs);
        const QList<QPoint> places = positions();
        QCOMPARE(places.size(), 2);
        QCOMPARE(places.at(1), places.at(0) + QPoint(30, 30));
    }

    // Unparsable JSON is still deleted, and the default URL from writeConfig opens instead.
    void invalidDescriptionIsDeletedAndTheDefaultPageOpens()
    {
        writeLaunch("bad.json", "{ not json");
        start({"bad.json"});
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened:  http://127.0.0.1:9/default/"), kStartMs);
        QVERIFY(!QFile::exists(launchFolder() + "/bad.json"));
    }

    // A name that climbs out of the launch folder is rejected by name before any file is touched.
    // The file outside is kept, and a window still opens.
    void argumentsOutsideTheFolderDeleteNothing()
    {
        const QString victim = m_home->data() + QStringLiteral("/VelmoraDeck/keep.json");
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{'package_name':'com.outside'}");
        file.close();
        start({"../keep.json"});
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened:"), kStartMs);
        QVERIFY(QFile::exists(victim));
        QVERIFY(logHas("not a launch description name"));
    }

    // Only a small regular file of the launch folder is read: a link out, a FIFO and an
    // oversized file are refused at once, the default page opens and nothing outside is read.
    void launchDescriptionIsOnlyASmallPlainFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link out of the folder") << "link";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("larger than the cap") << "large";
    }
    // Each row puts something other than a small regular file at x.json. The link points at a file
    // whose URL and package differ from the default. A FIFO would block a plain read. The large
    // file is padded with 100 KiB.
    void launchDescriptionIsOnlyASmallPlainFile()
    {
        QFETCH(QString, kind);
        const QString outside = m_home->path() + QStringLiteral("/outside.json");
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"package_name\":\"com.outside\",\"cloud_app_url\":\"http://127.0.0.1:9/outside/\"}");
        file.close();
        const QString path = launchFolder() + QStringLiteral("/x.json");
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(outside, path));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            writeLaunch("x.json", QByteArray("{'package_name':'com.large','cloud_app_url':'about:blank','pad':'")
                                      .append(QByteArray(100 * 1024, 'x'))
                                      .append("'}")
                                      .constData());
        }
        start({"x.json"});
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened:  http://127.0.0.1:9/default/"), kStartMs);
        QVERIFY(!logHas("com.outside") && !logHas("com.large"));
        QVERIFY(QFile::exists(outside));
        // QFileInfo::exists follows links and is false for a dangling one, so isSymLink is checked
        // as well to catch a link left behind.
        QVERIFY(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink());  // the name is gone
    }

    // The engine's tracing is off unless a logging rule turns it on, without a rebuild.
    void loggingRuleTurnsEngineTracingOn_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<bool>("traced");
        QTest::newRow("no rule") << QByteArray() << false;
        QTest::newRow("engine debug") << QByteArray("velmora.engine.debug=true") << true;
    }

    void loggingRuleTurnsEngineTracingOn()
    {
        QFETCH(QByteArray, rules);
        QFETCH(bool, traced);
        // The default environment argument of start is taken at the call, so the rule reaches only
        // this child. Unsetting it right away keeps it out of later tests.
        qputenv("QT_LOGGING_RULES", rules);
        start({});
        qunsetenv("QT_LOGGING_RULES");
        QTRY_VERIFY_WITH_TIMEOUT(logHas("velmora.farplay: [farplay] window opened:"), kStartMs);
        if (traced) {
            QTRY_VERIFY_WITH_TIMEOUT(logHas("velmora.engine: browser 1 load status"), kStartMs);
        } else {
            // A negative result can only be waited out: after 3 s, no "browser" trace may appear.
            QTest::qWait(3000);  // the page's loads have come and gone, untraced
            QVERIFY(!logHas("velmora.engine: browser"));
        }
    }

    void debugPortEnablesTheDeveloperTools_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("9999") << 9999 << true;
        QTest::newRow("other") << 9222 << false;
    }

    // Only port 9999 turns on the developer tools. writeConfig rewrites the ini file before the
    // start.
    void debugPortEnablesTheDeveloperTools()
    {
        QFETCH(int, port);
        QFETCH(bool, enabled);
        writeConfig(port);
        start({});
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened:"), kStartMs);
        QCOMPARE(logHas("developer tools open with F12"), enabled);
    }

    // On a Wayland session Farplay runs through XWayland, where pointer lock works; on
    // Wayland itself (no XWayland, or the user's choice) a game asking for it is refused with
    // one line instead of being granted a lock that lets the pointer escape.
    // On a display with no GPU and no scale of the desktop's (Xvfb: llvmpipe, 100 dpi, no
    // Xft.dpi), Farplay takes the lean path by itself; the user's own choices win.
    void displayWithoutGpuOrScale_data()
    {
        QTest::addColumn<bool>("userChose");
        QTest::newRow("left to Farplay") << false;
        QTest::newRow("chosen by the user") << true;
    }

    // Setting QT_QUICK_BACKEND and QT_SCALE_FACTOR counts as the user's choice. Farplay must then
    // neither pick the software renderer nor log the whole-pixel scale line.
    void displayWithoutGpuOrScale()
    {
        QFETCH(bool, userChose);
        writeLaunch("d.json", "{'package_name':'com.d','cloud_app_url':'about:blank'}");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (userChose) {
            environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
        }
        start({QStringLiteral("d.json")}, environment);
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened: com.d"), kStartMs);
        // On failure the full log is printed, to show which path was taken.
        QTRY_VERIFY2_WITH_TIMEOUT(logHas(userChose ? "[engine] Qt Quick back end chosen by the user (QT_QUICK_BACKEND)"
                                                   : "[engine] Qt Quick renders in software on its render thread - "
                                                     "OpenGL here is llvmpipe"),
                                  qPrintable(log()), kStartMs);
        QCOMPARE(logHas("[farplay] display scale in whole pixels - the X display sets no Xft.dpi"), !userChose);
    }

    void waylandSessionUsesXWayland_data()
    {
        QTest::addColumn<bool>("xwayland");
        QTest::addColumn<QByteArray>("userChoice");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("lock");
        QTest::newRow("with XWayland") << true << QByteArray() << "xcb - a Wayland session, run through XWayland"
                                       << "granted to";
        QTest::newRow("without XWayland") << false << QByteArray() << "wayland - a Wayland session without XWayland"
                                          << "refused to %1 - Qt's Wayland platform cannot hold the pointer";
        QTest::newRow("Wayland chosen by the user") << true << QByteArray("wayland")
                                                    << "wayland - chosen by the user (QT_QPA_PLATFORM)"
                                                    << "refused to %1 - Qt's Wayland platform cannot hold the pointer";
    }

    // Weston runs as a nested Wayland session. QT_QPA_PLATFORM is removed, so only the userChoice
    // row sets it, and DISPLAY is present only when XWayland is to be found.
    void waylandSessionUsesXWayland()
    {
        QFETCH(bool, xwayland);
        QFETCH(QByteArray, userChoice);
        QFETCH(QString, platform);
        QFETCH(QString, lock);
        Weston weston;
        QVERIFY2(weston.start(), qPrintable(weston.log()));
        LocalHttpServer game;
        QVERIFY(game.listen());
        game.setRoute(QStringLiteral("/"), "<html><body style='margin:0;height:100%;background:#246'><script>"
                                           "document.body.onclick = function () { document.body.requestPointerLock(); };"
                                           "</script></body></html>");
        writeLaunch("w.json", QStringLiteral("{'package_name':'com.w','cloud_app_url':'%1'}")
                                  .arg(game.url().toString()).toUtf8().constData());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), weston.runtimeDir());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), weston.waylandDisplay());
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.engine.debug=true"));
        if (!userChoice.isEmpty())
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(userChoice));
        if (xwayland)
            environment.insert(QStringLiteral("DISPLAY"), weston.xDisplay());
        else
            environment.remove(QStringLiteral("DISPLAY"));
        start({QStringLiteral("w.json")}, environment);
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[farplay] window opened: com.w"), kStartMs);
        QVERIFY2(logHas(qPrintable(QStringLiteral("[farplay] Qt platform ") + platform)), qPrintable(log()));
        // The page shows; a click of the player's in the middle of weston's screen lands on it
        // wherever weston placed the window (larger than half the screen each way).
        QTRY_VERIFY_WITH_TIMEOUT(logHas("velmora.engine: browser 1 load status 2"), kStartMs);
        // In the refusal rows the page's origin fills %1.
        const QString expected = QStringLiteral("[engine] pointer lock ") + lock.arg(originOf(game.url()));
        // Clicking repeats under QTRY, and each click waits up to 2 s for the lock line, because
        // an early click may come before the page takes input.
        QTRY_VERIFY2_WITH_TIMEOUT(XInput::clickAt(QPoint(Weston::kWidth / 2, Weston::kHeight / 2))
                                      && QTest::qWaitFor([&] { return log().contains(expected); }, 2000),
                                  qPrintable(log()), kStartMs);
    }

private:
    // Keeps the scheme, host and port, which is the form the pointer lock lines use.
    static QString originOf(const QUrl& url) { return url.adjusted(QUrl::RemovePath).toString(); }

    QString launchFolder() const { return m_home->data() + QStringLiteral("/VelmoraDeck/LocalGames"); }

    // Keyed to this home object's address, so the name changes along with the home.
    QString mutexName() const { return QStringLiteral("farplay.test.%1").arg(quintptr(m_home.get())); }

    void writeConfig(int debugPort)
    {
        QFile config(m_home->path() + QStringLiteral("/velmora.ini"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[config]\nFarplayServerName=%1/farplay.sock\nFarplayMutexName=%2\n"
                                    "FarplayDefaultUrl=http://127.0.0.1:9/default/\nRemoteDebugPort=%3\n")
                         .arg(m_home->runtime(), mutexName())
                         .arg(debugPort)
                         .toUtf8());
        config.close();
        // Set in this process, so each child started with systemEnvironment() inherits it.
        qputenv("VELMORA_CONFIG", config.fileName().toLocal8Bit());
    }

    void writeLaunch(const char* name, const char* json)
    {
        QFile file(launchFolder() + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Tests write JSON with single quotes for readability, and every single quote becomes a
        // double quote here.
        file.write(QByteArray(json).replace('\'', '"'));
    }

    void start(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        OwnedProcess process(new QProcess);
        process->setProcessEnvironment(environment);
        process->setProgram(QStringLiteral(VD_FARPLAY));
        process->setArguments(arguments);
        // Output goes to files, so a child never blocks on a full pipe. The log checked is
        // farplay.log, not these files.
        process->setStandardOutputFile(m_home->path() + QStringLiteral("/farplay.out"));
        process->setStandardErrorFile(m_home->path() + QStringLiteral("/farplay.err"));
        process->start();
        QVERIFY(process->waitForStarted());
        // Kept in m_running, so the process keeps running after this method returns.
        m_running.push_back(std::move(process));
    }

    void forward(const char* argument)
    {
        // A short-lived second instance hands its argument to the running one and exits with 255.
        QProcess second;
        second.start(QStringLiteral(VD_FARPLAY), {QLatin1String(argument)});
        QVERIFY(second.waitForFinished(kStartMs));
        QCOMPARE(second.exitCode(), 255);
    }

    QString log() const
    {
        // Read again on each call, so QTRY loops see new lines. Empty when the log does not exist
        // yet.
        QFile file(m_home->data() + QStringLiteral("/VelmoraDeck/logs/farplay.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    bool logHas(const char* text) const { return log().contains(QLatin1String(text)); }

    QList<QPoint> positions() const
    {
        QList<QPoint> places;
        // Takes the "at x,y" coordinates of each opened window in log order. Negative coordinates
        // are allowed.
        const QRegularExpression at(QStringLiteral("window opened: .* at (-?\\d+),(-?\\d+)"));
        auto matches = at.globalMatch(log());
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            places.append(QPoint(match.captured(1).toInt(), match.captured(2).toInt()));
        }
        return places;
    }

    std::unique_ptr<TestHome> m_home;
    std::vector<OwnedProcess> m_running;
};

// The test process itself shows no widgets, since the windows belong to the Farplay children.
QTEST_GUILESS_MAIN(TestFarplayProcess)
#include "tst_farplayprocess.moc"
