#include "ownedprocess.h"
#include "testhome.h"

#include <QLocalSocket>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

// waitForFinished answers false for a process that has already ended.
bool ended(QProcess* process, int timeoutMs)
{
    return process->state() == QProcess::NotRunning || process->waitForFinished(timeoutMs);
}

// A program folder of its own: a copy of the launcher, its installation file and the
// named test plug-ins in xplugins/, with a journal of the plug-ins' calls.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QStringList& plugins)
    {
        QDir().mkpath(xplugins());
        QFile::copy(QStringLiteral(VD_LAUNCHER), launcher());
        QFile::copy(QStringLiteral(VD_PROGRAM_DIR "/xdata"), m_dir.path() + QStringLiteral("/xdata"));
        for (const QString& plugin : plugins) {
            const QString file = QStringLiteral("/lib%1.so").arg(plugin);
            QFile::copy(QStringLiteral(VD_TEST_PLUGINS) + file, xplugins() + file);
        }
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(VD_PROGRAM_DIR));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("VD_TEST_JOURNAL"), journalPath());
    }

    QString launcher() const { return m_dir.path() + QStringLiteral("/velmora-deck"); }
    QString xplugins() const { return m_dir.path() + QStringLiteral("/xplugins"); }
    QString journalPath() const { return m_dir.path() + QStringLiteral("/journal.txt"); }
    void setEnvironment(const QString& name, const QString& value) { m_environment.insert(name, value); }

    // A launcher started with these arguments.
    OwnedProcess start(const QStringList& arguments = {}) const
    {
        OwnedProcess process(new QProcess);
        process->setProcessEnvironment(m_environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(launcher(), arguments);
        process->waitForStarted(10000);
        return process;
    }
    // Runs a launcher to its end and returns its exit code (-100 when it does not end).
    int run(const QStringList& arguments, int timeoutMs = 40000) const
    {
        const OwnedProcess process = start(arguments);
        if (!ended(process.get(), timeoutMs))
            return -100;  // its owner ends it
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -101;
    }

    QStringList journal() const
    {
        QFile file(journalPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    int count(const QString& line) const { return journal().count(line); }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
};

// Waits until a launcher listens on the server name; the probe itself is an empty message,
// which the launcher ignores.
bool waitForServer(const QString& name, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(home.isValid()); }

    void init()
    {
        // Each test starts with no launcher and no stale state.
        QDir(home.runtime()).removeRecursively();
        QDir(home.data()).removeRecursively();
        QDir().mkpath(home.runtime());
        QFile::setPermissions(home.runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(logPath());
    }

    void secondInstanceHandsOverItsLastArgument()
    {
        ProgramFolder folder({"tp_mainwindow", "tp_account"});
        const OwnedProcess first = folder.start();
        QVERIFY(waitForServer(server()));

        QCOMPARE(folder.run({}), 0);
        QCOMPARE(folder.run({"-gamecenter", "-fle%3Dcom.demo%20game"}), 0);
        QCOMPARE(folder.run({R"(VelmoraDeck:{"event":"accountEvoke"})"}), 0);
        QTRY_COMPARE(folder.count("tp_account onGetSsoInfo"), 1);
        QTRY_COMPARE(folder.count("tp_mainwindow onFlePlayGame com.demo game|"), 1);
        QCOMPARE(folder.count("tp_mainwindow onShowGameType 2"), 0);
        QCOMPARE(folder.count("tp_mainwindow onWindowToTop"), 3);
        QVERIFY(first->state() == QProcess::Running);
        const QString output = logText();
        QVERIFY2(output.contains(QStringLiteral("[BServer receive]:  \"NULL\"\n")), qPrintable(output));
    }

    void ownArgumentIsNotFromTheSocket()
    {
        ProgramFolder folder({"tp_mainwindow", "tp_account"});
        const OwnedProcess first = folder.start({R"(VelmoraDeck:{"event":"accountEvoke"})"});
        QVERIFY(waitForServer(server()));
        QTRY_COMPARE(folder.count("tp_mainwindow onWindowToTop"), 1);
        QCOMPARE(folder.count("tp_account onGetSsoInfo"), 0);
        QCOMPARE(folder.count("tp_mainwindow preInit 1"), 1);
    }

    void manySecondInstancesAtOnce()
    {
        ProgramFolder folder({"tp_mainwindow"});
        const OwnedProcess first = folder.start();
        QVERIFY(waitForServer(server()));
        std::vector<OwnedProcess> seconds;
        for (int i = 0; i < 50; ++i)
            seconds.emplace_back(folder.start({QStringLiteral("-fle=pkg%1").arg(i)}));
        for (auto& second : seconds) {
            QVERIFY(ended(second.get(), 40000));
            QCOMPARE(second->exitCode(), 0);
        }
        QTRY_COMPARE(folder.count("tp_mainwindow onWindowToTop"), 50);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(folder.count(QStringLiteral("tp_mainwindow onFlePlayGame pkg%1|").arg(i)), 1);
        QVERIFY(first->state() == QProcess::Running);
    }

    void secondInstanceWaitsForAFirstThatIsStillLoading()
    {
        ProgramFolder folder({"tp_mainwindow", "tp_order500b"});
        folder.setEnvironment(QStringLiteral("VD_TEST_SLOW_INIT_MS"), QStringLiteral("1500"));
        const OwnedProcess first = folder.start();
        QTRY_COMPARE(folder.count("tp_order500b init"), 1);  // the mutex is held, no server yet
        QCOMPARE(folder.run({"-mygames"}), 0);
        QTRY_COMPARE(folder.count("tp_mainwindow onShowGameType 3"), 1);
    }

    void exactlyOneOfManyBecomesTheFirst()
    {
        ProgramFolder folder({"tp_order500a"});  // no window: the first keeps running all the same
        std::vector<OwnedProcess> launchers;
        for (int i = 0; i < 20; ++i)
            launchers.emplace_back(folder.start());
        QVERIFY(waitForServer(server()));
        auto running = [&launchers] {
            return int(std::count_if(launchers.begin(), launchers.end(),
                                     [](const auto& launcher) { return launcher->state() != QProcess::NotRunning; }));
        };
        QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 40000);
        QTest::qWait(300);
        QCOMPARE(running(), 1);
        for (auto& launcher : launchers) {
            if (launcher->state() == QProcess::NotRunning)
                QCOMPARE(launcher->exitCode(), 0);
        }
        for (auto& launcher : launchers) {
            if (launcher->state() == QProcess::Running) {
                ::kill(pid_t(launcher->processId()), SIGKILL);  // leaves a stale socket file
                QVERIFY(ended(launcher.get(), 5000));
            }
        }

        ProgramFolder next({"tp_mainwindow"});
        const OwnedProcess heir = next.start();
        QVERIFY(waitForServer(server()));
        QCOMPARE(next.run({"-remixery"}), 0);
        QTRY_COMPARE(next.count("tp_mainwindow onShowGameType 8"), 1);
        QVERIFY(heir->state() == QProcess::Running);
    }

    void exitCodes_data()
    {
        QTest::addColumn<int>("loopCode");
        QTest::addColumn<int>("processCode");
        QTest::addColumn<int>("starts");
        QTest::newRow("773 restarts") << 773 << 0 << 2;
        QTest::newRow("other codes are returned") << 5 << 5 << 1;
    }
    void exitCodes()
    {
        QFETCH(int, loopCode);
        QFETCH(int, processCode);
        QFETCH(int, starts);
        ProgramFolder folder({"tp_mainwindow"});
        folder.setEnvironment(QStringLiteral("VD_TEST_EXIT_CODE"), QString::number(loopCode));
        QCOMPARE(folder.run({"-mygames"}), processCode);
        // The restarted launcher ends its own loop with 0 a moment later.
        QTRY_COMPARE_WITH_TIMEOUT(folder.count("tp_mainwindow destroyed"), starts, 20000);
        QCOMPARE(folder.count("tp_mainwindow start"), starts);
        QCOMPARE(folder.count("tp_mainwindow onShowGameType 3"), 1);  // the restart has no arguments
        QTRY_VERIFY(!waitForServer(server(), 300));
    }

    // Packaged libraries come with versioned links: one library under several names is one
    // plug-in, the other names each a "fail" line.
    void libraryUnderSeveralNamesLoadsOnce_data()
    {
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("symbolic links") << true;
        QTest::newRow("hard links") << false;
    }
    void libraryUnderSeveralNamesLoadsOnce()
    {
        QFETCH(bool, symbolic);
        ProgramFolder folder({"tp_mainwindow"});
        const QString library = folder.xplugins() + QStringLiteral("/libtp_mainwindow.so");
        for (const QString& name : {QStringLiteral("/libtp_mainwindow.so.1"), QStringLiteral("/libtp_mainwindow.so.1.0")}) {
            const QString link = folder.xplugins() + name;
            QVERIFY(symbolic ? QFile::link(library, link) : ::link(QFile::encodeName(library), QFile::encodeName(link)) == 0);
        }
        folder.setEnvironment(QStringLiteral("VD_TEST_EXIT_CODE"), QStringLiteral("0"));
        QCOMPARE(folder.run({}), 0);
        QCOMPARE(folder.count("tp_mainwindow prepare"), 1);
        QCOMPARE(folder.count("tp_mainwindow destroyed"), 1);
        const QString output = logText();
        QCOMPARE(output.count(QStringLiteral("[load plugin] fail")), 2);
    }

    // A start while the first launcher is ending (its statistics flush takes the whole 2 s
    // here) is not handed to it: it waits for the name and opens as the first instance.
    void startDuringShutdownRunsAsTheFirst()
    {
        ProgramFolder folder({"tp_mainwindow", "tp_statistics"});
        folder.setEnvironment(QStringLiteral("VD_TEST_EXIT_CODE"), QStringLiteral("0"));
        folder.setEnvironment(QStringLiteral("VD_TEST_STATS"), QStringLiteral("never"));
        const OwnedProcess first = folder.start();
        QTRY_COMPARE_WITH_TIMEOUT(folder.count("tp_statistics reportFinal"), 1, 20000);
        QCOMPARE(folder.run({"-mygames"}), 0);
        QVERIFY(ended(first.get(), 20000));
        QCOMPARE(first->exitCode(), 0);

        QStringList windows = folder.journal().filter(QStringLiteral("tp_mainwindow "));
        QCOMPARE(windows.count(QStringLiteral("tp_mainwindow start")), 2);
        QCOMPARE(windows.count(QStringLiteral("tp_mainwindow onShowGameType 3")), 1);
        QVERIFY2(windows.indexOf(QStringLiteral("tp_mainwindow onShowGameType 3"))
                     > windows.lastIndexOf(QStringLiteral("tp_mainwindow start")),
                 qPrintable(windows.join(u'|')));
        QVERIFY(!QFileInfo::exists(server()));  // no socket file left behind
    }

    // A plug-in that crashed the launcher is left out of the next starts, with one notice,
    // until its file changes; the crash leaves a report that names it.
    void crashingPluginIsSetAsideUntilItChanges()
    {
        ProgramFolder folder({"tp_mainwindow", "tp_abortsininit"});
        folder.setEnvironment(QStringLiteral("VD_TEST_EXIT_CODE"), QStringLiteral("0"));
        const QString library = folder.xplugins() + QStringLiteral("/libtp_abortsininit.so");
        QCOMPARE(folder.run({}), -101);  // the crash
        QCOMPARE(folder.count("tp_abortsininit init"), 1);
        const QStringList reports = crashReports();
        QCOMPARE(reports.size(), 1);
        const QString report = QString::fromUtf8(readAll(reports.first()));
        for (const QString& part : {QStringLiteral("\nsignal: SIGABRT\n"), QStringLiteral("\nstep: init\n"),
                                    QStringLiteral("\nlibrary: ") + library + QLatin1Char('\n'),
                                    QStringLiteral("\nprogram: velmora-deck "), QStringLiteral("\nbacktrace of the crashing thread:\n"),
                                    QStringLiteral("libtp_abortsininit.so(")})
            QVERIFY2(report.contains(part), qPrintable(part + QStringLiteral(" in:\n") + report));

        QCOMPARE(folder.run({}), 0);
        QCOMPARE(folder.count("tp_abortsininit init"), 1);
        QCOMPARE(folder.journal().filter(QStringLiteral("tp_mainwindow showNotice")).size(), 1);
        QVERIFY(folder.journal().filter(QStringLiteral("tp_mainwindow showNotice")).first().contains("libtp_abortsininit.so"));
        const QString output = logText();
        QVERIFY2(output.contains(QStringLiteral("libtp_abortsininit.so: set aside, crashed the launcher during init (crash report ")
                                 + reports.first()),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("the last run crashed (SIGABRT) during init of libtp_abortsininit.so, crash report ")
                                 + reports.first()),
                 qPrintable(output));
        QVERIFY(output.contains(QStringLiteral("libtp_mainwindow.so: started (load ")));

        QCOMPARE(folder.run({}), 0);  // still set aside, and the user was told already
        QCOMPARE(folder.count("tp_abortsininit init"), 1);
        QCOMPARE(folder.journal().filter(QStringLiteral("tp_mainwindow showNotice")).size(), 1);

        // An updated library is tried again.
        QFile file(library);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(folder.run({}), -101);
        QCOMPARE(folder.count("tp_abortsininit init"), 2);
    }

    // A log-out, a shutdown, the task manager or a power cut may end the launcher in the middle
    // of any plug-in's step: that is no crash of the plug-in, and the next start starts them all.
    void earlyEndsAreNotCrashes()
    {
        ProgramFolder folder({"tp_mainwindow", "tp_account", "tp_order500a", "tp_order500b"});
        folder.setEnvironment(QStringLiteral("VD_TEST_SLOW_INIT_MS"), QStringLiteral("300"));
        for (int i = 0; i < 12; ++i) {
            const int inits = folder.count("tp_order500b init");
            const OwnedProcess launcher = folder.start();
            if (i % 2)
                QTRY_COMPARE(folder.count("tp_order500b init"), inits + 1);  // ended inside a step
            else
                QTest::qWait(30 + 30 * i);  // ended at some moment of the start
            ::kill(pid_t(launcher->processId()), i % 4 < 2 ? SIGTERM : SIGKILL);
            QVERIFY(ended(launcher.get(), 10000));
        }
        QFile::remove(logPath());

        const OwnedProcess launcher = folder.start();
        QVERIFY(waitForServer(server()));
        QCOMPARE(folder.run({"-mygames"}), 0);
        QTRY_COMPARE(folder.count("tp_mainwindow onShowGameType 3"), 1);
        QTRY_VERIFY(logText().contains(QStringLiteral("start-up summary")));
        const QString output = logText();
        QVERIFY2(!output.contains(QStringLiteral("set aside")), qPrintable(output));
        QCOMPARE(output.count(QStringLiteral(": started (load ")), 4);
        QVERIFY(crashReports().isEmpty());
    }

    // The main window is never set aside: after a crash in it the next start tries it again
    // and tells the user in the launcher's own box, with the report.
    void mainWindowIsTriedAgainAfterItsCrash()
    {
        ProgramFolder folder({"tp_mainwindow", "tp_account"});
        folder.setEnvironment(QStringLiteral("VD_TEST_EXIT_CODE"), QStringLiteral("0"));
        QCOMPARE(folder.run({}), 0);  // a start that knows the main window's library
        folder.setEnvironment(QStringLiteral("VD_TEST_CRASH_IN_INIT"), QStringLiteral("tp_mainwindow"));
        QCOMPARE(folder.run({}), -101);
        folder.setEnvironment(QStringLiteral("VD_TEST_CRASH_IN_INIT"), QString());
        QCOMPARE(folder.run({}), 0);

        QCOMPARE(folder.count("tp_mainwindow start"), 2);
        const QStringList reports = crashReports();
        QCOMPARE(reports.size(), 1);
        const QString output = logText();
        QVERIFY2(output.contains(QStringLiteral("[notice] shown: Velmora Deck stopped unexpectedly last time, during the "
                                                "init step of its main window (libtp_mainwindow.so)")),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("Crash report: ") + reports.first()), qPrintable(output));
        QVERIFY(!output.contains(QStringLiteral("set aside")));
    }

    // The main window's library crashed as it was loaded, before any start knew it: set
    // aside, the launcher has nothing to show. It says why in a box of its own, follows the
    // exit request and ends with an error.
    void withoutItsMainWindowTheLauncherSaysWhyAndEnds()
    {
        ProgramFolder folder({"tp_mainwindow", "tp_account"});
        folder.setEnvironment(QStringLiteral("VD_TEST_CRASH_IN_LOAD"), QStringLiteral("tp_mainwindow"));
        QCOMPARE(folder.run({}), -101);
        folder.setEnvironment(QStringLiteral("VD_TEST_CRASH_IN_LOAD"), QString());

        const OwnedProcess launcher = folder.start();
        QVERIFY(waitForServer(server()));
        QTRY_VERIFY(logText().contains(QStringLiteral("[notice] shown: Velmora Deck cannot show its main window.")));
        QVERIFY(logText().contains(QStringLiteral("libtp_mainwindow.so: set aside, crashed the launcher during load")));
        QVERIFY(launcher->state() == QProcess::Running);  // the box stays up
        QVERIFY(home.writeControl("0"));
        QVERIFY(ended(launcher.get(), 20000));
        QCOMPARE(launcher->exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher->exitCode(), 2);
        QCOMPARE(folder.count("tp_account stop"), 1);
    }

    // Nothing to show and no way to close it: the launcher says why and ends, so that a later
    // start is not swallowed by it.
    void withoutPluginsTheLauncherEnds_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("no plug-in folder") << "none";
        QTest::newRow("empty plug-in folder") << "empty";
        QTest::newRow("no library loads") << "broken";
    }
    void withoutPluginsTheLauncherEnds()
    {
        QFETCH(QString, folder);
        ProgramFolder program({});
        if (folder == QLatin1String("none")) {
            QVERIFY(QDir(program.xplugins()).removeRecursively());
        } else if (folder == QLatin1String("broken")) {
            QFile library(program.xplugins() + QStringLiteral("/libbroken.so"));
            QVERIFY(library.open(QIODevice::WriteOnly));
            library.write("not a library");
        }
        QCOMPARE(program.run({}), 1);
        QVERIFY(logText().contains(QStringLiteral("[PluginManager] no plug-in could be loaded from")));
        QVERIFY(!waitForServer(server(), 300));
    }

    // Another process (a stopped second instance, a backup tool) holds the log's lock: the
    // launcher still starts, handles every message and logs each line.
    void logLockHeldElsewhereHoldsNothingUp()
    {
        QDir().mkpath(QFileInfo(logPath()).absolutePath());
        OwnedProcess holder(new QProcess);
        holder->start(QStringLiteral("flock"), {logPath() + QStringLiteral(".lock"), QStringLiteral("-c"),
                                                QStringLiteral("echo held; cat")});
        QVERIFY(holder->waitForReadyRead(10000));
        QCOMPARE(holder->readAll(), QByteArray("held\n"));

        ProgramFolder folder({"tp_mainwindow"});
        const OwnedProcess first = folder.start();
        QVERIFY(waitForServer(server()));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(folder.run({QStringLiteral("-fle=pkg%1").arg(i)}), 0);
        for (int i = 0; i < 5; ++i)
            QTRY_COMPARE(folder.count(QStringLiteral("tp_mainwindow onFlePlayGame pkg%1|").arg(i)), 1);
        QTRY_VERIFY(logText().contains(QStringLiteral("[BServer receive]:  \"-fle=pkg4\"")));
        QVERIFY(holder->state() == QProcess::Running);  // held all along
    }

    // The installation file and the registry keys are UTF-8: a product name that is not
    // ASCII arrives whole.
    void nonAsciiInstallationNameArrivesWhole()
    {
        QFile key(home.config() + QStringLiteral("/SOFTWARE/VelmoraDeck.ini"));
        key.remove();  // the name is copied only into an empty key
        ProgramFolder folder({"tp_mainwindow"});
        const QString name = QStringLiteral("Velmora Deck f\u00fcr Jos\u00e9 M\u00fcller");
        QFile xdata(QFileInfo(folder.launcher()).absolutePath() + QStringLiteral("/xdata"));
        QVERIFY(xdata.open(QIODevice::WriteOnly | QIODevice::Truncate));
        xdata.write((QStringLiteral("[Info]\nname=") + name + QStringLiteral("\nversion=1.0\n")).toUtf8());
        xdata.close();
        folder.setEnvironment(QStringLiteral("VD_TEST_EXIT_CODE"), QStringLiteral("0"));
        QCOMPARE(folder.run({}), 0);
        QVERIFY(key.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(key.readAll());
        QVERIFY2(text.contains(QStringLiteral("name=") + name), qPrintable(text));
    }

    // A velmoradeck: link in a browser: xdg-open (with its own parser, as on a desktop without
    // a session helper) runs the build's desktop entry, whose launcher hands the link over.
    void linkFromABrowserReachesTheLauncher()
    {
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        QVERIFY2(!xdgOpen.isEmpty(), "xdg-open is missing (scripts/setup-deps installs xdg-utils)");
        ProgramFolder folder({"tp_mainwindow"});
        const OwnedProcess first = folder.start();
        QVERIFY(waitForServer(server()));

        // A private XDG tree, registered as the README tells a user.
        const QString applications = home.data() + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(applications));
        QVERIFY(QFile::copy(QStringLiteral(VD_PROGRAM_DIR "/velmora-deck.desktop"),
                            applications + QStringLiteral("/velmora-deck.desktop")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* desktop : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                    "BROWSER", "XDG_DATA_DIRS"})
            environment.remove(QLatin1String(desktop));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), home.path() + QStringLiteral("/no-system-data"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        auto run = [&environment](const QString& program, const QStringList& arguments) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(program, arguments);
            const bool done = process.waitForFinished(30000);
            const QByteArray output = process.readAll();
            return done && process.exitCode() == 0 ? QByteArray() : output + "(exit " + QByteArray::number(process.exitCode()) + ")";
        };
        QCOMPARE(run(QStringLiteral("xdg-mime"), {"default", "velmora-deck.desktop", "x-scheme-handler/velmoradeck"}), QByteArray());
        QCOMPARE(run(xdgOpen, {R"(velmoradeck:{"event":"sharemod","data":{"shareid":"m42"}})"}), QByteArray());
        QTRY_COMPARE(folder.count("tp_mainwindow onShareMod m42"), 1);
    }

    void statisticsFlush_data()
    {
        QTest::addColumn<QString>("reports");
        QTest::newRow("done at once") << "done";
        QTest::newRow("never done") << "never";
        QTest::newRow("done later, quit meanwhile") << "late";
    }
    void statisticsFlush()
    {
        QFETCH(QString, reports);
        ProgramFolder folder({"tp_mainwindow", "tp_statistics"});
        folder.setEnvironment(QStringLiteral("VD_TEST_EXIT_CODE"), QStringLiteral("0"));
        folder.setEnvironment(QStringLiteral("VD_TEST_STATS"), reports);
        QCOMPARE(folder.run({}), 0);

        QStringList journal = folder.journal().filter(QStringLiteral("tp_statistics "));
        journal.replaceInStrings(QStringLiteral("tp_statistics "), QString());
        const int final = journal.indexOf(QStringLiteral("reportFinal"));
        const int stop = journal.indexOf(QStringLiteral("stop"));
        QVERIFY2(journal.indexOf(QStringLiteral("report 0")) < journal.indexOf(QStringLiteral("report 2")), qPrintable(journal.join(u'|')));
        QVERIFY2(journal.indexOf(QStringLiteral("report 2")) < final && final < stop, qPrintable(journal.join(u'|')));
        // The polls come between the last report and the plug-ins' stop.
        const QStringList polls = journal.mid(final + 1, stop - final - 2);
        QCOMPARE(journal.at(stop - 1).section(u' ', 0, 0), QStringLiteral("stop"));
        if (reports == QLatin1String("done")) {
            QCOMPARE(polls, QStringList({"isDone 2", "isDone final"}));
            return;
        }
        if (reports == QLatin1String("late")) {
            // The flush went on processing events after the quit: the reports finished, and
            // it asked no more than once per pause.
            QVERIFY2(polls.contains(QStringLiteral("reports finished")), qPrintable(polls.join(u'|')));
            QCOMPARE(polls.mid(polls.size() - 2), QStringList({"isDone 2", "isDone final"}));
            QVERIFY2(polls.size() <= 2000 / 100 + 3, qPrintable(QString::number(polls.size())));
            return;
        }
        // Never done: the first report is asked about again and again until the deadline.
        QVERIFY2(polls.size() >= 2, qPrintable(polls.join(u'|')));
        QCOMPARE(polls.count(QStringLiteral("isDone 2")), polls.size());
        const int waited = journal.at(stop - 1).section(u' ', 1, 1).toInt();
        QVERIFY2(waited >= 2000, qPrintable(journal.at(stop - 1)));  // the whole deadline, never less
    }

private:
    QString logPath() const { return home.data() + QStringLiteral("/VelmoraDeck/logs/velmora-deck.log"); }
    // The launchers' shared log; empty when there is none.
    QString logText() const
    {
        QFile log(logPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    QString server() const { return home.runtime() + QStringLiteral("/velmora-deck.sock"); }
    // The crash reports written so far, oldest first.
    QStringList crashReports() const
    {
        const QDir folder(home.data() + QStringLiteral("/VelmoraDeck/logs/crashes"));
        QStringList reports;
        for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
            reports.append(folder.absoluteFilePath(name));
        return reports;
    }
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestHome home;
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
