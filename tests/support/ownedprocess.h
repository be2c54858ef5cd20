#pragma once

#include <QProcess>

#include <memory>

// A child process a test owns: killed and reaped when its owner goes, so a failed check
// never leaves a launcher or Farplay running (and without QProcess's warning about a
// process destroyed while running).
struct ProcessEnder
{
    void operator()(QProcess* process) const
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
        delete process;
    }
};

using OwnedProcess = std::unique_ptr<QProcess, ProcessEnder>;
