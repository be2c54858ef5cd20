#include "bclient.h"
#include "bserver.h"
#include "logcapture.h"
#include "testhome.h"

#include <QLocalSocket>
#include <QtTest>

#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size();
}

// Every message the server delivers, in order.
void record(BServer& server, QStringList& log)
{
    QObject::connect(&server, &BServer::messageReceived, [&log](const QString& text) { log << text; });
}

} // namespace

class TestBServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(home.isValid()); }

    void wholeMessagePerConnection_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one write") << QList<QByteArray>{"-mygames"} << "-mygames";
        QTest::newRow("split over writes") << QList<QByteArray>{"-my", "games"} << "-mygames";
        QTest::newRow("split inside a UTF-8 character")
            << QList<QByteArray>{"-fle=caf\xc3", "\xa9"} << QString::fromUtf8("-fle=caf\xc3\xa9");
    }
    void wholeMessagePerConnection()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QString, expected);
        QStringList texts;
        BServer farplay;
        connect(&farplay, &BServer::messageReceived, [&texts](const QString& text) { texts << text; });
        const QString name = home.runtime() + QStringLiteral("/split.sock");
        farplay.start(name);

        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(5000));
        for (const QByteArray& bytes : writes) {
            socket.write(bytes);
            QVERIFY(socket.waitForBytesWritten(5000));
            QTest::qWait(50);  // separate read notifications on the server
        }
        socket.disconnectFromServer();
        QTRY_COMPARE(texts, QStringList{expected});
        QTest::qWait(BServer::kIdleMs + 100);
        QCOMPARE(texts.size(), 1);
    }

    // A sender held up between connecting and writing (a second start on a busy machine) is
    // still heard: the quiet time begins with its first bytes.
    void senderSlowToWriteIsHeard()
    {
        QStringList texts;
        BServer server;
        connect(&server, &BServer::messageReceived, [&texts](const QString& text) { texts << text; });
        const QString name = home.runtime() + QStringLiteral("/slow.sock");
        server.start(name);

        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(5000));
        QTest::qWait(BServer::kIdleMs + 300);  // the sender's stall
        socket.write("-mygames");
        QVERIFY(socket.waitForBytesWritten(5000));
        socket.disconnectFromServer();
        QTRY_COMPARE(texts, QStringList{"-mygames"});
    }

    // On a busy machine the quiet time may be over before the server has read bytes that
    // had already arrived; those bytes still belong to the message.
    void idleTimeOutReadsWhatHasArrived()
    {
        QStringList texts;
        BServer farplay;
        connect(&farplay, &BServer::messageReceived, [&texts](const QString& text) { texts << text; });
        const QString name = home.runtime() + QStringLiteral("/busy.sock");
        farplay.start(name);

        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(5000));
        socket.write("-fle=first");
        QVERIFY(socket.waitForBytesWritten(5000));
        QTest::qWait(50);  // read by the server
        socket.write("-second");
        QVERIFY(socket.waitForBytesWritten(5000));
        // The server is held up past its quiet time; then its timer is served before the
        // read notification.
        QThread::msleep(BServer::kIdleMs + 200);
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        QVERIFY(texts.isEmpty());
        socket.disconnectFromServer();
        QTRY_COMPARE(texts, QStringList{"-fle=first-second"});
    }

    // A server is lost two ways: out of file descriptors, Qt closes it after an accept failed;
    // a clean-up of the runtime folder removes its socket file. It notices, says which, and
    // listens again (once descriptors are free).
    void listensAgainAfterItWasLost_data()
    {
        QTest::addColumn<bool>("outOfDescriptors");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("notCause");
        const QString descriptors = QStringLiteral("run out of file descriptors");
        const QString removed = QStringLiteral("its socket file was removed by another program");
        QTest::newRow("out of descriptors") << true << descriptors << removed;
        QTest::newRow("socket file removed") << false << removed << descriptors;
    }
    void listensAgainAfterItWasLost()
    {
        QFETCH(bool, outOfDescriptors);
        QFETCH(QString, cause);
        QFETCH(QString, notCause);
        BServer server;
        QStringList log;
        record(server, log);
        const QString name = home.runtime() + QStringLiteral("/lost.sock");
        server.start(name);
        LogCapture warnings;

        std::vector<std::unique_ptr<QLocalSocket>> crowd;
        if (outOfDescriptors) {
            rlimit original{};
            QCOMPARE(::getrlimit(RLIMIT_NOFILE, &original), 0);
            // A few descriptors more than this process uses now; the connections take them
            // all, so the server's next accept fails.
            rlimit tight = original;
            tight.rlim_cur = rlim_t(openDescriptors() + 16);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
            for (int i = 0; i < 64; ++i) {
                auto socket = std::make_unique<QLocalSocket>();
                socket->connectToServer(name);
                if (!socket->waitForConnected(1000))
                    break;  // this end has run out too
                crowd.push_back(std::move(socket));
            }
            QTRY_VERIFY(!server.isListening());
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &original), 0);
        } else {
            QVERIFY(QFile::remove(name));
        }
        QTRY_COMPARE_WITH_TIMEOUT(warnings.count(QStringLiteral("[BServer] no longer listening on")), 1,
                                  4 * BServer::kWatchMs);
        QCOMPARE(warnings.count(cause), 1);
        QCOMPARE(warnings.count(notCause), 0);
        crowd.clear();

        QTRY_VERIFY_WITH_TIMEOUT(server.isListening(), 4 * BServer::kWatchMs);
        BClient client;
        QVERIFY(client.connectServer(name));
        QVERIFY(client.sendMessage(QStringLiteral("-mygames")));
        QTRY_COMPARE(log, QStringList{"-mygames"});
    }

    void largeRequestArrivesWholeAndOnce()
    {
        BServer server;
        QStringList log;
        record(server, log);
        const QString name = home.runtime() + QStringLiteral("/large.sock");
        server.start(name);
        const QString shareId(200 * 1024, QLatin1Char('s'));
        const QString text = QStringLiteral(R"(VelmoraDeck:{"event":"sharemod","data":{"shareid":"%1"}})").arg(shareId);
        QThread* sender = QThread::create([name, text] {
            BClient client;
            client.connectServer(name);
            client.sendMessage(text);
        });
        sender->start();
        QTRY_COMPARE_WITH_TIMEOUT(log.size(), 1, 10000);
        QVERIFY(sender->wait(10000));
        delete sender;
        QCOMPARE(log, QStringList{text});
    }

    void oversizedMessageIsDropped()
    {
        BServer server;
        QStringList log;
        record(server, log);
        const QString name = home.runtime() + QStringLiteral("/flood.sock");
        server.start(name);
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(5000));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("message over .* bytes dropped")));
        const QByteArray chunk(64 * 1024, 'x');
        for (int i = 0; i < 20 && socket.state() == QLocalSocket::ConnectedState; ++i) {
            socket.write(chunk);
            socket.waitForBytesWritten(1000);
            QTest::qWait(5);
        }
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 5000);
        QTest::qWait(BServer::kIdleMs + 100);
        QVERIFY(log.isEmpty());
    }

    void clientWaitsForAServerThatIsStillStarting()
    {
        const QString name = home.runtime() + QStringLiteral("/late.sock");
        BServer server;
        QStringList log;
        record(server, log);
        QTimer::singleShot(700, &server, [&server, name] { server.start(name); });
        QThread* sender = QThread::create([name] {
            BClient client;
            client.connectServer(name, true);
            client.sendMessage(QStringLiteral("-gamecenter"));
        });
        sender->start();
        QTRY_COMPARE_WITH_TIMEOUT(log, QStringList{"-gamecenter"}, 10000);
        QVERIFY(sender->wait(10000));
        delete sender;
    }

    void clientWithoutServerTriesOnce()
    {
        const QString name = home.runtime() + QStringLiteral("/nobody.sock");
        LogCapture warnings;
        BClient client;
        client.connectServer(name);
        QCOMPARE(warnings.count(QStringLiteral("[BClient] cannot reach"), "velmora.channel"), 1);

        // One try, then nothing more: a server that starts afterwards hears nothing.
        BServer server;
        QStringList log;
        record(server, log);
        server.start(name);
        client.sendMessage(QStringLiteral("-closeLogin"));
        QTest::qWait(BServer::kIdleMs + 100);  // nothing arrives
        QVERIFY(log.isEmpty());
        QCOMPARE(warnings.count(QStringLiteral("[BClient] cannot reach")), 1);
    }

private:
    TestHome home;
};

// Qt's own event dispatcher, not GLib's: with it, timers can be served alone (see
// idleTimeOutReadsWhatHasArrived), which a busy machine does by chance.
int main(int argc, char** argv)
{
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    TestBServer test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_bserver.moc"
