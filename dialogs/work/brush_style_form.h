// The fill-style picker "填充样式": eight swatches, a click on one picks its
// style and closes the picker. However it closes, the style picked so far (the
// starting one when none was clicked) is written to the caller's target.
#pragma once

#include "dialogs/work/shape_form.h"
#include "platform/canvas.h"

#include <QDialog>

#include <array>

class Tbrushstylefm : public QDialog {
    Q_OBJECT
public:
    // The target stays the caller's and must outlive the picker.
    explicit Tbrushstylefm(TBrushStyle* targetStyle, QWidget* parent = nullptr);

    TBrushStyle GetSelectedStyle() const { return SelectedStyle; }

    QWidget* pnlbrushstyle;
    std::array<TShape*, 8> shpbrushstyle; // shpbrushstyle1 … shpbrushstyle8

    // Every way of closing ends here: the picked style goes to the target.
    void done(int result) override;

private:
    void SwatchMouseDown(int index);

    TBrushStyle* TargetStyle;
    TBrushStyle SelectedStyle;
};

// Lets the planner pick the fill pattern of a settings dialog's sample shape:
// the picker starts on the shape's style; afterwards the shape's brush has the
// colour and the picked style (its old style when none was picked).
void ChooseShapeBrushStyle(TShape* shape, TColor color);
