/*
 * Table-driven test of CommandParser. Each row gives a text, whether it arrived over the local
 * socket, and the signals expected from it in order. receiveStep wires every signal to a recorder,
 * calls send once and compares the recorded list with the row. The rows fix the matching rules:
 * "-mygames" must match exactly, while "-FLE=" and "-LOGINPAGESHOW" match in any case and at any
 * position. JSON after a "VelmoraDeck:" prefix in any case selects an event, and accountEvoke
 * counts only when it comes from the socket.
 */
#include "commandparser.h"

#include <QtTest>

namespace {

// Every signal of the parser, as "name(arguments)" in the order emitted.
void record(CommandParser& parser, QStringList& log)
{
    // The lambdas hold log by reference, so the list has to stay alive for as long as the parser
    // can emit into it.
    QObject::connect(&parser, &CommandParser::windowToTop, [&log] { log << "windowToTop()"; });
    QObject::connect(&parser, &CommandParser::getSsoInfo, [&log] { log << "getSsoInfo()"; });
    QObject::connect(&parser, &CommandParser::showGameType,
                     [&log](IMyGame::GameType type) { log << QStringLiteral("showGameType(%1)").arg(int(type)); });
    QObject::connect(&parser, &CommandParser::flePlayGame, [&log](const QString& package, const QString& instance) {
        log << QStringLiteral("flePlayGame(%1,%2)").arg(package, instance);
    });
    QObject::connect(&parser, &CommandParser::deepLink,
                     [&log](const QString& pkg, const QString& promo, const QString& link) {
                         log << QStringLiteral("deepLink(%1,%2,%3)").arg(pkg, promo, link);
                     });
    QObject::connect(&parser, &CommandParser::loginPageShow, [&log] { log << "loginPageShow()"; });
    QObject::connect(&parser, &CommandParser::closeLogin, [&log] { log << "closeLogin()"; });
    QObject::connect(&parser, &CommandParser::shareMod,
                     [&log](const QString& id) { log << QStringLiteral("shareMod(%1)").arg(id); });
}

// Most rows expect this entry first, because the window is raised before any other signal is
// emitted.
const QString kTop = QStringLiteral("windowToTop()");

} // namespace

class TestCommandParser : public QObject
{
    Q_OBJECT

private slots:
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
        // Worked example: removing both "-FLE=" and "-fle=" from "x-FLE=com.a-fle=b" leaves
        // "xcom.ab" as the package, with an empty instance.
        QTest::newRow("-FLE= anywhere, every one removed")
            << "x-FLE=com.a-fle=b" << true << QStringList{top, "flePlayGame(xcom.ab,)"};
        QTest::newRow("-loginPageShow does not raise") << "-loginPageShow" << true << QStringList{"loginPageShow()"};
        QTest::newRow("-LOGINPAGESHOW inside") << "x-LOGINPAGESHOWx" << true << QStringList{"loginPageShow()"};
        QTest::newRow("-closeLogin raises first") << "-closeLogin" << true << QStringList{top, "closeLogin()"};
        // Only flePlayGame is expected, with "-closeLogin" as its package, so the fle check has to
        // come before the closeLogin check.
        QTest::newRow("-fle= wins over -closeLogin") << "-fle=-closeLogin" << true
                                                     << QStringList{top, "flePlayGame(-closeLogin,)"};
        QTest::newRow("accountEvoke over the socket")
            << R"(VelmoraDeck:{"event":"accountEvoke"})" << true << QStringList{top, "getSsoInfo()"};
        // This is the same JSON as the previous row, but fromSocket is false, so getSsoInfo is not
        // expected and only the raise remains.
        QTest::newRow("accountEvoke as own argument")
            << R"(VelmoraDeck:{"event":"accountEvoke"})" << false << QStringList{top};
        QTest::newRow("webfle") << R"(VelmoraDeck:{"event":"webfle","data":{"package":"com.p"}})" << true
                                << QStringList{top, "flePlayGame(com.p,)"};
        // When package is missing, no flePlayGame is expected at all. Compare the non-string row
        // below, where the signal still fires with an empty package.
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
        // A number where a string belongs reads as an empty string, and flePlayGame is still
        // emitted.
        QTest::newRow("non-string value reads empty")
            << R"(VelmoraDeck:{"event":"webfle","data":{"package":7}})" << true << QStringList{top, "flePlayGame(,)"};
        // "AccountEvoke" differs from "accountEvoke" only in case, and that is enough for nothing
        // beyond the raise to be expected.
        QTest::newRow("event compared exactly") << R"(VelmoraDeck:{"event":"AccountEvoke"})" << true
                                                << QStringList{top};
        QTest::newRow("malformed JSON") << R"(VelmoraDeck:{"event":)" << true << QStringList{top};
        // The expected list has no windowToTop and no loginPageShow. The "-loginPageShow" inside
        // the JSON still stops the raise, while the JSON event alone is acted on.
        QTest::newRow("prefix and -loginPageShow: JSON only")
            << R"(VelmoraDeck:{"event":"sharemod","data":{"shareid":"-loginPageShow"}})" << true
            << QStringList{"shareMod(-loginPageShow)"};
        // The "VELMORADECK:" inside the value is stripped too, leaving "x". Prefix removal ignores
        // case and applies across the whole text, not only at its start.
        QTest::newRow("every prefix removed")
            << R"(VelmoraDeck:{"event":"webfle","data":{"package":"VELMORADECK:x"}})" << true
            << QStringList{top, "flePlayGame(x,)"};
    }
    void receiveStep()
    {
        QFETCH(QString, text);
        QFETCH(bool, fromSocket);
        QFETCH(QStringList, emitted);
        // A fresh parser and an empty log for each row keep one row's signals out of the next
        // row's comparison.
        CommandParser parser;
        QStringList log;
        record(parser, log);
        parser.send(text, fromSocket);
        QCOMPARE(log, emitted);
    }

};

// The parser needs no widgets, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestCommandParser)
#include "tst_commandparser.moc"
