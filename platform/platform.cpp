#include "platform.h"

// The services that are the same on every system; the others are in platform_posix.cpp and
// platform_win.cpp.

namespace Platform {

std::unique_ptr<QSettings> openIniFile(const QString& path)
{
    auto file = std::make_unique<QSettings>(path, QSettings::IniFormat);
    file->setIniCodec("UTF-8");
    return file;
}

} // namespace Platform
