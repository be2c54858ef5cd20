#include "mouselockhook.h"

#include "enginelogging.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QtWebEngine/private/qquickwebengineview_p.h>
#include <QtWebEngine/qtwebengineversion.h>

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <memory>

namespace {

// The view's private client, QQuickWebEngineViewPrivate: its table of virtual functions,
// the mouse-lock handler replaced and the getter of its WebContentsAdapter; and the
// adapter's answer to the page. Members are called as functions taking the object first.
const char kClientTable[] = "_ZTV26QQuickWebEngineViewPrivate";
const char kRequestHandler[] = "_ZN26QQuickWebEngineViewPrivate29runMouseLockPermissionRequestERK4QUrl";
const char kAdapterGetter[] = "_ZN26QQuickWebEngineViewPrivate18webContentsAdapterEv";
const char kGrant[] = "_ZN15QtWebEngineCore18WebContentsAdapter24grantMouseLockPermissionERK4QUrlb";
using AdapterGetter = void* (*)(void* client);
using Grant = void (*)(void* adapter, const QUrl& origin, bool granted);
// A table starts with the offset to the top and the type; objects point past both.
constexpr int kTableHead = 2;

// The view's private client, reached through its d_ptr: an explicit instantiation may name
// a private member.
template <typename Tag, typename Tag::Member member>
struct PrivateAccess
{
    friend typename Tag::Member pointerTo(Tag) { return member; }
};
struct ViewClient
{
    using Member = QScopedPointer<QQuickWebEngineViewPrivate> QQuickWebEngineView::*;
    friend Member pointerTo(ViewClient);
};
template struct PrivateAccess<ViewClient, &QQuickWebEngineView::d_ptr>;

void* clientOf(QQuickWebEngineView* view)
{
    return (view->*pointerTo(ViewClient())).data();
}

struct Hook
{
    QString failure;  // why not; empty when ready
    void** original = nullptr;  // the client class's table, at its address point
    void** replaced = nullptr;  // its copy with our handler
};

QString g_expected = QStringLiteral(QTWEBENGINE_VERSION_STR);
std::unique_ptr<Hook> g_hook;
// Made once a hook is ready, never freed: the views that have the copied table keep it.
void** g_copy = nullptr;
AdapterGetter g_adapter = nullptr;
Grant g_grant = nullptr;
bool g_failureTold = false;
QHash<void*, MouseLockHook::Decision> g_decisions;  // by view client

void answerRequest(void* client, const QUrl& origin)
{
    const auto found = g_decisions.constFind(client);
    const bool granted = found != g_decisions.cend() && (*found)(origin);
    g_grant(g_adapter(client), origin, granted);
}

// The one entry of table that holds function, or -1.
int slotOf(void** table, size_t size, void* function)
{
    int slot = -1;
    for (size_t i = kTableHead; i < size; ++i) {
        if (table[i] != function)
            continue;
        if (slot >= 0)
            return -1;
        slot = int(i);
    }
    return slot;
}

// The version in the name of the library file holding address ("libQt5WebEngine.so.5.15.13").
QString libraryVersion(const Dl_info& info)
{
    const QString file = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
    const int at = file.lastIndexOf(QLatin1String(".so."));
    return at < 0 ? QString() : file.mid(at + 4);
}

std::unique_ptr<Hook> prepare()
{
    auto hook = std::make_unique<Hook>();
    void* table = dlsym(RTLD_DEFAULT, kClientTable);
    void* handler = dlsym(RTLD_DEFAULT, kRequestHandler);
    auto adapter = reinterpret_cast<AdapterGetter>(dlsym(RTLD_DEFAULT, kAdapterGetter));
    auto grant = reinterpret_cast<Grant>(dlsym(RTLD_DEFAULT, kGrant));
    Dl_info info{};
    void* entry = nullptr;  // the table's symbol, with its size
    if (!table || !handler || !adapter || !grant || !dladdr1(table, &info, &entry, RTLD_DL_SYMENT) || !entry) {
        hook->failure = QStringLiteral("this Qt WebEngine has no view client or mouse-lock answer to use");
        return hook;
    }
    const QString version = libraryVersion(info);
    if (version != g_expected) {
        hook->failure = QStringLiteral("Qt WebEngine %1 met, built for %2").arg(version, g_expected);
        return hook;
    }
    auto** entries = static_cast<void**>(table);
    const size_t size = static_cast<const ElfW(Sym)*>(entry)->st_size / sizeof(void*);
    const int handlerSlot = slotOf(entries, size, handler);
    if (handlerSlot < 0 || slotOf(entries, size, reinterpret_cast<void*>(adapter)) < 0) {
        hook->failure = QStringLiteral("the view client's mouse-lock handler is not where it was built for");
        return hook;
    }
    if (!g_copy) {
        g_copy = new void*[size];
        std::memcpy(g_copy, entries, size * sizeof(void*));
        g_copy[handlerSlot] = reinterpret_cast<void*>(&answerRequest);
    }
    hook->original = entries + kTableHead;
    hook->replaced = g_copy + kTableHead;
    g_adapter = adapter;
    g_grant = grant;
    return hook;
}

void tellFailure(const QString& failure)
{
    if (g_failureTold)
        return;
    g_failureTold = true;
    qCWarning(lcEngine).noquote() << "[engine] pointer lock unavailable:" << failure
                                  << "- pages are refused it, as Qt WebEngine does";
}

} // namespace

bool MouseLockHook::install(QQuickItem* view, Decision decide)
{
    if (!g_hook)
        g_hook = prepare();
    if (!g_hook->failure.isEmpty()) {
        tellFailure(g_hook->failure);
        return false;
    }
    auto* webView = qobject_cast<QQuickWebEngineView*>(view);
    void* client = webView ? clientOf(webView) : nullptr;
    auto** table = client ? reinterpret_cast<void***>(client) : nullptr;
    if (!table || (*table != g_hook->original && *table != g_hook->replaced)) {
        tellFailure(QStringLiteral("the view's client is not the one built for"));
        return false;
    }
    *table = g_hook->replaced;
    g_decisions.insert(client, std::move(decide));
    QObject::connect(view, &QObject::destroyed, [client] { g_decisions.remove(client); });
    return true;
}

void MouseLockHook::expectQtWebEngine(const QString& version)
{
    g_expected = version;
    g_hook.reset();
    g_failureTold = false;
}
