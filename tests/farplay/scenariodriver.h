#pragma once

#include "browserscenarios.h"
#include "bserver.h"
#include "recordingwidget.h"
#include "scenarioclient.h"
#include "testhome.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <QUrl>

// Runs the browser scenarios on one engine back end, and reports what came of them as
// observations: the client's and the widget's calls, "launcher:<text>" for each text the
// launcher got, "url:<path>" for the main frame's address, and what the back end shows.
class ScenarioDriver
{
public:
    virtual ~ScenarioDriver() = default;

    // The engine and its first browser, on its first page.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // The first page again, no pop-up left, nothing recorded.
    virtual bool reset() = 0;
    virtual void act(Scenario scenario) = 0;

    QStringList observations() const
    {
        return m_recording.calls() + m_launcherTexts + shown()
            << QStringLiteral("url:") + QUrl(QString::fromStdString(mainFrameUrl())).path();
    }

protected:
    ScenarioDriver()
    {
        QObject::connect(&m_launcher, &BServer::messageReceived,
                         [this](const QString& text) { m_launcherTexts.append(QStringLiteral("launcher:") + text); });
    }

    // What the back end shows beyond the calls: "system:", "menu:shown", "drag:refused",
    // "drag:accepted", "devtools:shown", "window:popup", "focus:refused".
    virtual QStringList shown() const = 0;
    virtual std::string mainFrameUrl() const = 0;

    // Short steps: QTest::qWaitFor hands its whole time-out to processEvents, which a busy
    // Chromium keeps from returning for seconds after the condition holds.
    template <class Condition>
    static bool waitUntil(Condition condition, int timeoutMs = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.hasExpired(timeoutMs))
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    void clearRecords()
    {
        m_recording.clear();
        m_launcherTexts.clear();
        SimpleHandler::devToolsEnabled = false;
    }

    TestHome m_home;
    BServer m_launcher;
    RecordingWidget m_recording;
    CefRefPtr<ScenarioClient> m_client{new ScenarioClient(&m_recording)};
    QStringList m_launcherTexts;
};
