/*
 * Loads the game-library plug-in named by VD_MYGAME_STANDIN as an IMyGame through a QPluginLoader
 * member, and calls installOrPlay with cloud apps whose package names vary. One test checks that
 * each name becomes a single sanitized JSON file directly in LocalGames, and that no JSON file
 * appears anywhere else in the test home. The other puts a symbolic link at the target and expects
 * it replaced by a real file, with nothing written through the link. cleanupTestCase deletes the
 * plug-in's root object.
 */
#include "hubcore.h"
#include "imygame.h"
#include "platform.h"
#include "testhome.h"
#include "webgamerecords.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPluginLoader>
#include <QtTest>

// The game-library stand-in writes a launch description for a cloud game; its file name
// comes from a web page and must stay a plain file inside LocalGames.
class TestMyGameStandin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // A failed cast or load fails with the loader's error text.
        m_myGame = qobject_cast<IMyGame*>(m_loader.instance());
        QVERIFY2(m_myGame, qPrintable(m_loader.errorString()));
    }

    // Deletes the root object so the plug-in's destructor runs before the loader goes.
    void cleanupTestCase() { delete m_loader.instance(); }

    void launchDescriptionStaysInItsFolder_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "com.demo.racer" << "com.demo.racer.json";
        // Two levels up is still inside the test's home, where a broken stand-in is caught.
        QTest::newRow("parent folders") << "../../x" << "_.._.._x.json";
        // Each slash, backslash or non-ASCII character becomes '_' while dots stay, so /x gives _x
        // and ../../x gives _.._.._x.
        QTest::newRow("absolute") << "/x" << "_x.json";
        QTest::newRow("backslashes") << "..\\..\\x" << "_.._.._x.json";
        // A name of just .. gets a leading '_', giving _.. before .json.
        QTest::newRow("dot dot") << ".." << "_...json";
        // An empty name falls back to cloud.json.
        QTest::newRow("empty") << "" << "cloud.json";
        // Both the slash and ü become '_', giving spiel__.
        QTest::newRow("not ASCII") << QString::fromUtf8("spiel/ü") << "spiel__.json";
    }
    void launchDescriptionStaysInItsFolder()
    {
        QFETCH(QString, package);
        QFETCH(QString, file);
        const QString folder = launchFolder();
        // Starting from an empty folder means entryList shows only this row's file.
        QDir(folder).removeRecursively();
        AppEntry app;
        app.packageName = package;
        app.gameName = QStringLiteral("Racer");
        app.cloudAppUrl = QStringLiteral("https://cloud.test/play");
        m_myGame->installOrPlay(app);

        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{file});
        // Nothing anywhere else in the test's home.
        QDirIterator all(m_home.path(), QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString path = all.next();
            // Any JSON file outside the launch folder fails the row, naming its path.
            QVERIFY2(!path.endsWith(QLatin1String(".json")) || QFileInfo(path).absolutePath() == folder, qPrintable(path));
        }
    }

    void linkInThePlaceIsReplacedNotFollowed()
    {
        const QString path = launchFolder() + QStringLiteral("/com.link.json");
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QString outside = m_home.path() + QStringLiteral("/outside.txt");
        // Removes anything left at the path so the link can be created.
        QFile::remove(path);
        QVERIFY(QFile::link(outside, path));
        AppEntry app;
        app.packageName = QStringLiteral("com.link");
        app.cloudAppUrl = QStringLiteral("https://cloud.test/play");
        m_myGame->installOrPlay(app);
        // outside.txt would exist if the plug-in had written through the link.
        QVERIFY(!QFileInfo::exists(outside));
        QVERIFY(!QFileInfo(path).isSymLink());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The written file must be real JSON naming the package.
        QVERIFY(written.readAll().contains("\"package_name\": \"com.link\""));
    }

private:
    static QString launchFolder()
    {
        // The expected folder: LocalGames inside the configured DataDirName under
        // localAppDataPath.
        return Platform::localAppDataPath() + QLatin1Char('/') + Hubcore::instance()->getAppConfigValue(DataDirName).toString()
            + QStringLiteral("/LocalGames");
    }

    TestHome m_home;
    QPluginLoader m_loader{QStringLiteral(VD_MYGAME_STANDIN)};
    IMyGame* m_myGame = nullptr;
};

QTEST_MAIN(TestMyGameStandin)
#include "tst_mygamestandin.moc"
