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
    if (level == ErrorMessageLevel)
        qCWarning(lcWidgetry).noquote() << "[web console]" << source << line << message;
    else
        qCDebug(lcWidgetry).noquote() << "[web console]" << source << line << message;
}
