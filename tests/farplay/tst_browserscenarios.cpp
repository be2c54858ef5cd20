#include "browserscenarios.h"
#include "webtestmain.h"

#ifdef VD_SCENARIOS_ON_WEBENGINE
#include "webenginescenariodriver.h"
using Driver = WebEngineScenarioDriver;
constexpr bool kOnWebEngine = true;
#else
#include "scriptedscenariodriver.h"
using Driver = ScriptedScenarioDriver;
constexpr bool kOnWebEngine = false;
#endif

#include <QApplication>
#include <QtTest>

// Each browser behaviour Farplay relies on, as one row run on each engine back end with
// Farplay's own client; a row a back end cannot show is skipped with its reason.
class TestBrowserScenarios : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_driver.start()); }
    void cleanupTestCase() { m_driver.stop(); }

    void chromiumGetsTheFeatureSwitch()
    {
        // Chromium takes its switches from the environment when its first page comes to be;
        // its helper processes are forked from a zygote and do not show them.
        const QStringList switches = kOnWebEngine
            ? QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).split(QLatin1Char(' '))
            : QStringList{QStringLiteral("--enable-features=")
                          + QString::fromStdString(
                              CefCommandLine::GetGlobalCommandLine()->GetSwitchValue("enable-features").ToString())};
        QVERIFY(switches.contains(QStringLiteral("--enable-features=SharedArrayBuffer")));
    }

    void scenarios_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("outOfReach");
        for (const ScenarioRow& row : browserScenarios()) {
            const char* outOfReach = kOnWebEngine ? row.outOfWebEngineReach : row.outOfScriptedReach;
            QTest::newRow(row.name) << int(row.scenario) << row.expected << row.absent
                                    << QString::fromUtf8(outOfReach ? outOfReach : "");
        }
    }

    void scenarios()
    {
        QFETCH(int, scenario);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        QFETCH(QString, outOfReach);
        if (!outOfReach.isEmpty())
            QSKIP(qPrintable(QStringLiteral("out of this back end's reach: ") + outOfReach));
        QVERIFY(m_driver.reset());
        m_driver.act(Scenario(scenario));
        QTRY_VERIFY2_WITH_TIMEOUT(missing(expected).isEmpty(), qPrintable(report(expected)), 30000);
        if (absent.isEmpty())
            return;
        QTest::qWait(300);  // nothing unwanted comes later either
        for (const QString& part : qAsConst(absent))
            QVERIFY2(m_driver.observations().filter(part).isEmpty(), qPrintable(part + QStringLiteral(" in ") + report(expected)));
    }

private:
    QStringList missing(const QStringList& expected) const
    {
        const QStringList seen = m_driver.observations();
        QStringList missing;
        for (const QString& part : expected) {
            if (seen.filter(part).isEmpty())
                missing << part;
        }
        return missing;
    }

    QString report(const QStringList& expected) const
    {
        return QStringLiteral("missing [%1]; observed [%2]")
            .arg(missing(expected).join(QStringLiteral(", ")), m_driver.observations().join(QStringLiteral(", ")));
    }

    Driver m_driver;
};

VD_WEB_TEST_MAIN(TestBrowserScenarios)

#include "tst_browserscenarios.moc"
