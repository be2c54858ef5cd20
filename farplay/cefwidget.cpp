/*
 * Hosts the game page in an engine browser that is a native child window of this widget, behind a
 * loading overlay and two single-shot timers. createBrowser runs shortly after startBrowser: it
 * picks the address, creates the browser hidden and shows the overlay, and loadingTimer(true)
 * starts the time-out that shows the offline page. The engine's events arrive queued through
 * CefWidgetBridge. A finished non-pop-up load reveals and fits the browser and stops both timers.
 * A failed load shows the offline page, and only the first browser created is kept. The bridge's
 * loaded flag gates fitting and focus.
 */
#include "cefwidget.h"

#include "cef_command_line.h"
#include "cef_request_context.h"
#include "cefwidgetbridge.h"
#include "farplaylogging.h"
#include "giflabel.h"
#include "guithread.h"
#include "hubcore.h"
#include "language.h"
#include "launchernotice.h"
#include "nativewindow.h"
#include "platform.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>

namespace {

// The providers' public sign-in pages, matched as parts of a frame's address.
const QString kGoogleSignInPage = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
const QString kFacebookSignInPage = QStringLiteral("https://www.facebook.com/login.php");
const QString kDiscordSignInPage = QStringLiteral("https://discord.com/oauth2/authorize");

// Gap in pixels on the left, right and bottom, matching the layout's margins, where the widget
// shows around the browser window.
constexpr int kMargin = 3;

QString offlinePagePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/www/offline_cef.html");
}

// Text for the engine as UTF-8, so that non-ASCII addresses and folders survive.
CefString engineText(const QString& text)
{
    return CefString(text.toStdString());
}

} // namespace

CefWidget::CefWidget(QWidget* parent)
    : QWidget(parent)
    , m_retryTimer(new QTimer(this))
    , m_loadingPanel(new QWidget)
    , m_loadTimeoutTimer(new QTimer(this))
    , m_loadingLabel(new QLabel)
    , m_loadingGif(new GifLabel)
    , m_bridge(std::make_unique<CefWidgetBridge>())
    , m_handler(new SimpleHandler)
{
    setWindowFlag(Qt::FramelessWindowHint);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kMargin, 0, kMargin, kMargin);
    m_loadingPanel->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
    grid->addWidget(m_loadingPanel);
    auto* column = new QVBoxLayout(m_loadingPanel);
    column->setContentsMargins(0, 0, 0, 0);
    // The two expanding spacers centre the GIF and the text vertically.
    column->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addWidget(m_loadingGif);
    column->addWidget(m_loadingLabel);
    column->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_loadingGif->setAlignment(Qt::AlignCenter);
    m_loadingGif->setFixedHeight(GifLabel::kMovieSide);
    m_loadingGif->setGif(QCoreApplication::applicationDirPath() + QStringLiteral("/image/cef_browser_loading.gif"));
    m_loadingLabel->setAlignment(Qt::AlignCenter);
    m_loadingLabel->setFixedHeight(50);
    // QT_TR_NOOP marks the text for translation but leaves it untranslated, so setLoadingText can
    // keep it as the lookup key.
    setLoadingText(QString::fromUtf8(QT_TR_NOOP("Loading game. Please wait...")));
    m_loadingLabel->setStyleSheet(QStringLiteral("QLabel { color: #000000; font-style: normal; font-weight: 400;"
                                                 " font-size: 16px; line-height: 27px; background: transparent; }"));

    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(kRetryMs);
    m_loadTimeoutTimer->setSingleShot(true);
    m_loadTimeoutTimer->setInterval(kLoadTimeoutMs);
    connect(m_loadTimeoutTimer, &QTimer::timeout, this, &CefWidget::showOfflinePage);
    connect(this, &CefWidget::loadingTimer, this, [this](bool start) {
        if (start)
            m_loadTimeoutTimer->start();
        else
            m_loadTimeoutTimer->stop();
    });
    connect(m_retryTimer, &QTimer::timeout, this, &CefWidget::reloadUrl);
    // Stopping the load time-out also stops a pending retry; only createBrowser starts the retry,
    // and only when m_retryLoad is set.
    connect(this, &CefWidget::loadingTimer, this, [this](bool start) {
        if (!start)
            m_retryTimer->stop();
    });

    // Queued: the bridge speaks on the engine's thread, the widget lives on the GUI thread.
    CefWidgetBridge* bridge = m_bridge.get();
    connect(bridge, &CefWidgetBridge::fullscreenChanged, this, &CefWidget::gameFullscreen, Qt::QueuedConnection);
    connect(bridge, &CefWidgetBridge::loadEnded, this, &CefWidget::loadEnded, Qt::QueuedConnection);
    connect(bridge, &CefWidgetBridge::loadFailed, this, &CefWidget::loadFailed, Qt::QueuedConnection);
    connect(bridge, &CefWidgetBridge::browserCreated, this, &CefWidget::browserCreated, Qt::QueuedConnection);
    connect(bridge, &CefWidgetBridge::gotFocus, this, &CefWidget::gotFocus, Qt::QueuedConnection);
    connect(bridge, &CefWidgetBridge::externalProtocol, this, &CefWidget::externalProtocol, Qt::QueuedConnection);
    connect(bridge, &CefWidgetBridge::refreshRequested, this, &CefWidget::refresh, Qt::QueuedConnection);
    connect(bridge, &CefWidgetBridge::pageGone, this, &CefWidget::pageGone, Qt::QueuedConnection);
    // Set only after every signal is connected, so each event the handler passes on finds its
    // connection.
    m_handler->setWidgetHandler(bridge);
}

CefWidget::~CefWidget()
{
    // Waits for a callback under way; none comes after.
    m_handler->setWidgetHandler(nullptr);
}

void CefWidget::startBrowser()
{
    QTimer::singleShot(kStartDelayMs, this, &CefWidget::createBrowser);
}

void CefWidget::setLoginMode(bool on)
{
    m_loginWatch = on;
    // Sign-in mode switches the first-load retry along with it; a later setRetryLoad can still
    // change it.
    m_retryLoad = on;
}

void CefWidget::setLoadingText(const QString& text)
{
    m_loadingSource = text;  // the key for every later language
    // tr takes a C string; the UTF-8 bytes of the source text are the lookup key.
    m_loadingLabel->setText(tr(text.toUtf8().constData()));
}

void CefWidget::setLoadIntervals(int retryMs, int loadTimeoutMs)
{
    m_retryTimer->setInterval(retryMs);
    m_loadTimeoutTimer->setInterval(loadTimeoutMs);
}

QString CefWidget::offlinePageUrl()
{
    QUrl url = QUrl::fromLocalFile(offlinePagePath());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("location"), QStringLiteral("cefBrowser"));
    query.addQueryItem(QStringLiteral("lang"), Language::instance()->getCurrentLD().code);
    url.setQuery(query);
    // For example ".../www/offline_cef.html?location=cefBrowser&lang=<code>", encoded so that it
    // can be passed on as an address.
    return url.toString(QUrl::FullyEncoded);
}

bool CefWidget::isLoadingShown() const
{
    // Visibility relative to this widget, so the answer holds even while the widget itself is
    // hidden.
    return m_loadingPanel->isVisibleTo(this);
}

QString CefWidget::loadingText() const
{
    return m_loadingLabel->text();
}

void CefWidget::createBrowser()
{
    // The address is the set URL, else the engine's "url" switch, else the configured default.
    QString address = m_url;
    if (address.isEmpty())
        address = QString::fromStdString(CefCommandLine::GetGlobalCommandLine()->GetSwitchValue("url").ToString());
    if (address.isEmpty())
        address = Hubcore::instance()->getAppConfigValue(FarplayDefaultUrl).toString();
    const qreal ratio = devicePixelRatioF();
    CefWindowInfo windowInfo;
    // Native windows take device pixels. For example, 800x600 at ratio 1.5 gives x 3, width
    // int(1197) - 3 = 1194 and height 897, the same rectangle fitBrowserWindow computes.
    windowInfo.SetAsChild(CefWindowHandle(winId()), CefRect{kMargin, 0, int(width() * ratio - kMargin) - kMargin,
                                                            int(height() * ratio - kMargin)});
    // Hidden until a load ends.
    windowInfo.style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP;
    // A click does not activate the browser window, so the dialog keeps the activation.
    windowInfo.ex_style = WS_EX_NOACTIVATE;
    CefBrowserHost::CreateBrowser(windowInfo, m_handler.get(), engineText(address), CefBrowserSettings(), nullptr,
                                  CefRequestContext::GetGlobalContext());
    // If no load ends within the retry interval, reloadUrl loads m_url again once.
    if (m_retryLoad)
        m_retryTimer->start();
    // Also starts the load time-out through loadingTimer(true).
    showLoading();
}

CefWindowHandle CefWidget::browserWindow() const
{
    // 0 until browserCreated has stored the browser.
    return m_browser ? m_browser->GetHost()->GetWindowHandle() : 0;
}

void CefWidget::showLoading()
{
    // Cleared first, so the bridge refuses focus and fitting stops while the overlay covers the
    // page.
    m_bridge->setLoaded(false);
    if (m_browser)
        NativeWindow::show(browserWindow(), false);
    m_loadingPanel->show();
    m_loadingGif->show();
    m_loadingLabel->show();
    emit loadingTimer(true);
}

void CefWidget::loadEnded(const QString& frameUrl, int statusCode, bool popup)
{
    VD_ASSERT_GUI_THREAD();
    // A pop-up is a window of its own, so its load leaves the overlay and the game's browser as
    // they are.
    if (!popup)
        revealBrowser();
    reportSignInPage(frameUrl, statusCode);  // a sign-in pop-up counts too
}

void CefWidget::revealBrowser()
{
    // With a load ended, reloadUrl no longer reloads, even if its timer fires.
    m_retryLoad = false;
    m_bridge->setLoaded(true);
    if (m_browser)
        NativeWindow::show(browserWindow(), true);
    m_loadingPanel->hide();
    m_loadingGif->hide();
    m_loadingLabel->hide();
    emit loadingTimer(false);
    // Runs after the loaded flag is set above; before that, fitBrowserWindow returns without
    // fitting.
    fitBrowserWindow();
    nudgeSize();
    // The game takes the keys as soon as it shows, unless the player put the focus elsewhere
    // in the window meanwhile.
    QWidget* focus = window()->focusWidget();
    // The focus is taken when no widget has it, when the top-level window has it, or when a widget
    // inside this one has it.
    if (m_browser && (!focus || focus == window() || isAncestorOf(focus)))
        m_browser->GetHost()->SetFocus(true);
}

void CefWidget::reportSignInPage(const QString& frameUrl, int statusCode)
{
    // Only a 200 response counts, and the watch ends at the first report; contains also matches an
    // address that goes on past the sign-in path, such as one with a query.
    if (m_loginWatch && statusCode == 200
        && (frameUrl.contains(kGoogleSignInPage) || frameUrl.contains(kFacebookSignInPage)
            || frameUrl.contains(kDiscordSignInPage))) {
        m_loginWatch = false;
        LauncherNotice::send(QStringLiteral("-loginPageShow"));
    }
}

void CefWidget::nudgeSize()
{
    // Forces layout and resize events, and with them a fitted browser window.
    resize(width() + 1, height() + 1);
    resize(width() - 1, height() - 1);
}

void CefWidget::fitBrowserWindow()
{
    const CefWindowHandle window = browserWindow();
    // Skipped while the overlay shows or before the browser exists; revealBrowser fits the window
    // once the page has loaded.
    if (!m_bridge->isLoaded() || !window)
        return;
    const qreal ratio = devicePixelRatioF();
    // For example, 800x600 at ratio 2 gives x 3, width 1594 and height 1197.
    NativeWindow::setGeometry(window, CefRect{kMargin, 0, int(width() * ratio - 2 * kMargin), int(height() * ratio - kMargin)});
}

void CefWidget::loadFailed(CefRefPtr<CefFrame> frame, const QString& failedUrl)
{
    VD_ASSERT_GUI_THREAD();
    // Asking for a failing offline page again would fail the same way, for ever.
    if (QUrl(failedUrl).toLocalFile() == offlinePagePath()) {
        qCWarning(lcFarplay) << "[farplay] the offline page did not load:" << offlinePagePath();
        return;
    }
    // The offline page goes into the frame that failed, not necessarily the main frame.
    frame->LoadURL(engineText(offlinePageUrl()));
}

void CefWidget::pageGone()
{
    VD_ASSERT_GUI_THREAD();
    // Whatever ended the page's renderer (memory, the GPU, a kill), the page is dead: the
    // offline page offers to load the game again.
    qCWarning(lcFarplay) << "[farplay] the game page's renderer process ended; the offline page shows";
    showOfflinePage();
}

void CefWidget::showOfflinePage()
{
    if (m_browser)
        m_browser->GetFocusedFrame()->LoadURL(engineText(offlinePageUrl()));
}

void CefWidget::reloadUrl()
{
    // Reloads only while the retry is still wanted; a load that ends first clears m_retryLoad.
    if (m_browser && m_retryLoad)
        m_browser->GetFocusedFrame()->LoadURL(engineText(m_url));
}

void CefWidget::browserCreated(CefRefPtr<CefBrowser> browser)
{
    VD_ASSERT_GUI_THREAD();
    // Only the first browser is kept; any later one is ignored.
    if (!m_browser)
        m_browser = browser;
}

void CefWidget::gotFocus()
{
    VD_ASSERT_GUI_THREAD();
    // Once the page has loaded, the engine's focus is confirmed. Before that it is withdrawn and
    // the dialog is activated, so the keys stay out of the hidden page.
    if (m_bridge->isLoaded()) {
        if (m_browser)
            m_browser->GetHost()->SendFocusEvent(true);
        return;
    }
    if (m_browser)
        m_browser->GetHost()->SendFocusEvent(false);
    if (parentWidget())
        parentWidget()->activateWindow();
}

void CefWidget::externalProtocol()
{
    VD_ASSERT_GUI_THREAD();
    // Handing an address to an external protocol closes the parent dialog.
    if (parentWidget())
        parentWidget()->close();
}

void CefWidget::refresh()
{
    VD_ASSERT_GUI_THREAD();
    if (m_browser)
        m_browser->GetFocusedFrame()->LoadURL(engineText(m_url));
    // The overlay comes back and the load time-out restarts, even when no browser exists yet.
    showLoading();
}

void CefWidget::paintEvent(QPaintEvent*)
{
    // Draws the style sheet's background, which a QWidget subclass does not paint by itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CefWidget::resizeEvent(QResizeEvent* event)
{
    fitBrowserWindow();
    QWidget::resizeEvent(event);
}

void CefWidget::showEvent(QShowEvent* event)
{
    // The scale change of Windows' WM_DPICHANGED_AFTERPARENT: here the window's screen changes.
    if (!m_watchingScreen && window()->windowHandle()) {
        m_watchingScreen = true;
        connect(window()->windowHandle(), &QWindow::screenChanged, this, &CefWidget::nudgeSize);
    }
    QWidget::showEvent(event);
}

bool CefWidget::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    // Windows' DPI change for child windows; the nudge refits the browser at the new ratio.
    if (Platform::isDpiChangedAfterParent(eventType, message))
        nudgeSize();
    return QWidget::nativeEvent(eventType, message, result);
}

void CefWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_loadingLabel->setText(tr(m_loadingSource.toUtf8().constData()));
    QWidget::changeEvent(event);
}
