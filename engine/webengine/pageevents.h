#pragma once

#include "webenginebrowser.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <memory>

class QKeyEvent;
class QWidget;
class UserActivation;

// What a Qt WebEngine view's page does, turned into the client's callbacks on the engine's
// UI thread: loads, sub-frame load errors, titles, full screen, context menus, keys and
// focus, unknown schemes, the application's JavaScript functions, permission requests
// (refused, as the framework does without a permission handler), a renderer process that
// ended, and when pointer lock is granted. The view's QML calls it as "host"; it watches the
// view's own events, which tell the user's own acts from a script's. Qt GUI thread.
class PageEvents : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString functionScript READ functionScript CONSTANT)
    Q_PROPERTY(QString frameErrorScript READ frameErrorScript CONSTANT)
    Q_PROPERTY(QString frameRegistryScript READ frameRegistryScript CONSTANT)

public:
    // input: what gets the page's view's input events, which it watches; holder: the widget
    // that shows the view, for menus. lockOrigins: the addresses whose origins' pages get pointer lock; followGameLoads: the
    // origins the server redirects a load of one of them to get it too. activation: the
    // user's acts in the window, shared with its pop-ups.
    PageEvents(CefRefPtr<WebEngineBrowser> browser, QWidget* holder, QObject* input, const QList<QUrl>& lockOrigins,
               bool followGameLoads, std::shared_ptr<UserActivation> activation, QObject* parent);

    // The names of the functions the application installs in every JavaScript context.
    static void setFunctionNames(const QStringList& names);
    QString functionScript() const;
    QString frameErrorScript() const;
    QString frameRegistryScript() const;

    QList<QUrl> lockOrigins() const { return m_lockOrigins; }
    const std::shared_ptr<UserActivation>& activation() const { return m_activation; }
    // Whether the page of origin gets pointer lock, as a browser grants it: to the game's
    // origin, after the user's act; says so in the log. (A page that released its own last
    // lock gets it again from Qt WebEngine without being asked here.)
    bool grantsPointerLock(const QUrl& origin) const;

    Q_INVOKABLE void loadEvent(int status, int errorCode, const QString& errorString, const QUrl& url);
    // Whether the view goes on with a navigation (type: QML's WebEngineView.NavigationType).
    Q_INVOKABLE bool navigationRequested(const QUrl& url, int type, bool mainFrame);
    Q_INVOKABLE void contextMenu(qreal x, qreal y, const QUrl& linkUrl, const QString& selectedText);
    Q_INVOKABLE void fullScreen(bool on);
    // A prompt() of the engine's own scripts: a call of an application's function, the error
    // of a sub-frame, or a new document of the main frame; its answer is the prompt's.
    Q_INVOKABLE bool isEngineCall(const QString& message) const;
    Q_INVOKABLE QString engineCall(const QString& message, const QString& frameUrl);
    Q_INVOKABLE void titleEvent(const QString& title);
    Q_INVOKABLE void urlEvent(const QUrl& url);
    Q_INVOKABLE void permissionRefused(const QUrl& origin, int feature);
    Q_INVOKABLE void storageQuotaRefused(const QUrl& origin);
    Q_INVOKABLE void protocolHandlerRefused(const QUrl& origin, const QString& scheme);
    Q_INVOKABLE void renderProcessEnded(int status, int exitCode);
    Q_INVOKABLE void subFrameGone(const QString& frameId, const QUrl& url);

protected:
    // The view's keys, focus and drags.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPressed(const QKeyEvent* event);
    void gotFocus();
    bool isGameOrigin(const QUrl& url) const;
    void unknownScheme(const QUrl& url, bool mainFrame);
    void followGameLoad(const QUrl& url, int type);
    QString callFunction(const QString& name, const QString& frameUrl);
    QString frameError(const QString& data);

    const CefRefPtr<WebEngineBrowser> m_browser;
    const QPointer<QWidget> m_holder;
    const std::shared_ptr<UserActivation> m_activation;
    QList<QUrl> m_lockOrigins;
    const bool m_followGameLoads;
    bool m_gameLoadUnderWay = false;
};
