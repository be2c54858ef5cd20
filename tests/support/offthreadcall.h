#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A GUI-thread-only call made from another thread must stop debug builds at once. The test
// runs itself again as a child process that makes the call (OffThreadCall::row() names
// which) and checks that the child crashed with the assertion's text.
class OffThreadCall
{
public:
    // In the child: the row whose call it makes; empty in the test itself.
    static QString row() { return qEnvironmentVariable("VD_OFF_THREAD_CALL"); }

    // Runs testFunction again in a child for row; true when the child stopped at the assertion.
    static bool stopsTheChild(const char* testFunction, const QString& row, QByteArray* output)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VD_OFF_THREAD_CALL"), row);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(testFunction)});
        if (!child.waitForFinished(120000))
            return false;
        *output = child.readAll();
        return child.exitStatus() == QProcess::CrashExit && output->contains("called off the GUI thread");
    }
};
