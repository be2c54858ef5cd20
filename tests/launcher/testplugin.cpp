// One small plug-in, built several times with other settings (TP_*), for the plug-in
// manager and launcher tests. Every call it gets is appended to the file that
// VD_TEST_JOURNAL names, as "<TP_NAME> <call>".

#include "iaccount.h"
#include "iburiedpoint.h"
#include "imainwindow.h"
#include "imygame.h"
#include "iplugin.h"
#include "iusernotice.h"
#include "simpleplugin.h"

#include <QCoreApplication>
#include <cstdlib>
#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace {

void journal(const QString& line)
{
    QFile file(qEnvironmentVariable("VD_TEST_JOURNAL"));
    if (file.fileName().isEmpty() || !file.open(QIODevice::Append))
        return;
    file.write((QStringLiteral(TP_NAME " ") + line + QLatin1Char('\n')).toUtf8());
}

// The life cycle, journaled, with the outcome the build asks for.
class JournaledPlugin : public SimplePlugin
{
public:
    explicit JournaledPlugin(QObject* object) : SimplePlugin(object, QUuid(QStringLiteral(TP_UUID)))
    {
        // A library that crashes as it is loaded, before anyone knows what it holds.
        if (qEnvironmentVariable("VD_TEST_CRASH_IN_LOAD") == QLatin1String(TP_NAME))
            std::abort();
    }

    bool prepare(IPluginManager*, int* order) override
    {
        journal(QStringLiteral("prepare"));
        if (TP_ORDER >= 0)
            *order = TP_ORDER;
        return TP_PREPARE;
    }
    bool init() override
    {
        journal(QStringLiteral("init"));
        // A plug-in that takes the launcher down with it: always, or this start only.
        if (TP_ABORT || qEnvironmentVariable("VD_TEST_CRASH_IN_INIT") == QLatin1String(TP_NAME))
            std::abort();
        if (const int slow = qEnvironmentVariableIntValue("VD_TEST_SLOW_INIT_MS"); slow > 0 && TP_SLOW)
            QThread::msleep(ulong(slow));
        return true;
    }
    bool initFinished() override
    {
        journal(QStringLiteral("initFinished"));
        return true;
    }
    bool start() override
    {
        journal(QStringLiteral("start"));
        return TP_START;
    }
    bool stop() override
    {
        journal(QStringLiteral("stop"));
        return true;
    }
};

} // namespace

#if TP_ROLE == 1
// Ends the event loop with VD_TEST_EXIT_CODE once, the first time any launcher starts it
// (a marker file beside the journal remembers); later starts end with 0. Shows notices.
class TestPlugin : public QObject, public JournaledPlugin, public IMainWindow, public IUserNotice
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "HXL.IPlugin/1.0")
    Q_INTERFACES(IPlugin IMainWindow IUserNotice)

public:
    TestPlugin() : JournaledPlugin(this) {}
    ~TestPlugin() override { journal(QStringLiteral("destroyed")); }

    QObject* getObject() override { return this; }
    bool start() override
    {
        if (qEnvironmentVariableIsSet("VD_TEST_EXIT_CODE")) {
            QFile marker(qEnvironmentVariable("VD_TEST_JOURNAL") + QStringLiteral(".exited"));
            const int code = marker.exists() ? 0 : qEnvironmentVariableIntValue("VD_TEST_EXIT_CODE");
            if (marker.open(QIODevice::WriteOnly))
                marker.close();
            QTimer::singleShot(300, [code] { QCoreApplication::exit(code); });
        }
        return JournaledPlugin::start();
    }
    void preInit(int stage) override { journal(QStringLiteral("preInit %1").arg(stage)); }
    void requestLogin() override {}
    int currentPage() override { return 8; }
    void closeBootAnimation(bool) override {}
    void changeBannerBackground(const BannerImage&) override {}
    bool isLoadingShown() override { return false; }
    void quitRequested() override
    {
        journal(QStringLiteral("quitRequested"));
        QCoreApplication::exit(0);
    }
    void searchInGooglePlay(const QString&) override {}
    void showRealSearchResult(const QList<SearchResultApp>&, QVariant) override {}

public slots:
    void onWindowToTop() { journal(QStringLiteral("onWindowToTop")); }
    void onShowGameType(const IMyGame::GameType type) { journal(QStringLiteral("onShowGameType %1").arg(type)); }
    void onFlePlayGame(const QString& package, const QString& instance)
    {
        journal(QStringLiteral("onFlePlayGame %1|%2").arg(package, instance));
    }
    void onShareMod(const QString& id) { journal(QStringLiteral("onShareMod %1").arg(id)); }
    bool showNotice(const QString& text) override
    {
        journal(QStringLiteral("showNotice %1").arg(text));
        return true;
    }
    void onDeepLink(const QString& pkg, const QString& promo, const QString& link)
    {
        journal(QStringLiteral("onDeepLink %1|%2|%3").arg(pkg, promo, link));
    }
};
#elif TP_ROLE == 2
class TestPlugin : public QObject, public JournaledPlugin, public IAccount
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "HXL.IPlugin/1.0")
    Q_INTERFACES(IPlugin IAccount)

public:
    TestPlugin() : JournaledPlugin(this) {}
    QObject* getObject() override { return this; }
    const ACCOUNTINFO& accountInfo() override { return m_info; }
    void refreshAccessToken() override {}

public slots:
    void onLoginPageShow() { journal(QStringLiteral("onLoginPageShow")); }
    void onGetSsoInfo() { journal(QStringLiteral("onGetSsoInfo")); }
    void onCloseLogin() { journal(QStringLiteral("onCloseLogin")); }

private:
    ACCOUNTINFO m_info;
};
#elif TP_ROLE == 3
// Reports finish at once, never when VD_TEST_STATS is "never", or when it is "late" 300 ms
// into the flush, by a timer, with a quit request met on the way. Every completion poll is
// journaled with the report it asks about ("isDone 2", "isDone final"), and stop tells how
// long after reportFinal it came, on this process's monotonic clock.
class TestPlugin : public QObject, public JournaledPlugin, public IBuriedpoint
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "HXL.IPlugin/1.0")
    Q_INTERFACES(IPlugin IBuriedpoint)

public:
    TestPlugin() : JournaledPlugin(this) {}
    bool stop() override
    {
        if (m_finalClock.isValid())
            journal(QStringLiteral("stop %1 ms after reportFinal").arg(m_finalClock.elapsed()));
        return JournaledPlugin::stop();
    }
    QUuid postUploadEffects(const QJsonObject&) override { return QUuid::createUuid(); }
    QUuid postEffectsTriggered(const QJsonObject&) override { return QUuid::createUuid(); }
    QUuid postModEvents(const QJsonObject&) override { return QUuid::createUuid(); }
    QUuid postActiveUsers(const QJsonObject&) override { return QUuid::createUuid(); }
    QUuid report(const int& kind) override
    {
        journal(QStringLiteral("report %1").arg(kind));
        const QUuid id = QUuid::createUuid();
        m_reports.insert(id, QString::number(kind));
        return id;
    }
    QUuid postStreamGameClick(const StreamClickStats&) override { return QUuid::createUuid(); }
    bool isDone(const QUuid& id) override
    {
        journal(QStringLiteral("isDone %1").arg(m_reports.value(id, QStringLiteral("unknown"))));
        const QString mode = qEnvironmentVariable("VD_TEST_STATS");
        return mode == QLatin1String("late") ? m_finished : mode != QLatin1String("never");
    }
    QUuid reportFinal() override
    {
        journal(QStringLiteral("reportFinal"));
        m_finalClock.start();
        if (qEnvironmentVariable("VD_TEST_STATS") == QLatin1String("late")) {
            // A quit request still queued may reach the main window during the flush, which
            // then quits; the reports need events processed to finish all the same.
            QCoreApplication::quit();
            QTimer::singleShot(300, [this] {
                journal(QStringLiteral("reports finished"));
                m_finished = true;
            });
        }
        const QUuid id = QUuid::createUuid();
        m_reports.insert(id, QStringLiteral("final"));
        return id;
    }

private:
    QHash<QUuid, QString> m_reports;
    QElapsedTimer m_finalClock;
    bool m_finished = false;
};
#else
class TestPlugin : public QObject, public JournaledPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "HXL.IPlugin/1.0")
    Q_INTERFACES(IPlugin)

public:
    TestPlugin() : JournaledPlugin(this) {}
    ~TestPlugin() override { journal(QStringLiteral("destroyed")); }
};
#endif

#include "testplugin.moc"
