/*
 * Decides, before QApplication exists, whether Qt should round its X11 scale factor down. choose
 * first checks for an X11 session, then for the user's own Qt scaling variables. It then reads the
 * root window's RESOURCE_MANAGER through a short-lived XCB connection. When there is no Xft.dpi
 * line, it sets RoundPreferFloor and keeps a note that log prints later.
 */
#include "displayscale.h"

#include "farplaylogging.h"

#include <QDebug>
#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>

QString DisplayScale::s_note;

namespace {

// The display's resource database, as the desktop set it; empty when it set none.
QByteArray resourceManager()
{
    // A connection of its own, opened and closed here, because choose runs before QApplication
    // exists.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QByteArray resources;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 65536),
            nullptr);
        if (reply)
            resources = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply));
        // free, not delete: XCB allocates its replies with malloc.
        free(reply);
    }
    xcb_disconnect(connection);
    return resources;
}

} // namespace

bool DisplayScale::roundsDown(const QByteArray& resources, bool userChoseScale)
{
    if (userChoseScale)
        return false;
    for (const QByteArray& line : resources.split('\n')) {
        // Only a line that begins with "Xft.dpi:" counts; a line such as "Xft.dpi:\t96" keeps Qt's
        // own scale.
        if (line.startsWith("Xft.dpi:"))
            return false;
    }
    return true;
}

void DisplayScale::choose()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Skipped when DISPLAY is unset or QT_QPA_PLATFORM names a platform other than xcb.
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !(platform.isEmpty() || platform.startsWith(QLatin1String("xcb"))))
        return;
    const bool userChoseScale = !qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
        || !qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS") || !qEnvironmentVariableIsEmpty("QT_FONT_DPI")
        || !qEnvironmentVariableIsEmpty("QT_USE_PHYSICAL_DPI");
    if (!roundsDown(userChoseScale ? QByteArray() : resourceManager(), userChoseScale))
        return;
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    s_note = QStringLiteral("[farplay] display scale in whole pixels - the X display sets no Xft.dpi");
}

void DisplayScale::log()
{
    if (!s_note.isEmpty())
        qCInfo(lcFarplay).noquote() << s_note;
}
