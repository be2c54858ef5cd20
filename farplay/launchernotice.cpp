#include "launchernotice.h"

#include "bclient.h"
#include "hubcore.h"

#include <QThreadPool>
#include <atomic>

namespace {

std::atomic_int g_inFlight{0};

// One thread, which takes the texts in the order they were handed over.
class Sender : public QThreadPool
{
public:
    Sender() { setMaxThreadCount(1); }
};

QThreadPool& senders()
{
    // Its own, so that finish() waits for these sends only.
    static Sender sender;
    return sender;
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
