#pragma once

#include "cefwidget.h"

#include <QGuiApplication>
#include <QQuickView>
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

// The Qt Quick window embedded in window (a browser's window, or a window holding one).
inline QQuickView* pageViewIn(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    for (QWindow* candidate : QGuiApplication::allWindows()) {
        auto* view = qobject_cast<QQuickView*>(candidate);
        for (const QWindow* up = view ? view->parent() : nullptr; handle && up; up = up->parent()) {
            if (up == handle)
                return view;
        }
    }
    return nullptr;
}

inline QQuickView* pageViewOf(CefRefPtr<CefBrowser> browser)
{
    return pageViewIn(browserWindowOf(browser));
}

inline QPoint screenCentreOf(const QWindow* view)
{
    return view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2));
}
