// The piecewise scale of the time axis: a default scale (chart units per day)
// and ranges of days with scales of their own, which stretch, compress (or, with
// a scale of 0, hide) their stretch of time. Times are calendar days from the
// project start; x is in chart units.
#pragma once

#include <vector>

// Default chart units per day; also what one day per step of the main window gives.
inline constexpr double kDefaultDayScale = 14.5;

class Tdurinterval_x {
public:
    Tdurinterval_x() { SetDefaults(); }
    Tdurinterval_x(double s, double e, double sc) : start(s), end(e), scale(sc) {}

    void SetDefaults();
    bool IsEqual(const Tdurinterval_x& other) const;

    // Version 2: int32 version, start, end, scale.
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    // The three doubles without a version.
    void LoadFromFileOld(int handle);

    double start = 0.0;
    double end = 0.0;
    double scale = kDefaultDayScale; // 0 hides the range
};

class Tlistdurinterval_x {
public:
    // How a new range lies against an existing one.
    enum Relation : int {
        RelNone = -1, // a bound is not a number
        RelSame = 0,
        RelBefore = 1,
        RelAfter = 2,
        RelOverlapsStart = 3,
        RelOverlapsEnd = 4,
        RelCovers = 5,
        RelInside = 6,
    };

    Tlistdurinterval_x() { SetDefaults(); }

    void SetDefaults() { defaultScale = kDefaultDayScale; }
    void Assign(const Tlistdurinterval_x& other);
    bool IsEqual(const Tlistdurinterval_x& other) const;

    std::vector<Tdurinterval_x> GetIntervals() const { return intervals; }
    void SetIntervals(const std::vector<Tdurinterval_x>& v) { intervals = v; }

    double TimeToX(double t) const;
    double XToTime(double x) const;
    double GetXDistance(double t1, double t2) const { return TimeToX(t2) - TimeToX(t1); }
    double GetScaleAt(double t) const;
    double GetLengthAt(double t, double d) const { return d * GetScaleAt(t); }

    // Gives [start, end) the scale, keeping the ranges sorted and without
    // overlaps; a negative start sets the default scale instead.
    void SetScale(double start, double end, double scale);
    static int GetRelation(const Tdurinterval_x& n, const Tdurinterval_x& e);
    bool HasMarked() const;
    void RemoveMarked();
    void PurgeMarked();
    // Shows a message and removes nothing for an index out of range.
    void RemoveAt(int index);

    // Version 2: int32 version, default scale, int32 count, the range records.
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    // Default scale, count, then unversioned ranges.
    void LoadFromFileOld(int handle);

    std::vector<Tdurinterval_x> intervals;
    double defaultScale = kDefaultDayScale;
};
