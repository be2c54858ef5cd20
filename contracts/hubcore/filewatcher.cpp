/*
 * Watches a file named control in the data folder and turns a number written into it into a
 * fileEvent signal. A change to the file, or its appearance in the folder, starts a 30 ms
 * single-shot timer whose timeout reads the file; further changes during a write restart the timer
 * and push the read back. The folder watch catches creation and replacement by rename, after which
 * the file itself is watched again. One instance is made on first use, on the GUI thread.
 */
#include "filewatcher.h"

#include "guithread.h"
#include "hubcore.h"
#include "hubcorelogging_p.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A writer truncates, then writes: give it this long before the file is read.
constexpr int kSettleMs = 30;
}

FileWatcher* FileWatcher::instance()
{
    static FileWatcher* watcher = new FileWatcher;  // lives as long as the process
    return watcher;
}

FileWatcher::FileWatcher()
{
    VD_ASSERT_GUI_THREAD();
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &FileWatcher::readControlFile);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
    // A control file that is created, or replaced by a rename, shows up in its folder.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // A file that exists but is not in the watch list was just created or replaced, so a read
        // is due.
        if (QFileInfo::exists(controlFilePath()) && !m_watcher.files().contains(controlFilePath()))
            m_settle.start();
        watchControlFile();
    });

    const QString folder = QFileInfo(controlFilePath()).absolutePath();
    if (!QDir().mkpath(folder) || !m_watcher.addPath(folder))
        qCWarning(lcHubcore) << "[hubcore] cannot watch" << folder;
    watchControlFile();
}

QString FileWatcher::controlFilePath() const
{
    return Hubcore::instance()->dataFolderPath() + QStringLiteral("/control");
}

void FileWatcher::watchControlFile()
{
    const QString path = controlFilePath();
    if (QFileInfo::exists(path) && !m_watcher.files().contains(path))
        m_watcher.addPath(path);
}

void FileWatcher::readControlFile()
{
    // Puts the path back in the watch list if it has left it since.
    watchControlFile();
    QFile file(controlFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Only the first 64 bytes count; "3\n" gives 3.
    const QByteArray text = file.read(64).trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const int value = text.toInt(&ok);
    // Values outside Exit through CloseLogin are refused, so the cast below only sees numbers in
    // that range.
    if (!ok || value < Exit || value > CloseLogin) {
        qCWarning(lcHubcore) << "[hubcore] unknown request in the control file:" << text;
        return;
    }
    emit fileEvent(FileEvent(value));
}
