/*
 * Picks the Qt platform before QApplication exists and keeps the reason so that log() can report
 * it once logging runs. A platform already named in QT_QPA_PLATFORM is left alone. A Wayland
 * session, found through WAYLAND_DISPLAY or XDG_SESSION_TYPE, is sent to xcb when DISPLAY shows
 * XWayland is there; otherwise Qt's own pick stands.
 */
#include "platformchoice.h"

#include "farplaylogging.h"

#include <QDebug>
#include <QGuiApplication>

QString PlatformChoice::s_reason;

void PlatformChoice::choose()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        s_reason = QStringLiteral("chosen by the user (QT_QPA_PLATFORM)");
        return;
    }
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    if (!wayland) {
        s_reason = QStringLiteral("not a Wayland session");
    } else if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        // This has an effect only because QApplication reads the variable later, when it is
        // constructed.
        qputenv("QT_QPA_PLATFORM", "xcb");
        s_reason = QStringLiteral("a Wayland session, run through XWayland (DISPLAY=%1) so that pointer lock "
                                  "and raising a window work")
                       .arg(qEnvironmentVariable("DISPLAY"));
    } else {
        s_reason = QStringLiteral("a Wayland session without XWayland: pointer lock is refused, and a second "
                                  "start cannot raise a window");
    }
}

void PlatformChoice::log()
{
    qCInfo(lcFarplay).noquote() << "[farplay] Qt platform" << QGuiApplication::platformName() << "-" << s_reason;
}
