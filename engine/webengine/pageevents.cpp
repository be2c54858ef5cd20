#include "pageevents.h"

#include "cef_v8.h"
#include "enginelogging.h"
#include "localfilescheme.h"
#include "neterrors.h"
#include "rendereremulation.h"
#include "useractivation.h"
#include "weborigin.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRandomGenerator>
#include <QWidget>

namespace {

const QString kCallMarker = QStringLiteral("\u0001engine-call:");
const QString kFrameErrorMarker = QStringLiteral("\u0001engine-frame-error:");
const QString kDocumentMarker = QStringLiteral("\u0001engine-document");
// Where Chromium shows its error page; no page can put itself there.
const QString kErrorPageUrl = QStringLiteral("chrome-error://chromewebdata/");
// A sub-frame known only through its call of a function: no load can reach it.
constexpr int64_t kUnreachableFrameId = -1;
QStringList g_functionNames;

// Schemes the engine loads itself; any other goes to OnProtocolExecution.
const QStringList kKnownSchemes{QStringLiteral("http"),  QStringLiteral("https"), QStringLiteral("file"),
                                QStringLiteral("data"),  QStringLiteral("about"), QStringLiteral("blob"),
                                QStringLiteral("qrc"),   QStringLiteral("chrome"), QStringLiteral("devtools"),
                                QStringLiteral("javascript"), QStringLiteral("ws"), QStringLiteral("wss"),
                                QString::fromLatin1(LocalFileScheme::kScheme)};

// Navigation types of QML's WebEngineView.
enum NavigationType { TypedNavigation = 1, ReloadNavigation = 4, RedirectNavigation = 6 };
// Load request statuses of QML's WebEngineView.
enum LoadStatus { LoadStarted = 0, LoadStopped = 1, LoadSucceeded = 2, LoadFailed = 3 };
// Its termination statuses of a renderer process.
enum RenderStatus { NormalTermination = 0, AbnormalTermination = 1, Crashed = 2, Killed = 3 };
// Its permission features, by value.
const char* const kFeatures[] = {"microphone", "camera", "camera and microphone", "location", "screen",
                                 "screen and its sound", "notifications"};

int windowsKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F12 - 11 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    default: return 0;
    }
}

QUrl originOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace

PageEvents::PageEvents(CefRefPtr<WebEngineBrowser> browser, QWidget* holder, QObject* input, const QList<QUrl>& lockOrigins,
                       bool followGameLoads, std::shared_ptr<UserActivation> activation, QObject* parent)
    : QObject(parent)
    , m_browser(browser)
    , m_holder(holder)
    , m_activation(std::move(activation))
    , m_followGameLoads(followGameLoads)
{
    for (const QUrl& url : lockOrigins)
        m_lockOrigins.append(originOf(url));
    input->installEventFilter(this);
}

bool PageEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DragEnter && m_browser->dragsRefused()) {
        static_cast<QDragEnterEvent*>(event)->ignore();
        return true;
    }
    m_activation->note(event);
    if (event->type() == QEvent::KeyPress)
        keyPressed(static_cast<QKeyEvent*>(event));
    else if (event->type() == QEvent::FocusIn)
        gotFocus();
    return QObject::eventFilter(watched, event);
}

void PageEvents::setFunctionNames(const QStringList& names)
{
    g_functionNames = names;
}

QString PageEvents::functionScript() const
{
    // A synchronous prompt() carries the call to the client and brings its result back,
    // from the main frame and from every iframe alike.
    QString script = QStringLiteral("(function () {\n");
    for (const QString& name : qAsConst(g_functionNames)) {
        script += QStringLiteral("  window[%1] = function () { return prompt(%2, window.location.href); };\n")
                      .arg(QStringLiteral("\"%1\"").arg(name), QStringLiteral("\"\\u0001engine-call:%1\"").arg(name));
    }
    return script + QStringLiteral("})();");
}

QString PageEvents::frameErrorScript() const
{
    // A sub-frame whose load failed shows Chromium's error page, which holds the error. The
    // engine hears of it and names the frame; the page's frame list (frameRegistryScript)
    // learns the name, and a load the client asks for comes back by it.
    return QStringLiteral(
        "(function () {\n"
        "  if (location.href !== '%1' || window === top || !window.loadTimeData) return;\n"
        "  var data = loadTimeData.data_ || {};\n"
        "  var failed = (data.summary && data.summary.failedUrl) || (data.reloadButton && data.reloadButton.reloadUrl) || '';\n"
        "  var id = prompt('\\u0001engine-frame-error:' + JSON.stringify({code: String(data.errorCode || ''), url: String(failed)}),\n"
        "                  location.href);\n"
        "  if (!id) return;\n"
        "  window.addEventListener('message', function (event) {\n"
        "    var url = event.source === parent && event.data && event.data.engineLoad;\n"
        "    if (typeof url === 'string' && /^(https?|%2):/.test(url)) location.replace(url);\n"
        "  });\n"
        "  parent.postMessage({engineFrame: id}, '*');\n"
        "})();")
        .arg(kErrorPageUrl, QString::fromLatin1(LocalFileScheme::kScheme));
}

QString PageEvents::frameRegistryScript() const
{
    // In a world of the engine's own, out of the page's reach: the failed frames of the page
    // by name, the first to claim a name and only its own frames. The client may ask for a
    // load before the frame's message has arrived (the two race); the load then waits for it.
    // First of all, the engine hears that a document of the main frame came, before any of
    // its scripts can navigate it.
    return QStringLiteral(
        "prompt('\\u0001engine-document');\n"
        "(function () {\n"
        "  var failed = {};\n"
        "  var waiting = {};\n"
        "  window.addEventListener('message', function (event) {\n"
        "    var id = event.data && event.data.engineFrame;\n"
        "    if (typeof id !== 'string' || failed.hasOwnProperty(id)) return;\n"
        "    for (var i = 0; i < window.frames.length; ++i) {\n"
        "      if (window.frames[i] !== event.source) continue;\n"
        "      failed[id] = event.source;\n"
        "      if (waiting.hasOwnProperty(id)) {\n"
        "        event.source.postMessage({engineLoad: waiting[id]}, '*');\n"
        "        delete waiting[id];\n"
        "      }\n"
        "      return;\n"
        "    }\n"
        "  });\n"
        "  window.engineLoadFrame = function (id, url) {\n"
        "    if (!failed.hasOwnProperty(id)) { waiting[id] = url; return false; }\n"
        "    failed[id].postMessage({engineLoad: url}, '*');\n"
        "    return true;\n"
        "  };\n"
        "  window.engineFrameStillWaiting = function (id) {\n"
        "    var still = waiting.hasOwnProperty(id);\n"
        "    delete waiting[id];\n"
        "    return still;\n"
        "  };\n"
        "})();");
}

bool PageEvents::isGameOrigin(const QUrl& url) const
{
    const WebOrigin origin = WebOrigin::of(url);
    for (const QUrl& game : m_lockOrigins) {
        if (WebOrigin::of(game) == origin)
            return true;
    }
    return false;
}

bool PageEvents::grantsPointerLock(const QUrl& origin) const
{
    const char* refusal = nullptr;
    // Qt's Wayland platform cannot hold the pointer in place: a lock would let it escape.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        refusal = "- Qt's Wayland platform cannot hold the pointer";
    else if (!isGameOrigin(origin))
        refusal = "- not the game's origin";
    else if (!m_activation->isActive())
        refusal = "- no click, key or touch of the user's in the last 5 s";
    if (refusal) {
        qCInfo(lcEngine).noquote() << "[engine] pointer lock refused to" << originOf(origin).toString() << refusal;
        return false;
    }
    qCInfo(lcEngine).noquote() << "[engine] pointer lock granted to" << originOf(origin).toString();
    return true;
}

void PageEvents::keyPressed(const QKeyEvent* event)
{
    // The user takes the pointer back: a new lock needs a new act.
    if (event->key() == Qt::Key_Escape)
        m_activation->clear();
    CefKeyEvent key;
    key.type = KEYEVENT_RAWKEYDOWN;
    key.windows_key_code = windowsKeyCode(event);
    CefRefPtr<WebEngineBrowser> browser = m_browser;
    // Told without waiting: the GUI thread never waits for the engine's thread, so a key
    // cannot be consumed by the handler here (Farplay consumes none).
    browser->post([browser, key](CefRefPtr<CefClient> client) {
        bool shortcut = false;
        if (CefRefPtr<CefKeyboardHandler> handler = client->GetKeyboardHandler())
            handler->OnPreKeyEvent(browser.get(), key, nullptr, &shortcut);
    });
}

void PageEvents::gotFocus()
{
    CefRefPtr<WebEngineBrowser> browser = m_browser;
    browser->post([browser](CefRefPtr<CefClient> client) {
        if (CefRefPtr<CefFocusHandler> handler = client->GetFocusHandler())
            handler->OnGotFocus(browser.get());
    });
}

void PageEvents::loadEvent(int status, int errorCode, const QString& errorString, const QUrl& url)
{
    CefRefPtr<WebEngineBrowser> browser = m_browser;
    CefRefPtr<CefFrame> frame = browser->mainFrame().get();
    const CefString address = url.toString().toStdString();
    const CefString text = errorString.toStdString();
    qCDebug(lcEngine) << "browser" << browser->GetIdentifier() << "load status" << status << "code" << errorCode << url;
    if (status == LoadStarted)
        browser->mainFrame()->setUrl(address);
    browser->post([browser, frame, status, errorCode, address, text](CefRefPtr<CefClient> client) {
        CefRefPtr<CefLoadHandler> handler = client->GetLoadHandler();
        if (!handler)
            return;
        switch (status) {
        case LoadStarted: handler->OnLoadStart(browser.get(), frame, TT_EXPLICIT); break;
        case LoadSucceeded: handler->OnLoadEnd(browser.get(), frame, errorCode > 0 ? errorCode : 200); break;
        case LoadStopped: handler->OnLoadError(browser.get(), frame, ERR_ABORTED, "net::ERR_ABORTED", address); break;
        default:
            // A page that came with an HTTP error status loaded: that is a load end, whatever
            // domain Qt files it in. Chromium's network errors (no response, unsafe port, ...)
            // are negative: no page came.
            if (errorCode > 0)
                handler->OnLoadEnd(browser.get(), frame, errorCode);
            else
                handler->OnLoadError(browser.get(), frame, cef_errorcode_t(errorCode), text, address);
        }
    });
}

bool PageEvents::navigationRequested(const QUrl& url, int type, bool mainFrame)
{
    qCDebug(lcEngine) << "browser" << m_browser->GetIdentifier() << "navigation of type" << type
                      << (mainFrame ? "in the main frame to" : "in a sub-frame to") << url;
    if (!kKnownSchemes.contains(url.scheme().toLower())) {
        unknownScheme(url, mainFrame);
        return false;
    }
    if (mainFrame)
        followGameLoad(url, type);
    return true;
}

void PageEvents::followGameLoad(const QUrl& url, int type)
{
    // The game's server may send a load of the game's address elsewhere: that is the game
    // too. A script's navigation says nothing of where the game is.
    if (type != RedirectNavigation) {
        const bool clientLoad = type == TypedNavigation || type == ReloadNavigation;
        // A page the client loads is new to the user: no act of theirs counts in it yet.
        if (clientLoad)
            m_activation->clear();
        m_gameLoadUnderWay = m_followGameLoads && clientLoad && isGameOrigin(url);
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (!m_gameLoadUnderWay || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || isGameOrigin(url))
        return;
    m_lockOrigins.append(originOf(url));
    qCInfo(lcEngine).noquote() << "[engine] the game's address redirects to" << originOf(url).toString()
                               << "- that origin is the game's too";
}

void PageEvents::unknownScheme(const QUrl& url, bool mainFrame)
{
    CefRefPtr<WebEngineBrowser> browser = m_browser;
    const CefString address = url.toString().toStdString();
    CefRefPtr<CefFrame> frame = mainFrame ? CefRefPtr<CefFrame>(browser->mainFrame().get())
                                          : CefRefPtr<CefFrame>(browser->subFrame(kUnreachableFrameId, address).get());
    // One act of the user's opens one address at most.
    const bool userGesture = m_activation->take();
    browser->post([browser, frame, address, userGesture](CefRefPtr<CefClient> client) {
        bool allowOsExecution = false;
        browser->executeProtocol(client, frame, address, userGesture, allowOsExecution);
        if (allowOsExecution)
            qCInfo(lcEngine) << "[engine] not handed to the system:" << QString::fromStdString(address.ToString());
    });
}

void PageEvents::contextMenu(qreal x, qreal y, const QUrl&, const QString& selectedText)
{
    CefRefPtr<WebEngineBrowser> browser = m_browser;
    const QPoint position(qRound(x), qRound(y));
    const bool selection = !selectedText.isEmpty();
    QPointer<QWidget> view = m_holder;
    browser->post([browser, position, selection, view](CefRefPtr<CefClient> client) {
        CefRefPtr<CefMenuModel> model = CefMenuModel::Create();
        model->AddItem(1, "Back");
        model->AddItem(2, "Reload");
        if (selection)
            model->AddItem(3, "Copy");
        if (CefRefPtr<CefContextMenuHandler> handler = client->GetContextMenuHandler())
            handler->OnBeforeContextMenu(browser.get(), browser->mainFrame().get(), new CefContextMenuParams, model);
        if (model->GetCount() == 0)
            return;
        QStringList labels;
        for (size_t i = 0; i < model->GetCount(); ++i)
            labels.append(QString::fromStdString(model->GetLabelAt(i).ToString()));
        QMetaObject::invokeMethod(QCoreApplication::instance(), [view, position, labels] {
            if (!view)
                return;
            auto* menu = new QMenu(view);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            for (const QString& label : labels)
                menu->addAction(label);
            menu->popup(view->mapToGlobal(position));
        });
    });
}

void PageEvents::fullScreen(bool on)
{
    CefRefPtr<WebEngineBrowser> browser = m_browser;
    browser->post([browser, on](CefRefPtr<CefClient> client) {
        if (CefRefPtr<CefDisplayHandler> handler = client->GetDisplayHandler())
            handler->OnFullscreenModeChange(browser.get(), on);
    });
}

bool PageEvents::isEngineCall(const QString& message) const
{
    return message.startsWith(kCallMarker) || message.startsWith(kFrameErrorMarker) || message == kDocumentMarker;
}

QString PageEvents::engineCall(const QString& message, const QString& frameUrl)
{
    if (message.startsWith(kCallMarker))
        return callFunction(message.mid(kCallMarker.size()), frameUrl);
    if (message == kDocumentMarker) {
        // A document came: the server's redirects of the game's load are over. (A page that
        // says so falsely only narrows where its own game is.)
        m_gameLoadUnderWay = false;
        return QString();
    }
    // Chromium's error page tells of a failed frame. A page that claims to be one gets no
    // more than the offline page in a frame of its own.
    return frameUrl == kErrorPageUrl ? frameError(message.mid(kFrameErrorMarker.size())) : QString();
}

QString PageEvents::callFunction(const QString& name, const QString& frameUrl)
{
    // The renderer side: the page's code runs here while the page waits for the answer.
    CefRefPtr<WebEngineFrame> main = m_browser->mainFrame();
    const bool fromMain = frameUrl.toStdString() == main->GetURL().ToString();
    CefRefPtr<CefFrame> frame = fromMain ? CefRefPtr<CefFrame>(main.get())
                                         : CefRefPtr<CefFrame>(m_browser->subFrame(kUnreachableFrameId, frameUrl.toStdString()).get());
    return QString::fromStdString(
        RendererEmulation::call(RendererEmulation::createContext(m_browser.get(), frame), name.toStdString()).ToString());
}

QString PageEvents::frameError(const QString& data)
{
    const QJsonObject error = QJsonDocument::fromJson(data.toUtf8()).object();
    const QString name = error.value(QStringLiteral("code")).toString();
    const CefString url = error.value(QStringLiteral("url")).toString().toStdString();
    // Not to be guessed by the page, which sees the frame tell its parent the name.
    const int64_t id = int64_t(QRandomGenerator::global()->bounded(2u, 0x7fffffffu));
    CefRefPtr<WebEngineBrowser> browser = m_browser;
    CefRefPtr<CefFrame> frame = browser->subFrame(id, url).get();
    const cef_errorcode_t code = cef_errorcode_t(NetErrors::code(name));
    const CefString text = (QStringLiteral("net::") + name).toStdString();
    qCDebug(lcEngine) << "browser" << browser->GetIdentifier() << "sub-frame" << id << "failed:" << name << data;
    browser->post([browser, frame, code, text, url](CefRefPtr<CefClient> client) {
        if (CefRefPtr<CefLoadHandler> handler = client->GetLoadHandler())
            handler->OnLoadError(browser.get(), frame, code, text, url);
    });
    return QString::number(id);
}

void PageEvents::titleEvent(const QString& title)
{
    CefRefPtr<WebEngineBrowser> browser = m_browser;
    const CefString text = title.toStdString();
    browser->post([browser, text](CefRefPtr<CefClient> client) {
        if (CefRefPtr<CefDisplayHandler> handler = client->GetDisplayHandler())
            handler->OnTitleChange(browser.get(), text);
    });
}

void PageEvents::urlEvent(const QUrl& url)
{
    qCDebug(lcEngine) << "browser" << m_browser->GetIdentifier() << "committed" << url;
    if (!url.isEmpty())
        m_browser->mainFrame()->setUrl(url.toString().toStdString());
}

void PageEvents::permissionRefused(const QUrl& origin, int feature)
{
    const bool known = feature >= 0 && feature < int(std::size(kFeatures));
    qCInfo(lcEngine).noquote() << "[engine] permission refused:" << (known ? kFeatures[feature] : "feature")
                               << "for" << originOf(origin).toString();
}

void PageEvents::storageQuotaRefused(const QUrl& origin)
{
    qCInfo(lcEngine).noquote() << "[engine] permission refused: persistent storage for" << originOf(origin).toString();
}

void PageEvents::protocolHandlerRefused(const QUrl& origin, const QString& scheme)
{
    qCInfo(lcEngine).noquote() << "[engine] permission refused: handling" << scheme << "links for"
                               << originOf(origin).toString();
}

void PageEvents::renderProcessEnded(int status, int exitCode)
{
    if (status == NormalTermination)
        return;
    const cef_termination_status_t ended = status == Killed ? TS_PROCESS_WAS_KILLED
        : status == Crashed                                  ? TS_PROCESS_CRASHED
                                                             : TS_ABNORMAL_TERMINATION;
    CefRefPtr<WebEngineBrowser> browser = m_browser;
    qCWarning(lcEngine) << "[engine] the renderer process of browser" << browser->GetIdentifier()
                        << "ended: status" << status << "exit code" << exitCode;
    browser->post([browser, ended](CefRefPtr<CefClient> client) {
        if (CefRefPtr<CefRequestHandler> handler = client->GetRequestHandler())
            handler->OnRenderProcessTerminated(browser.get(), ended);
    });
}

void PageEvents::subFrameGone(const QString& frameId, const QUrl& url)
{
    qCWarning(lcEngine).noquote() << "[engine] sub-frame" << frameId << "cannot be loaded with" << url.toString()
                                  << "- it is gone, or a frame of a frame";
}
