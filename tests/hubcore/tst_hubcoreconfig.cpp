/*
 * Checks how Hubcore resolves configuration values, joins host URLs, handles concurrent access and
 * keeps the web-cache clear flag between runs. The layering and clear-flag tests run a separate
 * hubcoreprobe process through runProbe, because each process reads its configuration once. Each
 * of those tests gives the probe a temporary program folder, which may hold velmora.ini, and an
 * environment in which VELMORA_CONFIG can name an override file. The probe prints one line per
 * command, and the test compares those lines. URL joining and concurrent reads and writes call the
 * in-process Hubcore singleton directly.
 */
#include "hubcore.h"
#include "testhome.h"

#include <QtConcurrent>
#include <QtTest>

namespace {

// Runs hubcoreprobe from programFolder (copied there, so the folder is its program folder)
// and returns its output lines.
QStringList runProbe(const QString& programFolder, const QProcessEnvironment& environment, const QStringList& args)
{
    // The copy is made only once per folder, so several runProbe calls on the same temporary
    // folder reuse one probe. A failed copy becomes the single output line, so the caller's
    // QCOMPARE shows why it failed.
    const QString probe = programFolder + QStringLiteral("/hubcoreprobe");
    if (!QFileInfo::exists(probe) && !QFile::copy(QStringLiteral(HUBCOREPROBE_PATH), probe))
        return {QStringLiteral("probe not copied")};
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(probe, args);
    // A run that hangs for 20 s, or that exits non-zero (the probe returns 2 on an unknown or
    // short command), is reported as one "probe failed:" line carrying its stderr.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {QStringLiteral("probe failed: ") + QString::fromLocal8Bit(process.readAllStandardError())};
    // SkipEmptyParts drops the empty piece after the final newline, so an output of "armed\n"
    // compares equal to {"armed"}.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    // QVERIFY returns only from this helper, so the calling test carries on after the failure has
    // been recorded.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

} // namespace

class TestHubcoreConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(home.isValid()); }

    void precedence_data()
    {
        QTest::addColumn<QString>("programIni");
        QTest::addColumn<QString>("environmentIni");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        // Shared by several rows as the program-folder layer, so each row can show what a higher
        // layer does to it.
        const QString debug9999 = QStringLiteral("[config]\nRemoteDebugPort=9999\n");
        QTest::newRow("built-in default") << "" << "" << int(LauncherMutexName) << "VelmoraDeck.Launcher";
        QTest::newRow("program folder over default") << debug9999 << "" << int(RemoteDebugPort) << "9999";
        QTest::newRow("environment over program folder")
            << debug9999 << "[config]\nRemoteDebugPort=1234\n" << int(RemoteDebugPort) << "1234";
        // The override file sets only RemoteDebugPort, so DataDirName still comes from the program
        // folder: layers merge key by key rather than replacing the whole file.
        QTest::newRow("environment keeps the other keys")
            << "[config]\nDataDirName=FromProgram\n" << "[config]\nRemoteDebugPort=1\n" << int(DataDirName)
            << "FromProgram";
        // "lots" does not parse as a port, so the override is ignored and 9999 from velmora.ini is
        // kept.
        QTest::newRow("invalid number keeps the lower layer")
            << debug9999 << "[config]\nRemoteDebugPort=lots\n" << int(RemoteDebugPort) << "9999";
        // The probe prints the value's toString(), so "off" read as a boolean comes out as
        // "false".
        QTest::newRow("boolean words") << "" << "[config]\nRemixeryEnabled=off\n" << int(RemixeryEnabled) << "false";
        QTest::newRow("unknown keys are skipped")
            << "[config]\nNoSuchKey=1\nRegistryKeyName=Mine\n" << "" << int(RegistryKeyName) << "Mine";
        QTest::newRow("service from the host map")
            << "" << "[hosts]\nGameListService=http://127.0.0.1:9/\n" << int(GameListService) << "http://127.0.0.1:9/";
        // Written as UTF-8, as every editor and installer writes them.
        QTest::newRow("a value that is not ASCII")
            << QStringLiteral("[config]\nFarplayDefaultUrl=file:///home/Jos\u00e9 M\u00fcller/game.html\n") << ""
            << int(FarplayDefaultUrl) << QStringLiteral("file:///home/Jos\u00e9 M\u00fcller/game.html");
        QTest::newRow("a host that is not ASCII")
            << "" << QStringLiteral("[hosts]\nGameListService=http://spi\u00e9l.example/\n") << int(GameListService)
            << QStringLiteral("http://spi\u00e9l.example/");
        // The expected path is built from TestHome's runtime folder when the rows are made, not
        // from any ini file.
        QTest::newRow("server socket in the runtime folder")
            << "" << "" << int(LauncherServerName)
            << home.runtime() + QStringLiteral("/velmora-deck.sock");
    }
    void precedence()
    {
        QFETCH(QString, programIni);
        QFETCH(QString, environmentIni);
        QFETCH(int, key);
        QFETCH(QString, expected);
        // A new folder for each row keeps the ini files of one row away from the next.
        QTemporaryDir program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // An empty column means no file at all, which is not the same as an empty file.
        if (!programIni.isEmpty())
            writeFile(program.path() + QStringLiteral("/velmora.ini"), programIni);
        if (!environmentIni.isEmpty()) {
            writeFile(program.path() + QStringLiteral("/override.ini"), environmentIni);
            // VELMORA_CONFIG is set only in the child's environment, so the test process's own
            // configuration stays as it is.
            environment.insert(QStringLiteral("VELMORA_CONFIG"), program.path() + QStringLiteral("/override.ini"));
        }
        // The key is sent as an integer, and the probe casts it back to AppConfig.
        QCOMPARE(runProbe(program.path(), environment, {QStringLiteral("value"), QString::number(key)}),
                 QStringList{expected});
    }

    void hostUrlJoining_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "http://h:1" << "/api/game/list" << "http://h:1/api/game/list";
        QTest::newRow("base with slash") << "http://h:1/" << "/api/game/list?country=US"
                                         << "http://h:1/api/game/list?country=US";
        QTest::newRow("path without slash") << "http://h:1//" << "api" << "http://h:1/api";
        QTest::newRow("base with a path") << "https://h/v2/" << "/list" << "https://h/v2/list";
        // An empty path only trims the base's trailing slash, and an empty base gives an empty URL
        // whatever the path is.
        QTest::newRow("no path") << "http://h:1/" << "" << "http://h:1";
        QTest::newRow("no address") << "" << "/api" << "";
    }
    void hostUrlJoining()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        Hubcore::instance()->setAppconfigValue(GameListService, base);
        QCOMPARE(Hubcore::instance()->getHostUrl(GameListService, path), expected);
        // The host map keeps the base exactly as it was set, not the joined URL.
        QCOMPARE(Hubcore::instance()->getHostMap().value(QStringLiteral("GameListService")), base);
    }

    // Eight workers each write and read InstallVersion 2000 times. Every read must be a whole
    // value from "v0" to "v8", and DataDirName, which no worker writes, must stay unchanged the
    // whole time.
    void concurrentReadsAndWrites()
    {
        Hubcore* hubcore = Hubcore::instance();
        hubcore->setAppconfigValue(InstallVersion, QStringLiteral("v0"));
        QList<QFuture<bool>> workers;
        for (int worker = 1; worker <= 8; ++worker) {
            workers << QtConcurrent::run([hubcore, worker] {
            bool ok = true;
            for (int i = 0; i < 2000; ++i) {
                hubcore->setAppconfigValue(InstallVersion, QStringLiteral("v%1").arg(worker));
                const QString seen = hubcore->getAppConfigValue(InstallVersion).toString();
                ok = ok && seen.startsWith(QLatin1Char('v')) && seen.midRef(1).toInt() <= 8;
                ok = ok && hubcore->getAppConfigValue(DataDirName).toString() == QLatin1String("VelmoraDeck");
            }
            return ok;
            });
        }
        // result() blocks until that worker has finished, so every worker is checked.
        for (QFuture<bool>& worker : workers)
            QVERIFY(worker.result());
    }

    void clearCacheArmedInOneProcessHonouredInTheNext()
    {
        QTemporaryDir program;
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The probe's cache folder is under TestHome's cache folder. Only its QtWebEngine/Default
        // subtree should be removed, and keep/me.txt stands in for everything else in that folder.
        const QString appCache = home.cache() + QStringLiteral("/hubcoreprobe");
        const QString webCache = appCache + QStringLiteral("/QtWebEngine/Default");
        const QString neighbour = appCache + QStringLiteral("/keep/me.txt");
        auto fillCache = [&] {
            QVERIFY(QDir().mkpath(webCache + QStringLiteral("/Cache")));
            writeFile(webCache + QStringLiteral("/Cache/data_0"), QStringLiteral("cached"));
        };
        fillCache();
        QVERIFY(QDir().mkpath(QFileInfo(neighbour).path()));
        writeFile(neighbour, QStringLiteral("mine"));

        // A clear that has not been armed must leave the cache where it is.
        QCOMPARE(runProbe(program.path(), environment, {QStringLiteral("clear")}), QStringList{"cleared"});
        QVERIFY2(QFileInfo::exists(webCache), "cleared without being armed");

        QCOMPARE(runProbe(program.path(), environment, {QStringLiteral("arm")}), QStringList{"armed"});
        QVERIFY(QFileInfo::exists(webCache));
        // The flag armed by the previous process is honoured here: the web cache goes, but the
        // neighbouring file stays.
        QCOMPARE(runProbe(program.path(), environment, {QStringLiteral("clear")}), QStringList{"cleared"});
        QVERIFY(!QFileInfo::exists(webCache));
        QVERIFY(QFileInfo::exists(neighbour));

        // The cache is filled again so a third clear can show that honouring the flag also reset
        // it.
        fillCache();
        QCOMPARE(runProbe(program.path(), environment, {QStringLiteral("clear")}), QStringList{"cleared"});
        QVERIFY2(QFileInfo::exists(webCache), "the flag was not disarmed");
    }

private:
    // Checked in initTestCase; it supplies the runtime and cache folders that the rows and paths
    // are built from.
    TestHome home;
};

// A GUI-less main is enough here, since this file has no pixmap work.
QTEST_GUILESS_MAIN(TestHubcoreConfig)
#include "tst_hubcoreconfig.moc"
