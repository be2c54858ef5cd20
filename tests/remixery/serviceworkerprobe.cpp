// Opens a page in Qt WebEngine's default profile, in a process of its own, and prints what
// it found out about service workers. Arguments: the page's address, then "register" (the
// page registers "/sw.js" and waits until it is active) or "count" (the registrations
// there are). With "--clear" first, Hubcore clears the web cache when asked to, as the
// launcher does before any view exists.

#include "hubcore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWebEnginePage>

#include <cstdio>

namespace {

// Polls window.probeResult until the page has set it; empty after timeoutMs.
QString waitForResult(QWebEnginePage& page, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QString result;
    while (result.isEmpty() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        page.runJavaScript(QStringLiteral("window.probeResult === undefined ? '' : String(window.probeResult)"),
                           [&result, &loop](const QVariant& value) {
                               result = value.toString();
                               loop.quit();
                           });
        loop.exec();
        if (result.isEmpty()) {
            QEventLoop pause;
            QTimer::singleShot(50, &pause, &QEventLoop::quit);
            pause.exec();
        }
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--clear")) {
        Hubcore::instance()->doClearWebCache();
        arguments.removeFirst();
    }
    if (arguments.size() != 2)
        return 2;
    const QString script = arguments.at(1) == QLatin1String("register")
        ? QStringLiteral("navigator.serviceWorker.register('/sw.js').then(function () { return navigator.serviceWorker.ready; })"
                         ".then(function () { window.probeResult = 'registered'; },"
                         " function (e) { window.probeResult = 'failed: ' + e; }); true")
        : QStringLiteral("navigator.serviceWorker.getRegistrations().then(function (r) { window.probeResult = 'count ' + r.length; },"
                         " function (e) { window.probeResult = 'failed: ' + e; }); true");
    QWebEnginePage page;
    QEventLoop loaded;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loaded, [&loaded](bool ok) { loaded.exit(ok ? 0 : 1); });
    page.load(QUrl(arguments.at(0)));
    if (loaded.exec() != 0)
        return 3;
    page.runJavaScript(script);
    std::printf("%s\n", qPrintable(waitForResult(page, 20000)));
    return 0;
}
