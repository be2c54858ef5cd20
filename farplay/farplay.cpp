/*
 * Builds and runs one game or sign-in window. The constructor styles the frameless dialog, applies
 * the launch info (URL, title, icon, type), hands moving and resizing to a FramelessHelper and
 * starts the embedded browser. After that, the window's state is driven from three places: the
 * title bar buttons and keys, the browser's gameFullscreen signal, and FileWatcher events that
 * every window receives. m_gameFullscreen links them, because updateMaxButton runs on every state
 * change and drops any full screen the game page did not ask for. Closing emits deleteSelf so the
 * owner can drop the window and delete it.
 */
#include "farplay.h"

#include "launchernotice.h"
#include "framelesshelper.h"
#include "hubcore.h"
#include "imagemanager.h"
#include "language.h"
#include "toast.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

namespace {

// Builds the path of a file shipped beside the executable, so path must begin with a slash, as in
// "/image/...".
QString programFile(const char* path)
{
    return QCoreApplication::applicationDirPath() + QLatin1String(path);
}

const char kLogin[] = "login";
const char kCloudLogin[] = "fromCloudLogin";
constexpr float kScreenShare = 0.6225f;

} // namespace

Farplay::Farplay(const FarplayLaunchInfo& info, QWidget* parent)
    : QDialog(parent)
{
    m_ui.setupUi(this);
    connect(FileWatcher::instance(), &FileWatcher::fileEvent, this, &Farplay::onFileEvent);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral("QDialog{background-color: #1B1E2C;}"));
    m_ui.widget_title->setStyleSheet(QStringLiteral("background-color: transparent;"));
    m_ui.widget_browser->setStyleSheet(QStringLiteral("background-color: #252A3E;"));
    initTitleBar();
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    placeOnScreen();

    connect(m_ui.pushButton_min, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_ui.pushButton_max, &QPushButton::clicked, this, [this] {
        // Clears full screen and flips the maximised bit in one step, so this button never leaves
        // the window in full screen.
        setWindowState((windowState() & ~Qt::WindowFullScreen) ^ Qt::WindowMaximized);
    });
    connect(m_ui.pushButton_close, &QPushButton::clicked, this, &Farplay::closeWindow);

    // Created before applyLaunchInfo runs, because the refreshIcon call inside it starts or stops
    // this timer.
    m_iconTimer = new QTimer(this);
    m_iconTimer->setInterval(kIconRetryMs);
    connect(m_iconTimer, &QTimer::timeout, this, &Farplay::refreshIcon);
    applyLaunchInfo(info.type, info.url, info.gameName, info.iconPath);

    m_frameless = new FramelessHelper(this);
    // Read after setupUi, so the drag and double-click zone matches the title widget as designed.
    m_frameless->setTitleBarHeight(m_ui.widget_title->height());
    m_frameless->setEdgeWidth(5);
    m_frameless->setMaximizeOnDoubleClick(true);
    m_frameless->setMoveEnabled(true);
    m_frameless->setResizeEnabled(true);
    m_frameless->setResizePreview(true);
    m_frameless->attachTo(this);

    connect(m_ui.widget_browser, &CefWidget::gameFullscreen, this, &Farplay::gameFullscreenSwitch);
    m_ui.widget_browser->setUrl(m_url);
    m_ui.widget_browser->startBrowser();
}

Farplay::~Farplay() = default;

void Farplay::initTitleBar()
{
    m_ui.label_title->setStyleSheet(QStringLiteral("QLabel{color: #FFFFFF; font-style: normal; font-weight: bold;"
                                                   " font-size: 18px; line-height: 27px;}"));
    const QString shade = QStringLiteral("rgba(0, 0, 0, 61)");
    const QString darker = QStringLiteral("rgba(0, 0, 0, 102)");
    setupTitleButton(m_ui.pushButton_min, tr("Minimize"), programFile("/image/minimize_normal.svg"), shade, darker);
    setupTitleButton(m_ui.pushButton_max, tr("Maximize"), programFile("/image/maximize_normal.svg"), shade, darker);
    setupTitleButton(m_ui.pushButton_close, tr("Close"), programFile("/image/close_main.svg"),
                     QStringLiteral("rgba(220, 0, 28, 128)"), QStringLiteral("rgba(220, 0, 28, 204)"));
}

void Farplay::setupTitleButton(HxlPushButton* button, const QString& toolTip, const QString& image,
                               const QString& hover, const QString& pressed)
{
    button->setText(QString());
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setImageSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(toolTip);
    button->setImage(image);
    button->setStyleSheet(QStringLiteral("QPushButton:hover{ background-color: %1; }"
                                         "QPushButton:pressed{ background-color: %2; }")
                              .arg(hover, pressed));
}

void Farplay::applyLaunchInfo(const QString& type, const QString& url, const QString& gameName,
                              const QString& iconPath)
{
    // An empty URL falls back to the configured default, an empty name to a fixed title and an
    // empty icon path to the bundled default image, so all three are set before the branches
    // below.
    m_url = url.isEmpty() ? Hubcore::instance()->getAppConfigValue(FarplayDefaultUrl).toString() : url;
    m_title = gameName.isEmpty() ? QStringLiteral("Velmora Deck") : gameName;
    m_iconPath = iconPath.isEmpty() ? programFile("/image/default_img.svg") : iconPath;
    m_launchType = type;
    // "login" makes the browser retry failed loads and "fromCloudLogin" switches it to login mode.
    // Any other type, empty included, is a game window.
    if (type == QLatin1String(kLogin))
        m_ui.widget_browser->setRetryLoad(true);
    else if (type == QLatin1String(kCloudLogin))
        m_ui.widget_browser->setLoginMode(true);
    if (isSignInWindow()) {
        m_ui.widget_browser->setLoadingText(QString());
        m_title = tr("Sign in Velmora Deck");
        m_iconPath = programFile("/image/account/Default_img.svg");
    } else {
        // A game's keys are the player's, Ctrl+S among them (crouching, walking back): only a
        // sign-in window closes on it.
        m_ui.pushButton_close->setShortcut(QKeySequence());
    }
    if (!m_title.isEmpty()) {
        m_ui.label_title->setText(m_title);
        setWindowTitle(m_title);
    }
    if (!m_iconPath.isEmpty())
        refreshIcon();
}

bool Farplay::isSignInWindow() const
{
    return m_launchType == QLatin1String(kLogin) || m_launchType == QLatin1String(kCloudLogin);
}

bool Farplay::iconRetrying() const
{
    return m_iconTimer->isActive();
}

void Farplay::refreshIcon()
{
    // While the icon file is missing, the default image shows and the timer keeps calling back
    // every kIconRetryMs (1000 ms). The first call that finds the file stops the timer and shows
    // the real icon.
    QString path = m_iconPath;
    if (QFileInfo(path).isFile()) {
        m_iconTimer->stop();
    } else {
        path = programFile("/image/default_img.svg");
        m_iconTimer->start();
    }
    QPixmap pixmap = ImageManager::instance()->getPixmapByPath(path);
    if (!pixmap.isNull()) {
        // Scales to device pixels, keeping the aspect ratio: a 24x24 label at ratio 2 gets a 48x48
        // pixmap. A null pixmap skips scaling.
        const QSize side = m_ui.label_icon->size() * devicePixelRatioF();
        pixmap = pixmap.scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    pixmap = Hubcore::instance()->pixmapToRound(pixmap, 4);
    m_ui.label_icon->setScaledContents(true);
    m_ui.label_icon->setPixmap(pixmap);
    // Sets the application default icon as well as this window's, so the window refreshed last
    // decides the icon of any window without its own.
    QApplication::setWindowIcon(pixmap);
    setWindowIcon(pixmap);
}

QRect Farplay::placement(const QRect& available)
{
    // For a 1920x1040 area at (0,0): width int(1920*0.6225)=1195, height int(1040*0.6225)=647,
    // x=(1920-1195)/2=362, y=(1040-647)/2=196. On 1000x600 both shares fall under the minimum,
    // giving 696x446 at (152,77).
    const int width = qMax(int(float(available.width()) * kScreenShare), kMinimumWidth);
    const int height = qMax(int(float(available.height()) * kScreenShare), kMinimumHeight);
    const int x = available.left() + (available.width() - width) / 2;
    // Only y is clamped at 0. x goes left of the area when the area is narrower than
    // kMinimumWidth.
    const int y = qMax(available.top() + (available.height() - height) / 2, 0);
    return QRect(x, y, width, height);
}

QScreen* Farplay::screenAt(const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().constFirst();
    return screen;
}

void Farplay::placeOnScreen()
{
    // With no screen at all, the size and position stay as setupUi left them.
    QScreen* screen = screenAt(QCursor::pos());
    if (!screen)
        return;
    const QRect place = placement(screen->availableGeometry());
    resize(place.size());
    move(place.topLeft());
}

void Farplay::closeWindow()
{
    // Only this button path notifies the launcher. A close through CloseLogin or any other route
    // sends nothing.
    if (isSignInWindow())
        LauncherNotice::send(QStringLiteral("-closeLogin"));
    close();
}

void Farplay::closeEvent(QCloseEvent* event)
{
    // GameWindowList answers by dropping its entry and calling deleteLater, so the base handler
    // below still runs on a live object.
    emit deleteSelf(this);
    QDialog::closeEvent(event);
}

void Farplay::onFileEvent(FileWatcher::FileEvent event)
{
    switch (event) {
    case FileWatcher::Exit:
        // Ends the whole process's event loop with code 0, not just this window.
        QCoreApplication::exit(0);
        break;
    case FileWatcher::LanguageChanged:
        Language::instance()->updateLanguageFromCache();
        break;
    case FileWatcher::CloseLogin:
        // Only sign-in windows close here, and unlike closeWindow they do not send -closeLogin.
        if (isSignInWindow())
            close();
        break;
    }
}

void Farplay::gameFullscreenSwitch(bool fullscreen)
{
    m_ui.widget_title->setVisible(!fullscreen);
    // Set before the state change, because the WindowStateChange it causes runs updateMaxButton,
    // which would otherwise drop full screen at once.
    m_gameFullscreen = fullscreen;
    if (fullscreen) {
        setWindowState(windowState() | Qt::WindowFullScreen);
        Toast::showTip(tr("Press ESC to exit fullscreen."), this, false, 2000, Toast::AnchorPoint(1));
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    }
}

// F11 toggles full screen, but updateMaxButton undoes on the next state change any full screen the
// game page has not asked for.
void Farplay::keyPressEvent(QKeyEvent* event)
{
    // Keys stop here: Escape must not reject the dialog, Enter trigger no default button.
    if (event->key() == Qt::Key_Escape)
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else if (event->key() == Qt::Key_F11)
        setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void Farplay::focusInEvent(QFocusEvent*)
{
    m_ui.widget_browser->gotFocus();
}

void Farplay::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui.pushButton_min->setToolTip(tr("Minimize"));
        m_ui.pushButton_max->setToolTip(tr("Maximize"));
        m_ui.pushButton_close->setToolTip(tr("Close"));
        // Re-run so the maximise button's tooltip is retranslated with its current meaning,
        // Restore or Maximize.
        updateMaxButton();
    } else if (event->type() == QEvent::WindowStateChange) {
        updateMaxButton();
    }
    QDialog::changeEvent(event);
}

void Farplay::updateMaxButton()
{
    if (windowState() & Qt::WindowMaximized) {
        m_ui.pushButton_max->setImage(programFile("/image/restore_normal.svg"));
        m_ui.pushButton_max->setToolTip(tr("Restore"));
    } else {
        m_ui.pushButton_max->setImage(programFile("/image/maximize_normal.svg"));
        m_ui.pushButton_max->setToolTip(tr("Maximize"));
    }
    // Full screen lasts only while the game page asks for it.
    if ((windowState() & Qt::WindowFullScreen) && !m_gameFullscreen)
        setWindowState(windowState() & ~Qt::WindowFullScreen);
}
