// The work record of the plan file: version 5 written, versions 2 to 5 and the
// unversioned record of the oldest files read. Links are written as markers
// (1 present, 0 absent); readers keep the markers as integers for the plan's
// reader, which rebuilds the links.
#include "core/record_io.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"

namespace {

constexpr std::int32_t WorkRecordVersion = 5;
// Child plans nest at most this deep in a file.
constexpr int MaxChildPlanDepth = 64;
// Files of program versions above this one carry the label of the oldest works.
constexpr double OldLabelProgramVersion = 1.529;

// Counted per thread, so plans loaded on different threads do not use up each other's nesting.
thread_local int childPlanDepth = 0;

void ReadPoint(int handle, TPoint& p)
{
    ReadField(handle, p.x);
    ReadField(handle, p.y);
}

} // namespace

// The order of the writes is the format: LoadFromFile reads the same fields in the same order, so
// a new field goes at the end under a higher version.
void Tedge::SaveToFile(int handle)
{
    const std::int32_t endNumber = GetEndNodeNumber();
    WriteInt32(handle, WorkRecordVersion);
    WriteInt32(handle, endNode_ ? 1 : 0);
    WriteInt32(handle, endNumber);
    WriteInt32(handle, startNode_ ? 1 : 0);
    WriteInt32(handle, row_);
    WriteInt32(handle, nextWork_ ? 1 : 0);
    WriteInt32(handle, nextSegment_ ? 1 : 0);
    WriteField(handle, laterSegment_);
    // A work without data still writes a block, that of a default Tworkdata, because the reader
    // expects one in every record of this version.
    if (workdata_) workdata_->SaveToFile(handle);
    else Tworkdata().SaveToFile(handle);
    WriteInt32(handle, labelOffsetX_);
    WriteInt32(handle, labelOffsetY_);
    timeData_.SaveToFile(handle);
    WriteInt32(handle, expanded_);
    SaveSubNetwork(handle);
    WriteField(handle, perSegmentDisplay_);
}

void Tedge::SaveSubNetwork(int handle)
{
    // Dropped before the marker is written, so that marker and content agree; saving can therefore
    // change the work itself.
    if (childPlan_ && IsEmptyChildPlan(*childPlan_)) childPlan_.reset();
    WriteInt32(handle, childPlan_ ? 1 : 0);
    if (childPlan_) SaveChildPlan(*childPlan_, handle);
}

void Tedge::LoadSubNetwork(int handle)
{
    const std::int32_t presence = ReadInt32(handle);
    if (presence == 0) return;
    // The outermost child plan is read at depth 0 and the 64th at depth 63; a 65th finds the count
    // at 64 and is refused, which bounds the recursion.
    if (childPlanDepth >= MaxChildPlanDepth) {
        FileMarkDamaged(handle);
        return;
    }
    std::unique_ptr<Tpertgra> plan = NewChildPlan();
    if (!plan) {
        FileMarkDamaged(handle);
        return;
    }
    ++childPlanDepth;
    (void)LoadChildPlan(*plan, handle);
    --childPlanDepth;
    childPlan_ = std::move(plan);
}

void Tedge::LoadFromFile(int handle)
{
    // Versions 0 and 1 leave the work as it is, 2 and 3 take the older layout, and 4 and up the
    // present one.
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));
    if (version < 2) return;
    if (version < 4) {
        LoadLayoutV2(handle);
        if (version == 3) {
            ReadField(handle, expanded_);
            LoadSubNetwork(handle);
        }
        return;
    }
    ReadField(handle, endNodeMarker_);
    ReadField(handle, endNodeNumber_);
    ReadField(handle, startNodeMarker_);
    ReadField(handle, row_);
    layoutstamp::Bump();
    ReadField(handle, nextWorkMarker_);
    ReadField(handle, nextSegmentMarker_);
    ReadField(handle, laterSegment_);
    if (!workdata_) {
        workdata_ = std::make_unique<Tworkdata>();
        workdata_->SetHeldByWork();
    }
    workdata_->LoadFromFile(handle);
    ReadField(handle, labelOffsetX_);
    ReadField(handle, labelOffsetY_);
    timeData_.LoadFromFile(handle);
    ReadField(handle, expanded_);
    LoadSubNetwork(handle);
    // A version 4 record ends with the child plan, so the flag keeps the value it had.
    if (version >= 5) ReadField(handle, perSegmentDisplay_);
}

// Stops just before the work data, which its two callers read in different ways. They use
// workdata_ without a test, relying on the block created at the end here.
void Tedge::LoadHeadV2(int handle)
{
    ReadField(handle, endNodeMarker_);
    ReadField(handle, endNodeNumber_);
    ReadField(handle, startNodeMarker_);
    for (TPoint& p : drawn_) ReadPoint(handle, p);
    layoutstamp::Bump();
    ReadField(handle, row_);
    ReadPoint(handle, lineStartDevice_);
    ReadPoint(handle, lineEndDevice_);
    ReadField(handle, nextWorkMarker_);
    ReadField(handle, nextSegmentMarker_);
    ReadField(handle, laterSegment_);
    if (!workdata_) {
        workdata_ = std::make_unique<Tworkdata>();
        workdata_->SetHeldByWork();
    }
}

void Tedge::LoadLayoutV2(int handle)
{
    LoadHeadV2(handle);
    workdata_->LoadFromFile(handle);
    ReadField(handle, labelOffsetX_);
    ReadField(handle, labelOffsetY_);
    timeData_.LoadFromFile(handle);
}

void Tedge::LoadFromFileOld(int handle, double programVersion)
{
    LoadHeadV2(handle);
    workdata_->LoadFromFileOld(handle, programVersion);
    // Up to and including 1.529 nothing is read after the work data; label offsets and time data
    // then keep their values.
    if (programVersion > OldLabelProgramVersion) {
        ReadField(handle, labelOffsetX_);
        ReadField(handle, labelOffsetY_);
        timeData_.LoadFromFileOld(handle);
    }
}
