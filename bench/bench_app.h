// The offscreen Qt application of the painting benchmarks, and the document
// window's picture they time.
#pragma once

#include "core/draw_mode.h"
#include "plan/pertgra.h"
#include "platform/qt/qt_canvas.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

namespace bench {

// Text is measured with the screen's fonts, which need the application
// object. It is made once and never destroyed: destroyed at exit it would
// reach Qt's thread storage after that was gone, and the program would end
// in a crash.
inline void EnsureGuiApp()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// The document window's picture. It lives as long as the window, so an edit
// paints into memory that is already there: the first touch of its pages is
// no part of what an edit costs.
inline QImage WindowPicture()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// The document window's picture: the image's size around the edited place.
inline void RepaintAround(Tpertgra& plan, QImage& image, const TPosition2D& around)
{
    TQtCanvas canvas(&image);
    canvas.SetViewportOrg(-static_cast<int>(around.x) + image.width() / 2,
                          -static_cast<int>(around.y) + image.height() / 2);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    image.fill(Qt::black);
    plan.Draw(mode);
}

} // namespace bench
