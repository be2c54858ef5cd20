import QtQuick 2.15
import QtWebEngine 1.10

// One browser of the engine layer; "host" turns what its page does into the client's
// callbacks, "browserWindow" is its window, "dialogs" shows the dialogs its page asks for.
WebEngineView {
    id: view
    focus: true
    settings.unknownUrlSchemePolicy: WebEngineSettings.AllowAllUnknownUrlSchemes
    settings.fullScreenSupportEnabled: true
    settings.javascriptCanOpenWindows: true
    // Screen capture is asked for like every permission, and refused with it, not dropped unseen.
    settings.screenCaptureEnabled: true

    userScripts: [
        WebEngineScript {
            name: "engine-functions"
            injectionPoint: WebEngineScript.DocumentCreation
            worldId: WebEngineScript.MainWorld
            runOnSubframes: true
            sourceCode: host.functionScript
        },
        WebEngineScript {
            name: "engine-frame-errors"
            injectionPoint: WebEngineScript.DocumentReady
            worldId: WebEngineScript.MainWorld
            runOnSubframes: true
            sourceCode: host.frameErrorScript
        },
        WebEngineScript {
            name: "engine-frame-registry"
            injectionPoint: WebEngineScript.DocumentCreation
            worldId: WebEngineScript.ApplicationWorld
            sourceCode: host.frameRegistryScript
        }
    ]

    // Loads address into the failed sub-frame the page knows as frameId. A frame not known
    // yet may still tell its name; it is given up only when it has not after a while.
    function loadSubFrame(frameId, address) {
        runJavaScript("engineLoadFrame(" + JSON.stringify(frameId) + ", " + JSON.stringify(address) + ")",
                      WebEngineScript.ApplicationWorld, function (found) {
                          if (!found) {
                              framesToCheck.push({id: frameId, address: address})
                              frameCheck.restart()
                          }
                      })
    }
    property var framesToCheck: []
    Timer {
        id: frameCheck
        interval: 5000
        onTriggered: {
            var due = view.framesToCheck
            view.framesToCheck = []
            due.forEach(function (load) {
                view.runJavaScript("engineFrameStillWaiting(" + JSON.stringify(load.id) + ")",
                                   WebEngineScript.ApplicationWorld, function (waiting) {
                                       if (waiting)
                                           host.subFrameGone(load.id, load.address)
                                   })
            })
        }
    }

    onLoadingChanged: host.loadEvent(loadRequest.status, loadRequest.errorCode, loadRequest.errorString,
                                     loadRequest.url)
    onNavigationRequested: {
        if (!host.navigationRequested(request.url, request.navigationType, request.isMainFrame))
            request.action = WebEngineNavigationRequest.IgnoreRequest
    }
    onNewViewRequested: request.openIn(browserWindow.createPopup(request.requestedUrl, request.destination,
                                                                  request.userInitiated))
    onContextMenuRequested: {
        request.accepted = true
        host.contextMenu(request.x, request.y, request.linkUrl, request.selectedText)
    }
    onFullScreenRequested: {
        request.accept()
        host.fullScreen(request.toggleOn)
    }
    onJavaScriptDialogRequested: {
        request.accepted = true
        if (request.type === JavaScriptDialogRequest.DialogTypePrompt && host.isEngineCall(request.message))
            request.dialogAccept(host.engineCall(request.message, request.defaultText))
        else
            dialogs.showJavaScriptDialog(request)
    }
    onFileDialogRequested: {
        request.accepted = true
        dialogs.showFileDialog(request)
    }
    // The engine grants no permission: each request is refused at once instead of waiting.
    onFeaturePermissionRequested: {
        grantFeaturePermission(securityOrigin, feature, false)
        host.permissionRefused(securityOrigin, feature)
    }
    onQuotaRequested: {
        request.reject()
        host.storageQuotaRefused(request.origin)
    }
    onRegisterProtocolHandlerRequested: {
        request.reject()
        host.protocolHandlerRefused(request.origin, request.scheme)
    }
    onRenderProcessTerminated: host.renderProcessEnded(terminationStatus, exitCode)
    onTitleChanged: host.titleEvent(title)
    // window.close() of a page its opener's script made: the browser closes as by its button.
    onWindowCloseRequested: browserWindow.close()
    // The committed address: redirects, in-page navigations and history included.
    onUrlChanged: host.urlEvent(url)
}
