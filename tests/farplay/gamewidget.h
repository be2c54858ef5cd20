#pragma once

#include "cefwidget.h"

#include <QQuickWidget>
#include <QTest>
#include <QUrl>
#include <QWidget>

// Farplay's game widget as its window holds it: in host, on url, returned once its page has
// loaded; nullptr when it has not within 30 s. Qt WebEngine back end.
inline CefWidget* openGameWidget(QWidget& host, const QUrl& url)
{
    host.resize(806, 603);
    auto* widget = new CefWidget(&host);
    widget->setGeometry(0, 0, 806, 603);
    host.show();
    widget->setUrl(url.toString());
    widget->startBrowser();
    const bool loaded = QTest::qWaitFor([widget] { return widget->browser() && !widget->isLoadingShown(); }, 30000);
    return loaded ? widget : nullptr;
}

// The window of a browser, and the view in it that shows the page.
inline QWidget* browserWindowOf(CefRefPtr<CefBrowser> browser)
{
    return QWidget::find(WId(browser->GetHost()->GetWindowHandle()));
}

inline QQuickWidget* pageViewOf(CefRefPtr<CefBrowser> browser)
{
    return browserWindowOf(browser)->findChild<QQuickWidget*>();
}
