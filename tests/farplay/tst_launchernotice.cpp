#include "hubcore.h"
#include "launchernotice.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtTest>

namespace {

// A launcher that is slow to take its messages: it takes one connection at a time, in the
// order they came, and a while for each; it records the texts in the order it read them.
class SlowLauncher : public QObject
{
public:
    explicit SlowLauncher(const QString& name)
    {
        connect(&m_server, &QLocalServer::newConnection, this, [this] { takeAll(); });
        m_server.listen(name);
    }

    bool isListening() const { return m_server.isListening(); }
    QStringList texts() const { return m_texts; }

private:
    void takeAll()
    {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            QThread::msleep(20);
            QByteArray text;
            do
                text += socket->readAll();
            while (socket->state() == QLocalSocket::ConnectedState && socket->waitForReadyRead(5000));
            text += socket->readAll();
            m_texts.append(QString::fromUtf8(text));
            delete socket;
        }
    }

    QLocalServer m_server;
    QStringList m_texts;
};

} // namespace

// Farplay's texts to the launcher: in the order they were made, whatever the launcher's pace.
class TestLauncherNotice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void textsArriveInTheOrderTheyWereMade()
    {
        const QString name = m_home.runtime() + QStringLiteral("/launcher.sock");
        Hubcore::instance()->setAppconfigValue(LauncherServerName, name);
        SlowLauncher launcher(name);
        QVERIFY(launcher.isListening());
        // A sign-in window that shows its provider's page, closes, and comes again.
        const QStringList rounds{QStringLiteral("-loginPageShow"), QStringLiteral("-showMainwindow"),
                                 QStringLiteral("-closeLogin")};
        QStringList sent;
        for (int round = 0; round < 8; ++round) {
            for (const QString& text : rounds) {
                sent << text + QString::number(round);
                LauncherNotice::send(sent.last());
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(launcher.texts().size(), sent.size(), 30000);
        QCOMPARE(launcher.texts(), sent);
        LauncherNotice::finish();
        QCOMPARE(LauncherNotice::inFlight(), 0);
    }

private:
    TestHome m_home;
};

QTEST_GUILESS_MAIN(TestLauncherNotice)

#include "tst_launchernotice.moc"
