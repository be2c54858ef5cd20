#pragma once

#include "cef_browser.h"
#include "cef_frame.h"
#include "simplehandler.h"

#include <QString>
#include <QWidget>
#include <memory>

class CefWidgetBridge;
class GifLabel;
class QLabel;
class QTimer;

// The widget a Farplay dialog shows its game page in: the browser is a native child window
// of this widget, kept fitted to it and covered by a loading overlay until a load ends.
// Loads that fail, or do not end within 20 s, show the local offline page; the first load
// can be retried once after 10 s; in sign-in mode the first identity-provider sign-in page
// is reported to the launcher. GUI thread only: the browser's events reach it through a
// CefWidgetBridge.
class CefWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRetryMs = 10000;
    static constexpr int kLoadTimeoutMs = 20000;
    static constexpr int kStartDelayMs = 10;

    explicit CefWidget(QWidget* parent);
    ~CefWidget() override;

    void setUrl(const QString& url) { m_url = url; }
    void startBrowser();
    void setRetryLoad(bool on) { m_retryLoad = on; }
    void setLoginMode(bool on);
    void setLoadingText(const QString& text);
    // Tests shorten the retry and the load time-out.
    void setLoadIntervals(int retryMs, int loadTimeoutMs);

    // The local offline page with its query ("location=cefBrowser", the language).
    static QString offlinePageUrl();
    CefRefPtr<CefBrowser> browser() const { return m_browser; }
    bool isLoadingShown() const;
    QString loadingText() const;

    // The browser took the focus; also the dialog's, when it is activated.
    void gotFocus();

signals:
    void gameFullscreen(bool fullscreen);
    void loadingTimer(bool start);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    void changeEvent(QEvent* event) override;

private:
    // The browser's events, from the bridge.
    void browserCreated(CefRefPtr<CefBrowser> browser);
    void loadEnded(const QString& frameUrl, int statusCode, bool popup);
    void loadFailed(CefRefPtr<CefFrame> frame, const QString& failedUrl);
    void externalProtocol();
    void refresh();
    void pageGone();

    void createBrowser();
    void showLoading();
    void revealBrowser();
    // Tells the launcher, once, that a sign-in page has shown.
    void reportSignInPage(const QString& frameUrl, int statusCode);
    void fitBrowserWindow();
    void nudgeSize();
    void showOfflinePage();
    void reloadUrl();
    CefWindowHandle browserWindow() const;

    bool m_loginWatch = false;
    bool m_retryLoad = false;
    QTimer* m_retryTimer;
    QWidget* m_loadingPanel;
    QTimer* m_loadTimeoutTimer;
    QLabel* m_loadingLabel;
    QString m_loadingSource;  // untranslated
    GifLabel* m_loadingGif;
    const std::unique_ptr<CefWidgetBridge> m_bridge;
    CefRefPtr<SimpleHandler> m_handler;
    CefRefPtr<CefBrowser> m_browser;
    QString m_url;
    bool m_watchingScreen = false;
};
