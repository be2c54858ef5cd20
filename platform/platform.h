#pragma once

// Operating-system services the client needs, with one implementation for Windows and one
// for POSIX systems that behaves the same for the client. No other folder calls the
// Windows API.

#include "velmoraplatform_export.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <memory>

namespace Platform {

// The per-user key HKEY_CURRENT_USER\SOFTWARE, or the key subKey below it ("A\B" names a
// nested key). Windows: the registry. POSIX: ini files below the user's configuration
// folder, SOFTWARE.ini for the key itself and SOFTWARE/<subKey>.ini below it; "." and ".."
// parts of subKey are dropped, so no file outside that folder is touched.
VELMORAPLATFORM_EXPORT std::unique_ptr<QSettings> openUserSoftwareKey(const QString& subKey = QString());

// An ini file read and written as UTF-8 (Qt 5 reads ini files as Latin-1 by default, which
// garbles every value that is not ASCII).
VELMORAPLATFORM_EXPORT std::unique_ptr<QSettings> openIniFile(const QString& path);

// The per-user local application data folder: LOCALAPPDATA on Windows (any length; empty
// when the variable is not set), the generic data location (~/.local/share) elsewhere.
VELMORAPLATFORM_EXPORT QString localAppDataPath();

// The user's two-letter geographic location code in upper case, or empty when unknown.
// Windows: the user's geographic location (GetUserGeoID/GetGeoInfoW). POSIX: the variable
// VELMORA_GEO_ISO2 when it is set (empty means unknown), else the territory of the locale
// environment (LC_ALL, LC_ADDRESS, LANG).
VELMORAPLATFORM_EXPORT QString userGeoIso2();

// Folder searched first for libraries loaded later (SetDllDirectoryA); POSIX has no such
// search path and answers true without doing anything.
VELMORAPLATFORM_EXPORT bool setDllDirectory(const QString& path);

// Whether a native event handed to QWidget::nativeEvent is WM_DPICHANGED_AFTERPARENT (a
// parent window moved to a screen of another scale). POSIX has no such message: false.
VELMORAPLATFORM_EXPORT bool isDpiChangedAfterParent(const QByteArray& eventType, const void* message);

// Puts a top-level window above the others for a moment, so it comes to the front. Windows:
// SetWindowPos to HWND_TOPMOST and back to HWND_NOTOPMOST, without moving or sizing it.
// POSIX: window managers decide stacking; nothing is done and false is answered, so the
// caller raises and activates the window through its toolkit.
VELMORAPLATFORM_EXPORT bool bringToFront(quintptr windowId);

// Reads the file at path when it is a regular file of at most maxBytes, never following a
// symbolic link in its last part and never waiting (a FIFO or a device is refused at
// once). Empty, with the reason in *error, for anything else.
VELMORAPLATFORM_EXPORT QByteArray readPlainFile(const QString& path, qint64 maxBytes, QString* error);

} // namespace Platform
