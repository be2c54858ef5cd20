/*
 * Wraps the program's own client so that each callback the scenarios check is first noted on the
 * recording and then handed to the base handler, whose answer is returned unchanged. The recording
 * is also installed as the base's widget handler, so widget callbacks and client callbacks end up
 * in one ordered list. Pop-ups whose target path contains "/refused" are turned down here before
 * the base sees them. OnBeforeBrowse instead notes the base's verdict after the base has made it.
 */
#pragma once

#include "recordingwidget.h"
#include "simplehandler.h"

#include <QUrl>

// Farplay's client, with each callback the scenarios look for written to the recording
// first. It refuses pop-ups whose address holds "/refused".
class ScenarioClient : public SimpleHandler
{
public:
    // The recording is not owned here and is dereferenced on every callback, so it has to outlive
    // this client.
    explicit ScenarioClient(RecordingWidget* recording)
        : m_recording(recording)
    {
        setWidgetHandler(recording);
    }

    bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& targetUrl,
                       const CefString& targetFrameName, cef_window_open_disposition_t targetDisposition,
                       bool userGesture, const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                       CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                       CefRefPtr<CefDictionaryValue>& extraInfo, bool* noJavascriptAccess) override
    {
        const QString path = QUrl(QString::fromStdString(targetUrl.ToString())).path();
        m_recording->note(QStringLiteral("OnBeforePopup(%1)").arg(path));
        // In CEF, returning true from OnBeforePopup cancels the pop-up, so the base handler is
        // never asked and no pop-up browser is created.
        if (path.contains(QLatin1String("/refused")))
            return true;
        return SimpleHandler::OnBeforePopup(browser, frame, targetUrl, targetFrameName, targetDisposition, userGesture,
                                            popupFeatures, windowInfo, client, settings, extraInfo,
                                            noJavascriptAccess);
    }

    void OnBeforeClose(CefRefPtr<CefBrowser> browser) override
    {
        m_recording->note(QStringLiteral("OnBeforeClose(%1)").arg(browser->IsPopup() ? "popup" : "browser"));
        SimpleHandler::OnBeforeClose(browser);
    }

    void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override
    {
        m_recording->note(QStringLiteral("OnTitleChange(%1)").arg(QString::fromStdString(title.ToString())));
        SimpleHandler::OnTitleChange(browser, title);
    }

    void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                             CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) override
    {
        m_recording->note(QStringLiteral("OnBeforeContextMenu"));
        SimpleHandler::OnBeforeContextMenu(browser, frame, params, model);
    }

    bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event, CefEventHandle osEvent,
                       bool* isKeyboardShortcut) override
    {
        m_recording->note(QStringLiteral("OnPreKeyEvent(%1)").arg(event.windows_key_code));
        return SimpleHandler::OnPreKeyEvent(browser, event, osEvent, isKeyboardShortcut);
    }

    bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request,
                        bool userGesture, bool isRedirect) override
    {
        // The base decides first so that the note can carry its verdict, e.g.
        // "OnBeforeBrowse(main, user) allowed"; in CEF, a true result cancels the navigation.
        const bool refused = SimpleHandler::OnBeforeBrowse(browser, frame, request, userGesture, isRedirect);
        m_recording->note(QStringLiteral("OnBeforeBrowse(%1, %2) %3")
                              .arg(frame->IsMain() ? "main" : "sub", userGesture ? "user" : "script",
                                   refused ? "refused" : "allowed"));
        return refused;
    }

    cef_return_value_t OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                            CefRefPtr<CefRequest> request) override
    {
        m_recording->note(QStringLiteral("OnBeforeResourceLoad(%1)")
                              .arg(QUrl(QString::fromStdString(request->GetURL().ToString())).path()));
        return SimpleHandler::OnBeforeResourceLoad(browser, frame, request);
    }

private:
    RecordingWidget* const m_recording;
};
