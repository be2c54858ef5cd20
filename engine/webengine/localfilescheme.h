#pragma once

#include <QHash>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Local files for the sub-frames of web pages, in which Chromium shows no file: address.
// A local file the client loads into a sub-frame gets an address of this scheme whose host
// stands for the file's folder; the folder's own files are served under it, nothing else.
// Qt GUI thread.
class LocalFileScheme : public QWebEngineUrlSchemeHandler
{
public:
    static constexpr const char* kScheme = "engine-file";

    // Before Qt WebEngine makes its first profile.
    static void registerScheme();
    static LocalFileScheme& instance();

    // The scheme's address of a local file's URL, its query kept.
    QUrl addressOf(const QUrl& fileUrl);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QHash<QString, QString> m_folders;  // host -> canonical folder
};
