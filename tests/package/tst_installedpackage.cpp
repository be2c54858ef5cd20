#include "clientrecords.h"
#include "ownedprocess.h"
#include "testhome.h"  // the tests' locale, time zone and location

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QStorageInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

constexpr int kStartMs = 60000;
constexpr int kProcessMs = 30000;

const QString kProgramFolder = QStringLiteral("/opt/velmora-deck");
const QString kLauncher = QStringLiteral("/usr/bin/velmora-deck");
const QString kDemoHost = QStringLiteral("/usr/bin/velmora-demo-server");

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Whether a local server listens under the name. The connection carries no text, which the
// launcher ignores.
bool listens(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
}

} // namespace

// The installed Debian package as a user meets it: the launcher started from /usr/bin in a
// home of its own (nothing but HOME and the runtime folder set, so the programs make their
// XDG folders themselves), with the demo web host and the demo page in its self-test mode,
// which plays a cloud game in Farplay. The program folder must be read-only: the package leg
// of scripts/test installs the package and runs this test with a read-only view of it. The
// test functions follow one launcher run from its start to its end, in order.
class TestInstalledPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QStorageInfo(kProgramFolder).isReadOnly(),
                 "the package must be installed and its program folder read-only (scripts/test's package leg)");
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "VELMORA_STANDIN_JOURNAL"})
            qunsetenv(name);
        // A desktop session has a runtime folder of its own; the launcher's socket lives there.
        QVERIFY(QDir().mkpath(runtimeFolder()));
        QVERIFY(QFile::setPermissions(runtimeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder()));

        // The demo web host on a port of this run's own, named by a second configuration file;
        // the shipped velmora.ini stays as it is.
        const quint16 port = freePort();
        m_host = QStringLiteral("http://127.0.0.1:%1").arg(port);
        QFile config(m_home.path() + QStringLiteral("/velmora.ini"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[config]\nDomainTestHost=%1/\n[hosts]\nGameListService=%1\n"
                                    "RemixeryWeb=%1/remixery/?selftest=1\n")
                         .arg(m_host)
                         .toUtf8());
        config.close();
        qputenv("VELMORA_CONFIG", QFile::encodeName(config.fileName()));

        m_server.reset(new QProcess);
        m_server->start(kDemoHost, {QStringLiteral("--port"), QString::number(port)});
        QVERIFY(m_server->waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += m_server->readAllStandardOutput()).contains("demo web host"), 10000);

        m_launcher.reset(new QProcess);
        m_launcher->setWorkingDirectory(m_home.path());
        m_launcher->setStandardOutputFile(m_home.path() + QStringLiteral("/launcher.out"));
        m_launcher->setStandardErrorFile(m_home.path() + QStringLiteral("/launcher.err"));
        m_launcher->start(kLauncher, QStringList());
        QVERIFY(m_launcher->waitForStarted());
    }

    void launcherListensAndShowsTheDemoPage()
    {
        QTRY_VERIFY_WITH_TIMEOUT(listens(runtimeFolder() + QStringLiteral("/velmora-deck.sock")), kStartMs);
        // Started through the link in /usr/bin, it works from its program folder.
        QVERIFY(logHas("velmora-deck", QStringLiteral("[QTWEBENGINEPROCESS_PATH]: \"%1/VelmoraWeb.exe\"").arg(kProgramFolder)));
        QTRY_VERIFY_WITH_TIMEOUT(logHas("velmora-deck", QStringLiteral("[demo] moded games shown: 3")), kStartMs);
    }

    void secondStartHandsItsArgumentOver()
    {
        QProcess second;
        second.start(kLauncher, {QStringLiteral("-remixery")});
        QVERIFY(second.waitForFinished(kProcessMs));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(journalHas("mainwindow", "onShowGameType", {8}), 10000);
    }

    // The desktop finds the launcher as the handler of "velmoradeck:" links through the
    // package's desktop entry, with no step of the user's.
    void linkOpensInTheRunningLauncher_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("package");
        const auto request = [](const char* package) {
            return QStringLiteral(R"({"event":"webfle","data":{"package":"%1"}})").arg(QLatin1String(package));
        };
        QTest::newRow("percent-encoded, as browsers pass it")
            << QStringLiteral("velmoradeck:") + QString::fromLatin1(QUrl::toPercentEncoding(request("com.velmora.encoded")))
            << "com.velmora.encoded";
        QTest::newRow("as written") << QStringLiteral("velmoradeck:") + request("com.velmora.written") << "com.velmora.written";
    }

    void linkOpensInTheRunningLauncher()
    {
        QFETCH(QString, link);
        QFETCH(QString, package);
        QProcess open;
        open.setProcessChannelMode(QProcess::MergedChannels);
        open.start(QStringLiteral("xdg-open"), {link});
        QVERIFY(open.waitForFinished(kProcessMs));
        QVERIFY2(open.exitStatus() == QProcess::NormalExit && open.exitCode() == 0, open.readAll().constData());
        QTRY_VERIFY_WITH_TIMEOUT(journalHas("mainwindow", "onFlePlayGame", {package, ""}), 10000);
    }

    void cloudGameOpensInAFarplayWindow()
    {
        QTRY_VERIFY_WITH_TIMEOUT(journalHas("mygame", "startFarplay", {"com.velmora.skyracer.json", true}), kStartMs);
        const QString page = m_host + QStringLiteral("/farplay/?game=com.velmora.skyracer");
        QTRY_VERIFY_WITH_TIMEOUT(logHas("farplay", "[farplay] window opened: com.velmora.skyracer " + page), kStartMs);
        QTRY_VERIFY_WITH_TIMEOUT(windowShows(QStringLiteral("Sky Racer")), 10000);
    }

    // Everything the programs write is in the user's folders, made by the programs.
    void userFilesAreInTheUsersFolders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("installation identity") << ".config/SOFTWARE/VelmoraDeck.ini";
        QTest::newRow("launcher log") << ".local/share/VelmoraDeck/logs/velmora-deck.log";
        QTest::newRow("Farplay log") << ".local/share/VelmoraDeck/logs/farplay.log";
        QTest::newRow("plug-in states") << ".local/share/VelmoraDeck/plugins.json";
        QTest::newRow("stand-ins' journal") << ".local/share/VelmoraDeck/logs/standins.jsonl";
        QTest::newRow("launch descriptions") << ".local/share/VelmoraDeck/LocalGames";
        QTest::newRow("Remixery page's web cache") << ".cache/velmora-deck/QtWebEngine/Default/Cache";
        QTest::newRow("Farplay's web cache") << ".local/share/VelmoraDeck/cache/cef";
    }

    void userFilesAreInTheUsersFolders()
    {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo::exists(m_home.path() + QLatin1Char('/') + path), qPrintable(path));
    }

    // Name and version come from the installation file shipped in the program folder.
    void installationIdentityComesFromTheProgramFolder()
    {
        const QSettings identity(m_home.path() + QStringLiteral("/.config/SOFTWARE/VelmoraDeck.ini"), QSettings::IniFormat);
        QCOMPARE(identity.value(QStringLiteral("name")).toString(), QStringLiteral("Velmora Deck"));
        QCOMPARE(identity.value(QStringLiteral("version")).toString(), QStringLiteral(VD_VERSION));
        QCOMPARE(identity.value(QStringLiteral("run")).toString(), kProgramFolder + QStringLiteral("/velmora-deck"));
    }

    void controlFileEndsTheLauncherAndFarplay()
    {
        QFile control(m_home.path() + QStringLiteral("/.local/share/VelmoraDeck/control"));
        QVERIFY(control.open(QIODevice::WriteOnly) && control.write("0") == 1);
        control.close();
        QVERIFY(m_launcher->waitForFinished(kProcessMs));
        QCOMPARE(m_launcher->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_launcher->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(logHas("farplay", QStringLiteral("[farplay] ended with 0")), kProcessMs);
    }

private:
    QString runtimeFolder() const { return m_home.path() + QStringLiteral("/runtime"); }

    bool journalHas(const QString& plugin, const QString& call, const QJsonArray& args) const
    {
        return ::journalHas(m_home.path() + QStringLiteral("/.local/share/VelmoraDeck/logs/standins.jsonl"), plugin,
                            call, args);
    }

    bool logHas(const char* program, const QString& text) const
    {
        return programLogHas(m_home.path() + QStringLiteral("/.local/share"), QLatin1String(program), text);
    }

    // Whether a window of this title is on the screen (mapped and viewable).
    static bool windowShows(const QString& title)
    {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), title});
        return info.waitForFinished(10000) && info.exitCode() == 0
            && info.readAllStandardOutput().contains("Map State: IsViewable");
    }

    QTemporaryDir m_home;
    QString m_host;
    OwnedProcess m_server;
    OwnedProcess m_launcher;
};

QTEST_GUILESS_MAIN(TestInstalledPackage)
#include "tst_installedpackage.moc"
