#pragma once

#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

// A user's mouse and keyboard on the test's X display (Xvfb), through xdotool: real X input,
// which reaches a program as a user's does, also a program of another process.
class XInput
{
public:
    // Runs xdotool with arguments; its output, or a null array when it failed.
    static QByteArray run(const QStringList& arguments)
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), arguments);
        if (!xdotool.waitForFinished(10000) || xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
            return QByteArray();
        return xdotool.readAllStandardOutput() + ' ';  // never null when it ran well
    }

    // A left click at a point of the screen.
    static bool clickAt(const QPoint& global)
    {
        return !run({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                     QStringLiteral("click"), QStringLiteral("1")})
                    .isNull();
    }

    // A left click at point of the first visible window whose title is title.
    static bool clickWindow(const QString& title, const QPoint& point)
    {
        return !run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     QStringLiteral("^%1$").arg(QRegularExpression::escape(title)), QStringLiteral("mousemove"),
                     QStringLiteral("--window"), QStringLiteral("%1"), QString::number(point.x()),
                     QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")})
                    .isNull();
    }

    static bool moveTo(const QPoint& global)
    {
        return !run({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())}).isNull();
    }

    static bool moveBy(int dx, int dy)
    {
        return !run({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QString::number(dx), QString::number(dy)})
                    .isNull();
    }

    // A key pressed and released, by its X name ("Escape").
    static bool key(const QString& name) { return !run({QStringLiteral("key"), name}).isNull(); }

    // Where the pointer is on the screen; (-1, -1) when it cannot be told.
    static QPoint pointer()
    {
        const QString shell = QString::fromUtf8(run({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}));
        const QRegularExpressionMatch x = QRegularExpression(QStringLiteral("X=(\\d+)")).match(shell);
        const QRegularExpressionMatch y = QRegularExpression(QStringLiteral("Y=(\\d+)")).match(shell);
        return x.hasMatch() && y.hasMatch() ? QPoint(x.captured(1).toInt(), y.captured(1).toInt()) : QPoint(-1, -1);
    }
};
