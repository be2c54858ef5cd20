#include "engineruntime.h"

#include "enginebackend.h"
#include "enginelogging.h"

#include <QDebug>

EngineRuntime& EngineRuntime::instance()
{
    static EngineRuntime runtime;
    return runtime;
}

// A process may end without CefShutdown; its engine thread must not outlive it.
EngineRuntime::~EngineRuntime()
{
    shutdown();
}

void EngineRuntime::setBackend(std::unique_ptr<EngineBackend> backend)
{
    m_backend = std::move(backend);
}

bool EngineRuntime::initialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> application)
{
    if (m_initialized)
        return false;
    if (!m_backend) {
        qCWarning(lcEngine) << "[engine] no back end installed; the program installs one before CefInitialize";
        return false;
    }
    m_application = application;
    CefRefPtr<CefCommandLine> commandLine = CefCommandLine::GetGlobalCommandLine();
    commandLine->InitFromArgv(args.argc, args.argv);
    if (application)
        application->OnBeforeCommandLineProcessing(CefString(), commandLine);

    m_uiThread = std::make_unique<QThread>();
    m_uiThread->setObjectName(QStringLiteral("engine-ui"));
    m_uiContext = std::make_unique<QObject>();
    m_uiContext->moveToThread(m_uiThread.get());
    m_uiThread->start();

    if (!m_backend->initialize(settings, commandLine)) {
        shutdown();
        return false;
    }
    m_initialized = true;
    if (application) {
        if (CefRefPtr<CefBrowserProcessHandler> handler = application->GetBrowserProcessHandler())
            postToUi([handler] { handler->OnContextInitialized(); });
    }
    return true;
}

void EngineRuntime::shutdown()
{
    if (m_uiThread) {
        m_uiThread->quit();
        m_uiThread->wait();
        // The thread has ended, so its context can go from here; work still queued for it
        // (an OnContextInitialized a forwarding process never reached) is dropped with it.
        m_uiContext.reset();
        m_uiThread.reset();
    }
    // No callback runs any more: the back end may let its browsers go, once (a later call
    // from this object's static destructor finds nothing to do).
    if (m_backend && m_initialized)
        m_backend->shutdown();
    m_application = nullptr;
    m_initialized = false;
}

void EngineRuntime::postToUi(std::function<void()> work)
{
    if (!m_uiContext) {
        qCDebug(lcEngine) << "[engine] work dropped: the engine is not running";
        return;
    }
    QMetaObject::invokeMethod(m_uiContext.get(), std::move(work), Qt::QueuedConnection);
}

void EngineRuntime::requestQuit()
{
    ++m_quitRequests;
    if (m_messageLoop)
        m_messageLoop->quit();
}
