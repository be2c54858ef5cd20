/*
 * Reads and writes single keys of the per-user state file in the data folder, opening the file
 * anew on each call through Platform::openIniFile.
 */
#include "userstate_p.h"

#include "hubcore.h"
#include "hubcorelogging_p.h"
#include "platform.h"

#include <QDebug>
#include <QSettings>

QString UserState::filePath()
{
    return Hubcore::instance()->dataFolderPath() + QStringLiteral("/state.ini");
}

QVariant UserState::value(const QString& key, const QVariant& fallback)
{
    return Platform::openIniFile(filePath())->value(key, fallback);
}

void UserState::setValue(const QString& key, const QVariant& value)
{
    const auto file = Platform::openIniFile(filePath());
    file->setValue(key, value);
    // Synced at once, so the next read by any process sees the value; a failure is only logged and
    // is not reported to the caller.
    file->sync();
    if (file->status() != QSettings::NoError)
        qCWarning(lcHubcore) << "[hubcore] cannot write" << key << "to" << file->fileName();
}
