#pragma once

#include "imygame.h"

#include <QObject>
#include <QString>

// Turns a message for the launcher (its own last argument, or one a second start or Farplay
// sent over the single-instance channel) into the signals the plug-ins are connected to: a
// command such as "-mygames", or a JSON request after the prefix "VelmoraDeck:". Every
// message but "-loginPageShow" raises the main window first. GUI thread.
class CommandParser : public QObject
{
    Q_OBJECT

public:
    explicit CommandParser(QObject* parent = nullptr);

    // The receive step; fromSocket is false for the launcher's own argument.
    void send(const QString& text, const bool fromSocket);

signals:
    void windowToTop();
    void getSsoInfo();
    void showGameType(IMyGame::GameType tp);
    void flePlayGame(const QString& package, const QString& instance);
    void deepLink(const QString& pkg, const QString& promoPkg, const QString& linkValue);
    void loginPageShow();
    void closeLogin();
    void shareMod(const QString& modId);

private:
    void receiveJson(const QString& text, bool fromSocket);
    void receiveCommand(const QString& text);
};
