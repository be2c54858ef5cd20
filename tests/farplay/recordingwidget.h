/*
 * Records the text of each widget-handler callback, and the thread it ran on, under one mutex, so
 * tests can read them on the GUI thread while engine threads add to them. It also keeps each
 * browser reported as created. Callbacks and note() append to the lists. calls(), threads() and
 * browsers() return copies taken under the lock. clear() empties the calls and threads but keeps
 * the browser list. The i-th entry of threads() belongs to the i-th entry of calls().
 */
#pragma once

#include "cefwidgethandler.h"

#include <QMutex>
#include <QStringList>
#include <QThread>

// A widget handler that records each call, and the thread it came on.
class RecordingWidget : public CefWidgetHandler
{
public:
    // Returned unchanged by onSetFocus, so a test chooses the handler's answer to a focus request;
    // it is false unless a test sets it.
    bool refuseFocus = false;

    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QList<QThread*> threads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_threads;
    }
    // Calls whose text contains part.
    int count(const QString& part) const { return calls().filter(part).size(); }

    void onFullscreenChange(bool fullscreen) override { note(QStringLiteral("onFullscreenChange(%1)").arg(fullscreen)); }
    void onLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, cef_transition_type_t) override
    {
        note(QStringLiteral("onLoadStart(%1)").arg(frame->IsMain() ? "main" : "sub"));
    }
    void onLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int statusCode) override
    {
        note(QStringLiteral("onLoadEnd(%1)").arg(statusCode));
    }
    void onLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int errorCode, const CefString& errorText,
                     const CefString& failedUrl) override
    {
        note(QStringLiteral("onLoadError(%1, %2, %3, %4)")
                 .arg(frame->IsMain() ? "main" : "sub")
                 .arg(errorCode)
                 .arg(QString::fromStdString(errorText.ToString()), QString::fromStdString(failedUrl.ToString())));
    }
    void onBrowserCreated(CefRefPtr<CefBrowser> browser) override
    {
        {
            QMutexLocker lock(&m_mutex);
            // Stored before the note is written, so a test that waits for the onBrowserCreated
            // entry already finds the browser in browsers().
            m_browsers.append(browser);
        }
        note(QStringLiteral("onBrowserCreated(%1)").arg(browser->IsPopup() ? "popup" : "browser"));
    }
    QList<CefRefPtr<CefBrowser>> browsers() const
    {
        QMutexLocker lock(&m_mutex);
        return m_browsers;
    }
    bool onSetFocus() override
    {
        note(QStringLiteral("onSetFocus"));
        return refuseFocus;
    }
    void onGotFocus() override { note(QStringLiteral("onGotFocus")); }
    void onExternalProtocol() override { note(QStringLiteral("onExternalProtocol")); }
    void onRefresh() override { note(QStringLiteral("onRefresh")); }
    void onRenderProcessTerminated(CefRefPtr<CefBrowser> browser) override
    {
        note(QStringLiteral("onRenderProcessTerminated(%1)").arg(browser->IsPopup() ? "popup" : "browser"));
    }

    // Any thread: one more call, also of the client itself.
    void note(const QString& call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append(call);
        // Appended in the same locked step as the call, which keeps the two lists the same length
        // and in step entry for entry.
        m_threads.append(QThread::currentThread());
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
        m_threads.clear();
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
    QList<QThread*> m_threads;
    QList<CefRefPtr<CefBrowser>> m_browsers;
};
