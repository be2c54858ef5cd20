// hubcoreprobe COMMAND...: runs Hubcore calls in order and prints one line for each.
//   value N     the configuration value of key N
//   host PATH   getHostUrl(GameListService, PATH)
//   arm         setClearWebCache(true)
//   clear       doClearWebCache()
//   log TAG N MAX  N log lines "TAG line I", the log rotating past MAX bytes
#include "hubcore.h"
#include "log.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& command = args.at(i);
        if (command == QLatin1String("value") && i + 1 < args.size())
            out << Hubcore::instance()->getAppConfigValue(AppConfig(args.at(++i).toInt())).toString() << '\n';
        else if (command == QLatin1String("host") && i + 1 < args.size())
            out << Hubcore::instance()->getHostUrl(GameListService, args.at(++i)) << '\n';
        else if (command == QLatin1String("arm")) {
            Hubcore::instance()->setClearWebCache(true);
            out << "armed\n";
        } else if (command == QLatin1String("log") && i + 3 < args.size()) {
            const QString tag = args.at(++i);
            const int count = args.at(++i).toInt();
            Log::instance()->setMaxFileSize(args.at(++i).toLongLong());
            Log::instance()->start();
            for (int line = 0; line < count; ++line)
                qInfo().noquote() << tag << "line" << line;
            Log::instance()->stop();
            out << "logged\n";
        } else if (command == QLatin1String("clear")) {
            Hubcore::instance()->doClearWebCache();
            out << "cleared\n";
        } else {
            return 2;
        }
    }
    return 0;
}
