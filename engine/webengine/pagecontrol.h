#pragma once

#include "cef_browser.h"

#include <QObject>
#include <QUrl>
#include <cstdint>

// What a browser of the Qt WebEngine back end and its frames ask of their page and its
// window. Qt GUI thread only.
class PageControl : public QObject
{
public:
    using QObject::QObject;

    virtual void load(const QUrl& url) = 0;
    // Loads url into the sub-frame the page reported a load error for under frameId.
    virtual void loadSubFrame(int64_t frameId, const QUrl& url) = 0;
    virtual void runJavaScript(const QString& code) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual void setFocus(bool focus) = 0;
    virtual void showDevTools(const CefWindowInfo& windowInfo) = 0;
    // Closes the browser's window; the client hears DoClose, then OnBeforeClose.
    virtual void close() = 0;
    // Shows a top-level window made hidden, placed as windowInfo says where it gives a size.
    virtual void reveal(const CefWindowInfo& windowInfo) = 0;
};
