#pragma once

#include <QJsonObject>
#include <QList>
#include <QVariant>

// What the bridge's request handlers may ask of the views they answer for, and nothing
// more. Views are addressed by type bits; a mask reaches every view whose type shares a
// bit with it. GUI thread only.
class WebViewControl
{
public:
    static constexpr int kRemixeryPage = 8;

    virtual QList<int> typesReachedBy(int mask) const = 0;
    virtual void setViewVisible(bool visible, int pageMask) = 0;
    // Checks that the web application's host is reachable, then reloads it, or shows the
    // offline page when it is not.
    virtual void lookUpHost(int type) = 0;
    // The loading spinner over the view of that type, when it has one.
    virtual void setSpinnerRunning(int type, bool running) = 0;
    // Sends the messages of the current launcher page again.
    virtual void repeatActivePage() = 0;

    // {"action": "all", "apps": [{"package_name": ...}, ...]}
    virtual QJsonObject installedAppsJson() const = 0;
    // What the last client search handed over, for its results.
    virtual QVariant searchContext() const = 0;

protected:
    ~WebViewControl() = default;
};
