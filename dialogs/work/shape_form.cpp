#include "dialogs/work/shape_form.h"

#include "platform/qt/qt_canvas.h"

#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrush(const TBrush& brush)
{
    brush_ = brush;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // Hatches are drawn over a white ground, as on paper; a clear brush fills nothing.
    if (brush_.Style != bsClear && brush_.Style != bsSolid) painter.fillRect(r, Qt::white);
    painter.setBrush(QBrush(ToQColor(brush_.Color), ToQtBrushStyle(brush_.Style)));
    painter.setPen(QPen(Qt::black));
    painter.drawRect(r);
}

void TShape::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    emit MouseDown();
}
