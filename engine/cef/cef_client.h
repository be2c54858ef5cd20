/*
 * Declares the base browser client, whose handler getters all return null and whose
 * process-message hook reports nothing handled; a subclass overrides only what it needs, and
 * EngineBrowser fetches these getters again for each event it delivers.
 */
#pragma once

#include "cef_handlers.h"
#include "cef_process_message.h"

// A browser's client: the handlers the engine asks for, null for the engine's defaults.
class CefClient : public virtual CefBaseRefCounted
{
public:
    virtual CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() { return nullptr; }
    virtual CefRefPtr<CefDisplayHandler> GetDisplayHandler() { return nullptr; }
    virtual CefRefPtr<CefDragHandler> GetDragHandler() { return nullptr; }
    virtual CefRefPtr<CefFocusHandler> GetFocusHandler() { return nullptr; }
    virtual CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() { return nullptr; }
    virtual CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() { return nullptr; }
    virtual CefRefPtr<CefLoadHandler> GetLoadHandler() { return nullptr; }
    virtual CefRefPtr<CefRequestHandler> GetRequestHandler() { return nullptr; }
    // True when the message was handled.
    virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                          CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message)
    {
        // Unhandled by default, so EngineBrowser goes on to messageUnhandled.
        return false;
    }
};
