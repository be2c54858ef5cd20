/*
 * Windows side of AppendFile: the handle is opened with FILE_APPEND_DATA only, so each write lands
 * at the end, and the volume serial number and the 64-bit file index are kept as the device and
 * inode.
 */
#include "appendfile.h"

#include "plainfile_p.h"

#include <windows.h>

namespace {

// Other processes must read the log and rename it while this one writes.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

void AppendFile::open()
{
    BY_HANDLE_FILE_INFORMATION info = {};
    HANDLE file = PlainFile::open(m_path, FILE_APPEND_DATA, kShareAll, OPEN_ALWAYS, &info, &m_error);
    if (file == INVALID_HANDLE_VALUE)
        return;
    m_handle = reinterpret_cast<qintptr>(file);
    m_device = info.dwVolumeSerialNumber;
    // The index comes in two 32-bit halves: high 0x1 and low 0x2 give 0x100000002.
    m_inode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    m_error.clear();
}

void AppendFile::close()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

qint64 AppendFile::currentSize() const
{
    if (m_handle == -1)
        return -1;
    // The name is opened anew, only for its attributes and with full sharing so it hinders no
    // writer or rename; FILE_FLAG_OPEN_REPARSE_POINT makes a link be looked at itself instead of
    // followed.
    HANDLE named = CreateFileW(PlainFile::nativePath(m_path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return -1;
    BY_HANDLE_FILE_INFORMATION info = {};
    // The handle is closed before the check so no return path leaks it; on a failed query info
    // stays zeroed and known decides.
    const bool known = GetFileInformationByHandle(named, &info) != 0;
    CloseHandle(named);
    const quint64 index = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    if (!known || info.dwVolumeSerialNumber != m_device || index != m_inode)
        return -1;
    return (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool AppendFile::append(const QByteArray& bytes)
{
    if (m_handle == -1)
        return false;
    DWORD wrote = 0;
    // A single WriteFile call; fewer bytes written than asked counts as failure.
    return WriteFile(reinterpret_cast<HANDLE>(m_handle), bytes.constData(), DWORD(bytes.size()), &wrote, nullptr)
        && wrote == DWORD(bytes.size());
}
