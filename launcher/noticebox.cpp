#include "noticebox.h"

#include "launcherlogging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMessageBox>

bool NoticeBox::show(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Velmora Deck"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("LauncherNotice"));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the report's path, to copy
    box->show();
    box->raise();
    box->activateWindow();
    const bool shown = box->isVisible();
    qCWarning(lcLauncher).noquote() << (shown ? "[notice] shown:" : "[notice] could not be shown:") << text;
    return shown;
}
