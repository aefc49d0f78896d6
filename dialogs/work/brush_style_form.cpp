/*
 * Shows eight sample shapes in a fixed dialog and hands the style of the clicked one back through
 * the caller's pointer. A click stores the style and accepts; accepting and rejecting both pass
 * through done(), which writes the stored style out. ChooseShapeBrushStyle wraps this for a shape,
 * with a local variable as the target.
 */
#include "dialogs/work/brush_style_form.h"

namespace {

// The swatches in the order of the form: position and brush.
struct TSwatch {
    int left;
    int top;
    TColor color;
    TBrushStyle style;
};

constexpr TSwatch kSwatches[8] = {
    {12, 8, clBlack, bsSolid},      {60, 8, clWhite, bsClear},       {108, 8, clBlack, bsBDiagonal},
    {12, 44, clBlack, bsFDiagonal}, {60, 44, clBlack, bsHorizontal}, {108, 44, clBlack, bsVertical},
    {12, 80, clBlack, bsDiagCross}, {60, 80, clBlack, bsCross},
};

} // namespace

Tbrushstylefm::Tbrushstylefm(TBrushStyle* targetStyle, QWidget* parent)
    : QDialog(parent), TargetStyle(targetStyle), SelectedStyle(*targetStyle)
{
    setWindowTitle(QStringLiteral("填充样式"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(157, 129);
    pnlbrushstyle = new QWidget(this);
    pnlbrushstyle->setGeometry(0, 0, 157, 129);
    for (int i = 0; i < 8; ++i) {
        const TSwatch& s = kSwatches[i];
        TShape* shape = new TShape(pnlbrushstyle);
        shape->setObjectName(QStringLiteral("shpbrushstyle%1").arg(i + 1));
        shape->setGeometry(s.left, s.top, 33, 25);
        // A click reads the style back from this brush, so the brush, not the table, decides what
        // is picked.
        shape->SetBrush(TBrush{s.color, s.style});
        connect(shape, &TShape::MouseDown, this, [this, i] { SwatchMouseDown(i); });
        shpbrushstyle[static_cast<std::size_t>(i)] = shape;
    }
}

void Tbrushstylefm::SwatchMouseDown(int index)
{
    SelectedStyle = shpbrushstyle[static_cast<std::size_t>(index)]->Brush().Style;
    accept();
}

void Tbrushstylefm::done(int result)
{
    *TargetStyle = SelectedStyle;
    QDialog::done(result);
}

void ChooseShapeBrushStyle(TShape* shape, TColor color)
{
    TBrushStyle style = shape->Brush().Style;
    {
        // The picker reads style as its starting value and overwrites it on closing, so it must
        // have closed before the new brush is built.
        Tbrushstylefm picker(&style, shape->window());
        picker.exec();
    }
    shape->SetBrush(TBrush{color, style});
}
