/*
 * Implements PlainFile on Windows. The path is opened without following a reparse point, and the
 * handle is kept only when it is a disk file that is neither a link nor a folder. Each refusal
 * closes the handle and stores the reason.
 */
#include "plainfile_p.h"

namespace PlainFile {

std::wstring nativePath(const QString& path)
{
    return QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdWString();
}

HANDLE open(const QString& path, DWORD access, DWORD share, DWORD disposition, BY_HANDLE_FILE_INFORMATION* info,
            QString* error)
{
    // FILE_FLAG_OPEN_REPARSE_POINT: a link is opened as itself, and refused below.
    HANDLE file = CreateFileW(nativePath(path).c_str(), access, share, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = QStringLiteral("cannot open (error %1)").arg(GetLastError());
        return INVALID_HANDLE_VALUE;
    }
    // GetFileType rejects pipes and character devices. info is filled only for disk files, because
    // the checks stop at the first failure.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, info)
        || (info->dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        *error = QStringLiteral("not a regular file");
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

} // namespace PlainFile
