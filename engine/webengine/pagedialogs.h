#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The dialogs a page asks for, shown as a browser shows them when its client handles none:
// alert, confirm, prompt and the question before leaving a page, and the file chooser. Each
// is modal to the page's window and waits for the user; the page waits for the answer. The
// view's QML calls it as "dialogs" with its request objects. Qt GUI thread.
class PageDialogs : public QObject
{
    Q_OBJECT

public:
    // window: the page's window, which the dialogs belong to and die with.
    PageDialogs(QWidget* window, QObject* parent);

    // request: QML's JavaScriptDialogRequest, already accepted.
    Q_INVOKABLE void showJavaScriptDialog(QObject* request);
    // request: QML's FileDialogRequest, already accepted.
    Q_INVOKABLE void showFileDialog(QObject* request);

private:
    const QPointer<QWidget> m_window;
};
