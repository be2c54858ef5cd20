#include "remixeryview.h"

#include "mywebengineviewrm.h"
#include "remixerywebpage.h"
#include "waitloading.h"
#include "webbridge.h"

#include <QBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

RemixeryView::RemixeryView(const QUrl& address, const TrustedOrigins& origins, const QString& offlinePagePath,
                           const QString& spinnerImagePath, QWidget* parent, QObject* owner)
    : view(new MyWebEngineViewRM(parent))
    , page(new RemixeryWebPage(origins, offlinePagePath, owner))
    , bridge(new WebBridge(owner))
    , spinner(new Waitloading(spinnerImagePath, parent))
    , address(address)
{
    view->setPage(page);
    page->profile()->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    page->setBackgroundColor(Qt::transparent);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->settings()->setAttribute(QWebEngineSettings::WebGLEnabled, true);
    view->settings()->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    view->setContextMenuPolicy(Qt::NoContextMenu);

    if (parent) {
        if (!parent->layout()) {
            auto* layout = new QBoxLayout(QBoxLayout::TopToBottom);
            layout->setContentsMargins(0, 0, 0, 0);
            parent->setLayout(layout);
        }
        parent->layout()->addWidget(view);
        view->adjustSize();
        view->resize(parent->size());
    }

    // The channel lives as long as the page it serves.
    auto* channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("webBridge"), bridge);
    page->setWebChannel(channel);
}

RemixeryView::~RemixeryView()
{
    // Made without a parent widget, the view has no other owner.
    if (view && !view->parent())
        delete view;
    delete spinner;
    // Nothing the old page still sends reaches the manager. Freed later, as the view may be
    // going away right now, from under its page's own signal.
    bridge->disconnect();
    page->deleteLater();
    bridge->deleteLater();
}
