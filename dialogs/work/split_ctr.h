// The rules of the split dialog "工作分段": mode 'a' cuts a work in two at a
// chosen point; mode 'e' works on a segment and the one after it (move the
// point between them, merge them, or detach them into two plain works).
#pragma once

#include "platform/datetime.h"
#include "platform/types.h"

#include <cstdint>

class Tedge;
class Tpertgra;

class TFenduanfmCtr {
public:
    enum class Choice { Split, Merge, Detach };

    // Mode 'a': the work double-clicked at (x, y); the point gives the first
    // split position in whole days.
    TFenduanfmCtr(int x, int y, Tedge* work, Tpertgra* plan);
    // Mode 'e': the segment and its next segment.
    TFenduanfmCtr(Tedge* work, Tpertgra* plan);

    char GetMode() const { return mode_; }
    Tedge* GetWork() const { return work_; }
    int GetX() const { return x_; }
    int GetY() const { return y_; }

    // Recomputes the two part texts and the split date from the whole days
    // and the hour.
    void Change();
    // Validates and applies; false, with a message and the plan untouched,
    // when a part is (near) zero or negative.
    bool Ok();

    UnicodeString WorkName;
    int ScrollMax = 0;
    int ScrollPos = 0;
    int Hour = 0; // hour of day added to the whole days of the first part
    UnicodeString FirstText;
    UnicodeString SecondText;
    double TotalDuration = 0.0;
    TDateTime StartDate = 0.0;
    TDateTime EndDate = 0.0;
    TDateTime SplitDate = 0.0;
    bool PerSegment = false;
    Choice Selected = Choice::Split;

private:
    double Total() const;
    void Apply(double first);

    Tpertgra* plan_;
    Tedge* work_;
    int x_ = 0;
    int y_ = 0;
    char mode_;
};
