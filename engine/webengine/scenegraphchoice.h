#pragma once

#include <QString>

// How the views' Qt Quick scene graph renders. Where OpenGL is only a software rasteriser
// (Mesa's llvmpipe or softpipe, no GPU), Qt Quick's software back end on its own render
// thread takes a fraction of the CPU that OpenGL emulated in software does: Chromium then
// composites in software too and hands finished frames over. With a GPU, OpenGL stays. The
// user's QT_QUICK_BACKEND wins. Qt GUI thread, once the application object exists, before
// Qt WebEngine's first profile and the first view.
class SceneGraphChoice
{
public:
    static void choose();
    // Whether an OpenGL of that renderer name is a software rasteriser.
    static bool isSoftwareRenderer(const QString& renderer);
};
