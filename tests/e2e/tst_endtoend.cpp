/*
 * Runs the built programs as separate processes and checks what they record. A config file and
 * environment variables, written in initTestCase, point the launcher and its plug-ins at a fresh
 * test home, a free port and the demo web host. The plug-ins append their calls to a JSON-lines
 * journal and the programs write logs under the home's data folder, and each test polls these with
 * QTRY up to a time limit. The ordered test functions share state through m_home, m_host and the
 * two QProcess members, so each depends on the launcher started first, and the last one ends it.
 */
#include "clientrecords.h"
#include "testhome.h"
#include "testjson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QUrl>
#include <QtTest>

namespace {

// Upper limit, in milliseconds, for each wait on a step of the launcher's run.
constexpr int kStartMs = 60000;

quint16 freePort()
{
    // Listening on port 0 makes the system pick a free port. The probe releases it when it goes
    // out of scope, leaving the number for the demo server to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString programFile(const char* name)
{
    // VD_PROGRAM_DIR is a string literal fixed at build time, so the compiler joins it to "/"
    // before the name is appended.
    return QStringLiteral(VD_PROGRAM_DIR "/") + QLatin1String(name);
}

} // namespace

// The whole client as a user starts it: the launcher from its program folder with every
// stand-in and RemixeryPlugin, the demo web host, the demo page (in its self-test mode,
// which plays the first moded game once the list has shown). The test functions follow one
// launcher run from its start to its end, in order.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        const quint16 port = freePort();
        m_host = QStringLiteral("http://127.0.0.1:%1").arg(port);
        QFile config(m_home.path() + QStringLiteral("/velmora.ini"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // The first arg call fills every %1 with the host address and %2 with the runtime folder,
        // and the second fills %3 with the port. With port 40123 the mutex name becomes e2e.40123,
        // so runs on different ports get different names.
        config.write(QStringLiteral("[config]\nDomainTestHost=%1/\nLauncherServerName=%2/launcher.sock\n"
                                    "LauncherMutexName=e2e.%3\n[hosts]\nGameListService=%1\n"
                                    "RemixeryWeb=%1/remixery/?selftest=1\n")
                         .arg(m_host, m_home.runtime())
                         .arg(port)
                         .toUtf8());
        config.close();
        // These are set before any process starts, since QProcess children inherit this process's
        // environment.
        qputenv("VELMORA_CONFIG", config.fileName().toLocal8Bit());
        qputenv("VELMORA_STANDIN_JOURNAL", (m_home.path() + QStringLiteral("/journal.jsonl")).toLocal8Bit());
        // The country code reappears in the announceCountry call and the game-list address that
        // the first test checks.
        qputenv("VELMORA_GEO_ISO2", "US");

        m_server.setProgram(programFile("velmora-demo-server"));
        m_server.setArguments({QStringLiteral("--port"), QString::number(port)});
        m_server.start();
        QVERIFY(m_server.waitForStarted());
        QByteArray said;
        // Standard output may arrive in pieces, so it is gathered in said until the banner shows,
        // for at most 10 s, and the launcher starts only after that.
        QTRY_VERIFY_WITH_TIMEOUT((said += m_server.readAllStandardOutput()).contains("demo web host"), 10000);

        m_launcher.setProgram(programFile("velmora-deck"));
        m_launcher.setWorkingDirectory(QStringLiteral(VD_PROGRAM_DIR));
        // Output goes to files, so nothing has to drain the launcher's pipes while the tests wait.
        m_launcher.setStandardOutputFile(m_home.path() + QStringLiteral("/launcher.out"));
        m_launcher.setStandardErrorFile(m_home.path() + QStringLiteral("/launcher.err"));
        m_launcher.start();
        QVERIFY(m_launcher.waitForStarted());
    }

    void cleanupTestCase()
    {
        // By the last test the launcher has exited on its own. kill only reaches a process still
        // running, such as the demo server or a launcher left behind when an earlier test failed.
        for (QProcess* process : {&m_launcher, &m_server}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    void launcherShowsTheDemoPageWithTheModedGames()
    {
        // The steps are awaited in the order the launcher takes them, each with its own kStartMs
        // limit.
        QTRY_VERIFY_WITH_TIMEOUT(journalHas("mainwindow", "announceCountry", {"US"}), kStartMs);
        const QString list = m_host + QStringLiteral("/api/game/list?country=US");
        QTRY_VERIFY_WITH_TIMEOUT(journalHas("network", "finished", {"GetModedGameList", list, 200}), kStartMs);
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[demo] moded games shown: 3"), kStartMs);
        // These two checks do not wait, so both must already be recorded once the list has shown.
        QVERIFY(journalHas("mainwindow", "closeBootAnimation", {true}));
        QVERIFY(logHas("[booting time][finish]: [rm webengine] load success"));
    }

    void pageRequestReachesTheGameLibrary()
    {
        const QString apk = m_host + QStringLiteral("/apk/com.velmora.skyracer.apk");
        // This waits for the self-test page to play the first moded game. The two checks after it
        // do not wait, so those calls must be journaled by the time installOrPlay is.
        QTRY_VERIFY_WITH_TIMEOUT(journalHas("mygame", "installOrPlay",
                                            {"com.velmora.skyracer", "Sky Racer", apk, "remixery_home", "", "Pie64"}),
                                 kStartMs);
        QVERIFY(journalHas("mygame", "setShareId", {"com.velmora.skyracer", "1"}));
        QVERIFY(journalHas("strategy", "reportLaunch", {"Pie64", "com.velmora.skyracer", 1, 5}));
        // The page logs the launcher's reply, which closes the round trip from page to game
        // library and back.
        QTRY_VERIFY_WITH_TIMEOUT(logHas("[demo] selftest reply for installOrPlayAppforVm"), kStartMs);
    }

    void cloudGameOpensInFarplay()
    {
        // The game library starts Farplay with a launch description; its window opens on the
        // game's page from the demo host.
        QTRY_VERIFY_WITH_TIMEOUT(journalHas("mygame", "startFarplay", {"com.velmora.skyracer.json", true}), kStartMs);
        const QString page = m_host + QStringLiteral("/farplay/?game=com.velmora.skyracer");
        QTRY_VERIFY_WITH_TIMEOUT(farplayLogHas("[farplay] window opened: com.velmora.skyracer " + page), kStartMs);
    }

    void secondStartsReachTheMainWindow_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QJsonArray>("args");
        QTest::newRow("page") << "-remixery" << "onShowGameType" << QJsonArray{8};
        QTest::newRow("deep link") << QString::fromLatin1(jsonText("VelmoraDeck:{'event':'launchApp','data':{'pkg':'com.velmora.farmtown','linkValue':'mods/7'}}"))
                                   << "onDeepLink" << QJsonArray{"com.velmora.farmtown", "", "mods/7"};
    }

    void secondStartsReachTheMainWindow()
    {
        QFETCH(QString, argument);
        QFETCH(QString, call);
        QFETCH(QJsonArray, args);
        // A second start with the argument must exit normally with code 0 within 30 s. The first
        // launcher, still running, must then journal the matching main-window call with these
        // arguments.
        QProcess second;
        second.setWorkingDirectory(QStringLiteral(VD_PROGRAM_DIR));
        second.start(programFile("velmora-deck"), {argument});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(journalHas("mainwindow", call, args), 10000);
    }

    // A browser hands a "velmoradeck:" link, percent-encoded, to the desktop entry's command.
    void desktopEntryHandsLinksToTheLauncher()
    {
        const QString entry = programFile("velmora-deck.desktop");
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY(validate.waitForFinished(30000));
        QVERIFY2(validate.exitStatus() == QProcess::NormalExit && validate.exitCode() == 0,
                 validate.readAll().constData());
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // value takes the text after the first "\nKey=" up to the next line end. For a line
        // "Exec=/opt/vd/velmora-deck %u" it gives "/opt/vd/velmora-deck %u". A key on the file's
        // very first line has no newline before it, so it is not matched.
        const auto value = [&text](const QString& key) { return text.section(u'\n' + key + u'=', 1).section(u'\n', 0, 0); };
        QCOMPARE(value(QStringLiteral("MimeType")), QStringLiteral("x-scheme-handler/velmoradeck;"));
        // The command must split into exactly the program and the %u field code, which is then
        // filled as a browser would fill it.
        QStringList command = QProcess::splitCommand(value(QStringLiteral("Exec")));
        QCOMPARE(command.size(), 2);
        QCOMPARE(command.at(1), QStringLiteral("%u"));
        // The link's JSON is percent-encoded, so its quotes, braces and colons reach the launcher
        // as % escapes.
        command[1] = QStringLiteral("velmoradeck:")
            + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral(R"({"event":"webfle","data":{"package":"com.velmora.fromlink"}})")));
        QProcess second;
        second.start(command.at(0), command.mid(1));  // from wherever the browser runs it
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(journalHas("mainwindow", "onFlePlayGame", {"com.velmora.fromlink", ""}), 10000);
    }

    void closingTheMainWindowEndsTheLauncher()
    {
        // The control file's exit request closes the window as its close button does.
        QVERIFY(m_home.writeControl("0"));
        // The launcher gets 30 s to shut down after the control file is written.
        QVERIFY(m_launcher.waitForFinished(30000));
        QCOMPARE(m_launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_launcher.exitCode(), 0);
        // The journal must hold the calls made on the way out: the quit request, the two
        // statistics reports and the main window's stop.
        QVERIFY(journalHas("mainwindow", "quitRequested", {}));
        QVERIFY(journalHas("statistics", "report", {2}));
        QVERIFY(journalHas("statistics", "reportFinal", {}));
        QVERIFY(journalHas("mainwindow", "stop", {}));
        // The same request ends Farplay.
        QTRY_VERIFY_WITH_TIMEOUT(farplayLogHas(QStringLiteral("[farplay] ended")), 30000);
    }

private:
    // Uses the same journal file that initTestCase named in VELMORA_STANDIN_JOURNAL.
    bool journalHas(const QString& plugin, const QString& call, const QJsonArray& args) const
    {
        return ::journalHas(m_home.path() + QStringLiteral("/journal.jsonl"), plugin, call, args);
    }

    // Farplay and the launcher each log under their own program name in the home's data folder.
    bool farplayLogHas(const QString& text) const { return programLogHas(m_home.data(), QStringLiteral("farplay"), text); }

    bool logHas(const char* text) const
    {
        return programLogHas(m_home.data(), QStringLiteral("velmora-deck"), QString::fromUtf8(text));
    }

    // Shared by every test function; the config, the journal, the launcher's output files and the
    // control file all live in its folders.
    TestHome m_home;
    QString m_host;
    QProcess m_server;
    QProcess m_launcher;
};

// The GUI-less main creates a QCoreApplication, whose event loop the QTRY waits and the QProcess
// signals need.
QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
