#pragma once

#include "pageprobe.h"
#include "waitloading.h"
#include "webmanager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>
#include <memory>

// What the manager logs when a load of the Remixery page fails, and when it looks up the
// test host before loading again.
inline const QString kLoadFail = QStringLiteral("[booting time][finish]: [rm webengine] load fail");
inline const QString kLookup = QStringLiteral("domain test host:");

// A launcher page hosting the Remixery view, as the main window gives it.
struct RemixeryPage
{
    explicit RemixeryPage(const QUrl& url, int loadTimeoutMs = WebManager::kLoadTimeoutMs,
                          const QString& programFolder = QString())
    {
        host.resize(800, 600);
        host.show();
        manager->setLoadTimeout(loadTimeoutMs);
        if (!programFolder.isEmpty())
            manager->setProgramFolder(programFolder);
        manager->createBrowser(8, url.toString(), &host);
    }

    QWebEngineView* view() const { return host.findChild<QWebEngineView*>(); }
    QWebEnginePage* page() const { return view() ? view()->page() : nullptr; }
    PageProbe probe() const { return PageProbe(page()); }
    Waitloading* spinner() const { return host.findChild<Waitloading*>(); }

    QWidget host;
    std::unique_ptr<WebManager> manager = std::make_unique<WebManager>(LauncherInterfaces::current());
};

// The "event" of each message, in the order received.
inline QStringList events(const QJsonArray& messages)
{
    QStringList names;
    for (const QJsonValue& message : messages)
        names.append(message.toObject().value(QLatin1String("event")).toString());
    return names;
}

// Whether url is the program's offline page (its query aside).
inline bool isOfflinePage(const QUrl& url)
{
    return url.isLocalFile() && url.toLocalFile() == QCoreApplication::applicationDirPath() + "/www/offline.html";
}
