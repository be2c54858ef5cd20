// The reference for bench_farplay: a bare Qt WebEngine view application that loads the
// address it is given, as small as such an application gets.
// Usage: bench_bareview <address> [<width> <height>]

#include <QApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineView view;
    // Pointer lock for the page, as Farplay grants it to its game page after a click.
    QObject::connect(view.page(), &QWebEnginePage::featurePermissionRequested,
                     [&view](const QUrl& origin, QWebEnginePage::Feature feature) {
                         if (feature == QWebEnginePage::MouseLock)
                             view.page()->setFeaturePermission(origin, feature, QWebEnginePage::PermissionGrantedByUser);
                     });
    view.resize(argc > 3 ? QSize(atoi(argv[2]), atoi(argv[3])) : QSize(1024, 640));
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
