#include "ownedprocess.h"
#include "testhome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The main-window stand-in in a real launcher, from a program folder of its own with no
// other plug-in.
class TestMainWindowStandin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_program.isValid());
        QVERIFY(QDir().mkpath(m_program.filePath(QStringLiteral("xplugins"))));
        QVERIFY(QFile::copy(QStringLiteral(VD_LAUNCHER), launcher()));
        QVERIFY(QFile::copy(QStringLiteral(VD_PROGRAM_DIR "/xdata"), m_program.filePath(QStringLiteral("xdata"))));
        QVERIFY(QFile::copy(QStringLiteral(VD_MAINWINDOW_STANDIN),
                            m_program.filePath(QStringLiteral("xplugins/libstandin_mainwindow.so"))));
    }

    // Without the Remixery page the splash would stay up to its 30 s limit; an exit request
    // meanwhile must end the launcher all the same.
    void exitRequestDuringTheSplashEndsTheLauncher()
    {
        const OwnedProcess process(new QProcess);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(VD_PROGRAM_DIR));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VELMORA_STANDIN_JOURNAL"), journalPath());
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(launcher(), QStringList());
        QVERIFY(process->waitForStarted(10000));
        // Started, and so watching the control file: the summary follows every start.
        QTRY_VERIFY_WITH_TIMEOUT(log().contains("[PluginManager] start-up summary"), 30000);
        QVERIFY(journal().contains("\"call\":\"start\""));
        QVERIFY(!journal().contains("\"call\":\"closeBootAnimation\""));  // the splash still shows

        QVERIFY(m_home.writeControl("0"));
        // Well before the splash's own limit.
        QVERIFY(process->waitForFinished(20000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        QVERIFY(journal().contains("\"call\":\"quitRequested\""));
    }

private:
    QString launcher() const { return m_program.filePath(QStringLiteral("velmora-deck")); }
    QString journalPath() const { return m_program.filePath(QStringLiteral("journal.jsonl")); }
    QByteArray log() const
    {
        QFile file(m_home.data() + QStringLiteral("/VelmoraDeck/logs/velmora-deck.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray journal() const
    {
        QFile file(journalPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestHome m_home;
    QTemporaryDir m_program;
};

QTEST_GUILESS_MAIN(TestMainWindowStandin)
#include "tst_mainwindowstandin.moc"
