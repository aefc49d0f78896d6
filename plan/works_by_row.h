// The works of a plan by row, gathered in one walk of the plan: answers what
// Tpertgra::FindWorkInRow and Tpertgra::IsRowOccupied (without a work) answer,
// without a walk of the plan per question. A move of several works asks these
// once or twice per work, which at a hundred thousand works made the walks
// most of the move.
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
    explicit TWorksByRow(const Tpertgra& plan);

    // As plan.FindWorkInRow (a, b, row, mode, excluded): the first work, in
    // node and chain order, found there.
    Tedge* FindWorkInRow(double a, double b, int row, int mode, const Tedge* excluded) const;
    // As plan.IsRowOccupied (row, nullptr).
    bool IsRowOccupied(int row) const;
    // Follows plan.ShiftRowsUp (row + 1, 1, nullptr) once IsRowOccupied (row)
    // said no: every work below the row comes up by one.
    void CloseEmptyRow(int row);

private:
    // The range of works on the row in works_, empty when none.
    std::pair<std::size_t, std::size_t> Slots(int row) const;

    std::shared_ptr<const TNetTimeAxis> axis_;
    double left_ = 0.0;
    // The rows that hold works, ascending; the works of rows_[i] are
    // works_[start_[i]] .. works_[start_[i + 1] - 1], in node and chain order.
    std::vector<std::int32_t> rows_;
    std::vector<std::size_t> start_;
    std::vector<Tedge*> works_;
};
