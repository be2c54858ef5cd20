#include "scenegraphchoice.h"

#include "enginelogging.h"

#include <QDebug>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {

// The renderer of the OpenGL the application's shared context runs on; empty without one.
QString openGlRenderer()
{
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!shared)
        return QString();
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    QOpenGLContext context;
    context.setShareContext(shared);
    context.setFormat(shared->format());
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return QString();
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QString renderer = QString::fromLatin1(name ? name : "");
    context.doneCurrent();
    return renderer;
}

} // namespace

bool SceneGraphChoice::isSoftwareRenderer(const QString& renderer)
{
    static const char* const rasterisers[] = {"llvmpipe", "softpipe", "SWR", "Software Rasterizer", "SwiftShader"};
    for (const char* rasteriser : rasterisers) {
        if (renderer.contains(QLatin1String(rasteriser), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void SceneGraphChoice::choose()
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE")) {
        qCInfo(lcEngine) << "[engine] Qt Quick back end chosen by the user (QT_QUICK_BACKEND)";
        return;
    }
    const QString renderer = openGlRenderer();
    if (!isSoftwareRenderer(renderer))
        return;
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP")) {
        // The software back end's own render thread. Qt Quick reads the choice once, as its
        // first window comes to be; programs started from here do not inherit it.
        qputenv("QSG_RENDER_LOOP", "threaded");
        QQuickWindow();
        qunsetenv("QSG_RENDER_LOOP");
    }
    qCInfo(lcEngine).noquote() << "[engine] Qt Quick renders in software on its render thread - OpenGL here is"
                               << renderer;
}
