#include "platform/qt/qt_canvas.h"
#include "platform/screen_canvas.h"

#include <QImage>

namespace {

// The image is a base before the canvas so that it outlives the painter on it.
struct MeasureImage {
    QImage image;
};

class TMeasureCanvas : private MeasureImage, public TQtCanvas {
public:
    TMeasureCanvas() : MeasureImage{MakeImage()}, TQtCanvas(&image) {}

private:
    static QImage MakeImage()
    {
        constexpr int kDotsPerMeter = 3780; // 96 dots per inch
        QImage img(16, 16, QImage::Format_RGB32);
        img.setDotsPerMeterX(kDotsPerMeter);
        img.setDotsPerMeterY(kDotsPerMeter);
        img.fill(Qt::white);
        return img;
    }
};

} // namespace

std::unique_ptr<TCanvas> CreateMeasureCanvas() { return std::make_unique<TMeasureCanvas>(); }
