// The piece drawn in front of a Gantt table cell's text: a text in its own font
// (for a work's name, the blanks that indent it) followed by a round button that
// shows a plus for collapsed children, a minus for expanded ones and an empty
// circle for a row without children. Position, height and button size are in
// model units; the width and right x it reports are in device units.
#pragma once

#include "core/draw_mode.h"
#include "core/font_brush.h"

#include <string>

class TCellPrefix {
public:
    TCellPrefix() { SetDefaults(); }

    // Text, height, button size, kind and shown; position, font and colour stay.
    void SetDefaults();
    void SetFont(const TZkFont& font) { Font.Assign(font); }
    void SetPosition(TPosition2D position) { Position = position; }
    void SetText(const std::string& text) { Text = text; }
    void PrependText(const std::string& text) { Text = text + Text; }

    // Text width in the canvas's current font plus the button; 0 when hidden or
    // without a canvas. Paper and picture outputs leave the button out.
    double GetWidth(const TPertDrawMode& drawMode) const;
    double GetRightX(const TPertDrawMode& drawMode) const;
    // The point (model units) lies strictly inside the button's square; never for kind -1.
    bool HitTestButton(const TPertDrawMode& drawMode, const TPosition2D& point) const;
    void Draw(const TPertDrawMode& drawMode) const;

    // Kinds of the button.
    static constexpr int kCollapsed = 0; // plus
    static constexpr int kExpanded = 1;  // minus
    static constexpr int kNoChildren = -1;

    std::string Text; // GBK
    TPosition2D Position;
    TZkFont Font;
    TColor Color = 0; // circle and sign; the owner sets it before drawing
    double Height = 0.0;
    double ButtonSize = 9.0;
    int Kind = kNoChildren;
    bool Shown = false;

private:
    struct ButtonSquare {
        double x, y, width, size, height;
        double Left() const { return x + width - size; }
        double Top() const { return y + (height - size) * 0.5; }
    };
    ButtonSquare GetButtonSquare(const TPertDrawMode& drawMode) const;
};
