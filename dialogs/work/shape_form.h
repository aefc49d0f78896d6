// A sample shape: a rectangle filled with a brush and framed in black, which
// the settings dialogs show as the sample of a fill and the brush-style picker
// offers as its swatches.
#pragma once

#include "platform/canvas.h"

#include <QWidget>

class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr);

    const TBrush& Brush() const { return brush_; }
    void SetBrush(const TBrush& brush);

signals:
    // A mouse button went down on the shape.
    void MouseDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TBrush brush_;
};
