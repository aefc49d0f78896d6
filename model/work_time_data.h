// The box of the six time parameters drawn beside a work: earliest start over
// earliest finish, latest start over latest finish, total float over free float,
// with a middle line and separators between the columns.
//
// Positions are in the logical units of the drawing context's canvas; the gaps
// are the context's x scale (horizontal) and y scale (vertical).
#pragma once

#include "core/font_brush.h"
#include "model/default_holder.h"
#include "platform/datetime.h"
#include "platform/types.h"

#include <cstdint>
#include <memory>

class TPertDrawMode;
class TTimeDataShowMode;
struct TPosition2D;

// The font and the six captions of a label, in the order ES, LS, EF, LF, TF, FF.
struct TTimeLabelTexts {
    enum Caption { ES, LS, EF, LF, TF, FF, Count };
    TZkFont font;
    UnicodeString captions[Count];
};

class TWorkTimeData {
public:
    TWorkTimeData();
    TWorkTimeData(const TWorkTimeData& other) { Assign(other); }
    TWorkTimeData& operator=(const TWorkTimeData& other)
    {
        Assign(other);
        return *this;
    }

    void SetDefaults();
    std::unique_ptr<TWorkTimeData> Clone() const;
    void Assign(const TWorkTimeData& source);
    bool IsEqual(const TWorkTimeData& other) const;

    // Null is ignored.
    void SetFont(const TFont* f);
    void SetCaptions(const UnicodeString& es, const UnicodeString& ls, const UnicodeString& ef, const UnicodeString& lf,
                     const UnicodeString& tf, const UnicodeString& ff);
    void FormatCaptions(TDateTime es, TDateTime ls, TDateTime ef, TDateTime lf, double tf, double ff,
                        const TTimeDataShowMode& mode);
    // In the order ES, EF, LS, LF, TF, FF.
    void SetTimeParamFlags(bool es, bool ef, bool ls, bool lf, bool tf, bool ff);
    void SetShowFlags(const TTimeDataShowMode& mode);

    double GetTextWidth(TPertDrawMode& dm) const;
    double GetTextHeight(TPertDrawMode& dm) const;
    double GetWidth(TPertDrawMode& dm) const;
    double GetHeight(TPertDrawMode& dm) const;
    TPoint GetCenter(TPertDrawMode& dm) const;
    // 1 when the point lies in the text box, else -1.
    int HitTest(TPoint p, TPertDrawMode& dm) const;
    void MoveByDrag(const TPosition2D& from, const TPosition2D& to);
    void Draw(TPertDrawMode& dm) const;

    // The font and the captions; until one is set, those of a new label.
    const TZkFont& GetFont() const { return texts_.Get().font; }
    TZkFont& EditFont() { return texts_.Edit().font; }
    const UnicodeString& GetCaption(TTimeLabelTexts::Caption which) const { return texts_.Get().captions[which]; }

    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    void LoadFromFileOld(int handle);

    double spanLeft = 0.0;
    double bottom = 0.0;
    double spanWidth = 0.0;
    double reserved = 0.0;
    TColor lineColor = clWhite;
    TColor backColor = clBlack;
    std::uint8_t showES = 1;
    std::uint8_t showEF = 1;
    std::uint8_t showLS = 1;
    std::uint8_t showLF = 1;
    std::uint8_t showTF = 1;
    std::uint8_t showFF = 1;

private:
    static const TTimeLabelTexts& DefaultTexts();
    static bool IsSameTexts(const TTimeLabelTexts& a, const TTimeLabelTexts& b);
    // Only labels that were drawn or read with other texts hold their own.
    TDefaultHolder<TTimeLabelTexts, &DefaultTexts, &IsSameTexts> texts_;

    struct Layout;
    Layout Measure(TPertDrawMode& dm) const;
    void ReadBody(int handle, bool versionedFont);
};
