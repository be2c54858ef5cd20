#include "appendfile.h"

// The system calls are in appendfile_posix.cpp and appendfile_win.cpp.

AppendFile::AppendFile(const QString& path)
    : m_path(path)
{
    open();
}

AppendFile::~AppendFile()
{
    close();
}

bool AppendFile::reopen()
{
    close();
    open();
    return isOpen();
}
