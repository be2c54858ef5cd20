#pragma once

#include <QPointer>
#include <QTimer>
#include <QUrl>

class MyWebEngineViewRM;
class QWidget;
class RemixeryWebPage;
class TrustedOrigins;
class Waitloading;
class WebBridge;

// The Remixery view as its manager keeps it: the view showing the web application, its
// page, the bridge published to the page, the loading spinner over it, the address it was
// made for, the load retries left and the load time-out. The view belongs to the parent
// widget (to the record when there is none; closing it deletes it, and the record goes with
// it); the spinner, the page and the bridge go with the record, the last two children of
// the owner given until then. GUI thread only.
class RemixeryView
{
public:
    static constexpr int kLoadRetries = 3;

    RemixeryView(const QUrl& address, const TrustedOrigins& origins, const QString& offlinePagePath,
                 const QString& spinnerImagePath, QWidget* parent, QObject* owner);
    ~RemixeryView();
    RemixeryView(const RemixeryView&) = delete;
    RemixeryView& operator=(const RemixeryView&) = delete;

    QPointer<MyWebEngineViewRM> view;  // cleared by the manager when the view is being deleted
    RemixeryWebPage* const page;
    WebBridge* const bridge;
    const QPointer<Waitloading> spinner;
    const QUrl address;
    int retries = kLoadRetries;  // after a failed load; never reset
    QTimer loadTimer;
};
