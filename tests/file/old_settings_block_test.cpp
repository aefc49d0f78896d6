// The settings block of plan files below program version 1.2, written byte by
// byte: read into the property dialog's state and stored by its OK stores.
#include "calendar/chart_frame.h"
#include "calendar/frame_snapshots.h"
#include "core/messages.h"
#include "gantt/gantt.h"
#include "plan/settings_records.h"
#include "platform/messagebox.h"
#include "tests/file/older_layout_bytes.h"

#include <gtest/gtest.h>

using namespace filetest;
using testsupport::TempDir;

namespace {

std::unique_ptr<Tpertgra> OpenOldest(const TempDir& dir, const std::string& block, const char* version = "1.1")
{
    const std::string path = dir.File("oldest.prt");
    testsupport::WriteAll(path, Envelope(version, OldestFile(std::stod(version), {5, 0, 9}, {}, block)));
    return Open(path);
}

TEST(OldSettingsBlock, OpensWithTheBlocksSettingsInBothFrames)
{
    for (const char* version : {"1.1", "1.0", "1.19"}) {
        SCOPED_TRACE(version);
        TempDir dir;
        TScriptedMessageBoxes boxes;
        auto plan = OpenOldest(dir, OldSettingsBlock(), version);
        ASSERT_NE(plan, nullptr);
        EXPECT_TRUE(boxes.Messages().empty());
        EXPECT_EQ(plan->nodeFont->GetFont().Name, u"SimSun");
        EXPECT_EQ(plan->nodeFont->GetFont().Color, 0x0000AA);
        // The frame margins go to the frame of the view the file shows, the Gantt chart's.
        ASSERT_EQ(plan->GetViewKind(), 0);
        const gridstruct shown = plan->GetActiveGrid()->GetSettings();
        EXPECT_EQ(shown.topmargin, 31);
        EXPECT_EQ(shown.bottommargin, 33);
        for (const Tpertgrid* frame : {plan->GetGrid(), plan->GetGanttGrid()}) {
            const gridstruct g = frame->GetSettings();
            EXPECT_EQ(g.framewidth, 3);
            // Item 41 holds 30, which the step list lacks: "15" is taken.
            EXPECT_EQ(g.minstep, 15.0f);
            for (const projectscale& row : g.scalerows) {
                EXPECT_EQ(row.namewidth, 64);
                EXPECT_EQ(row.scaleheight, 22);
            }
            // Bytes 2 and 255 check their boxes like 1.
            const bool upper[] = {g.topscale[6], g.topscale[5], g.topscale[7],
                                  g.topscale[0], g.topscale[1], g.topscale[4]};
            const bool expected[] = {true, false, true, true, false, true};
            for (int i = 0; i < 6; ++i) EXPECT_EQ(upper[i], expected[i]) << i;
            TZkFont title, scale;
            frame->GetRulerFonts(&title, &scale);
            EXPECT_EQ(scale.GetFont().Name, u"Arial");
            EXPECT_EQ(title.GetFont().Name, u"SimHei");
        }
        double y = 0.0;
        TPosition2D origin;
        plan->GetPrintLayout(origin, y);
        EXPECT_EQ(origin.x, 16.0);
        EXPECT_EQ(y, 15.0);
        EXPECT_TRUE(plan->GetPertgraRecord().respert);
        gantt record;
        plan->GetGanttRecord(record);
        EXPECT_EQ(record.topinterval, 41);
        EXPECT_EQ(record.leftinterval, 42);
        EXPECT_EQ(record.grid.rightmargin, 43);
        EXPECT_FALSE(record.resgantt);
        const TGanttSet set = plan->GetGanttSet();
        EXPECT_EQ(set.TitleFont.GetFont().Name, u"Tahoma");
        // The Gantt text font reaches the first outline level only.
        EXPECT_EQ(set.GetRowStyle(0).Font.GetFont().Name, u"Courier New");
        EXPECT_EQ(set.GetRowStyle(1).Font.GetFont().Name, TGanttSet().GetRowStyle(1).Font.GetFont().Name);
        EXPECT_EQ(plan->GetNodeCount(), 2);
    }
}

TEST(OldSettingsBlock, ZerosNegativesAndListedSteps)
{
    const struct {
        std::int32_t value;
        std::int32_t step;
        float minStep;
    } cases[] = {{0, 30, 15.0f}, {-5, 10, 10.0f}, {0, 1, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        OldSettings b;
        b.topFrame = b.ganttRight = b.ganttTop = b.frameLine = c.value;
        b.minStep = c.step;
        TempDir dir;
        TScriptedMessageBoxes boxes;
        auto plan = OpenOldest(dir, OldSettingsBlock(b));
        ASSERT_NE(plan, nullptr);
        // A negative number is stored as read, and no box is shown while a file is read.
        EXPECT_TRUE(boxes.Messages().empty());
        EXPECT_EQ(plan->GetActiveGrid()->GetSettings().topmargin, c.value);
        EXPECT_EQ(plan->GetGrid()->GetSettings().framewidth, c.value);
        EXPECT_EQ(plan->GetGrid()->GetSettings().minstep, c.minStep);
        gantt record;
        plan->GetGanttRecord(record);
        EXPECT_EQ(record.topinterval, c.value);
        EXPECT_EQ(record.grid.rightmargin, c.value);
    }
}

// A file cut short inside the block, or with a block whose counts and lengths
// lie, is refused as damaged; the plan the open was given keeps what it held.
TEST(OldSettingsBlock, ShortOrDamagedBlocksAreRefused)
{
    const std::string block = OldSettingsBlock();
    std::vector<std::pair<std::string, std::string>> cases;
    for (const std::size_t keep : {std::size_t{0}, std::size_t{3}, std::size_t{40}, block.size() / 2, block.size() - 1})
        cases.push_back({"cut to " + std::to_string(keep), block.substr(0, keep)});
    auto patched = [&](std::size_t at, std::int32_t value) {
        std::string b = block;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    cases.push_back({"name length beyond the file", patched(4, 0x7FFFFFF0)});
    cases.push_back({"negative name length", patched(4, -9)});
    // The first font's size marker says a component stream follows, of a length that lies.
    cases.push_back({"stream beyond the file", patched(14, -1)});
    TempDir dir;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Tpertgra plan;
        plan.title = "kept";
        const std::string path = dir.File("cut.prt");
        testsupport::WriteAll(path, Envelope("1.1", OldestFile(1.1, {5, 0, 9}, {}, bytes)));
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(TPertHeader(&plan).LoadFromFile(path));
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(msg::DamagedFile));
        EXPECT_EQ(plan.title, "kept");
    }
}

// Bytes all along the block changed in turn: each file opens or is
// refused as damaged, and none crashes or reads out of bounds.
TEST(OldSettingsBlock, MutatedBlocksOpenOrAreRefused)
{
    const std::string block = OldSettingsBlock();
    TempDir dir;
    const std::string path = dir.File("mutated.prt");
    for (std::size_t at = 0; at < block.size(); at += 5)
        for (const unsigned char value : {0x80, 0xFF}) {
            std::string bytes = block;
            bytes[at] = static_cast<char>(value);
            testsupport::WriteAll(path, Envelope("1.1", OldestFile(1.1, {5, 0, 9}, {}, bytes)));
            TScriptedMessageBoxes boxes;
            auto plan = Open(path);
            if (!plan) {
                ASSERT_EQ(boxes.Messages().size(), 1u) << at;
                EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(msg::DamagedFile)) << at;
            } else {
                EXPECT_TRUE(boxes.Messages().empty()) << at;
            }
        }
}

} // namespace

namespace {

// The file this test writes is kept with the test data, to be opened in the
// program to see its rulers and fonts. PERTPLAN_WRITE_SAMPLES=1 writes it anew.
TEST(OldSettingsBlock, TheKeptFileIsWhatTheTestWrites)
{
    const std::string bytes = Envelope("1.1", OldestFile(1.1, {5, 0, 9}, {}, OldSettingsBlock()));
    const std::string sample = testsupport::SourceFolder() + "/tests/data/oldest/oldest-format-1.1.prt";
    if (std::getenv("PERTPLAN_WRITE_SAMPLES")) testsupport::WriteAll(sample, bytes);
    EXPECT_EQ(testsupport::ReadAll(sample), bytes) << "differs from what the test writes";
    TScriptedMessageBoxes boxes;
    EXPECT_NE(Open(sample), nullptr);
}

} // namespace
