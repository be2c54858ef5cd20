/*
 * Shows a page's JavaScript dialogs and file chooser as Qt widget dialogs that are window-modal to
 * the page's window. Each dialog answers the QML request object by invoking its dialogAccept or
 * dialogReject slot. Each show method makes a dialog that deletes itself when closed and reparents
 * the request to it. The dialog's finished signal carries the user's choice back to the request.
 * patternsOf turns the accept list of a file input into name filters. When the window is gone,
 * requests are rejected at once.
 */
#include "pagedialogs.h"

#include "enginelogging.h"

#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPushButton>
#include <QQmlEngine>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// QML's JavaScriptDialogRequest.DialogType and FileDialogRequest.FileMode.
enum DialogType { Alert = 0, Confirm = 1, Prompt = 2, BeforeUnload = 3 };
// These values must match QML's numbering. Any mode not listed here falls to the default branch of
// the switch, which chooses one existing file.
enum FileMode { Open = 0, OpenMultiple = 1, UploadFolder = 2, Save = 3 };

// The request stays until answered: the dialog holds it, and the page waits for it.
void holdRequest(QObject* request, QObject* dialog)
{
    // CppOwnership keeps QML's garbage collector from deleting the request while the dialog still
    // needs it. Making the dialog its parent then deletes the request together with the dialog.
    QQmlEngine::setObjectOwnership(request, QQmlEngine::CppOwnership);
    request->setParent(dialog);
}

// The file name patterns of the types an <input accept="..."> names: MIME types, "type/*"
// and extensions.
QStringList patternsOf(const QStringList& accepted)
{
    const QMimeDatabase types;
    QStringList patterns;
    for (const QString& entry : accepted) {
        // An extension such as ".png" becomes the pattern "*.png".
        if (entry.startsWith(QLatin1Char('.'))) {
            patterns << QLatin1Char('*') + entry;
        } else if (entry.endsWith(QLatin1String("/*"))) {
            const QString family = entry.chopped(1);
            for (const QMimeType& type : types.allMimeTypes()) {
                if (type.name().startsWith(family))
                    patterns << type.globPatterns();
            }
        } else {
            // A MIME name the database does not know gives an invalid type with no globs, so it
            // adds nothing.
            patterns << types.mimeTypeForName(entry).globPatterns();
        }
    }
    // The same pattern can arrive more than once, for example from ".png" and from "image/png" in
    // one list.
    patterns.removeDuplicates();
    return patterns;
}

} // namespace

PageDialogs::PageDialogs(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
}

void PageDialogs::showJavaScriptDialog(QObject* request)
{
    // m_window is a QPointer, so it is null once the window is destroyed. Rejecting here keeps the
    // page from waiting forever.
    if (!m_window) {
        QMetaObject::invokeMethod(request, "dialogReject");
        return;
    }
    const int type = request->property("type").toInt();
    // Only the host goes into the title. An origin without a host falls back to the generic title.
    const QString origin = request->property("securityOrigin").toUrl().host();
    auto* dialog = new QDialog(m_window);
    holdRequest(request, dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(type == BeforeUnload ? tr("Leave this page?")
                                                : origin.isEmpty() ? tr("This page says") : tr("%1 says").arg(origin));
    auto* layout = new QVBoxLayout(dialog);
    // The page's words, never markup of its own.
    auto* text = new QLabel(type == BeforeUnload ? tr("Changes you made may not be saved.")
                                                 : request->property("message").toString(),
                            dialog);
    // With plain text, any markup in the page's message is shown as written rather than rendered.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMaximumWidth(600);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    QLineEdit* input = nullptr;
    if (type == Prompt) {
        input = new QLineEdit(request->property("defaultText").toString(), dialog);
        input->selectAll();
        layout->addWidget(input);
    }
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(type == BeforeUnload ? tr("Leave") : tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    // An alert gets only the OK button; confirm, prompt and the leave question also get one that
    // rejects.
    if (type != Alert)
        buttons->addButton(type == BeforeUnload ? tr("Stay") : tr("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Using the request as the context object drops the connection if the request dies first. The
    // input pointer is valid here because it is a child of the dialog, which emits finished
    // itself.
    connect(dialog, &QDialog::finished, request, [request, input, type](int result) {
        // Closing an alert is its answer too.
        if (result == QDialog::Accepted || type == Alert)
            QMetaObject::invokeMethod(request, "dialogAccept", Q_ARG(QString, input ? input->text() : QString()));
        else
            QMetaObject::invokeMethod(request, "dialogReject");
    });
    qCDebug(lcEngine) << "page dialog of type" << type << "from" << origin;
    // open() returns at once; the answer arrives through finished. Focus is set after opening, on
    // the prompt's field if there is one, otherwise on OK.
    dialog->open();
    (input ? static_cast<QWidget*>(input) : ok)->setFocus();
}

void PageDialogs::showFileDialog(QObject* request)
{
    if (!m_window) {
        QMetaObject::invokeMethod(request, "dialogReject");
        return;
    }
    const int mode = request->property("mode").toInt();
    auto* dialog = new QFileDialog(m_window);
    holdRequest(request, dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    switch (mode) {
    case OpenMultiple: dialog->setFileMode(QFileDialog::ExistingFiles); break;
    case UploadFolder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    case Save:
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // The name the page suggests is filled in, and the user can change it.
        dialog->selectFile(request->property("defaultFileName").toString());
        break;
    default: dialog->setFileMode(QFileDialog::ExistingFile); break;
    }
    const QStringList patterns = patternsOf(request->property("acceptedMimeTypes").toStringList());
    // No filters for a folder upload, because only directories are listed. An empty pattern list
    // also leaves the dialog's default, which shows all files.
    if (!patterns.isEmpty() && mode != UploadFolder) {
        dialog->setNameFilters({tr("Accepted files (%1)").arg(patterns.join(QLatin1Char(' '))),
                                tr("All files (*)")});
    }
    // The dialog is still alive when it emits finished, so selectedFiles can still be read here.
    connect(dialog, &QFileDialog::finished, request, [request, dialog](int result) {
        if (result == QDialog::Accepted)
            QMetaObject::invokeMethod(request, "dialogAccept", Q_ARG(QStringList, dialog->selectedFiles()));
        else
            QMetaObject::invokeMethod(request, "dialogReject");
    });
    dialog->open();
}
