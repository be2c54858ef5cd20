/*
 * Turns one library's status into a line of the start-up summary: the file, the state's lower-case
 * name, the reason when there is one, then the times of the steps it reached, in load, init, start
 * order.
 */
#include "pluginstatus.h"

#include <QStringList>

namespace {

QString stateName(PluginStatus::State state)
{
    switch (state) {
    case PluginStatus::State::Loaded: return QStringLiteral("loaded");
    case PluginStatus::State::Prepared: return QStringLiteral("prepared");
    case PluginStatus::State::Initialised: return QStringLiteral("initialised");
    case PluginStatus::State::Started: return QStringLiteral("started");
    case PluginStatus::State::SetAside: return QStringLiteral("set aside");
    case PluginStatus::State::Failed: return QStringLiteral("failed");
    }
    return {};
}

} // namespace

QString PluginStatus::describe() const
{
    QStringList times;
    const std::pair<const char*, qint64> steps[] = {{"load", loadMs}, {"init", initMs}, {"start", startMs}};
    for (const auto& step : steps) {
        // Steps at -1 are left out, so loadMs 3, initMs -1 and startMs -1 give "(load 3 ms)", and
        // a status with no step reached gets no brackets at all.
        if (step.second >= 0)
            times.append(QStringLiteral("%1 %2 ms").arg(QLatin1String(step.first)).arg(step.second));
    }
    QString line = file + QStringLiteral(": ") + stateName(state);
    if (!reason.isEmpty())
        line += QStringLiteral(", ") + reason;
    if (!times.isEmpty())
        line += QStringLiteral(" (") + times.join(QStringLiteral(", ")) + QLatin1Char(')');
    return line;
}
