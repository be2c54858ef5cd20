/*
 * Tests Hubcore's services: the Log (threads, categories, rotation, and several processes sharing
 * one file), debug assertions for GUI-thread-only calls, BEvent type registration, the HTTP
 * manager taken from a network plug-in, rounded pixmaps, the ImageManager cache and the
 * FileWatcher control file. NetworkPlugin and Handle are minimal implementations that let the test
 * see how Hubcore talks to a plug-in and to download handles. The multi-process log test starts
 * hubcoreprobe with its log command. The off-thread test runs each row in a child process so that
 * an assertion can stop that child without stopping this one.
 */
#include "bevent.h"
#include "filewatcher.h"
#include "hubcore.h"
#include "ifiledownhandle.h"
#include "ihttpdaomgr.h"
#include "imagemanager.h"
#include "iplugin.h"
#include "language.h"
#include "log.h"
#include "logcapture.h"
#include "offthreadcall.h"
#include "ownedprocess.h"
#include "pluginids.h"
#include "pluginsglobal.h"
#include "simpleplugin.h"
#include "testhome.h"

#include <QProcess>
#include <QtTest>

#include <thread>
#include <vector>

namespace {

// Used only by linesNameTheirCategoryAndRulesSwitchIt, so a filter rule on it touches no other
// output.
Q_LOGGING_CATEGORY(lcProbe, "velmora.probe")

// The network plug-in as Hubcore sees it: it records the handles it is told to forget.
class NetworkPlugin : public QObject, public SimplePlugin, public IHttpDaoMgr
{
    Q_OBJECT
    Q_INTERFACES(IPlugin IHttpDaoMgr)

public:
    // Registers under the HTTP manager's plug-in id, which is how Hubcore finds it after
    // initPlugins.
    NetworkPlugin() : SimplePlugin(this, kHttpDaoMgrPluginId) {}
    void addTask(HttpTaskInfo&, int) override {}
    // Records each handle it is told to forget so the test can check there was exactly one, with
    // the right address.
    void removeHandle(IFileDownHandle* handle) override { removed.append(handle); }

    QList<IFileDownHandle*> removed;
};

// The callbacks do nothing; the type exists so that its destruction, and what that does to the
// manager, can be observed.
class Handle : public IFileDownHandle
{
public:
    void onDownloadFinished(const HttpTaskInfo&) override {}
    void onDownloadProgress(const HttpTaskInfo&, qint64, qint64) override {}
    void onDownloadFailed(const HttpTaskInfo&) override {}
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// Builds a square SVG of side pixels filled with colour, so the test can control both the size and
// the colour of the rendered pixmap.
QByteArray svg(const char* colour, int side)
{
    return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='") + QByteArray::number(side) + "' height='"
        + QByteArray::number(side) + "'><rect width='100%' height='100%' fill='" + colour + "'/></svg>";
}

} // namespace

class TestHubcoreServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // The data folder sits under TestHome's data folder, so every file this test writes stays
        // inside the test home.
        QCOMPARE(Hubcore::instance()->dataFolderPath(), home.data() + QStringLiteral("/VelmoraDeck"));
    }

    void logTakesMessagesFromEveryThread()
    {
        Log* log = Log::instance();
        log->start();
        QThread worker;
        // The thread's name is what appears in brackets in the log line checked below.
        worker.setObjectName(QStringLiteral("worker"));
        // Quitting from inside the started slot lets wait() return as soon as the one message has
        // been logged.
        QObject::connect(&worker, &QThread::started, [] {
            qInfo() << "from the worker" << 42;
            QThread::currentThread()->quit();
        });
        worker.start();
        QVERIFY(worker.wait(5000));
        qWarning("from the main thread");
        log->stop();

        QFile file(log->filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Lines take the form " level [thread] category: message"; messages without a category are
        // logged under "default".
        QVERIFY2(text.contains(QStringLiteral(" info [worker] default: from the worker 42\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" warning [main] default: from the main thread\n")), qPrintable(text));
    }

    void logRotationKeepsTheBound()
    {
        Log* log = Log::instance();
        // About 500 lines of some 30 bytes of text each, plus their prefixes, go well past 4096
        // bytes, so the file must rotate more than once.
        log->setMaxFileSize(4096);
        log->start();
        for (int i = 0; i < 500; ++i)
            qInfo("line %d of the rotation test", i);
        log->stop();
        const QFileInfo current(log->filePath());
        const QFileInfo previous(log->filePath() + QStringLiteral(".1"));
        QVERIFY(previous.exists());
        QVERIFY(current.size() <= 4096);
        QVERIFY(previous.size() <= 4096);
        QFile file(current.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The last line ends the current file, so rotation happens before a write that would go
        // over the bound, and no line is lost or split by it.
        QVERIFY(file.readAll().endsWith("line 499 of the rotation test\n"));
    }

    // Each line names its logging category, and a rule silences a category without a rebuild.
    void linesNameTheirCategoryAndRulesSwitchIt()
    {
        Log* log = Log::instance();
        log->start();
        qCInfo(lcProbe) << "probe shown";
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.probe.info=false"));
        qCInfo(lcProbe) << "probe silenced";
        // Clearing the rules brings back the defaults, so later tests see every category again.
        QLoggingCategory::setFilterRules(QString());
        log->stop();
        QFile file(log->filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains(" info [main] velmora.probe: probe shown\n"));
        QVERIFY(!text.contains("probe silenced"));
    }

    // Second instances write to the same log: with several processes appending and rotating
    // at once, every line lands whole, once, in the current file or the one before, and the
    // one before is a full file, not a remnant.
    void logIsSharedByProcesses()
    {
        constexpr int kWriters = 10;
        constexpr int kLines = 2000;
        constexpr qint64 kMax = 640 * 1024;  // the lines fill about one and a half files
        const QString path = home.data() + QStringLiteral("/VelmoraDeck/logs/hubcoreprobe.log");
        std::vector<OwnedProcess> writers;
        for (int i = 0; i < kWriters; ++i) {
            // All ten writers are started before any is waited on, so they append and rotate at
            // the same time.
            writers.emplace_back(new QProcess);
            writers.back()->start(QStringLiteral(HUBCOREPROBE_PATH),
                                  {"log", QStringLiteral("w%1").arg(i), QString::number(kLines), QString::number(kMax)});
        }
        for (auto& writer : writers) {
            QVERIFY(writer->waitForFinished(60000));
            // Getting "logged" back means the probe reached Log::stop after writing all of its
            // lines.
            QCOMPARE(writer->readAllStandardOutput(), QByteArray("logged\n"));
        }

        QFile current(path);
        QFile previous(path + QStringLiteral(".1"));
        QVERIFY(current.open(QIODevice::ReadOnly));
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QVERIFY(current.size() <= kMax);
        // The 200-byte slack leaves room for one line that did not fit. A smaller previous file
        // would mean a racing rotation had moved away a partly filled file.
        QVERIFY2(previous.size() > kMax - 200, qPrintable(QString::number(previous.size())));
        // The previous file is read before the current one, and the two together must hold every
        // line, since about one and a half files' worth was written.
        const QStringList lines = QString::fromUtf8(previous.readAll() + current.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), kWriters * kLines);
        QSet<QString> seen;
        const QRegularExpression whole(QStringLiteral("^\\S+ \\S+ info \\[main\\] default: (w\\d+ line \\d+)$"));
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = whole.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            seen.insert(match.captured(1));
        }
        // As many distinct captures as lines means no line was written twice.
        QCOMPARE(seen.size(), kWriters * kLines);
    }

    // Hubcore's GUI-thread-only operations stop debug builds when called from elsewhere.
    void offThreadCallsStopDebugBuilds_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("image") << "image";
        QTest::newRow("rounded pixmap") << "rounded pixmap";
        QTest::newRow("language") << "language";
        QTest::newRow("file watcher") << "file watcher";
    }

    void offThreadCallsStopDebugBuilds()
    {
#ifdef QT_NO_DEBUG
        QSKIP("assertions are compiled out of release builds; the sanitizer leg's debug build runs this");
#else
        QFETCH(QString, call);
        // With a non-empty row() this run makes the call itself on a std::thread, away from the
        // GUI thread. The assertion is meant to stop the process before QFAIL is reached.
        if (!OffThreadCall::row().isEmpty()) {
            std::thread([call] {
                if (call == QLatin1String("image"))
                    ImageManager::instance()->getPixmapByPath(QStringLiteral("/nonexistent.png"));
                else if (call == QLatin1String("rounded pixmap"))
                    Hubcore::instance()->pixmapToRound(QPixmap(), 4);
                else if (call == QLatin1String("language"))
                    Language::instance()->setLanguage(QStringLiteral("de"));
                else
                    FileWatcher::instance();  // made on first use
            }).join();
            QFAIL("the call from another thread went through");
        }
        QByteArray output;
        const QString test = QStringLiteral("offThreadCallsStopDebugBuilds:") + call;
        // Otherwise the row is handed to stopsTheChild, named as function:row. The child's
        // captured output becomes the failure message.
        QVERIFY2(OffThreadCall::stopsTheChild(qPrintable(test), call, &output), output.constData());
#endif
    }

    void eventTypesAreRegisteredOnce()
    {
        BEvent::init();
        const QList<QEvent::Type> first = {BEvent::CountryCodeChange, BEvent::ModedGameListChange,
                                           BEvent::PlayGameStrategyChange};
        // Calling init a second time must not register new types: the values must equal the first
        // ones.
        BEvent::init();
        QCOMPARE((QList<QEvent::Type>{BEvent::CountryCodeChange, BEvent::ModedGameListChange,
                                      BEvent::PlayGameStrategyChange}),
                 first);
        // The three types are distinct, and the loop below checks that each lies in Qt's user
        // event range.
        QCOMPARE(QSet<QEvent::Type>(first.begin(), first.end()).size(), 3);
        for (QEvent::Type type : first)
            QVERIFY(type >= QEvent::User && type <= QEvent::MaxUser);
    }

    void httpManagerComesFromTheNetworkPlugin()
    {
        // Until the plug-in is registered, Hubcore has no manager to hand out.
        QVERIFY(!Hubcore::instance()->getHttpDaoMgr());
        auto* network = new NetworkPlugin;
        PluginsGlobal::initPlugins(kHttpDaoMgrPluginId.toString(), network);
        QCOMPARE(Hubcore::instance()->getHttpDaoMgr(), static_cast<IHttpDaoMgr*>(network));

        auto* handle = new Handle;
        // The address is kept as an integer because the pointer dangles after delete.
        const auto address = quintptr(static_cast<IFileDownHandle*>(handle));
        delete handle;  // a handle leaves the manager when it dies
        QCOMPARE(network->removed.size(), 1);
        QCOMPARE(quintptr(network->removed.first()), address);

        delete network;
        // Deleting the plug-in must also clear Hubcore's manager, which is why the handle below
        // can die without one.
        QVERIFY(!Hubcore::instance()->getHttpDaoMgr());
        Handle afterwards;  // and dies safely once the manager is gone
    }

    void roundedPixmapHasTransparentCorners()
    {
        QPixmap square(40, 40);
        square.fill(Qt::red);
        // A radius of 8 on a 40×40 square removes the corner pixels and leaves the middle of each
        // edge.
        const QImage rounded = Hubcore::instance()->pixmapToRound(square, 8).toImage();
        QCOMPARE(rounded.size(), QSize(40, 40));
        for (const QPoint& corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39)})
            QCOMPARE(qAlpha(rounded.pixel(corner)), 0);
        QCOMPARE(rounded.pixelColor(20, 20), QColor(Qt::red));
        QCOMPARE(rounded.pixelColor(20, 0), QColor(Qt::red));  // edges away from the corners stay
        // A null pixmap in gives a null pixmap out.
        QVERIFY(Hubcore::instance()->pixmapToRound(QPixmap(), 4).isNull());
    }

    void imagesAreCachedUntilTheirFileChanges()
    {
        ImageManager* images = ImageManager::instance();
        const QString path = home.path() + QStringLiteral("/icon.svg");
        // A missing file gives a null pixmap and is not remembered as one: the same path loads
        // once it has been written.
        QVERIFY(images->getPixmapByPath(path).isNull());  // not there yet

        writeFile(path, svg("blue", 16));
        const QPixmap blue = images->getPixmapByPath(path);
        QVERIFY(!blue.isNull());
        // The 16-pixel SVG is rendered at 256×256, so the centre sample is at 128.
        QCOMPARE(blue.size(), QSize(256, 256));
        QCOMPARE(blue.toImage().pixelColor(128, 128), QColor(Qt::blue));
        // An equal cacheKey shows the second call returned the cached pixmap rather than loading
        // it again.
        QCOMPARE(images->getPixmapByPath(path).cacheKey(), blue.cacheKey());

        writeFile(path, svg("lime", 300));
        // Moving the modification time 5 s ahead makes the change visible even where file times
        // are coarse.
        QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        const QPixmap green = images->getPixmapByPath(path);
        // A 300-pixel SVG keeps its own size. The SVG colour lime is #00ff00, which is Qt::green.
        QCOMPARE(green.size(), QSize(300, 300));
        QCOMPARE(green.toImage().pixelColor(10, 10), QColor(Qt::green));

        const QString raster = home.path() + QStringLiteral("/icon.png");
        QImage image(7, 5, QImage::Format_ARGB32);
        image.fill(Qt::yellow);
        QVERIFY(image.save(raster));
        // A raster image keeps its own 7×5 size and is not scaled up the way the small SVG was.
        QCOMPARE(images->getPixmapByPath(raster).size(), QSize(7, 5));

        writeFile(home.path() + QStringLiteral("/broken.png"), "not an image");
        // A file that does not decode gives a null pixmap.
        QVERIFY(images->getPixmapByPath(home.path() + QStringLiteral("/broken.png")).isNull());
    }

    void controlFileRequests_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("expected");  // -1: no request
        QTest::newRow("exit") << QByteArray("0") << int(FileWatcher::Exit);
        QTest::newRow("language") << QByteArray("1\n") << int(FileWatcher::LanguageChanged);
        // Whitespace around the number is ignored.
        QTest::newRow("close sign-in windows") << QByteArray(" 2 ") << int(FileWatcher::CloseLogin);
        QTest::newRow("unknown number") << QByteArray("7") << -1;
        QTest::newRow("not a number") << QByteArray("quit") << -1;
    }
    void controlFileRequests()
    {
        QFETCH(QByteArray, written);
        QFETCH(int, expected);
        FileWatcher* watcher = FileWatcher::instance();
        // The spy and the capture are set up before the write so that nothing the watcher does in
        // reply is missed.
        QSignalSpy spy(watcher, &FileWatcher::fileEvent);
        LogCapture log;
        writeFile(watcher->controlFilePath(), written);
        if (expected < 0) {
            // The watcher has read the file once it has logged what it refused.
            QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("unknown request in the control file")) > 0, 5000);
            QCOMPARE(spy.count(), 0);
            return;
        }
        QVERIFY(spy.wait(5000));
        // The 100 ms wait shows that one write gives exactly one signal.
        QTest::qWait(100);  // nothing more arrives
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().value<FileWatcher::FileEvent>(), FileWatcher::FileEvent(expected));
    }

    void controlFileReplacedByRename()
    {
        FileWatcher* watcher = FileWatcher::instance();
        QSignalSpy spy(watcher, &FileWatcher::fileEvent);
        const QString staged = watcher->controlFilePath() + QStringLiteral(".new");
        writeFile(staged, "2");
        // QFile::rename does not overwrite an existing file, so the old one is removed first.
        QFile::remove(watcher->controlFilePath());
        QVERIFY(QFile::rename(staged, watcher->controlFilePath()));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.last().first().value<FileWatcher::FileEvent>(), FileWatcher::CloseLogin);

        writeFile(watcher->controlFilePath(), "1");  // still watched after the rename
        // The second write goes to the file that replaced the original, which shows the watcher
        // follows the new file rather than the one it first watched.
        QTRY_COMPARE_WITH_TIMEOUT(spy.last().first().value<FileWatcher::FileEvent>(), FileWatcher::LanguageChanged,
                                  5000);
    }

private:
    TestHome home;
};

// This uses QTEST_MAIN rather than the GUI-less main because these tests make QPixmap objects.
QTEST_MAIN(TestHubcoreServices)
#include "tst_hubcoreservices.moc"
