#include "localfilescheme.h"

#include "enginelogging.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

void LocalFileScheme::registerScheme()
{
    if (!QWebEngineUrlScheme::schemeByName(kScheme).name().isEmpty())
        return;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Not a local scheme: a web page's frame may show it, as it may not show file: addresses.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

LocalFileScheme& LocalFileScheme::instance()
{
    static LocalFileScheme scheme;
    return scheme;
}

QUrl LocalFileScheme::addressOf(const QUrl& fileUrl)
{
    const QFileInfo file(fileUrl.toLocalFile());
    const QString folder = file.absoluteDir().canonicalPath();
    QString host = m_folders.key(folder);
    if (host.isEmpty()) {
        // Not to be guessed by a page that would read the folder through it.
        host = QString::number(QRandomGenerator::global()->generate64(), 36);
        m_folders.insert(host, folder);
    }
    QUrl address;
    address.setScheme(QString::fromLatin1(kScheme));
    address.setHost(host);
    address.setPath(QLatin1Char('/') + file.fileName());
    address.setQuery(fileUrl.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return address;
}

void LocalFileScheme::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    const QString folder = m_folders.value(url.host());
    const QFileInfo file(folder + url.path(QUrl::FullyDecoded));
    // The folder's files only: no way out through "..", links or anything but a file.
    if (folder.isEmpty() || !file.isFile() || !file.canonicalFilePath().startsWith(folder + QLatin1Char('/'))) {
        qCWarning(lcEngine) << "[engine] no such local file for a frame:" << url.toString();
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* content = new QFile(file.canonicalFilePath(), job);
    if (!content->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    qCDebug(lcEngine) << "local file for a frame:" << file.canonicalFilePath();
    job->reply(QMimeDatabase().mimeTypeForFile(file).name().toUtf8(), content);
}
