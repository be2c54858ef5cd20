/*
 * Routes one incoming message to the parser's signals. send() raises the window unless the text
 * mentions -loginPageShow, then takes the JSON path when the text contains the prefix and the
 * plain-command path otherwise. The prefix and most commands are matched without regard to case,
 * while JSON event names and exact commands are compared case-sensitively.
 */
#include "commandparser.h"

#include "launcherlogging.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kJsonPrefix = QStringLiteral("VelmoraDeck:");
const QString kLoginPageShow = QStringLiteral("-loginPageShow");

bool containsNoCase(const QString& text, const QString& part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

// Removes every occurrence, not only a leading one: "VelmoraDeck:{...}" becomes "{...}".
QString withoutNoCase(QString text, const QString& part)
{
    return text.remove(part, Qt::CaseInsensitive);
}

} // namespace

CommandParser::CommandParser(QObject* parent)
    : QObject(parent)
{
}

void CommandParser::send(const QString& text, const bool fromSocket)
{
    qCInfo(lcLauncher) << "[BServer receive]: " << text;
    // This is a substring check, so "-loginPageShow" anywhere in the text, in any case, leaves the
    // window where it is.
    if (!containsNoCase(text, kLoginPageShow))
        emit windowToTop();
    if (containsNoCase(text, kJsonPrefix))
        receiveJson(withoutNoCase(text, kJsonPrefix), fromSocket);
    else
        receiveCommand(text);
}

void CommandParser::receiveJson(const QString& text, bool fromSocket)
{
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    // Malformed JSON is dropped silently, after send() has already raised the window.
    if (error.error != QJsonParseError::NoError)
        return;
    const QString event = root.value(QStringLiteral("event")).toString();
    const bool hasData = root.contains(QStringLiteral("data"));
    const QJsonObject data = root.value(QStringLiteral("data")).toObject();
    // A missing or non-string member reads as an empty string, so the checks below use contains()
    // where presence matters.
    auto member = [&data](const char* key) { return data.value(QLatin1String(key)).toString(); };

    if (event == QLatin1String("accountEvoke")) {
        // Only a request from another process asks for sign-on info; the launcher's own argument
        // never does.
        if (fromSocket)
            emit getSsoInfo();
    } else if (event == QLatin1String("webfle")) {
        if (hasData && data.contains(QStringLiteral("package")))
            emit flePlayGame(member("package"), QString());
    } else if (event == QLatin1String("launchApp")) {
        if (!hasData)
            return;
        const QString pkg = member("pkg");
        const QString linkValue = member("linkValue");
        // Emitted when either pkg or linkValue is set; promoPkg may be empty.
        if (!pkg.isEmpty() || !linkValue.isEmpty())
            emit deepLink(pkg, member("promoPkg"), linkValue);
    } else if (event == QLatin1String("shortcut")) {
        if (!hasData || !data.contains(QStringLiteral("package")))
            return;
        const QString instance = member("instance");
        const QString package = member("package");
        qCInfo(lcLauncher) << "[shortcut]:" << "package=" << package << ", " << "instance=" << instance;
        emit flePlayGame(package, instance);
    } else if (event == QLatin1String("sharemod")) {
        if (hasData && data.contains(QStringLiteral("shareid")))
            emit shareMod(member("shareid"));
    }
}

void CommandParser::receiveCommand(const QString& text)
{
    // Accepted but does nothing beyond the window raise already done in send().
    if (text == QLatin1String("-farplays"))
        return;
    // Tests run in this order and the first match wins. For "-fle=abc", every "-fle=" is removed
    // and flePlayGame("abc", "") is emitted.
    if (text == QLatin1String("-mygames"))
        emit showGameType(IMyGame::MyGames);
    else if (text == QLatin1String("-gamecenter"))
        emit showGameType(IMyGame::GameCenter);
    else if (containsNoCase(text, QStringLiteral("-fle=")))
        emit flePlayGame(withoutNoCase(text, QStringLiteral("-fle=")), QString());
    else if (containsNoCase(text, kLoginPageShow))
        emit loginPageShow();
    else if (text == QLatin1String("-remixery"))
        emit showGameType(IMyGame::Remixery);
    else if (containsNoCase(text, QStringLiteral("-closeLogin")))
        emit closeLogin();
}
