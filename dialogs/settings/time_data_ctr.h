// What the time-parameter dialog "时间参数设置" decides: the plan's switch of
// the works' time labels and its time-data display flags as the dialog's
// boxes, and the OK that writes them back and gives every work the six
// parameter flags.
#pragma once

class Tpertgra;

// One value per check box of the dialog.
struct TTimeDataChoice {
    bool show = false; // blshowchk: the plan's time-parameter switch
    bool es = false;   // ESchk .. FFchk: flags 0 to 5
    bool ef = false;
    bool ls = false;
    bool lf = false;
    bool tf = false;
    bool ff = false;
    bool connector = false;   // Connectlinechk: flag 6
    bool nonCritical = false; // NotCriticalshowchk: flag 7
    bool monthDay = false;    // chkShowdate: flags 8 to 10 are 0, 1, 1
    bool projectDays = false; // chkPrjdayshow: flag 14
};

namespace timedata {
TTimeDataChoice LoadShowMode(const Tpertgra& plan);
// Flags 11 to 13 keep their values; the plan is not marked modified.
void StoreShowMode(const TTimeDataChoice& choice, Tpertgra& plan);
} // namespace timedata
