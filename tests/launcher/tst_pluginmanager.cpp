/*
 * Tests the plug-in manager against a temporary folder of test plug-in libraries whose calls are
 * journalled as lines of the form "<plugin> <call>" in a file named by VD_TEST_JOURNAL.
 * PluginFolder copies the chosen libraries and one non-library file into a fresh temporary
 * directory and points the journal there. Each test slot then loads, starts and releases plug-ins
 * through PluginManager and reads the journal back to check which plug-ins got which calls, and in
 * what order. The shared TestHome must be valid before any slot runs.
 */
#include "iaccount.h"
#include "imainwindow.h"
#include "iplugin.h"
#include "pluginmanager.h"
#include "testhome.h"

#include <QtTest>

namespace {

// Uuids of tp_order100, tp_order500a and tp_preparefails, used to look those plug-ins up through
// getPlugin and getPluginInfo.
const QUuid kOrder100(QStringLiteral("{00000000-0000-4000-8000-000000000100}"));
const QUuid kOrder500a(QStringLiteral("{00000000-0000-4000-8000-000000000501}"));
const QUuid kPrepareFails(QStringLiteral("{00000000-0000-4000-8000-00000000dead}"));

// A plug-in folder holding copies of the named test plug-ins, with a journal of their calls.
class PluginFolder
{
public:
    explicit PluginFolder(const QStringList& plugins)
    {
        for (const QString& plugin : plugins) {
            // Each name maps to a library file; for example tp_order100 becomes libtp_order100.so,
            // copied from the VD_TEST_PLUGINS folder.
            const QString file = QStringLiteral("lib%1.so").arg(plugin);
            QFile::copy(QStringLiteral(VD_TEST_PLUGINS "/") + file, m_dir.path() + QLatin1Char('/') + file);
        }
        // An empty file that is not a library, so loading must pass it over.
        QFile(m_dir.path() + QStringLiteral("/readme.txt")).open(QIODevice::WriteOnly);  // not a library
        // The variable is set for the whole process, so the latest PluginFolder's journal is the
        // one written to.
        qputenv("VD_TEST_JOURNAL", journalPath().toLocal8Bit());
    }
    QString path() const { return m_dir.path(); }
    QString journalPath() const { return m_dir.path() + QStringLiteral("/journal.txt"); }
    QStringList journal() const
    {
        QFile file(journalPath());
        file.open(QIODevice::ReadOnly);
        // Before any call the journal file may not exist; readAll then gives nothing and the list
        // is empty.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The plug-ins that got call, in order.
    QStringList callers(const QString& call) const
    {
        QStringList names;
        for (const QString& line : journal()) {
            // section(' ', 1) keeps everything after the first space, so "tp_mainwindow preInit 3"
            // matches the call "preInit 3".
            if (line.section(QLatin1Char(' '), 1) == call)
                names << line.section(QLatin1Char(' '), 0, 0);
        }
        return names;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

class TestPluginManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(home.isValid()); }

    void lifeCycleInOrder()
    {
        PluginFolder folder({"tp_order900", "tp_order500a", "tp_preparefails", "tp_order100", "tp_order500b",
                             "tp_startfails"});
        PluginManager manager;
        manager.setPluginFolder(folder.path());
        QVERIFY(manager.loadPlugins());
        QVERIFY(manager.getPlugin(kPrepareFails));  // registered until prepared
        QVERIFY2(!manager.startPlugins(), "one plug-in failed to start");

        // All six are prepared, but tp_preparefails answers false and never reaches init, which
        // leaves five.
        QCOMPARE(folder.callers("prepare").size(), 6);
        const QStringList inits = folder.callers("init");
        QCOMPARE(inits.size(), 5);
        // Init runs in order of the plug-ins' order numbers, 100 first and 900 last; the two 500s
        // may come in either order, so only membership is checked.
        QCOMPARE(inits.first(), QStringLiteral("tp_order100"));
        QCOMPARE(inits.last(), QStringLiteral("tp_order900"));
        QVERIFY(inits.contains("tp_order500a") && inits.contains("tp_order500b") && inits.contains("tp_startfails"));
        QCOMPARE(folder.callers("initFinished"), inits);
        const QStringList starts = folder.callers("start");
        // Start order is not fixed, so only the set is compared.
        QCOMPARE(QSet<QString>(starts.begin(), starts.end()), QSet<QString>(inits.begin(), inits.end()));
        QVERIFY(!manager.getPlugin(kPrepareFails));
        QVERIFY(manager.getPlugin(kOrder100));
        // Each library's state and reason, as the start-up summary gives them.
        QStringList summary;
        for (const PluginStatus& status : manager.statuses())
            summary << status.describe().remove(QRegularExpression(QStringLiteral(" \\(.*\\)$")));
        summary.sort();
        QCOMPARE(summary, (QStringList{"libtp_order100.so: started", "libtp_order500a.so: started",
                                       "libtp_order500b.so: started", "libtp_order900.so: started",
                                       "libtp_preparefails.so: failed, prepare() answered false",
                                       "libtp_startfails.so: failed, start() answered false"}));

        // Every call of the life cycle comes after all init calls.
        const QStringList journal = folder.journal();
        const int lastInit = journal.lastIndexOf(QRegularExpression(QStringLiteral(".* init$")));
        // The first initFinished must follow the last init, so initFinished only begins once every
        // init is done.
        QVERIFY(journal.indexOf(QRegularExpression(QStringLiteral(".* initFinished$"))) > lastInit);

        manager.releasePlugins();
        const QStringList stops = folder.callers("stop");
        QCOMPARE(QSet<QString>(stops.begin(), stops.end()), QSet<QString>(inits.begin(), inits.end()));
        QVERIFY(folder.callers("destroyed").contains("tp_preparefails"));
        // All six libraries are destroyed on release, including the one dropped after prepare.
        QCOMPARE(folder.callers("destroyed").size(), 6);
        QVERIFY(!manager.getPlugin(kOrder100));
    }

    void duplicateUuidKeepsTheFirst()
    {
        PluginFolder folder({"tp_order500a", "tp_duplicate"});
        PluginManager manager;
        manager.setPluginFolder(folder.path());
        QVERIFY(manager.loadPlugins());
        // tp_duplicate declares kOrder500a's uuid, so one of the two is destroyed during loading.
        QCOMPARE(folder.callers("destroyed").size(), 1);  // the second is released at once
        QVERIFY(manager.getPlugin(kOrder500a));
        QCOMPARE(manager.statuses().size(), 2);
        // Exactly one of the two statuses carries a reason.
        QVERIFY(manager.statuses().at(0).reason.isEmpty() != manager.statuses().at(1).reason.isEmpty());
        for (const PluginStatus& status : manager.statuses()) {
            if (!status.reason.isEmpty())
                QCOMPARE(status.reason, QStringLiteral("duplicate uuid {00000000-0000-4000-8000-000000000501}"));
        }
        manager.startPlugins();
        QCOMPARE(folder.callers("start").size(), 1);
        // The plug-in that was destroyed is not the one that started.
        QVERIFY(folder.callers("destroyed").first() != folder.callers("start").first());
    }

    void managerInterfaceAndLookups()
    {
        PluginFolder folder({"tp_mainwindow", "tp_account"});
        PluginManager manager;
        manager.setPluginFolder(folder.path());
        QVERIFY(manager.loadPlugins());
        QCOMPARE(manager.managerText(), QString());
        // Uuid of the plug-in in tp_mainwindow.
        IPlugin* const mainWindow = manager.getPlugin(QUuid(QStringLiteral("{243c31c1-2d9b-56cb-adac-def801894f8e}")));
        QVERIFY(mainWindow);
        // Attaching the manager as its own hook changes neither the lookup nor managerText.
        manager.attachHook(&manager);  // no effect
        QCOMPARE(manager.getPlugin(QUuid(QStringLiteral("{243c31c1-2d9b-56cb-adac-def801894f8e}"))), mainWindow);
        QCOMPARE(manager.managerText(), QString());
        QCOMPARE(manager.getObject(), &manager);
        QCOMPARE(qobject_cast<IPluginManager*>(&manager), static_cast<IPluginManager*>(&manager));
        QVERIFY(manager.qt_metacast("PluginManager") && manager.qt_metacast("IPluginManager"));
        QVERIFY(manager.getPluginInfo(QUuid(QStringLiteral("{243c31c1-2d9b-56cb-adac-def801894f8e}"))));
        QVERIFY(!manager.getPluginInfo(kOrder100));
        QVERIFY(manager.mainWindow());
        QVERIFY(manager.account());
        manager.preInitMainWindow(3);
        // The argument reaches only the main-window plug-in and is journalled as "preInit 3".
        QCOMPARE(folder.callers("preInit 3"), QStringList{"tp_mainwindow"});
    }

    void withoutPlugins()
    {
        PluginManager manager;
        // With a folder that does not exist, loading fails while starting succeeds with nothing to
        // start, the lookups give null, and the remaining calls must simply return.
        manager.setPluginFolder(home.path() + QStringLiteral("/nowhere"));
        QVERIFY(!manager.loadPlugins());
        QVERIFY(manager.startPlugins());
        QVERIFY(!manager.mainWindow());
        QVERIFY(!manager.account());
        manager.preInitMainWindow(1);
        manager.releasePlugins();
    }

private:
    TestHome home;
};

QTEST_GUILESS_MAIN(TestPluginManager)
#include "tst_pluginmanager.moc"
