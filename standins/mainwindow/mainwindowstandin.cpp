/*
 * Runs the main-window plug-in. preInit puts up a drawn splash with a time limit, and onStart
 * builds the demo window. onStart wires the window's page, search and account signals to the
 * Remixery and account plug-ins, closes everything on the control file's exit request, lists the
 * simulator's installed apps, hosts the Remixery browser in the window's pane and posts the user's
 * country to the Remixery plug-in. Each launcher call is journalled with record() and then
 * reflected in the window. Plug-ins are looked up again at each use, so a missing one only skips
 * that step.
 */
#include "mainwindowstandin.h"

#include "countrycodechangeevent.h"
#include "demowindow.h"
#include "filewatcher.h"
#include "hubcore.h"
#include "iaccount.h"
#include "iremixery.h"
#include "isimulatormgr.h"
#include "platform.h"
#include "pluginids.h"
#include "pluginlookup.h"
#include "standinlogging.h"

#include <QApplication>
#include <QDebug>
#include <QJsonArray>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>

namespace {

QPixmap splashImage()
{
    QPixmap image(480, 270);
    image.fill(QColor(0x15, 0x14, 0x1c));
    QPainter painter(&image);
    painter.setPen(QColor(0xb9, 0xa8, 0xff));
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Velmora Deck"));
    return image;
}

} // namespace

MainWindowStandin::MainWindowStandin()
    : StandinPlugin(this, kMainWindowPluginId, QStringLiteral("mainwindow"))
{
}

MainWindowStandin::~MainWindowStandin()
{
    // Deleting a null pointer does nothing, and a QPointer goes null once its object is destroyed,
    // so a splash already removed through deleteLater is not deleted a second time.
    delete m_splash.data();
    delete m_window.data();
}

void MainWindowStandin::preInit(int stage)
{
    record(QStringLiteral("preInit"), {stage});
    // Three things can close the splash: closeBootAnimation from the page, the exit request wired
    // in onStart, or the time limit below.
    m_splash = new QSplashScreen(splashImage());
    m_splash->showMessage(tr("Starting…"), Qt::AlignBottom | Qt::AlignHCenter, Qt::white);
    m_splash->show();
    // A page that never answers must not leave the splash up for ever.
    QTimer::singleShot(kSplashLimitMs, this, [this] { closeBootAnimation(true); });
}

void MainWindowStandin::onStart()
{
    m_window = new DemoWindow;
    // Each page change the window reports is passed on as a mask to the browser's switchPage, with
    // false as its second argument.
    connect(m_window, &DemoWindow::pageChanged, this, [this](int mask) {
        record(QStringLiteral("pageChanged"), {mask});
        if (IRemixery* browser = remixery())
            browser->switchPage(mask, false);
    });
    connect(m_window, &DemoWindow::searchRequested, this, [this](const QString& query) {
        record(QStringLiteral("searchRequested"), {query});
        // The browser first goes to its search view, then gets the real search; the query is
        // passed as both of its arguments.
        if (IRemixery* browser = remixery()) {
            browser->clientGotoSearch(query);
            browser->clientRealSearch(query, query);
        }
    });
    connect(m_window, &DemoWindow::accountClicked, this, [this] {
        // m_signedIn, which onAccountChanged keeps current, decides between signing out and
        // showing the sign-in.
        if (QObject* account = accountObject())
            QMetaObject::invokeMethod(account, m_signedIn ? "signOut" : "showSignIn");
    });
    if (QObject* account = accountObject()) {
        // The account plug-in is reached only as a QObject, so the connection is made by signature
        // strings; a signature that does not match makes connect fail at run time with a warning.
        connect(account, SIGNAL(changeAccountInfo(const ACCOUNTINFO&)), this, SLOT(onAccountChanged(const ACCOUNTINFO&)));
    }
    // The control file's exit request closes the window, as its close button does, and the
    // boot splash with it: a splash still showing would otherwise keep the launcher alive.
    connect(FileWatcher::instance(), &FileWatcher::fileEvent, this, [this](FileWatcher::FileEvent event) {
        if (event != FileWatcher::Exit)
            return;
        record(QStringLiteral("exitRequested"));
        if (m_splash) {
            m_splash->close();
            m_splash->deleteLater();
        }
        if (m_window)
            m_window->close();
    });
    // Each app becomes "name (engine)", so an app "Foo" installed in engine "e1" shows as "Foo
    // (e1)"; with no simulator plug-in the list is left unset.
    if (auto* simulator = findPluginInterface<ISimulatorMgr>(manager(), kSimulatorMgrPluginId)) {
        QStringList names;
        const QMap<QString, QList<InstalledApp>> installed = simulator->installedApps();
        for (auto it = installed.cbegin(); it != installed.cend(); ++it) {
            for (const InstalledApp& app : it.value())
                names.append(QStringLiteral("%1 (%2)").arg(app.appName, it.key()));
        }
        m_window->showInstalledApps(names);
    }
    m_window->show();

    // The window is already shown here, so the notice for a missing plug-in appears in a visible
    // window.
    IRemixery* browser = remixery();
    if (!browser) {
        showNotice(tr("The Remixery plug-in is not installed."));
        return;
    }
    const QString url = Hubcore::instance()->getHostMap().value(QStringLiteral("RemixeryWeb"));
    // 8 is the same value as WebViewControl::kRemixeryPage; the URL is empty when the host map has
    // no "RemixeryWeb" entry.
    browser->createBrowser(8, url, m_window->remixeryPane());
    if (IPlugin* plugin = manager()->getPlugin(kRemixeryPluginId)) {
        const QString country = Platform::userGeoIso2();
        record(QStringLiteral("announceCountry"), {country});
        // postEvent queues the event, and Qt takes ownership of it, so the country arrives through
        // the event loop after onStart returns.
        QCoreApplication::postEvent(plugin->getObject(), new CountryCodeChangeEvent(country));
    }
}

void MainWindowStandin::onAccountChanged(const ACCOUNTINFO& info)
{
    record(QStringLiteral("onAccountChanged"), {info.signedIn, info.email});
    m_signedIn = info.signedIn;
    if (m_window)
        m_window->showAccount(info.signedIn ? info.email : QString());
}

void MainWindowStandin::requestLogin()
{
    record(QStringLiteral("requestLogin"));
    if (QObject* account = accountObject())
        QMetaObject::invokeMethod(account, "showSignIn");
}

int MainWindowStandin::currentPage()
{
    // Reports page mask 1 while no window exists yet.
    return m_window ? m_window->pageMask() : 1;
}

void MainWindowStandin::closeBootAnimation(bool close)
{
    record(QStringLiteral("closeBootAnimation"), {close});
    // A second call, such as the time limit firing after the page already closed the splash, is
    // journalled and then ends here once the splash has been deleted.
    if (!m_splash)
        return;
    m_splash->close();
    m_splash->deleteLater();
    // When VELMORA_SCREENSHOT is set, the Remixery page is brought up and the screenshot is taken
    // kScreenshotDelayMs later; takeScreenshot then closes the window.
    if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT") && m_window) {
        m_window->showPage(DemoWindow::Remixery);
        QTimer::singleShot(kScreenshotDelayMs, this, &MainWindowStandin::takeScreenshot);
    }
}

void MainWindowStandin::changeBannerBackground(const BannerImage& banner)
{
    record(QStringLiteral("changeBannerBackground"), {banner.url, banner.direction});
    if (m_window)
        m_window->showBanner(banner.url, banner.direction);
}

bool MainWindowStandin::isLoadingShown()
{
    // Turns false as soon as the splash is hidden or destroyed.
    return m_splash && m_splash->isVisible();
}

void MainWindowStandin::quitRequested()
{
    record(QStringLiteral("quitRequested"));
    // Quitting ends the application's event loop, and app.exec() returns.
    QCoreApplication::quit();
}

void MainWindowStandin::searchInGooglePlay(const QString& query)
{
    record(QStringLiteral("searchInGooglePlay"), {query});
    showNotice(tr("Searching the store for \"%1\"").arg(query));
}

void MainWindowStandin::showRealSearchResult(const QList<SearchResultApp>& results, QVariant context)
{
    QStringList names;
    QJsonArray packages;
    for (const SearchResultApp& app : results) {
        // A result without a game name is listed by its package name.
        names.append(app.gameName.isEmpty() ? app.packageName : app.gameName);
        packages.append(app.packageName);
    }
    record(QStringLiteral("showRealSearchResult"), {packages, context.toString()});
    if (m_window)
        m_window->showSearchResults(names);
}

void MainWindowStandin::onWindowToTop()
{
    record(QStringLiteral("onWindowToTop"));
    if (!m_window)
        return;
    // showNormal brings a minimized window back before it is raised and activated.
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void MainWindowStandin::onShowGameType(const IMyGame::GameType type)
{
    record(QStringLiteral("onShowGameType"), {int(type)});
    if (!m_window)
        return;
    // The window is brought to the top first, and the page is switched after that.
    onWindowToTop();
    switch (type) {
    case IMyGame::GameCenter: m_window->showPage(DemoWindow::GameCenter); break;
    case IMyGame::MyGames: m_window->showPage(DemoWindow::MyGames); break;
    case IMyGame::Remixery: m_window->showPage(DemoWindow::Remixery); break;
    }
}

void MainWindowStandin::onFlePlayGame(const QString& package, const QString& source)
{
    record(QStringLiteral("onFlePlayGame"), {package, source});
    onWindowToTop();
    showNotice(tr("Play %1 (asked by %2)").arg(package, source));
}

void MainWindowStandin::onShareMod(const QString& share)
{
    record(QStringLiteral("onShareMod"), {share});
    onWindowToTop();
    showNotice(tr("Shared mod: %1").arg(share));
}

void MainWindowStandin::onDeepLink(const QString& action, const QString& first, const QString& second)
{
    record(QStringLiteral("onDeepLink"), {action, first, second});
    onWindowToTop();
    showNotice(tr("Link: %1 %2 %3").arg(action, first, second).trimmed());
}

bool MainWindowStandin::showNotice(const QString& text)
{
    record(QStringLiteral("showNotice"), {text});
    if (!m_window)
        return false;
    m_window->showNotice(text);
    // Returns false when there is no window; otherwise it returns whether the window is visible,
    // so the caller knows if the notice can be seen.
    return m_window->isVisible();
}

IRemixery* MainWindowStandin::remixery() const
{
    // Returns null when the Remixery plug-in is not loaded.
    return findPluginInterface<IRemixery>(manager(), kRemixeryPluginId);
}

QObject* MainWindowStandin::accountObject() const
{
    IAccount* account = findPluginInterface<IAccount>(manager(), kAccountPluginId);
    return account ? account->getObject() : nullptr;
}

void MainWindowStandin::takeScreenshot()
{
    const QString path = qEnvironmentVariable("VELMORA_SCREENSHOT");
    // saved stays false when there is no window or the file cannot be written; in either case the
    // window, if present, is still closed below.
    const bool saved = m_window && m_window->screen()->grabWindow(m_window->winId()).save(path);
    record(QStringLiteral("screenshot"), {path, saved});
    if (!saved)
        qCWarning(lcStandins) << "[mainwindow] screenshot not saved:" << path;
    if (m_window)
        m_window->close();
}
