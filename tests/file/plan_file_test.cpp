// Saving and opening whole plans: the envelope, the network section with its
// nodes, works and child plans, damaged files and failed saves.
#include "core/messages.h"
#include "core/record_io.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "tests/file/byte_layout.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <sys/resource.h>

using namespace filetest;
using testsupport::Hex;
using testsupport::TempDir;

namespace {

// Saves plans to files in a temporary directory, opens them again and compares plans, raw bytes
// and document state, for sound, damaged and failed files. Save and Open go through TPertHeader,
// while the int32 helpers patch a file's bytes directly. The tests rest on one layout: length of
// the version text, that text, the network section, and a last int32 holding the length of the
// whole file. The nodes-and-works block ends the section, so offsets into it are counted back from
// the file's end. A patch that changes the length needs FixTrailer afterwards, or the trailer
// check hides the damage meant.
std::int32_t Int32At(const std::string& bytes, std::size_t offset)
{
    std::int32_t v = 0;
    // Copied rather than read through a cast pointer, because an offset such as 5, just behind a
    // one-character version text, is not aligned for an int32. The caller must leave four bytes
    // from the offset on.
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Overwrites four bytes in place, so the length of the file stays the same and its trailer still
// fits, unless the trailer itself is the target.
void PutInt32At(std::string& bytes, std::size_t offset, std::int32_t v) { std::memcpy(bytes.data() + offset, &v, 4); }

// Sets the trailer to the length of the bytes, as a sound writer would.
void FixTrailer(std::string& bytes) { PutInt32At(bytes, bytes.size() - 4, static_cast<std::int32_t>(bytes.size())); }

// Files of this process can grow to the limit only, for the life of the object;
// writes past it fail as they do on a full disk.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered: by default SIGXFSZ ends the process, and
    // only when it is ignored does a write past the limit return an error that the save can
    // notice.
    explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit goes down. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes back first, so at no moment is the low
    // limit in force with the old signal handling.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would put the old limit back at its own end, while the first object still counts on
    // the low one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

// Counts the levels of child plans below a plan by recursion: 0 without child plans, otherwise one
// more than the deepest child. RichPlan hangs a chain of three below work "C", so the innermost
// plan gives 0, the next 1, then 2, and the whole plan 3.
int Depth(const Tpertgra& plan)
{
    int depth = 0;
    for (const Tvertex* v : plan.GetNodes())
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (w->GetSubNetwork()) depth = std::max(depth, 1 + Depth(*w->GetSubNetwork()));
    return depth;
}

} // namespace

TEST(PlanFile, RichPlanRoundTripsByteForByte)
{
    TempDir dir;
    const std::string path = dir.File("plan.prt");
    auto plan = RichPlan();
    ASSERT_TRUE(Save(*plan, path));
    const std::string first = FileBytes(path);
    // An int32 length of 1, low byte first, and then the character '2' as the version text; the
    // network section starts at offset 5.
    EXPECT_EQ(Hex(first.substr(0, 5)), "01 00 00 00 32");
    // The trailer counts its own four bytes too.
    EXPECT_EQ(Int32At(first, first.size() - 4), static_cast<std::int32_t>(first.size()));

    auto opened = Open(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->IsEqual(plan.get()));
    EXPECT_EQ(Depth(*opened), 3);
    EXPECT_EQ(opened->GetFileName(), path);
    EXPECT_TRUE(opened->HasBeenSaved());
    EXPECT_FALSE(opened->IsModified());

    // The split work keeps its later segment, and the child plans know their parents.
    Tedge* split = opened->GetNode(1)->GetFirstWork();
    ASSERT_NE(split->GetNextSegment(), nullptr);
    // In RichPlan the split work "B" runs from node 1 to node 2 and goes on as the first work of
    // node 2, so the link must lead to that very object in the opened plan.
    EXPECT_EQ(split->GetNextSegment(), opened->GetNode(2)->GetFirstWork());
    // Keeps the last child found, so the check behind the loop proves that the loop met one and
    // its expectations really ran.
    Tpertgra* child = nullptr;
    for (Tvertex* v : opened->GetNodes())
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (w->GetSubNetwork()) {
                child = w->GetSubNetwork();
                EXPECT_EQ(child->GetParentWork(), w);
                EXPECT_EQ(child->GetParentPlan(), opened.get());
            }
    ASSERT_NE(child, nullptr);

    ASSERT_TRUE(Save(*opened, path));
    // Saving the opened plan again also shows losses in fields that IsEqual does not compare.
    EXPECT_EQ(FileBytes(path), first);
}

TEST(PlanFile, OpeningIntoAPlanDropsItsLinksToTheWorksItHad)
{
    TempDir dir;
    const std::string path = dir.File("plan.prt");
    auto saved = RichPlan();
    ASSERT_TRUE(Save(*saved, path));
    auto plan = RichPlan();
    // This work belongs to the plan that is about to be read into. The selection, the Gantt
    // selection and the current work hold plain pointers to it, which must not outlive the works
    // replaced by loading.
    Tedge* old = plan->GetNode(0)->GetFirstWork();
    plan->selection.push_back(old);
    plan->GetGantt()->selectedWorks.push_back(old);
    plan->GetGantt()->currentWork = old;
    ASSERT_TRUE(TPertHeader(plan.get()).LoadFromFile(path));
    EXPECT_TRUE(plan->selection.empty());
    EXPECT_TRUE(plan->GetGantt()->selectedWorks.empty());
    EXPECT_EQ(plan->GetGantt()->currentWork, nullptr);
    EXPECT_TRUE(plan->IsEqual(saved.get()));
}

TEST(PlanFile, EmptyPlanRoundTrips)
{
    TempDir dir;
    const std::string path = dir.File("empty.prt");
    Tpertgra plan;
    ASSERT_TRUE(Save(plan, path));
    auto opened = Open(path);
    ASSERT_NE(opened, nullptr);
    // A plan without nodes is a valid file, not damage: the count of zero must pass the same
    // checks that refuse a negative or too large one.
    EXPECT_TRUE(opened->IsEmpty());
    EXPECT_TRUE(opened->IsEqual(&plan));
}

TEST(PlanFile, AMissingFileIsNoOpenAndNoMessage)
{
    TempDir dir;
    TScriptedMessageBoxes boxes;
    EXPECT_EQ(Open(dir.File("none.prt")), nullptr);
    // Open gives null for a missing file just as for a damaged one; the empty message list is what
    // tells the two apart.
    EXPECT_TRUE(boxes.Messages().empty());
}

// Damaged files, each made from the bytes of a sound file; every one is refused
// with the damaged-file message and leaves the plan it was to be read into as
// it was.
TEST(PlanFile, DamagedFilesAreRefusedAndChangeNothing)
{
    TempDir dir;
    const std::string path = dir.File("plan.prt");
    auto rich = RichPlan();
    ASSERT_TRUE(Save(*rich, path));
    const std::string sound = FileBytes(path);
    // Offset of the node count: behind the section's settings block, found by
    // writing a plan whose nodes-and-works block is known.
    const std::size_t nodeCountAt = sound.size() - 4 - [&] {
        std::string nodesBlock = Written([&](int h) { rich->SaveNodesAndWorks(h); });
        return nodesBlock.size() - 4;
    }();
    // Proves the offset before the cases use it; a wrong one would damage some other field and the
    // count cases would test something else.
    ASSERT_EQ(Int32At(sound, nodeCountAt), rich->GetNodeCount());

    // A plan with a loop and one whose work ends at no node, as a careless
    // writer could store them.
    auto looped = std::make_unique<Tpertgra>();
    {
        Net net(*looped, 2);
        net.n[0]->SetNumber(1);
        net.n[1]->SetNumber(2);
        net.Work(0, 1, 1.0, "there");
        // Closes the loop 1 -> 2 -> 1. Saving accepts such a plan, so the refusal has to come from
        // the reader.
        net.Work(1, 0, 1.0, "back");
    }
    auto dangling = std::make_unique<Tpertgra>();
    {
        Net net(*dangling, 2);
        net.n[0]->SetNumber(1);
        net.n[1]->SetNumber(2);
        Tedge* w = net.Work(0, 1, 1.0, "lost");
        w->SetEndNode(nullptr);
        // No node has the number 77, so the reader cannot find an end node for the work.
        w->SetEndNodeNumber(77);
    }

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"trailer one off", sound});
    // The content is untouched here; the length in the trailer alone is wrong.
    PutInt32At(cases.back().bytes, sound.size() - 4, static_cast<std::int32_t>(sound.size()) + 1);
    // Too short even for the first int32, the length of the version text.
    cases.push_back({"three bytes", sound.substr(0, 3)});
    // The last four bytes are now bytes from inside the section, read as if they were the trailer.
    cases.push_back({"truncated", sound.substr(0, sound.size() - 40)});
    cases.push_back({"truncated with a fitting trailer", sound.substr(0, sound.size() - 40)});
    // The trailer now agrees with the shorter file, so the length check passes and the section
    // reader itself must notice that its data end too early.
    FixTrailer(cases.back().bytes);
    cases.push_back({"node count too large", sound});
    // The file keeps its length and the trailer still fits; the count promises far more nodes than
    // the remaining bytes can hold.
    PutInt32At(cases.back().bytes, nodeCountAt, 1000000);
    cases.push_back({"negative node count", sound});
    PutInt32At(cases.back().bytes, nodeCountAt, -1);
    // Eight zero bytes follow a complete section. The text "1234" only makes room for the four
    // trailer bytes that FixTrailer writes over it.
    cases.push_back({"bytes behind the section", sound.substr(0, sound.size() - 4) + std::string(8, '\0') + "1234"});
    FixTrailer(cases.back().bytes);
    // The envelope is that of a current file with version text "2", so the section version inside
    // is what gets refused.
    cases.push_back({"section version 1", Envelope("2", Layout().I32(1).bytes)});
    // Reuses the path; the sound bytes were read into memory before, and the loop below writes the
    // file anew for each case.
    ASSERT_TRUE(Save(*looped, path));
    cases.push_back({"loop in the network", FileBytes(path)});
    ASSERT_TRUE(Save(*dangling, path));
    cases.push_back({"work ending at no node", FileBytes(path)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteAll(path, c.bytes);
        Tpertgra target;
        target.SetFileName("/before.prt");
        target.SetModified(true);
        target.title = "before";
        // Copied after the name, the modified flag and the title were set, so the comparison below
        // would show a load that changed the plan before it found the damage.
        auto before = std::unique_ptr<Tpertgra>(target.Clone());
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(TPertHeader(&target).LoadFromFile(path));
        // Exactly one message: a second report of the same damage would fail here.
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(msg::DamagedFile));
        EXPECT_TRUE(target.IsEqual(before.get()));
        EXPECT_EQ(target.GetFileName(), "/before.prt");
        EXPECT_TRUE(target.IsModified());
        EXPECT_FALSE(target.HasBeenSaved());
    }
}

TEST(PlanFile, NodeIdentifiersAreIgnoredOnReading)
{
    TempDir dir;
    const std::string path = dir.File("plan.prt");
    auto plan = RichPlan();
    ASSERT_TRUE(Save(*plan, path));
    std::string bytes = FileBytes(path);
    const std::string nodesBlock = Written([&](int h) { plan->SaveNodesAndWorks(h); });
    // The block starts with two int32 values, the second being the node count, and the identifiers
    // follow at offset 8, four bytes for each node. In a file of 1000 bytes with a block of 300
    // they start at 704.
    const std::size_t idsAt = bytes.size() - 4 - nodesBlock.size() + 8;
    // With zero everywhere the identifiers no longer tell the nodes apart, so a reader that linked
    // works by them could not rebuild the plan.
    for (int i = 0; i < plan->GetNodeCount(); ++i) PutInt32At(bytes, idsAt + 4 * static_cast<std::size_t>(i), 0);
    testsupport::WriteAll(path, bytes);
    auto opened = Open(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->IsEqual(plan.get()));
}

// Works are linked by the stored end-node number to the first node of that
// number, and a work's next segment is the last later segment of its end node.
TEST(PlanFile, LinksAreRebuiltFromNumbersAndOrder)
{
    // The fourth node repeats the second node's number; numbers close together
    // and far apart.
    for (const std::array<std::int32_t, 4>& numbers :
         {std::array<std::int32_t, 4>{1, 2, 3, 2}, {-7, 2000000000, 5, 2000000000}, {9, 3, 1, 3}}) {
        // The second number differs between the three sets (2, 2000000000 and 3), so it names the
        // failing one. The set from -7 to 2000000000 would need a table of about two billion
        // entries if nodes were looked up by using the number as an index.
        SCOPED_TRACE(numbers[1]);
        Tpertgra source;
        Net net(source, 4);
        for (std::size_t i = 0; i < 4; ++i) net.n[i]->SetNumber(numbers[i]);
        Tedge* split = net.Work(0, 1, 1.0, "split");
        split->SetNextSegment(split); // only its marker matters
        Tedge* a = net.Work(1, 2, 1.0, "first later segment");
        Tedge* b = net.Work(1, 2, 1.0, "last later segment");
        a->SetIsSegment(1);
        b->SetIsSegment(1);
        net.Work(0, 3, 1.0, "to the second node numbered 2");
        // The section is put together by hand: version 3, a settings block of version 0, which
        // ends after its version, and then the real nodes-and-works block.
        const std::string section = Written([&](int h) {
            WriteInt32(h, 3);
            WriteInt32(h, 0); // no settings block
            source.SaveNodesAndWorks(h);
        });
        Tpertgra loaded;
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(testsupport::ReadBytes(section, [&](int h) { EXPECT_TRUE(loaded.LoadFromFile(h)); }));
        ASSERT_EQ(loaded.GetNodeCount(), 4);
        Tedge* first = loaded.GetNode(0)->GetFirstWork();
        EXPECT_EQ(first->GetEndNode(), loaded.GetNode(1));
        // Both later segments leave node 1, "first" before "last", so the expected one is the
        // second work there.
        EXPECT_EQ(first->GetNextSegment(), loaded.GetNode(1)->GetFirstWork()->GetNextWork());
        EXPECT_EQ(first->GetNextWork()->GetEndNode(), loaded.GetNode(1));
        // Degrees follow the rebuilt links. In the source nodes 1 and 3 had one incoming work
        // each; after loading both works end at node 1, which gives 2 and 0.
        EXPECT_EQ(loaded.GetNode(1)->GetInDegree(), 2);
        EXPECT_EQ(loaded.GetNode(3)->GetInDegree(), 0);
        EXPECT_EQ(loaded.GetNode(0)->GetOutDegree(), 2);
    }
}

TEST(PlanFile, CurrentReaderTakesAnyVersionTextOfTwoOrMore)
{
    struct Case {
        std::string text;
        int version;
    };
    // The number is cut to its whole part, so "2.5" gives 2, and what lies below 2 or is no number
    // gives 0.
    const Case cases[] = {{"2", 2}, {"3", 3}, {"2.5", 2}, {"1.99", 0}, {"1.54", 0}, {"", 0}, {"abc", 0}, {"-3", 0}};
    for (const Case& c : cases) EXPECT_EQ(TPertHeader::ParseFileVersion(c.text), c.version) << c.text;
    EXPECT_DOUBLE_EQ(TPertHeader::ParseProgramVersion("1.529"), 1.529);
    // Text that does not start as a number falls back to 1.0, as "v1.5" shows.
    EXPECT_DOUBLE_EQ(TPertHeader::ParseProgramVersion(""), 1.0);
    EXPECT_DOUBLE_EQ(TPertHeader::ParseProgramVersion("v1.5"), 1.0);

    TempDir dir;
    const std::string path = dir.File("three.prt");
    auto plan = RichPlan();
    ASSERT_TRUE(Save(*plan, path));
    std::string bytes = FileBytes(path);
    // Offset 4 is the single character of the version text. One character replaces another, so
    // nothing moves and the trailer still fits.
    bytes[4] = '3';
    PutInt32At(bytes, 5, 4); // a later section version reads as 3
    testsupport::WriteAll(path, bytes);
    auto opened = Open(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->IsEqual(plan.get()));
}

TEST(PlanFile, AFailedSaveKeepsTheOldFileAndTheDocumentState)
{
    TempDir dir;
    // File names on the usual Linux file systems end at 255 bytes, so a name derived from this one
    // has only five more to use.
    const std::string path = dir.File(std::string(250, 'p'));
    testsupport::WriteAll(path, "old content");
    auto plan = RichPlan();
    plan->SetFileName("/earlier.prt");
    plan->SetModified(true);
    {
        // The disk takes the first few bytes and no more, as a full disk does.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(Save(*plan, path));
    }
    EXPECT_EQ(FileBytes(path), "old content");
    EXPECT_EQ(plan->GetFileName(), "/earlier.prt");
    EXPECT_TRUE(plan->IsModified());
    EXPECT_FALSE(plan->HasBeenSaved());
}

TEST(PlanFile, SavingOverALongerFileLeavesNothingOfIt)
{
    TempDir dir;
    const std::string path = dir.File("plan.prt");
    // Longer than the file of an empty plan. If the old bytes were not cut off, the last four
    // would be "xxxx" and no fitting trailer.
    testsupport::WriteAll(path, std::string(100000, 'x'));
    Tpertgra plan;
    ASSERT_TRUE(Save(plan, path));
    const std::string bytes = FileBytes(path);
    EXPECT_EQ(Int32At(bytes, bytes.size() - 4), static_cast<std::int32_t>(bytes.size()));
    EXPECT_LT(bytes.size(), 100000u);
}

TEST(PlanFile, TemporaryCopyLeavesTheDocumentAsItWas)
{
    TempDir dir;
    platform::SetProgramDirForTests(dir.Path() + "/");
    const std::string tmp = dir.File("~TMP");
    // An older copy under the same name must be replaced, not stand in the way.
    testsupport::WriteAll(tmp, "an older copy");

    auto edited = RichPlan();
    edited->SetModified(true);
    ASSERT_TRUE(edited->SaveTempCopy());
    // Unlike a normal save, the copy must not give the document a path, mark it as saved or clear
    // its modified flag; otherwise the user's own changes would look stored.
    EXPECT_EQ(edited->GetFileName(), "");
    EXPECT_FALSE(edited->HasBeenSaved());
    EXPECT_TRUE(edited->IsModified());
    auto copy = Open(tmp);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsTemporaryCopy());
    // Opening gave the copy its own path and saved mark. Both are set back so that the comparison
    // is about the content.
    copy->SetFileName("");
    copy->SetHasBeenSaved(false);
    EXPECT_TRUE(copy->IsEqual(edited.get()));

    const std::string saved = dir.File("saved.prt");
    ASSERT_TRUE(Save(*edited, saved));
    // The second round starts from a saved document, whose real path and cleared modified flag
    // must survive the copy as well.
    ASSERT_TRUE(edited->SaveTempCopy());
    EXPECT_EQ(edited->GetFileName(), saved);
    EXPECT_TRUE(edited->HasBeenSaved());
    EXPECT_FALSE(edited->IsModified());
    // The directory setting outlives this test, while the temporary directory does not.
    platform::SetProgramDirForTests("");
}

TEST(PlanFile, TemporaryCopyIsKnownByItsExactName)
{
    struct Case {
        const char* name;
        bool temporary;
    };
    // The part behind the last slash, backslash or colon counts, and it must match in full and in
    // case: "C:~TMP" is a temporary copy, "x~TMP" and "~TMP.prt" are not.
    const Case cases[] = {{"/home/u/~TMP", true},  {"~TMP", true},         {"C:~TMP", true},    {"D:\\dir\\~TMP", true},
                          {"/home/u/~tmp", false}, {"/a/~TMP.prt", false}, {"/a/x~TMP", false}, {"", false}};
    for (const Case& c : cases) {
        Tpertgra plan;
        plan.SetFileName(c.name);
        EXPECT_EQ(plan.IsTemporaryCopy(), c.temporary) << c.name;
    }
}

TEST(PlanFile, ChildPlansKeepTheirOwnGanttSettingsAmongRepeatedOnes)
{
    // Neighbouring child plans with the same and with slightly different Gantt
    // settings (in fields the plan comparison does not look at, too).
    const struct {
        const char* name;
        void (*change)(Tgantt&);
    } changes[] = {
        {"default", [](Tgantt&) {}},
        {"row font charset", [](Tgantt& g) { g.ganttSet.RowStyles.Edit()[4].Font.GetFont().Charset = 134; }},
        {"default again", [](Tgantt&) {}},
        {"row font charset again", [](Tgantt& g) { g.ganttSet.RowStyles.Edit()[4].Font.GetFont().Charset = 134; }},
        {"column width by 1e-9", [](Tgantt& g) { g.columns.Edit()[3].Width += 1e-9; }},
        {"bar text", [](Tgantt& g) { g.ganttSet.RowStyles.Edit()[0].NormalStyle.BelowTexts = {TGanttShowData(0, 5)}; }},
        {"default at the end", [](Tgantt&) {}},
    };
    auto plan = std::make_unique<Tpertgra>();
    // One node more than there are settings, so that the works form a chain and each of the seven
    // carries one child plan.
    Net net(*plan, static_cast<int>(std::size(changes)) + 1);
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        Tedge* work = net.Work(static_cast<int>(i), static_cast<int>(i) + 1, 2.0, changes[i].name);
        Net child(*work->GetOrCreateSubNetwork(plan.get()), 2);
        child.Work(0, 1, 1.0, "child");
        child.plan.RenumberAndRecalculate();
        // Changed after the recalculation, directly in the child's Gantt chart, so neighbouring
        // plans differ in exactly this one setting.
        changes[i].change(*work->GetSubNetwork()->GetGantt());
    }
    plan->RenumberAndRecalculate();

    TempDir dir;
    const std::string path = dir.File("plan.prt");
    ASSERT_TRUE(Save(*plan, path));
    auto opened = Open(path);
    ASSERT_NE(opened, nullptr);
    std::vector<Tedge*> written, read;
    plan->GetWorks(written);
    opened->GetWorks(read);
    ASSERT_EQ(read.size(), written.size());
    // The two lists are compared by position, which relies on GetWorks giving both plans' works in
    // the same order.
    for (std::size_t i = 0; i < read.size(); ++i) {
        const Tgantt& want = *written[i]->GetSubNetwork()->GetGantt();
        const Tgantt& got = *read[i]->GetSubNetwork()->GetGantt();
        EXPECT_TRUE(got.ganttSet.RowStyles.Get() == want.ganttSet.RowStyles.Get()) << read[i]->GetName();
        // The comparison is exact: a tolerance here or in the file code would let the width
        // changed by 1e-9 pass for its neighbour's.
        EXPECT_TRUE(got.columns.Get() == want.columns.Get()) << read[i]->GetName();
    }
    const std::string first = FileBytes(path);
    ASSERT_TRUE(Save(*opened, path));
    EXPECT_EQ(FileBytes(path), first);
}
