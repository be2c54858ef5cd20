#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// Records every Qt message while it lives (from any thread), still passing each one on to
// the handler that was installed before. One at a time.
class LogCapture
{
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

    // How many lines contain text; with a category, only that category's lines.
    int count(const QString& text, const char* category = nullptr) const
    {
        QMutexLocker lock(&m_mutex);
        int found = 0;
        for (int i = 0; i < m_lines.size(); ++i) {
            if (m_lines.at(i).contains(text) && (!category || m_categories.at(i) == category))
                ++found;
        }
        return found;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogCapture* capture = s_current;
        if (!capture)
            return;
        {
            QMutexLocker lock(&capture->m_mutex);
            capture->m_lines.append(message);
            capture->m_categories.append(QByteArray(context.category ? context.category : "default"));
        }
        if (capture->m_previous)
            capture->m_previous(type, context, message);
    }

    static inline LogCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
    QList<QByteArray> m_categories;
};
