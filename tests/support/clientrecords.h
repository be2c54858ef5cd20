#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// What a run of the whole client leaves for a test to read: the stand-ins' journal and the
// programs' logs.

// Whether the stand-ins' journal (one JSON line per call a stand-in received) holds the call
// with these arguments.
inline bool journalHas(const QString& journalFile, const QString& plugin, const QString& call, const QJsonArray& args)
{
    QFile journal(journalFile);
    if (!journal.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject wanted{{QStringLiteral("plugin"), plugin}, {QStringLiteral("call"), call},
                             {QStringLiteral("args"), args}};
    while (!journal.atEnd()) {
        if (QJsonDocument::fromJson(journal.readLine()).object() == wanted)
            return true;
    }
    return false;
}

// Whether the log of a program ("velmora-deck", "farplay") in the data folder
// (~/.local/share) holds the text.
inline bool programLogHas(const QString& dataFolder, const QString& program, const QString& text)
{
    QFile log(dataFolder + QStringLiteral("/VelmoraDeck/logs/") + program + QStringLiteral(".log"));
    return log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(text);
}
