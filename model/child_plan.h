// What a work needs of the plan that it may own as its child plan.
//
// The plan document is defined elsewhere; a work only holds it through
// std::unique_ptr<Tpertgra>. The deleter below is declared here so that the
// owner's destructor works on the incomplete type; it is defined beside the plan.
// The functions are the plan operations a work calls on its child plan.
#pragma once

#include <cstdint>
#include <memory>

class Tpertgra;

template <>
struct std::default_delete<Tpertgra> {
    constexpr default_delete() noexcept = default;
    void operator()(Tpertgra* plan) const noexcept;
};

// A new empty plan; null when no plan can be made here.
std::unique_ptr<Tpertgra> NewChildPlan();
std::unique_ptr<Tpertgra> CloneChildPlan(const Tpertgra& plan);
bool IsEqualChildPlan(const Tpertgra& a, const Tpertgra& b);
bool IsEmptyChildPlan(const Tpertgra& plan);
// The plan's network section.
void SaveChildPlan(Tpertgra& plan, int handle);
// 0 when the section cannot be read; the handle is then marked damaged.
std::int32_t LoadChildPlan(Tpertgra& plan, int handle);
