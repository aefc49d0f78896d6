// What the progress-line dialog "进度显示设置" decides: the check date (never
// shown before the project start), the progress line's colours, width and the
// progress bar's place from the Gantt settings, the show flag of the current
// view; and the OK that checks the width and the date before it stores all of
// them together.
#pragma once

#include "platform/datetime.h"
#include "platform/types.h"

#include <cstdint>

class TPertHeader;

struct TProgressLineChoice {
    TDateTime checkDate = 0;   // dtpfreezetime
    bool showLine = false;     // chkvline
    TColor screenColor = 0;    // prgShowclpnl
    TColor printColor = 0;     // prgPrintclpnl
    UnicodeString widthText;   // edtPrgWidth
    std::int32_t barPlace = 1; // rgPrggantplace: 0 top, 1 middle, 2 bottom
};

namespace progressline {
TProgressLineChoice LoadSettings(TPertHeader& header);
// False, storing nothing, after "请输入数字！" for a width that is no whole
// number or "输入的时间有误！" for a date a seconds value cannot hold.
bool StoreSettings(const TProgressLineChoice& choice, TPertHeader& header);
} // namespace progressline
