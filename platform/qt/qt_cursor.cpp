/*
 * Turns the program's cursor numbers into Qt cursors and shows them through the application's
 * override cursor. QtCursorFor sends a positive number through its custom name to Picture, which
 * draws the image, and any other number through ShapeOf. The hook set by InstallQtCursors adds an
 * override only when Qt has none and otherwise changes the top one, so repeated calls don't pile
 * up entries.
 */
#include "platform/qt/qt_cursor.h"

#include "platform/cursor.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace platform {
namespace {

// Strokes are drawn black on a white halo, so the cursor shows on any ground.
void DrawTwoColour(QImage& image, const std::function<void(QPainter&)>& shape)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::white);
    // The shape is drawn twice with the same geometry: this 3-pixel white pen leaves one white
    // pixel on either side of the 1-pixel black line that follows. In the other order the white
    // would cover the black.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    shape(p);
    // Setting the brush again also undoes the NoBrush that the GanttbarCur shape leaves behind
    // after the first pass.
    p.setBrush(Qt::black);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    shape(p);
}

void ArrowHead(QPainter& p, int tipX, int direction)
{
    // The base lies 4 pixels behind the tip, and direction is 1 for a head pointing right, -1 for
    // left: tip 29 gives base 25, tip 2 gives base 6.
    const int baseX = tipX - direction * 4;
    p.drawPolygon(QPolygon({QPoint(tipX, 16), QPoint(baseX, 12), QPoint(baseX, 20)}));
}

// Null for a name that is not one of the program's cursors.
QImage Picture(const std::string& name)
{
    if (name != "GanttbarCur" && name != "GanttLinkCur" && name != "CELLPREFIXCUR") return QImage();
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    if (name == "GanttbarCur") {
        DrawTwoColour(image, [](QPainter& p) {
            p.drawLine(5, 16, 26, 16);
            ArrowHead(p, 2, -1);
            ArrowHead(p, 29, 1);
            // The heads above need the fill, but the square is only an outline, so the shaft stays
            // visible inside it.
            p.setBrush(Qt::NoBrush);
            p.drawRect(13, 13, 6, 6);
        });
    } else if (name == "GanttLinkCur") {
        DrawTwoColour(image, [](QPainter& p) {
            p.drawLine(5, 16, 13, 16);
            p.drawLine(18, 16, 26, 16);
            p.drawLine(15, 9, 15, 23);
            ArrowHead(p, 2, -1);
            ArrowHead(p, 29, 1);
        });
    } else if (name == "CELLPREFIXCUR") {
        DrawTwoColour(image, [](QPainter& p) {
            p.drawLine(16, 4, 16, 28);
            p.drawLine(4, 16, 28, 16);
        });
    }
    return image;
}

Qt::CursorShape ShapeOf(int cursor)
{
    switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crMultiDrag: return Qt::DragCopyCursor;
    case crSQLWait:
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    // Unlisted numbers, crDefault among them, give the arrow.
    default: return Qt::ArrowCursor;
    }
}

} // namespace

QCursor CustomQtCursor(const std::string& name)
{
    const QImage image = Picture(name);
    if (image.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), 16, 16);
}

QCursor QtCursorFor(int cursor)
{
    if (cursor > 0) {
        const std::string name = CustomCursorName(cursor);
        return name.empty() ? QCursor(Qt::ArrowCursor) : CustomQtCursor(name);
    }
    return QCursor(ShapeOf(cursor));
}

void InstallQtCursors()
{
    SetScreenCursorHook([](int cursor) {
        // The default cursor empties the whole override stack, including entries pushed by other
        // code.
        if (cursor == crDefault) {
            while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        } else if (QGuiApplication::overrideCursor()) {
            QGuiApplication::changeOverrideCursor(QtCursorFor(cursor));
        } else {
            QGuiApplication::setOverrideCursor(QtCursorFor(cursor));
        }
    });
}

} // namespace platform
