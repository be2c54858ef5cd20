#include "mywebenginepage.h"

#include "widgetrylogging_p.h"

#include <QDebug>
#include <QWebEngineCertificateError>

MyWebEnginePage::MyWebEnginePage(QObject* parent)
    : QWebEnginePage(parent)
{
}

MyWebEnginePage::~MyWebEnginePage() = default;

bool MyWebEnginePage::certificateError(const QWebEngineCertificateError& error)
{
    qCWarning(lcWidgetry) << "[widgetry] certificate error refused:" << error.url().toString() << error.errorDescription();
    return false;
}

void MyWebEnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                               int line, const QString& source)
{
    // Quoted: the page's line breaks and control characters come out escaped, so that its
    // text stays on one line of the log and cannot pass for the program's own lines.
    if (level == ErrorMessageLevel)
        qCWarning(lcWidgetry) << "[web console]" << source << line << message;
    else
        qCDebug(lcWidgetry) << "[web console]" << source << line << message;
}
