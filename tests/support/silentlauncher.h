#pragma once

#include "hubcore.h"

#include <QFile>
#include <QString>
#include <QVariant>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A launcher that does not answer, named as Hubcore's launcher server while it lives: a local
// server in folder that never accepts, with its queue of pending connections already full,
// so a client's connect waits until the server goes.
class SilentLauncher
{
public:
    explicit SilentLauncher(const QString& folder)
        : m_previousName(Hubcore::instance()->getAppConfigValue(LauncherServerName))
    {
        const QString name = folder + QStringLiteral("/silent.sock");
        m_server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(name);
        if (m_server < 0 || size_t(encoded.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        if (::bind(m_server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(m_server, 0) != 0) {
            close();
            return;
        }
        for (int i = 0; i < 4; ++i) {  // fills the queue; these never close until the test ends
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        }
        Hubcore::instance()->setAppconfigValue(LauncherServerName, name);
    }

    ~SilentLauncher() { close(); }

    bool isValid() const { return m_server >= 0; }

    // Names the earlier launcher again and closes the server: a waiting sender gives up at once.
    void close()
    {
        Hubcore::instance()->setAppconfigValue(LauncherServerName, m_previousName);
        if (m_server >= 0)
            ::close(m_server);
        m_server = -1;
    }

private:
    const QVariant m_previousName;
    int m_server = -1;
};
