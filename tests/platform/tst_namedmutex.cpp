/*
 * Tests NamedMutex, which lets one owner at a time hold a name, both inside one process and across
 * processes started from the mutexholder helper. Holder runs that helper and reads its first line
 * of output, "owned" or "exists". The cross-process test checks that a second holder and an
 * in-process NamedMutex both find the name taken. It also checks that once the first holder exits
 * or is killed, a new holder owns the name again. The in-process tests follow the Owned and Closed
 * states and retry(), and check that any name makes exactly one file directly inside
 * XDG_RUNTIME_DIR.
 */
#include "namedmutex.h"
#include "testhome.h"

#include <QtTest>

#include <csignal>

namespace {

// A mutexholder process; state() is its first line of output.
class Holder
{
public:
    explicit Holder(const QString& name)
    {
        // The name is the helper's only argument; the start is asynchronous, so state() waits for
        // it before reading.
        process.start(QStringLiteral(MUTEXHOLDER_PATH), {name});
    }
    ~Holder()
    {
        // A holder still running could keep the name taken for later tests; waiting after kill()
        // lets the process finish before QProcess is destroyed.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    QByteArray state()
    {
        // A line already buffered is read at once; otherwise this waits up to 10 s, and a failed
        // start or silence gives "no answer", so the QCOMPARE fails with a readable value.
        if (!process.waitForStarted() || (!process.canReadLine() && !process.waitForReadyRead(10000)))
            return "no answer";
        return process.readLine().trimmed();
    }
    // Ends the holder the way the row asks: a normal exit or SIGKILL.
    void end(bool kill)
    {
        // SIGKILL gives the holder no chance to release anything, so the row checks that ownership
        // still ends; closing its input is the normal-exit path, and the QVERIFY checks either
        // path ends within 10 s.
        if (kill)
            ::kill(pid_t(process.processId()), SIGKILL);
        else
            process.closeWriteChannel();
        QVERIFY(process.waitForFinished(10000));
    }

    QProcess process;
};

} // namespace

class TestNamedMutex : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(home.isValid());
        // Reset before each test because namesStayInTheRuntimeFolder points XDG_RUNTIME_DIR at a
        // temporary folder that is removed when that test ends.
        qputenv("XDG_RUNTIME_DIR", home.runtime().toLocal8Bit());  // a row below moves it
    }

    void acrossProcesses_data()
    {
        QTest::addColumn<bool>("kill");
        QTest::newRow("owner exits") << false;
        QTest::newRow("owner killed") << true;
    }
    void acrossProcesses()
    {
        QFETCH(bool, kill);
        const QString name = QStringLiteral("VelmoraTest Mutex");
        Holder first(name);
        QCOMPARE(first.state(), QByteArray("owned"));
        {
            // Scoped so the second holder is killed before this process opens the name itself.
            Holder second(name);
            QCOMPARE(second.state(), QByteArray("exists"));
        }
        NamedMutex inProcess(name);
        QVERIFY(inProcess.alreadyExists());
        // Closed here so this process keeps no hold on the name when the next holder asks for it.
        inProcess.close();

        first.end(kill);
        // In both rows, the name must be free again once the first owner is gone.
        Holder next(name);
        QCOMPARE(next.state(), QByteArray("owned"));
    }

    void withinOneProcess()
    {
        auto first = std::make_unique<NamedMutex>(QStringLiteral("one"));
        QCOMPARE(first->state(), NamedMutex::State::Owned);
        // A different name does not collide, so this mutex owns "two" while "one" is owned.
        NamedMutex other(QStringLiteral("two"));
        QCOMPARE(other.state(), NamedMutex::State::Owned);
        {
            NamedMutex again(QStringLiteral("one"));
            QVERIFY(again.alreadyExists());
        }
        first->close();
        QCOMPARE(first->state(), NamedMutex::State::Closed);
        // After close() the name is free, so a new object owns it.
        NamedMutex afterClose(QStringLiteral("one"));
        QCOMPARE(afterClose.state(), NamedMutex::State::Owned);
        // Destroying the closed object must not release the name that afterClose now owns.
        first.reset();  // closing twice is harmless
        QCOMPARE(afterClose.state(), NamedMutex::State::Owned);
    }

    // A second instance waits for an ending first one by asking again.
    void retryOwnsTheNameOnceItsOwnerHasGone()
    {
        auto owner = std::make_unique<NamedMutex>(QStringLiteral("three"));
        NamedMutex waiting(QStringLiteral("three"));
        QVERIFY(waiting.alreadyExists());
        // While the owner lives, retry() fails and the state stays "exists".
        QVERIFY(!waiting.retry());
        QVERIFY(waiting.alreadyExists());
        owner.reset();
        QVERIFY(waiting.retry());
        QCOMPARE(waiting.state(), NamedMutex::State::Owned);
        QVERIFY(waiting.retry());  // an owner asking again keeps it
        NamedMutex late(QStringLiteral("three"));
        QVERIFY(late.alreadyExists());
    }

    void namesStayInTheRuntimeFolder_data()
    {
        QTest::addColumn<QString>("name");
        // Each row names something that could leave the folder or break a file name: a backslash
        // prefix, ".." parts, only dots, non-ASCII, and 600 characters.
        QTest::newRow("windows namespace") << QStringLiteral("Global\\VelmoraDeck");
        QTest::newRow("parent folders") << QStringLiteral("../../escape");
        QTest::newRow("dots only") << QStringLiteral("..");
        QTest::newRow("non-ASCII") << QStringLiteral("Spiel\u00e9\u4e2d");
        QTest::newRow("very long") << QString(600, QLatin1Char('x'));
    }
    void namesStayInTheRuntimeFolder()
    {
        QFETCH(QString, name);
        QTemporaryDir outer;
        const QString runtime = outer.path() + QStringLiteral("/a/b");
        QVERIFY(QDir().mkpath(runtime));
        // Owner-only access (0700), which is how a runtime folder is normally set up.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());

        NamedMutex mutex(name);
        QCOMPARE(mutex.state(), NamedMutex::State::Owned);
        // A second object for the same name, destroyed at once, must find the name taken.
        QVERIFY(NamedMutex(name).alreadyExists());
        QCOMPARE(QDir(runtime).entryList(QDir::Files).size(), 1);
        // Walks everything under outer, so a file anywhere but directly in runtime fails the
        // comparison.
        QDirIterator all(outer.path(), QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext())
            QCOMPARE(QFileInfo(all.next()).absolutePath(), QFileInfo(runtime).absoluteFilePath());
    }

private:
    TestHome home;
};

QTEST_GUILESS_MAIN(TestNamedMutex)
#include "tst_namedmutex.moc"
