#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// Sets aside a plug-in library that crashed the launcher. Before each step of a library's
// life that runs its code (load, prepare, init, start) the step is written to a small state
// file in the data folder, and cleared after it; a step still written when the next
// launcher starts is the last run's crash, and that library is set aside. A set-aside
// library is tried again once its file has changed (size or modification time). Main
// thread only.
class PluginCrashGuard
{
public:
    // The state file is "<data folder>/plugins.json".
    PluginCrashGuard();

    // Reads the state file; a step left in it sets its library aside.
    void load();
    // Why the library at path is set aside ("crashed the launcher during init"), or empty
    // when it may be loaded; a set-aside library whose file changed is forgotten here.
    QString setAsideReason(const QString& path);

    // Runs code, one step of the library at path, as a step that sets the library aside if
    // the process dies in it; the step's time in milliseconds.
    qint64 run(const QString& path, const QString& step, const std::function<void()>& code);

    // The set-aside libraries the user has not been told about, which now count as told.
    QStringList takeUntold();

private:
    static QJsonObject fileIdentity(const QString& path);
    void save() const;
    void write(const QJsonObject& state) const;

    QString m_stateFile;
    QJsonObject m_setAside;  // library path -> {size, modified, step, told}
};
