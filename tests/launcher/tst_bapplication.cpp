#include "bapplication.h"
#include "imainwindow.h"

#include <QtTest>

namespace {

class QuitRecorder : public IMainWindow
{
public:
    QObject* getObject() override { return nullptr; }
    void preInit(int) override {}
    void requestLogin() override {}
    int currentPage() override { return 0; }
    void closeBootAnimation(bool) override {}
    void changeBannerBackground(const BannerImage&) override {}
    bool isLoadingShown() override { return false; }
    void quitRequested() override
    {
        ++quits;
        if (exitCode >= 0)
            QCoreApplication::exit(exitCode);
    }
    void searchInGooglePlay(const QString&) override {}
    void showRealSearchResult(const QList<SearchResultApp>&, QVariant) override {}

    int quits = 0;
    int exitCode = -1;  // ends the event loop with this code when asked to quit
};

constexpr int kTimedOut = 99;

// Runs the event loop until it ends or timeoutMs pass; the loop's exit code, kTimedOut
// when it did not end.
int runLoop(int timeoutMs)
{
    QObject context;
    QTimer::singleShot(timeoutMs, &context, [] { QCoreApplication::exit(kTimedOut); });
    return QCoreApplication::exec();
}

} // namespace

class TestBApplication : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { static_cast<BApplication*>(qApp)->mainWindow = nullptr; }

    void quitRequestWithAVisibleWidgetDoesNothing()
    {
        auto* app = static_cast<BApplication*>(qApp);
        QWidget window;
        window.show();
        QuitRecorder recorder;
        app->mainWindow = &recorder;
        QVERIFY(!app->onQuitRequested());
        QTimer::singleShot(0, [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
        QCOMPARE(runLoop(300), kTimedOut);  // a quit event does not end the loop directly
        QCOMPARE(recorder.quits, 0);
    }

    void mainWindowDecides()
    {
        auto* app = static_cast<BApplication*>(qApp);
        QuitRecorder recorder;
        app->mainWindow = &recorder;
        QWidget window;
        window.show();
        recorder.exitCode = 42;
        QTimer::singleShot(0, [&window] { window.close(); });  // the last window closes
        // The main window is asked and decides; the application does not quit by itself.
        QCOMPARE(runLoop(10000), 42);
        QCOMPARE(recorder.quits, 1);
    }

    void withoutMainWindowTheLauncherQuits()
    {
        auto* app = static_cast<BApplication*>(qApp);
        // A window that was never shown, with a child that was never hidden itself: every
        // widget is hidden before the application quits.
        QWidget window;
        QWidget child(&window);
        QVERIFY(!child.isHidden());
        QTimer::singleShot(0, app, [app] { QVERIFY(app->onQuitRequested()); });
        QCOMPARE(runLoop(10000), 0);
        QVERIFY(child.isHidden());
    }
};

int main(int argc, char** argv)
{
    BApplication app(argc, argv);
    TestBApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bapplication.moc"
