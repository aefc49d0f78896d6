// The note row dialog's rules: it adds a row to the notes column beside the
// network chart ('a') or changes the row under a point ('e'). The dialog edits
// a copy of one cell; only OK writes it into the plan's notes table.
#pragma once

#include "core/draw_mode.h"
#include "core/font_brush.h"
#include "plan/notes_table.h"
#include "platform/types.h"

class Tpertgra;

class TFenzushuomingfmCtr {
public:
    // In mode 'e' the row under the point, when there is one, is copied whole
    // into the dialog's cell; otherwise the cell keeps the defaults.
    TFenzushuomingfmCtr(Tpertgra* plan, char mode, const TPosition2D& point);

    char GetMode() const { return mode_; }
    // "增加工作说明" in mode 'a', "修改工作说明" in mode 'e'.
    UnicodeString GetCaption() const;
    // The fields as the dialog shows them, from the cell.
    void Load();
    // Stores the fields into the cell and the cell into the table (a new row
    // before the row under the point or at the end; in mode 'e' over the row
    // under the point), then recalculates and refreshes. False, with the
    // message shown and nothing stored, when the height is no whole number.
    bool Ok();
    // After an accepted OK: whether the notes table changed. A row edited
    // into what it was stays as it is.
    bool IsChanged() const { return changed_; }

    const Tfenzu& GetCell() const { return cell_; }

    // ---- fields ----
    UnicodeString Text; // line breaks kept
    UnicodeString HeightText;
    TZkFont Font;
    TColor PrintColor = 0;
    bool LineShown = true;

private:
    Tpertgra* plan_;
    char mode_;
    TPosition2D point_;
    Tfenzu cell_;
    bool changed_ = false;
};
