#pragma once

#include "pagecontrol.h"
#include "webenginebrowser.h"

#include <QPointer>
#include <QUrl>
#include <memory>

class PageEvents;
class QQuickItem;
class QQuickView;
class QQuickWidget;
class QWidget;
class QWindow;
class UserActivation;

// The Qt side of one Qt WebEngine browser, on the GUI thread: a QML WebEngineView (its load
// requests carry the error codes and HTTP statuses the widgets API drops) in a QQuickView of
// its own, embedded in the window that holds it. The view's window renders on Qt Quick's
// render thread straight to the screen, so the GUI thread neither renders frames nor copies
// them back, and input never waits behind a frame. On Qt's Wayland platform, where an
// embedded window gets neither keys nor pointer, the view is a QQuickWidget instead. A browser with a parent window is a hidden native
// child of it; without one it is a top-level window. The view's QML calls PageEvents
// ("host") for what its page does and this window ("browserWindow") for new windows and
// closing.
class BrowserWindow : public PageControl
{
    Q_OBJECT

public:
    // The browser CefBrowserHost::CreateBrowser asked for: its page's origin gets pointer lock.
    BrowserWindow(CefRefPtr<WebEngineBrowser> browser, const CefWindowInfo& windowInfo, const QUrl& url);
    ~BrowserWindow() override;

    // Closes and deletes every browser window still open (GUI thread, at shutdown).
    static void closeAll();

    // PageControl
    void load(const QUrl& url) override;
    void loadSubFrame(int64_t frameId, const QUrl& url) override;
    void runJavaScript(const QString& code) override;
    void reload() override;
    void stop() override;
    void setFocus(bool focus) override;
    void showDevTools(const CefWindowInfo& windowInfo) override;
    Q_INVOKABLE void close() override;
    void reveal(const CefWindowInfo& windowInfo) override;

    // A new window the page asked for (destination: QML's WebEngineView.NewViewDestination),
    // hidden until the client allows it.
    Q_INVOKABLE QObject* createPopup(const QUrl& url, int destination, bool userGesture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A pop-up of opener's page; it inherits the origins that get pointer lock, and the
    // user's acts in the window count for it too.
    BrowserWindow(CefRefPtr<WebEngineBrowser> browser, const CefWindowInfo& windowInfo, const BrowserWindow& opener);
    BrowserWindow(CefRefPtr<WebEngineBrowser> browser, const CefWindowInfo& windowInfo, const QList<QUrl>& lockOrigins,
                  bool followGameLoads, std::shared_ptr<UserActivation> activation);
    static QList<BrowserWindow*>& openWindows();
    void focusWindowChanged(QWindow* focus);
    QQuickItem* view() const;
    // What gets the page's input events: the view's window, or its widget.
    QObject* input() const;

    CefRefPtr<WebEngineBrowser> m_browser;  // released when the window closes
    QPointer<QWidget> m_window;  // the browser's window; holds the view
    QPointer<QWidget> m_container;  // the view's place in it: the view's container, or its widget
    QPointer<QQuickView> m_view;
    QPointer<QQuickWidget> m_widget;
    QPointer<QQuickWidget> m_devTools;
    PageEvents* m_events;
    bool m_closing = false;
    bool m_pageKeepsKeys = false;  // the page is to have the keys whenever its window is active
};
