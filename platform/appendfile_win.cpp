#include "appendfile.h"

#include <windows.h>

#include <string>

namespace {

std::wstring nativePath(const QString& path)
{
    return QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdWString();
}

// Other processes must read the log and rename it while this one writes.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

void AppendFile::open()
{
    // FILE_FLAG_OPEN_REPARSE_POINT: a link is opened as itself, and refused below.
    HANDLE file = CreateFileW(nativePath(m_path).c_str(), FILE_APPEND_DATA, kShareAll, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_error = QStringLiteral("cannot open (error %1)").arg(GetLastError());
        return;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        m_error = QStringLiteral("not a plain file");
        CloseHandle(file);
        return;
    }
    m_handle = reinterpret_cast<qintptr>(file);
    m_device = info.dwVolumeSerialNumber;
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
    HANDLE named = CreateFileW(nativePath(m_path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return -1;
    BY_HANDLE_FILE_INFORMATION info = {};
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
    return WriteFile(reinterpret_cast<HANDLE>(m_handle), bytes.constData(), DWORD(bytes.size()), &wrote, nullptr)
        && wrote == DWORD(bytes.size());
}
