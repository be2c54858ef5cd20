/*
 * Implements Platform on Windows. Registry keys go through QSettings' native format. The
 * environment variable and the geographic code are read with Win32 calls that first report the
 * size needed and are then called again with a buffer of that size. The DLL folder, the DPI
 * message test and window stacking are direct Win32 calls. readPlainFile opens through
 * PlainFile::open and reads once.
 */
#include "platform.h"

#include "plainfile_p.h"

#include <windows.h>

#include <vector>

namespace Platform {

std::unique_ptr<QSettings> openUserSoftwareKey(const QString& subKey)
{
    QString key = QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE");
    if (!subKey.isEmpty())
        key += QLatin1Char('\\') + subKey;
    return std::make_unique<QSettings>(key, QSettings::NativeFormat);
}

QString localAppDataPath()
{
    // Starts at MAX_PATH and grows as needed. For example, a 300-character value first returns
    // 301, the buffer grows to 301, and the second call returns 300, which fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer.data(), DWORD(buffer.size()));
        // Zero means the variable is not set or is empty.
        if (length == 0)
            return QString();
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), int(length));
        buffer.resize(length);  // too small: length is the size needed, with the terminator
    }
}

QString userGeoIso2()
{
    const GEOID id = GetUserGeoID(GEOCLASS_NATION);
    if (id == GEOID_NOT_AVAILABLE)
        return QString();
    // Called with no buffer, the function returns the size needed, terminator included.
    const int length = GetGeoInfoW(id, GEO_ISO2, nullptr, 0, 0);
    if (length <= 0)
        return QString();
    std::vector<wchar_t> buffer(static_cast<size_t>(length));
    if (GetGeoInfoW(id, GEO_ISO2, buffer.data(), length, 0) <= 0)
        return QString();
    // Without a length, conversion stops at the terminator written by GetGeoInfoW.
    return QString::fromWCharArray(buffer.data());
}

bool setDllDirectory(const QString& path)
{
    return SetDllDirectoryA(path.toLocal8Bit().constData()) != 0;
}

bool isDpiChangedAfterParent(const QByteArray& eventType, const void* message)
{
    // message is cast only for generic MSG events. Any other event type answers false without
    // touching message.
    return eventType == "windows_generic_MSG"
        && static_cast<const MSG*>(message)->message == WM_DPICHANGED_AFTERPARENT;
}

bool bringToFront(quintptr windowId)
{
    HWND window = reinterpret_cast<HWND>(windowId);
    // Becoming topmost lifts the window above all others. HWND_NOTOPMOST then drops the flag while
    // leaving it above every non-topmost window. The result of SetWindowPos is not checked, so the
    // answer is always true.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return true;
}

QByteArray readPlainFile(const QString& path, qint64 maxBytes, QString* error)
{
    // Shared for writing and renaming too: the file may be one another process is writing.
    BY_HANDLE_FILE_INFORMATION info = {};
    HANDLE file = PlainFile::open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  OPEN_EXISTING, &info, error);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    QByteArray content;
    LARGE_INTEGER size = {};
    // The size is checked against maxBytes before the buffer is allocated.
    if (!GetFileSizeEx(file, &size) || size.QuadPart > maxBytes) {
        *error = QStringLiteral("larger than %1 bytes").arg(maxBytes);
    } else {
        content.resize(int(size.QuadPart));
        DWORD got = 0;
        // One ReadFile call. A failed call counts as zero bytes, so content is cut to what was
        // actually read.
        if (!ReadFile(file, content.data(), DWORD(content.size()), &got, nullptr))
            got = 0;
        content.truncate(int(got));
    }
    CloseHandle(file);
    return content;
}

} // namespace Platform
