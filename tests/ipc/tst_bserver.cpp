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

// Every signal of a launcher server, as "name(arguments)" in the order emitted.
void record(BServer& server, QStringList& log)
{
    QObject::connect(&server, &BServer::windowToTop, [&log] { log << "windowToTop()"; });
    QObject::connect(&server, &BServer::getSsoInfo, [&log] { log << "getSsoInfo()"; });
    QObject::connect(&server, &BServer::showGameType,
                     [&log](IMyGame::GameType type) { log << QStringLiteral("showGameType(%1)").arg(int(type)); });
    QObject::connect(&server, &BServer::flePlayGame, [&log](const QString& package, const QString& instance) {
        log << QStringLiteral("flePlayGame(%1,%2)").arg(package, instance);
    });
    QObject::connect(&server, &BServer::deepLink, [&log](const QString& pkg, const QString& promo, const QString& link) {
        log << QStringLiteral("deepLink(%1,%2,%3)").arg(pkg, promo, link);
    });
    QObject::connect(&server, &BServer::loginPageShow, [&log] { log << "loginPageShow()"; });
    QObject::connect(&server, &BServer::closeLogin, [&log] { log << "closeLogin()"; });
    QObject::connect(&server, &BServer::shareMod,
                     [&log](const QString& id) { log << QStringLiteral("shareMod(%1)").arg(id); });
    QObject::connect(&server, &BServer::playFarplay,
                     [&log](const QString& text) { log << QStringLiteral("playFarplay(%1)").arg(text.size()); });
}

const QString kTop = QStringLiteral("windowToTop()");

} // namespace

class TestBServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(home.isValid()); }

    void receiveStep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fromSocket");
        QTest::addColumn<QStringList>("emitted");
        const QString top = kTop;
        QTest::newRow("NULL only raises") << "NULL" << true << QStringList{top};
        QTest::newRow("unknown text") << "-showMainwindow" << true << QStringList{top};
        QTest::newRow("-farplays") << "-farplays" << true << QStringList{top};
        QTest::newRow("-mygames") << "-mygames" << true << QStringList{top, "showGameType(3)"};
        QTest::newRow("-mygames in another case") << "-MyGames" << true << QStringList{top};
        QTest::newRow("-gamecenter") << "-gamecenter" << true << QStringList{top, "showGameType(2)"};
        QTest::newRow("-remixery") << "-remixery" << true << QStringList{top, "showGameType(8)"};
        QTest::newRow("-fle=") << "-fle=com.demo.game" << true << QStringList{top, "flePlayGame(com.demo.game,)"};
        QTest::newRow("-FLE= anywhere, every one removed")
            << "x-FLE=com.a-fle=b" << true << QStringList{top, "flePlayGame(xcom.ab,)"};
        QTest::newRow("-loginPageShow does not raise") << "-loginPageShow" << true << QStringList{"loginPageShow()"};
        QTest::newRow("-LOGINPAGESHOW inside") << "x-LOGINPAGESHOWx" << true << QStringList{"loginPageShow()"};
        QTest::newRow("-closeLogin raises first") << "-closeLogin" << true << QStringList{top, "closeLogin()"};
        QTest::newRow("-fle= wins over -closeLogin") << "-fle=-closeLogin" << true
                                                     << QStringList{top, "flePlayGame(-closeLogin,)"};
        QTest::newRow("accountEvoke over the socket")
            << R"(VelmoraDeck:{"event":"accountEvoke"})" << true << QStringList{top, "getSsoInfo()"};
        QTest::newRow("accountEvoke as own argument")
            << R"(VelmoraDeck:{"event":"accountEvoke"})" << false << QStringList{top};
        QTest::newRow("webfle") << R"(VelmoraDeck:{"event":"webfle","data":{"package":"com.p"}})" << true
                                << QStringList{top, "flePlayGame(com.p,)"};
        QTest::newRow("webfle without package") << R"(VelmoraDeck:{"event":"webfle","data":{}})" << true
                                                << QStringList{top};
        QTest::newRow("launchApp, link only, lower-case prefix")
            << R"(velmoradeck:{"event":"launchApp","data":{"linkValue":"go/1"}})" << true
            << QStringList{top, "deepLink(,,go/1)"};
        QTest::newRow("launchApp full")
            << R"(VelmoraDeck:{"event":"launchApp","data":{"pkg":"a","promoPkg":"b","linkValue":"c"}})" << true
            << QStringList{top, "deepLink(a,b,c)"};
        QTest::newRow("launchApp with neither") << R"(VelmoraDeck:{"event":"launchApp","data":{"promoPkg":"b"}})"
                                                << true << QStringList{top};
        QTest::newRow("launchApp without data") << R"(VelmoraDeck:{"event":"launchApp"})" << true << QStringList{top};
        QTest::newRow("shortcut") << R"(VelmoraDeck:{"event":"shortcut","data":{"package":"p","instance":"i1"}})"
                                  << true << QStringList{top, "flePlayGame(p,i1)"};
        QTest::newRow("shortcut without instance") << R"(VelmoraDeck:{"event":"shortcut","data":{"package":"p"}})"
                                                   << true << QStringList{top, "flePlayGame(p,)"};
        QTest::newRow("sharemod") << R"(VelmoraDeck:{"event":"sharemod","data":{"shareid":"s9"}})" << true
                                  << QStringList{top, "shareMod(s9)"};
        QTest::newRow("sharemod without shareid") << R"(VelmoraDeck:{"event":"sharemod","data":{"id":"s9"}})" << true
                                                  << QStringList{top};
        QTest::newRow("non-string value reads empty")
            << R"(VelmoraDeck:{"event":"webfle","data":{"package":7}})" << true << QStringList{top, "flePlayGame(,)"};
        QTest::newRow("event compared exactly") << R"(VelmoraDeck:{"event":"AccountEvoke"})" << true
                                                << QStringList{top};
        QTest::newRow("malformed JSON") << R"(VelmoraDeck:{"event":)" << true << QStringList{top};
        QTest::newRow("prefix and -loginPageShow: JSON only")
            << R"(VelmoraDeck:{"event":"sharemod","data":{"shareid":"-loginPageShow"}})" << true
            << QStringList{"shareMod(-loginPageShow)"};
        QTest::newRow("every prefix removed")
            << R"(VelmoraDeck:{"event":"webfle","data":{"package":"VELMORADECK:x"}})" << true
            << QStringList{top, "flePlayGame(x,)"};
    }
    void receiveStep()
    {
        QFETCH(QString, text);
        QFETCH(bool, fromSocket);
        QFETCH(QStringList, emitted);
        BServer server;
        QStringList log;
        record(server, log);
        server.send(text, fromSocket);
        QCOMPARE(log, emitted);
    }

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
        BServer farplay(nullptr, BServer::Program::Farplay);
        connect(&farplay, &BServer::playFarplay, [&texts](const QString& text) { texts << text; });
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

    // On a busy machine the quiet time may be over before the server has read bytes that
    // had already arrived; those bytes still belong to the message.
    void idleTimeOutReadsWhatHasArrived()
    {
        QStringList texts;
        BServer farplay(nullptr, BServer::Program::Farplay);
        connect(&farplay, &BServer::playFarplay, [&texts](const QString& text) { texts << text; });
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

    // Out of file descriptors, Qt closes a server whose accept failed. The server notices,
    // says so, and listens again once descriptors are free.
    void listensAgainAfterRunningOutOfDescriptors()
    {
        BServer server;
        QStringList log;
        record(server, log);
        const QString name = home.runtime() + QStringLiteral("/crowded.sock");
        server.start(name);
        LogCapture warnings;

        rlimit original{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &original), 0);
        std::vector<std::unique_ptr<QLocalSocket>> crowd;
        {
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
        }
        QTRY_COMPARE_WITH_TIMEOUT(warnings.count(QStringLiteral("[BServer] no longer listening on")), 1,
                                  4 * BServer::kWatchMs);
        crowd.clear();

        QTRY_VERIFY_WITH_TIMEOUT(server.isListening(), 4 * BServer::kWatchMs);
        BClient client;
        QVERIFY(client.connectServer(name));
        QVERIFY(client.sendMessage(QStringLiteral("-mygames")));
        QTRY_COMPARE(log, (QStringList{kTop, "showGameType(3)"}));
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
        QTRY_COMPARE_WITH_TIMEOUT(log.size(), 2, 10000);
        QVERIFY(sender->wait(10000));
        delete sender;
        QCOMPARE(log, (QStringList{kTop, QStringLiteral("shareMod(%1)").arg(shareId)}));
    }

    void oversizedMessageIsDropped()
    {
        BServer server(nullptr, BServer::Program::Farplay);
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
        QTRY_COMPARE_WITH_TIMEOUT(log, (QStringList{kTop, "showGameType(2)"}), 10000);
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
