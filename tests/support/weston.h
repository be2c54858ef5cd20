#pragma once

#include "ownedprocess.h"
#include "xinput.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Debian's weston, a Wayland compositor, in a window of the test's X display (its x11 back
// end), with XWayland: xdotool on the test's display moves, clicks and types into the Wayland
// and XWayland clients it shows. Its output is kWidth x kHeight at the display's top left.
class Weston
{
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    ~Weston()
    {
        // Asked to end, it takes its XWayland with it; killed, it would leave it.
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            m_process->waitForFinished(10000);
        }
    }

    // Whether it runs and takes clients, within 20 s.
    bool start()
    {
        if (!m_runtime.isValid())
            return false;
        m_process.reset(new QProcess);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_process->setProcessEnvironment(environment);
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->setStandardOutputFile(m_runtime.filePath(QStringLiteral("weston.out")));
        m_process->start(QStringLiteral("weston"),
                         {QStringLiteral("--no-config"), QStringLiteral("--idle-time=0"),
                          QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--xwayland"),
                          QStringLiteral("--width=%1").arg(kWidth), QStringLiteral("--height=%1").arg(kHeight),
                          QStringLiteral("--socket=wl-test"), QStringLiteral("--log=%1").arg(logPath())});
        if (!m_process->waitForStarted(10000))
            return false;
        const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
        if (!QTest::qWaitFor([&] { return listening.match(log()).hasMatch(); }, 20000)
            || !QFile::exists(m_runtime.filePath(QStringLiteral("wl-test"))))
            return false;
        m_xDisplay = listening.match(log()).captured(1);
        // The x11 back end follows the pointer by its moves, and takes its place only when it
        // enters the window: once through both corners, and the two agree.
        return XInput::moveTo(QPoint(0, 0)) && XInput::moveTo(QPoint(kWidth - 1, kHeight - 1))
            && XInput::moveTo(QPoint(0, 0));
    }

    QString runtimeDir() const { return m_runtime.path(); }
    QString waylandDisplay() const { return QStringLiteral("wl-test"); }
    QString xDisplay() const { return m_xDisplay; }
    QString log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QString logPath() const { return m_runtime.filePath(QStringLiteral("weston.log")); }

    QTemporaryDir m_runtime;  // 0700, as a session's runtime folder
    OwnedProcess m_process;
    QString m_xDisplay;
};
