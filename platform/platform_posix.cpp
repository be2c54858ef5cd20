/*
 * Implements the Platform services on POSIX systems. Registry keys become ini files below the
 * generic configuration folder. The data folder comes from Qt's standard paths, and the geographic
 * code from environment variables. The Windows-only DLL, DPI and window calls answer fixed values.
 * readPlainFile reads through PlainFile::open. The helpers in the anonymous namespace clean key
 * parts and extract two-letter territory codes.
 */
#include "platform.h"

#include "plainfile_p.h"
#include "platformlogging_p.h"

#include <QDebug>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// The parts of a registry sub-key that may become folder and file names.
QStringList safeKeyParts(const QString& subKey)
{
    QStringList parts;
    // Either slash separates parts, and empty parts vanish. For example, "\\A//B\\" gives A and B,
    // and "A\\..\\B" gives A and B with a warning.
    const auto pieces = subKey.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (piece == QLatin1String(".") || piece == QLatin1String("..")) {
            qCWarning(lcPlatform) << "[platform] registry key part ignored:" << piece << "in" << subKey;
            continue;
        }
        parts << piece;
    }
    return parts;
}

// Two ASCII letters in upper case, or empty.
QString isoCode(const QString& text)
{
    // Static, so it is compiled once. Because it is anchored, only exactly two letters match.
    static const QRegularExpression twoLetters(QStringLiteral("^[A-Za-z]{2}$"));
    return twoLetters.match(text).hasMatch() ? text.toUpper() : QString();
}

// "ja_JP.UTF-8@modifier" -> "JP"; "C", "POSIX" and "en" have no territory.
QString territoryOfLocale(const QString& locale)
{
    // Worked example: "ja_JP.UTF-8@mod" becomes "ja_JP" after the modifier and encoding are cut.
    // The underscore is at 2, so "JP" is checked.
    QString name = locale.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
    const int underscore = name.indexOf(QLatin1Char('_'));
    return underscore < 0 ? QString() : isoCode(name.mid(underscore + 1));
}

} // namespace

std::unique_ptr<QSettings> openUserSoftwareKey(const QString& subKey)
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QStringList parts = safeKeyParts(subKey);
    // An empty key, or one made only of dropped parts, maps to SOFTWARE.ini. For example, "A\\B"
    // maps to SOFTWARE/A/B.ini.
    const QString file = parts.isEmpty()
        ? root + QStringLiteral("/SOFTWARE.ini")
        : root + QStringLiteral("/SOFTWARE/") + parts.join(QLatin1Char('/')) + QStringLiteral(".ini");
    return openIniFile(file);
}

QString localAppDataPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString userGeoIso2()
{
    // Once the variable is set, the locale is never consulted. An empty value means unknown,
    // without a warning. A value that is not two letters is warned about and also answers empty.
    if (qEnvironmentVariableIsSet("VELMORA_GEO_ISO2")) {
        const QString value = qEnvironmentVariable("VELMORA_GEO_ISO2");
        const QString code = isoCode(value);
        if (code.isEmpty() && !value.isEmpty())
            qCWarning(lcPlatform) << "[platform] VELMORA_GEO_ISO2 is not a two-letter code:" << value;
        return code;
    }
    // The first non-empty variable decides, even when it has no territory. For example, LC_ALL=C
    // answers empty without looking at LANG.
    for (const char* variable : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
        const QString locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty())
            return territoryOfLocale(locale);
    }
    return QString();
}

bool setDllDirectory(const QString&)
{
    return true;
}

bool isDpiChangedAfterParent(const QByteArray&, const void*)
{
    return false;
}

bool bringToFront(quintptr)
{
    return false;
}

QByteArray readPlainFile(const QString& path, qint64 maxBytes, QString* error)
{
    struct stat info {};
    const int fd = PlainFile::open(path, O_RDONLY, 0, &info, error);
    if (fd < 0)
        return {};
    QByteArray content;
    // The size limit is checked against fstat before any memory is reserved.
    if (info.st_size > maxBytes) {
        *error = QStringLiteral("larger than %1 bytes").arg(maxBytes);
    } else {
        content.resize(int(info.st_size));
        qint64 done = 0;
        while (done < info.st_size) {
            // read may return fewer bytes than asked, so the loop continues from where it stopped.
            const ssize_t got = ::read(fd, content.data() + done, size_t(info.st_size - done));
            if (got < 0 && errno == EINTR)
                continue;
            // Zero bytes or an error other than EINTR ends the loop. The bytes read so far are
            // returned without an error text.
            if (got <= 0)
                break;  // shrunk meanwhile: what was there
            done += got;
        }
        content.truncate(int(done));
    }
    ::close(fd);
    return content;
}

} // namespace Platform
