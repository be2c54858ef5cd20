#pragma once

#include <QString>
#include <QtGlobal>

// How far one plug-in library got, and why it got no further, for the start-up summary.
struct PluginStatus
{
    enum class State { Loaded, Prepared, Initialised, Started, SetAside, Failed };

    QString file;  // its file name in the plug-in folder
    State state = State::Loaded;
    QString reason;  // empty for a plug-in that started
    // Each step's time, or -1 for a step it did not reach.
    qint64 loadMs = -1;
    qint64 initMs = -1;
    qint64 startMs = -1;

    // One line of the summary: "libx.so: started (load 3 ms, init 0 ms, start 1 ms)".
    QString describe() const;
};
