#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// A temporary home for one test program: the user's configuration, data, cache and
// runtime folders (XDG_*) point into it, so a run never touches the real user's folders
// and never meets another run. Create it before the first Hubcore call.
// The user's locale, time zone and location are the tests' own, not the machine's: some
// features depend on the country, and Qt reads the locale once, as the application starts,
// so this is set before main runs. Processes a test starts inherit it.
inline const bool g_testUserEnvironment = [] {
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("TZ", "UTC");
    qputenv("VELMORA_GEO_ISO2", "US");
    return true;
}();

class TestHome
{
public:
    TestHome()
    {
        for (const auto& folder : folders()) {
            const QString path = m_root.path() + QLatin1Char('/') + QLatin1String(folder.second);
            QDir().mkpath(path);
            // Qt ignores a runtime folder that others may read.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(folder.first, path.toLocal8Bit());
        }
        qunsetenv("VELMORA_CONFIG");
    }

    bool isValid() const { return m_root.isValid(); }
    QString path() const { return m_root.path(); }
    QString config() const { return path() + QStringLiteral("/config"); }
    QString data() const { return path() + QStringLiteral("/data"); }
    QString cache() const { return path() + QStringLiteral("/cache"); }
    QString runtime() const { return path() + QStringLiteral("/runtime"); }

    // Asks every program of this home through its control file: "0" to exit, "1" to take
    // up the chosen language, "2" to close the sign-in windows. Whether it was written.
    bool writeControl(const QByteArray& value) const
    {
        QFile control(data() + QStringLiteral("/VelmoraDeck/control"));
        return control.open(QIODevice::WriteOnly) && control.write(value) == value.size();
    }

private:
    static QList<QPair<const char*, const char*>> folders()
    {
        return {{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},
                {"XDG_RUNTIME_DIR", "runtime"}};
    }

    QTemporaryDir m_root;
};
