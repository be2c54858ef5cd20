#include "browserwindow.h"

#include "enginelogging.h"
#include "engineruntime.h"
#include "guithread.h"
#include "localfilescheme.h"
#include "lockedpointermotion.h"
#include "mouselockhook.h"
#include "pagedialogs.h"
#include "pageevents.h"
#include "pagelink.h"
#include "pointermoves.h"
#include "useractivation.h"
#include "x11display.h"

#include <QDebug>
#include <QEvent>
#include <QApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWidget>
#include <QVBoxLayout>

namespace {

QRect logicalRect(const CefWindowInfo& info, qreal ratio)
{
    if (info.width == CW_USEDEFAULT || info.height == CW_USEDEFAULT)
        return QRect(QPoint(0, 0), QSize(1024, 768));
    return QRect(qRound(info.x / ratio), qRound(info.y / ratio), qRound(info.width / ratio), qRound(info.height / ratio));
}

} // namespace

BrowserWindow::BrowserWindow(CefRefPtr<WebEngineBrowser> browser, const CefWindowInfo& windowInfo, const QUrl& url)
    : BrowserWindow(browser, windowInfo, QList<QUrl>{url}, true, std::make_shared<UserActivation>())
{
    if (!url.isEmpty())
        load(url);
}

BrowserWindow::BrowserWindow(CefRefPtr<WebEngineBrowser> browser, const CefWindowInfo& windowInfo,
                             const BrowserWindow& opener)
    : BrowserWindow(browser, windowInfo, opener.m_events->lockOrigins(), false, opener.m_events->activation())
{
}

BrowserWindow::BrowserWindow(CefRefPtr<WebEngineBrowser> browser, const CefWindowInfo& windowInfo,
                             const QList<QUrl>& lockOrigins, bool followGameLoads,
                             std::shared_ptr<UserActivation> activation)
    : m_browser(browser)
{
    VD_ASSERT_GUI_THREAD();
    const bool child = (windowInfo.style & WS_CHILD) && windowInfo.parent_window;
    QWidget* parent = child ? QWidget::find(WId(windowInfo.parent_window)) : nullptr;
    if (child && !parent)
        qCWarning(lcEngine) << "[engine] no window" << windowInfo.parent_window << "to hold the browser; it gets its own";
    m_window = new QWidget(parent);
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    QQmlContext* context = nullptr;
    if (X11Display::connection()) {
        m_view = new QQuickView;
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_container = QWidget::createWindowContainer(m_view, m_window);
        // Natively the view's own window sits inside the container's, so it goes, shows,
        // hides and stacks with the browser's window instead of beside it in the top level.
        m_container->setAttribute(Qt::WA_NativeWindow);
        context = m_view->rootContext();
    } else {
        // Qt's Wayland platform gives an embedded window neither the keys nor the pointer:
        // there the view renders into a widget.
        m_widget = new QQuickWidget(m_window);
        m_widget->setResizeMode(QQuickWidget::SizeRootObjectToView);
        m_container = m_widget;
        context = m_widget->rootContext();
    }
    layout->addWidget(m_container);
    m_container->setFocusPolicy(Qt::StrongFocus);
    m_events = new PageEvents(browser, m_container, input(), lockOrigins, followGameLoads, std::move(activation), this);
    context->setContextProperty(QStringLiteral("host"), m_events);
    context->setContextProperty(QStringLiteral("browserWindow"), this);
    context->setContextProperty(QStringLiteral("dialogs"), new PageDialogs(m_window, this));
    const QUrl source(QStringLiteral("qrc:/engine/browserview.qml"));
    m_view ? m_view->setSource(source) : m_widget->setSource(source);
    PointerMoves::install(input(), view());
    if (m_view)
        LockedPointerMotion::watch(m_view);
    if (QQuickItem* item = view())
        MouseLockHook::install(item, [events = QPointer<PageEvents>(m_events)](const QUrl& origin) {
            return events && events->grantsPointerLock(origin);
        });
    const qreal ratio = parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio();
    m_window->setGeometry(logicalRect(windowInfo, ratio));
    m_window->installEventFilter(this);
    if (parent) {
        // A native child, hidden until its host shows it.
        m_window->setAttribute(Qt::WA_NativeWindow);
        m_window->hide();
    } else {
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        // A pop-up of its own never keeps the application running once its last window of
        // the application's own has closed.
        m_window->setAttribute(Qt::WA_QuitOnClose, false);
        m_window->setWindowTitle(QString::fromStdString(windowInfo.window_name.ToString()));
        if (windowInfo.style & WS_VISIBLE)
            m_window->show();
    }
    openWindows().append(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &BrowserWindow::focusWindowChanged);
    m_browser->setWindowHandle(CefWindowHandle(m_window->winId()));
    m_browser->page()->attach(this);
    connect(m_window, &QObject::destroyed, this, [this] { close(); });
}

BrowserWindow::~BrowserWindow()
{
    openWindows().removeOne(this);
    delete m_devTools.data();
    delete m_window.data();
}

QList<BrowserWindow*>& BrowserWindow::openWindows()
{
    // Never destroyed: the runtime may shut the engine down from its own static destructor,
    // after a list of this file's would have gone.
    static auto* windows = new QList<BrowserWindow*>;
    return *windows;
}

void BrowserWindow::closeAll()
{
    VD_ASSERT_GUI_THREAD();
    const QList<BrowserWindow*> windows = openWindows();
    for (BrowserWindow* window : windows) {
        window->close();
        delete window;
    }
}

QQuickItem* BrowserWindow::view() const
{
    if (m_view)
        return m_view->rootObject();
    return m_widget ? m_widget->rootObject() : nullptr;
}

QObject* BrowserWindow::input() const
{
    if (m_view)
        return m_view;
    return m_widget;
}

void BrowserWindow::load(const QUrl& url)
{
    VD_ASSERT_GUI_THREAD();
    if (QQuickItem* item = view())
        item->setProperty("url", url);
}

void BrowserWindow::loadSubFrame(int64_t frameId, const QUrl& url)
{
    VD_ASSERT_GUI_THREAD();
    // A web page's frame may not show a local file; the engine's scheme serves it.
    const QUrl address = url.isLocalFile() ? LocalFileScheme::instance().addressOf(url) : url;
    if (QQuickItem* item = view())
        QMetaObject::invokeMethod(item, "loadSubFrame", Q_ARG(QVariant, QString::number(frameId)),
                                  Q_ARG(QVariant, address.toString(QUrl::FullyEncoded)));
}

void BrowserWindow::runJavaScript(const QString& code)
{
    VD_ASSERT_GUI_THREAD();
    if (QQuickItem* item = view())
        QMetaObject::invokeMethod(item, "runJavaScript", Q_ARG(QString, code));
}

void BrowserWindow::reload()
{
    VD_ASSERT_GUI_THREAD();
    if (QQuickItem* item = view())
        QMetaObject::invokeMethod(item, "reload");
}

void BrowserWindow::stop()
{
    VD_ASSERT_GUI_THREAD();
    if (QQuickItem* item = view())
        QMetaObject::invokeMethod(item, "stop");
}

void BrowserWindow::setFocus(bool focus)
{
    VD_ASSERT_GUI_THREAD();
    if (!m_container)
        return;
    if (!m_view) {
        focus ? m_container->setFocus(Qt::OtherFocusReason) : m_container->clearFocus();
        return;
    }
    const bool viewHasFocus = QGuiApplication::focusWindow() == m_view;
    m_pageKeepsKeys = focus;
    if (!focus) {
        m_container->clearFocus();
        if (viewHasFocus)
            m_window->window()->activateWindow();
    } else if (!viewHasFocus) {
        // The container hands the focus on to the view's window whenever it gets it in an
        // active window; given it while it had it, it would pass it to the next widget.
        if (m_container->hasFocus() && m_container->isActiveWindow())
            X11Display::focusChild(m_view);
        else
            m_container->setFocus(Qt::OtherFocusReason);
    }
}

void BrowserWindow::showDevTools(const CefWindowInfo& windowInfo)
{
    VD_ASSERT_GUI_THREAD();
    if (!m_devTools) {
        m_devTools = new QQuickWidget;
        m_devTools->setAttribute(Qt::WA_DeleteOnClose);
        m_devTools->setAttribute(Qt::WA_QuitOnClose, false);  // tools never keep it running
        m_devTools->setResizeMode(QQuickWidget::SizeRootObjectToView);
        m_devTools->setSource(QUrl(QStringLiteral("qrc:/engine/devtools.qml")));
        m_devTools->resize(logicalRect(windowInfo, qApp->devicePixelRatio()).size());
        if (QQuickItem* item = view())
            item->setProperty("devToolsView", QVariant::fromValue<QObject*>(m_devTools->rootObject()));
    }
    m_devTools->setWindowTitle(QString::fromStdString(windowInfo.window_name.ToString()));
    m_devTools->show();
    m_devTools->raise();
}

void BrowserWindow::close()
{
    VD_ASSERT_GUI_THREAD();
    if (m_closing)
        return;
    m_closing = true;
    qCDebug(lcEngine) << "browser" << m_browser->GetIdentifier() << "closes";
    m_browser->windowClosed();
    if (m_window) {
        m_window->removeEventFilter(this);
        input()->removeEventFilter(m_events);
        m_window->deleteLater();
    }
    deleteLater();
}

QObject* BrowserWindow::createPopup(const QUrl& url, int destination, bool userGesture)
{
    static const cef_window_open_disposition_t dispositions[] = {WOD_NEW_WINDOW, WOD_NEW_FOREGROUND_TAB, WOD_NEW_POPUP,
                                                                 WOD_NEW_BACKGROUND_TAB};
    const cef_window_open_disposition_t disposition =
        destination >= 0 && destination < 4 ? dispositions[destination] : WOD_NEW_POPUP;
    const CefString address = url.toString().toStdString();
    CefRefPtr<WebEngineBrowser> popup =
        new WebEngineBrowser(EngineRuntime::instance().nextBrowserId(), m_browser->GetClient(), true, address);
    CefWindowInfo windowInfo;
    windowInfo.SetAsPopup(0, CefString());
    windowInfo.style &= ~WS_VISIBLE;
    auto* window = new BrowserWindow(popup, windowInfo, *this);
    // The view must be adopted now, while the client's answer is still to come: its page may
    // start to load hidden, and is closed unseen if the client refuses it.
    popup->decidePopup(m_browser, address, disposition, userGesture);
    return window->view();
}

void BrowserWindow::reveal(const CefWindowInfo& windowInfo)
{
    VD_ASSERT_GUI_THREAD();
    if (!m_window || m_window->parentWidget())
        return;
    const qreal ratio = m_window->devicePixelRatioF();
    if (windowInfo.width != CW_USEDEFAULT && windowInfo.height != CW_USEDEFAULT)
        m_window->resize(qRound(windowInfo.width / ratio), qRound(windowInfo.height / ratio));
    if (windowInfo.x != CW_USEDEFAULT && windowInfo.y != CW_USEDEFAULT)
        m_window->move(qRound(windowInfo.x / ratio), qRound(windowInfo.y / ratio));
    m_window->show();
}

void BrowserWindow::focusWindowChanged(QWindow* focus)
{
    if (!m_view || !m_container || !focus)
        return;
    if (focus == m_view) {
        m_pageKeepsKeys = true;
        return;
    }
    // Its window is active again (the player came back to it, or clicked its title bar): the
    // page had the keys and no widget of the window took them since, so they are the page's
    // again. The view's container gave up the widgets' focus when the view took the keys.
    const QWidget* focusWidget = QApplication::focusWidget();
    if (m_pageKeepsKeys && focus == m_container->window()->windowHandle()
        && (!focusWidget || focusWidget == m_container))
        X11Display::focusChild(m_view);
}

bool BrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close && !m_closing) {
        // A top-level browser window closed by the user.
        QMetaObject::invokeMethod(this, &BrowserWindow::close, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
