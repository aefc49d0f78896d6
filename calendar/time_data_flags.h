// Which time parameters of the works a network shows, and how: fifteen one-byte
// flags, stored in the plan file.
#pragma once

#include <array>
#include <cstdint>

class TTimeDataShowMode {
public:
    // Flag indices.
    enum : int {
        ShowES = 0,
        ShowEF,
        ShowLS,
        ShowLF,
        ShowTF,
        ShowFF,
        ConnectorLine = 6,   // a line between a work and its parameters
        NonCriticalOnly = 7, // critical works show no parameters
        DateYear = 8,
        DateMonth = 9,
        DateDay = 10,
        // 11 to 13 carry no meaning; they are kept, copied, compared and stored.
        ProjectDays = 14, // parameters as project-day numbers instead of dates
        FlagCount = 15
    };

    TTimeDataShowMode() { SetDefaults(); }

    void SetDefaults();
    void Assign(const TTimeDataShowMode& other) { Flags = other.Flags; }
    bool IsEqual(const TTimeDataShowMode& other) const { return Flags == other.Flags; }

    void GetTimeParamFlags(bool& es, bool& ef, bool& ls, bool& lf, bool& tf, bool& ff) const;
    void SetTimeParamFlags(bool es, bool ef, bool ls, bool lf, bool tf, bool ff);
    void GetLineOptions(bool& connector, bool& nonCriticalOnly) const;
    void SetLineOptions(bool connector, bool nonCriticalOnly);
    void GetDateParts(bool& year, bool& month, bool& day) const;
    bool IsMonthDayOnly() const;
    void SetMonthDayOnly(bool monthDayOnly);

    bool Get(int index) const { return Flags[index] != 0; }
    void Set(int index, bool on) { Flags[index] = on ? 1 : 0; }

    // Version 3: int32 version, then the fifteen flag bytes.
    void SaveToFile(int handle) const;
    // Reads versions 2 (flags 0..13) and 3 and later (0..14); below 2 only the version.
    void LoadFromFile(int handle);
    // The oldest record: flags 0..7 without a version.
    void LoadFromFileOld(int handle);

    // The bytes as stored, so that a file's values survive a re-save unchanged.
    std::array<std::uint8_t, FlagCount> Flags{};
};
