// The delete dialog's rules: delete one work, or only cut its links to the
// works before or after it. In a network view it works on the plan; in the
// Gantt chart on the row's document, where the work may lie in a child plan.
#pragma once

#include "platform/types.h"

#include <cstdint>

class Tedge;
class Tpertgra;
class TPertHeader;

class TDeletefmCtr {
public:
    // A network view: the work of the plan.
    TDeletefmCtr(Tpertgra* plan, Tedge* work);
    // The Gantt chart: the work of the row of the document.
    TDeletefmCtr(TPertHeader* header, Tedge* work, std::int32_t rowIndex);

    // The caption of the work box: the work's name.
    UnicodeString GetWorkCaption() const;

    // A press on the work box clears the link boxes; one on a link box clears
    // the work box (deleting and cutting exclude each other by mouse).
    void PressWorkBox();
    void PressLinkBox();

    // OK: applies the ticked choice. True when the plan changed; the dialog
    // then closes with OK, else as Cancel, so nothing unchanged is recorded.
    bool Ok();

    // In a network view a deletion lays the plan out, unless its caller
    // recalculates and lays the plan out right after (the delete tool does):
    // then it sets only the node rows, which the steps before that read.
    bool LayoutFollows = false;

    bool DeleteWorkChecked = true;
    bool CutSuccessorsChecked = false;
    bool CutPredecessorsChecked = false;

    TPertHeader* Header = nullptr;
    std::int32_t RowIndex = -1;
    Tedge* Work = nullptr;
    Tpertgra* Plan = nullptr;

private:
    bool OkInNetwork();
    bool OkInGantt();
};
