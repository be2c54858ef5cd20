#include "launchernotice.h"

#include "bclient.h"
#include "hubcore.h"

#include <QThreadPool>
#include <atomic>

namespace {

std::atomic_int g_inFlight{0};

QThreadPool& senders()
{
    // Its own pool: finish() waits for these sends only.
    static QThreadPool pool;
    return pool;
}

} // namespace

void LauncherNotice::send(const QString& text)
{
    const QString server = Hubcore::instance()->getAppConfigValue(LauncherServerName).toString();
    ++g_inFlight;
    senders().start([server, text] {
        BClient client;
        client.connectServer(server);
        client.sendMessage(text);
        --g_inFlight;
    });
}

int LauncherNotice::inFlight()
{
    return g_inFlight;
}

void LauncherNotice::finish()
{
    senders().waitForDone();
}
