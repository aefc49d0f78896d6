#include "platform/printer.h"

namespace {

// The Windows paper numbers plans store, with their sizes; one table for the
// whole program.
constexpr TPaperSize kPaperSizes[] = {
    {1, 215.9, 279.4},     // Letter
    {2, 215.9, 279.4},     // Letter small
    {3, 279.4, 431.8},     // Tabloid
    {4, 431.8, 279.4},     // Ledger
    {5, 215.9, 355.6},     // Legal
    {6, 139.7, 215.9},     // Statement
    {7, 184.15, 266.7},    // Executive
    {8, 297, 420},         // A3
    {9, 210, 297},         // A4
    {10, 210, 297},        // A4 small
    {11, 148, 210},        // A5
    {12, 257, 364},        // B4 (JIS)
    {13, 182, 257},        // B5 (JIS)
    {14, 215.9, 330.2},    // Folio
    {15, 215, 275},        // Quarto
    {16, 254, 355.6},      // 10 x 14 in
    {17, 279.4, 431.8},    // 11 x 17 in
    {18, 215.9, 279.4},    // Note
    {19, 98.425, 225.425}, // Envelope #9
    {20, 104.775, 241.3},  // Envelope #10
    {21, 114.3, 263.525},  // Envelope #11
    {22, 120.65, 279.4},   // Envelope #12
    {23, 127, 292.1},      // Envelope #14
    {27, 110, 220},        // Envelope DL
    {28, 162, 229},        // Envelope C5
    {29, 324, 458},        // Envelope C3
    {30, 229, 324},        // Envelope C4
    {31, 114, 162},        // Envelope C6
    {32, 114, 229},        // Envelope C65
    {33, 250, 353},        // Envelope B4
    {34, 176, 250},        // Envelope B5
    {35, 176, 125},        // Envelope B6
    {37, 98.425, 190.5},   // Envelope Monarch
    {38, 92.075, 165.1},   // Envelope 6 3/4
    {66, 420, 594},        // A2
    {70, 105, 148},        // A6
};

} // namespace

const TPaperSize* FindPaperSize(int code)
{
    for (const TPaperSize& p : kPaperSizes)
        if (p.Code == code) return &p;
    return nullptr;
}

bool TPrinter::RunDialog(TPrinterDialogKind kind)
{
    if (runner_) return runner_(*this, kind);
    return ShowPlatformDialog(kind);
}
