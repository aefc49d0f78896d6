// The works of a plan on a few bands of rows, gathered in one walk of the plan:
// answers what Tpertgra::FindWorkInRow and Tpertgra::IsRowOccupied (without a
// work) answer, without a walk of the plan per question. A move of several
// works asks these once or twice per work, about the rows it leaves and the
// rows it lands on. A question about a row outside the bands walks the plan as
// the plan's own does.
//
// The answers hold while no work changes its row, its nodes or their x, except
// through CloseEmptyRow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Tedge;
class Tpertgra;
class TNetTimeAxis;

class TWorksByRow {
public:
    // bands: the rows first to last (inclusive) each band covers.
    TWorksByRow(const Tpertgra& plan, std::vector<std::pair<std::int32_t, std::int32_t>> bands);

    // As plan.FindWorkInRow (a, b, row, mode, excluded): the first work, in
    // node and chain order, found there.
    Tedge* FindWorkInRow(double a, double b, int row, int mode, const Tedge* excluded) const;
    // As plan.IsRowOccupied (row, nullptr).
    bool IsRowOccupied(int row) const;
    // Follows plan.ShiftRowsUp (row + 1, 1, nullptr) once IsRowOccupied (row)
    // said no: every work below the row comes up by one.
    void CloseEmptyRow(int row);

private:
    bool Covers(int row) const;
    // The range of works on the row in works_, empty when none.
    std::pair<std::size_t, std::size_t> Slots(int row) const;

    const Tpertgra& plan_;
    std::vector<std::pair<std::int64_t, std::int64_t>> bands_;
    std::shared_ptr<const TNetTimeAxis> axis_;
    double left_ = 0.0;
    // The rows that hold works, ascending; the works of rows_[i] are
    // works_[start_[i]] .. works_[start_[i + 1] - 1], in node and chain order.
    std::vector<std::int32_t> rows_;
    std::vector<std::size_t> start_;
    std::vector<Tedge*> works_;
};
