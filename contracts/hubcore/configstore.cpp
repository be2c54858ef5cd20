/*
 * Holds the hub's configuration in two maps: typed values per AppConfig key, and service base
 * addresses by service name. The constructor fills built-in defaults, then reads the program
 * folder's velmora.ini and then the file VELMORA_CONFIG names, each later source overriding the
 * earlier. Each file's [config] keys are matched against kKeys, converted to the key's kind and
 * stored, while its [hosts] entries go straight into the host map. GameListService is the one key
 * that value and store route to the host map instead of the value map. After construction, reads
 * and writes take the read-write lock.
 */
#include "configstore_p.h"

#include "hubcorelogging_p.h"
#include "platform.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Chooses how converted parses a value read from an ini file.
enum class Kind { Int, Bool, Text };

struct KeyInfo
{
    AppConfig key;
    const char* name;
    Kind kind;
};

// Pairs each AppConfig key with its ini name and kind; keyInfoOf and keyName scan it in order, so
// a key missing here cannot be set from a file and has an empty name.
const KeyInfo kKeys[] = {
    {RemoteDebugPort, "RemoteDebugPort", Kind::Int},
    {FarplayDefaultUrl, "FarplayDefaultUrl", Kind::Text},
    {UseSystemProxy, "UseSystemProxy", Kind::Bool},
    {InstallGuid, "InstallGuid", Kind::Text},
    {InstallVersion, "InstallVersion", Kind::Text},
    {UserXToken, "UserXToken", Kind::Text},
    {UserAccessToken, "UserAccessToken", Kind::Text},
    {UserRefreshToken, "UserRefreshToken", Kind::Text},
    {DomainTestHost, "DomainTestHost", Kind::Text},
    {GameListService, "GameListService", Kind::Text},
    {RemixeryEnabled, "RemixeryEnabled", Kind::Bool},
    {ProductTypeName, "ProductTypeName", Kind::Text},
    {LauncherServerName, "LauncherServerName", Kind::Text},
    {LauncherMutexName, "LauncherMutexName", Kind::Text},
    {FarplayServerName, "FarplayServerName", Kind::Text},
    {FarplayMutexName, "FarplayMutexName", Kind::Text},
    {DataDirName, "DataDirName", Kind::Text},
    {RegistryKeyName, "RegistryKeyName", Kind::Text},
};

// Exact, case-sensitive match on the ini name; null means the key is unknown, and loadFile skips
// it with a warning.
const KeyInfo* keyInfoOf(const QString& name)
{
    for (const KeyInfo& info : kKeys) {
        if (name == QLatin1String(info.name))
            return &info;
    }
    return nullptr;
}

// Base address for the default service hosts and the default far-play address.
const QString kDemoHost = QStringLiteral("http://127.0.0.1:18080");

// A local server name for this user: on Windows a plain name, elsewhere a socket in the
// user's runtime directory, so users and test runs with their own runtime directory
// never meet.
QString userServerName(const QString& name)
{
#ifdef Q_OS_WIN
    return name;
#else
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // With no runtime directory the plain name is kept, e.g. velmora-deck instead of
    // <runtime>/velmora-deck.sock.
    return runtime.isEmpty() ? name : runtime + QLatin1Char('/') + name + QStringLiteral(".sock");
#endif
}

// Text from an ini file converted to the key's type; an invalid value gives no value.
QVariant converted(const KeyInfo& info, const QString& text, const QString& file)
{
    switch (info.kind) {
    case Kind::Int: {
        bool ok = false;
        // Trimmed first, so " 9222 " parses as 9222; "9222x" fails and falls through to the
        // warning.
        const int number = text.trimmed().toInt(&ok);
        if (ok)
            return number;
        break;
    }
    case Kind::Bool: {
        // Case-insensitive: "Yes" and "ON" give true; any other word, such as "enabled", is
        // refused with a warning.
        const QString word = text.trimmed().toLower();
        if (word == QLatin1String("true") || word == QLatin1String("1") || word == QLatin1String("yes")
            || word == QLatin1String("on"))
            return true;
        if (word == QLatin1String("false") || word == QLatin1String("0") || word == QLatin1String("no")
            || word == QLatin1String("off"))
            return false;
        break;
    }
    case Kind::Text:
        return text;
    }
    // Reached only by a failed Int or Bool conversion; the invalid result tells loadFile to keep
    // the previous value.
    qCWarning(lcHubcore) << "[hubcore] configuration value ignored:" << info.name << "=" << text << "in" << file;
    return QVariant();
}

} // namespace

ConfigStore::ConfigStore()
{
    // GameListService has no entry here because its default lives in the host map.
    m_values = {
        {RemoteDebugPort, 0},
        {FarplayDefaultUrl, kDemoHost + QStringLiteral("/farplay/")},
        {UseSystemProxy, false},
        {InstallGuid, QString()},
        {InstallVersion, QString()},
        {UserXToken, QString()},
        {UserAccessToken, QString()},
        {UserRefreshToken, QString()},
        {DomainTestHost, QStringLiteral("http://localhost:18080/")},
        {RemixeryEnabled, true},
        {ProductTypeName, QStringLiteral("VelmoraDeck")},
        {LauncherServerName, userServerName(QStringLiteral("velmora-deck"))},
        {LauncherMutexName, QStringLiteral("VelmoraDeck.Launcher")},
        {FarplayServerName, userServerName(QStringLiteral("velmora-farplay"))},
        {FarplayMutexName, QStringLiteral("VelmoraDeck.Farplay")},
        {DataDirName, QStringLiteral("VelmoraDeck")},
        {RegistryKeyName, QStringLiteral("VelmoraDeck")},
    };
    // Keyed by ini name, which is how value and store look up GameListService.
    m_hosts = {{QStringLiteral("GameListService"), kDemoHost},
               {QStringLiteral("RemixeryWeb"), kDemoHost + QStringLiteral("/remixery/")}};

    // applicationDirPath needs the application object; without it only VELMORA_CONFIG can override
    // the defaults.
    if (QCoreApplication::instance()) {
        loadFile(QCoreApplication::applicationDirPath() + QStringLiteral("/velmora.ini"));
    } else {
        qCWarning(lcHubcore) << "[hubcore] configuration read before the application exists;"
                      " the program folder's velmora.ini is not read";
    }
    // Read last, so its values win over the program folder's file.
    const QString named = qEnvironmentVariable("VELMORA_CONFIG");
    if (!named.isEmpty()) {
        if (QFileInfo(named).isFile())
            loadFile(named);
        else
            qCWarning(lcHubcore) << "[hubcore] VELMORA_CONFIG names no file:" << named;
    }
}

void ConfigStore::loadFile(const QString& path)
{
    // A missing file is skipped quietly; only an unreadable one warns.
    if (!QFileInfo(path).isFile())
        return;
    const auto settings = Platform::openIniFile(path);
    QSettings& file = *settings;
    if (file.status() != QSettings::NoError) {
        qCWarning(lcHubcore) << "[hubcore] configuration file unreadable:" << path;
        return;
    }
    // Keys are read relative to the [config] group until endGroup.
    file.beginGroup(QStringLiteral("config"));
    const QStringList names = file.childKeys();
    for (const QString& name : names) {
        const KeyInfo* info = keyInfoOf(name);
        if (!info) {
            qCWarning(lcHubcore) << "[hubcore] unknown configuration key" << name << "in" << path;
            continue;
        }
        const QVariant value = converted(*info, file.value(name).toString(), path);
        if (value.isValid())
            store(info->key, value);
    }
    file.endGroup();
    file.beginGroup(QStringLiteral("hosts"));
    const QStringList services = file.childKeys();
    // Host entries are taken as they stand, unknown service names included, and replace same-named
    // defaults.
    for (const QString& service : services)
        m_hosts.insert(service, file.value(service).toString());
    file.endGroup();
}

QVariant ConfigStore::value(AppConfig key) const
{
    QReadLocker locker(&m_lock);
    // GameListService is answered from the host map, so a [hosts] entry and a [config] entry for
    // it both land in one place.
    if (key == GameListService)
        return m_hosts.value(keyName(key));
    return m_values.value(key);
}

void ConfigStore::setValue(AppConfig key, const QVariant& value)
{
    QWriteLocker locker(&m_lock);
    store(key, value);
}

void ConfigStore::store(AppConfig key, const QVariant& value)
{
    // A service's value is its base address in the host map.
    if (key == GameListService)
        m_hosts.insert(keyName(key), value.toString());
    else
        m_values.insert(key, value);
}

// Returns a copy, so callers use it after the lock is released.
QMap<QString, QString> ConfigStore::hosts() const
{
    QReadLocker locker(&m_lock);
    return m_hosts;
}

QString ConfigStore::keyName(AppConfig key)
{
    for (const KeyInfo& info : kKeys) {
        if (info.key == key)
            return QLatin1String(info.name);
    }
    return QString();
}
