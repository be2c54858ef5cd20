/*
 * Shows a non-modal warning box that frees itself when closed, and logs the text either way, so
 * the text reaches the log even when no box appears.
 */
#include "noticebox.h"

#include "launcherlogging.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>

bool NoticeBox::show(const QString& text)
{
    // A QMessageBox needs a widget application; without one, only the log gets the text.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qCWarning(lcLauncher).noquote() << "[notice] no window to show it in:" << text;
        return false;
    }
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
