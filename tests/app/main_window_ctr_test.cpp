// The main window's controller: documents, the close question, views, rulers
// and output entries, against stand-in windows.
#include "app/main_window_ctr.h"

#include "core/messages.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/ini_file.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "platform/url_opener.h"
#include "tests/app/main_window_fakes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

std::string SamplePath() { return testsupport::SamplePlanPath("office-building.prt"); }

// Gives each test its own program folder, a fake main window without documents, a controller and a
// script for message boxes. A test puts the answers of the file dialogs into main.answers, calls
// ctr, and then reads the outcome from main, the document and the recorded messages.
class MainWindowCtr : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        // Comes before the test's body, because the manual and the sample folder are looked up
        // below the program folder.
        platform::SetProgramDirForTests(dir.Path() + "/");
    }
    void TearDown() override { platform::SetProgramDirForTests(""); }

    // Opens a copy of the sample plan, saved under the name in the test folder.
    FakeDocument& OpenSampleCopy(const std::string& name)
    {
        // A copy keeps the sample itself out of reach of tests that save or change permissions.
        // copy_file throws when the target exists, so a test can use a name just once.
        const std::string path = dir.File(name);
        std::filesystem::copy_file(SamplePath(), path);
        EXPECT_NE(ctr.OpenFile(main, path), nullptr);
        return main.Doc(main.GetDocumentCount() - 1);
    }

    // Declared first and therefore destroyed last, after the windows whose plans name files in it.
    TempDir dir;
    FakeMainWindow main;
    TPertMainfmCtr ctr;
    TScriptedMessageBoxes boxes;
};

// ---- the close question ----

enum class Own { NewPlan, OwnFile, BrokenFile, TempCopy };
// Good answers with a path that can be written, Broken with a path in a folder that does not
// exist, and Cancel with an empty name.
enum class Dialog { None, Cancel, Good, Broken };

// One row of the decision table: own, modified, answer and dialog set the scene, and the remaining
// flags are what must come of it.
struct CloseCase {
    const char* name;
    Own own;
    bool modified;
    int answer;    // the answer to "是否保存…?" (0: no question expected)
    Dialog dialog; // what the save dialog answers, when one is shown
    bool allowed;  // the close goes on
    bool written;  // a file now holds the plan
    // A message box that follows the question when the write fails.
    bool failureShown;
};

// The close goes on in three situations: there is nothing to save, the answer is No, or the write
// succeeded. The other rows keep the window, whether the user cancelled or the write failed.
const CloseCase kCloseCases[] = {
    {"unchanged plan closes without a question", Own::OwnFile, false, 0, Dialog::None, true, false, false},
    {"modified, No closes without saving", Own::OwnFile, true, IDNO, Dialog::None, true, false, false},
    {"modified, Cancel keeps the window", Own::OwnFile, true, IDCANCEL, Dialog::None, false, false, false},
    {"modified, Yes writes over its file", Own::OwnFile, true, IDYES, Dialog::None, true, true, false},
    {"modified, Yes, write fails: window stays", Own::BrokenFile, true, IDYES, Dialog::None, false, false, true},
    {"new plan, Yes asks a name and saves", Own::NewPlan, true, IDYES, Dialog::Good, true, true, false},
    {"new plan, Yes, dialog cancelled: window stays", Own::NewPlan, true, IDYES, Dialog::Cancel, false, false, false},
    {"new plan, Yes, write fails: window stays", Own::NewPlan, true, IDYES, Dialog::Broken, false, false, true},
    {"temporary copy asks though unchanged", Own::TempCopy, false, IDNO, Dialog::None, true, false, false},
    {"temporary copy, Yes goes through Save As", Own::TempCopy, false, IDYES, Dialog::Good, true, true, false},
    {"temporary copy, Yes, dialog cancelled: stays", Own::TempCopy, false, IDYES, Dialog::Cancel, false, false, false},
    {"temporary copy, Cancel keeps the window", Own::TempCopy, true, IDCANCEL, Dialog::None, false, false, false},
};

TEST_F(MainWindowCtr, CloseQuestionDecisions)
{
    for (const CloseCase& c : kCloseCases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        auto plan = std::make_unique<Tpertgra>();
        TPertHeader(plan.get()).LoadFromFile(SamplePath());
        // Not created here, even for a plan that claims it as its own file, so finding it after
        // the close proves that it was written.
        const std::string target = folder.File("saved.prt");
        // The folder in between is not created, which makes a write to this path fail.
        const std::string broken = folder.File("missing-folder/saved.prt");
        switch (c.own) {
        case Own::NewPlan:
            plan->SetFileName("");
            plan->SetHasBeenSaved(false);
            break;
        case Own::OwnFile: plan->SetFileName(target); break;
        case Own::BrokenFile: plan->SetFileName(broken); break;
        // The file name alone marks the plan as a temporary copy; the question then comes even
        // when the plan is unmodified.
        case Own::TempCopy: plan->SetFileName(folder.File("~TMP")); break;
        }
        const std::string nameBefore = plan->GetFileName();
        const bool savedBefore = plan->HasBeenSaved();
        // Set last, so that the case's value holds whatever the load and the renaming left in the
        // flag.
        plan->SetModified(c.modified);
        // The cases share one main window. Dropping the previous document makes Doc(0) the plan of
        // this case.
        main.docs.clear();
        main.CreateDocumentWindow(std::move(plan));
        FakeDocument& doc = main.Doc(0);
        doc.caption = "caption";
        main.answers.clear();
        main.saveDialogs = 0;
        if (c.dialog == Dialog::Good) main.answers.push_back(target);
        if (c.dialog == Dialog::Broken) main.answers.push_back(broken);
        if (c.dialog == Dialog::Cancel) main.answers.push_back("");
        TScriptedMessageBoxes script;
        // An answer is queued just for the cases that expect a question, so 0 can stand for none.
        if (c.answer) script.Answer(c.answer);

        EXPECT_EQ(ctr.QueryClose(main, doc), c.allowed);

        const auto& shown = script.Messages();
        // Yes with a broken path gives 1 + 1 = 2 boxes, a plain No gives 1, and an unchanged plan
        // gives 0.
        const std::size_t expected = (c.answer ? 1u : 0u) + (c.failureShown ? 1u : 0u);
        ASSERT_EQ(shown.size(), expected);
        if (c.answer) {
            EXPECT_EQ(shown[0].Text, u"是否保存caption?");
            EXPECT_EQ(shown[0].Caption, msg::CaptionExit);
            // The mask leaves out the icon and the default button, so that just the set of buttons
            // is compared.
            EXPECT_EQ(shown[0].Flags & MB_BUTTONMASK, MB_YESNOCANCEL);
        }
        if (c.failureShown) {
            EXPECT_EQ(shown.back().Text.rfind(msg::SaveFileFailed, 0), 0u);
        }
        EXPECT_EQ(main.saveDialogs, c.dialog == Dialog::None ? 0 : 1);
        EXPECT_EQ(std::filesystem::exists(target), c.written);
        if (c.written) {
            // Loading the file again shows that it holds a whole plan; its mere existence would
            // also fit a write that broke off.
            Tpertgra back;
            EXPECT_TRUE(TPertHeader(&back).LoadFromFile(target));
            EXPECT_FALSE(doc.plan->IsModified());
            EXPECT_EQ(doc.plan->GetFileName(), target);
        } else if (c.answer == IDYES) {
            // Nothing was written: the document keeps its name and flags.
            EXPECT_EQ(doc.plan->GetFileName(), nameBefore);
            EXPECT_EQ(doc.plan->HasBeenSaved(), savedBefore);
            EXPECT_EQ(doc.plan->IsModified(), c.modified);
            EXPECT_EQ(doc.caption, "caption");
        }
    }
}

TEST_F(MainWindowCtr, FailedSaveKeepsTheOldFileNameCaptionAndRecentList)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    const std::string path = dir.File("plan.prt");
    const std::string before = ReadAll(path);
    // A folder where the file should be makes every write fail.
    const std::string blocked = dir.File("blocked.prt");
    std::filesystem::create_directory(blocked);
    // The dialog returns the blocked path, so the failure comes from the write and not from a
    // cancelled choice.
    main.answers = {blocked};
    doc.plan->SetModified(true);
    EXPECT_FALSE(ctr.SaveAs(main, &doc));
    EXPECT_EQ(doc.caption, path);
    EXPECT_EQ(doc.plan->GetFileName(), path);
    EXPECT_TRUE(doc.plan->IsModified());
    // Opening the copy has already recorded a file, so the list need not be empty; the failed path
    // just must not lead it.
    EXPECT_TRUE(ctr.RecentFiles().Entries().empty() ||
                ctr.RecentFiles().Entries().front() != platform::Utf8ToUtf16(blocked));
    EXPECT_EQ(ReadAll(path), before);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // The message names the path that could not be written, not the document's own file.
    EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(msg::SaveFileFailed) + u"\n" + platform::Utf8ToUtf16(blocked));
}

TEST_F(MainWindowCtr, SavingOverAReadOnlyPlanIsRefusedWithTheMessage)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    const std::string path = dir.File("plan.prt");
    const std::string before = ReadAll(path);
    // Takes write permission from everyone. The plan keeps its name and Save goes straight to that
    // file, so no dialog is involved.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // A different title makes sure that a save that got through would change the bytes compared
    // below.
    doc.plan->SetTitle("changed");
    doc.plan->SetModified(true);
    EXPECT_FALSE(ctr.Save(main, &doc));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(doc.plan->GetFileName(), path);
    EXPECT_TRUE(doc.plan->IsModified());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(msg::SaveFileFailed) + u"\n" + platform::Utf8ToUtf16(path));
}

TEST_F(MainWindowCtr, SaveWritesOverItsOwnFileAndSaveAsRenames)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    doc.plan->SetTitle("changed");
    doc.plan->SetModified(true);
    EXPECT_TRUE(ctr.Save(main, &doc));
    // A plan that came from a file is written back without asking for a name.
    EXPECT_EQ(main.saveDialogs, 0);
    EXPECT_FALSE(doc.plan->IsModified());
    EXPECT_EQ(doc.caption, dir.File("plan.prt"));

    main.answers = {dir.File("other.prt")};
    EXPECT_TRUE(ctr.SaveAs(main, &doc));
    EXPECT_EQ(doc.caption, dir.File("other.prt"));
    ASSERT_FALSE(ctr.RecentFiles().Entries().empty());
    EXPECT_EQ(ctr.RecentFiles().Entries().front(), platform::Utf8ToUtf16(dir.File("other.prt")));
    // Loaded into a second plan, so the title compared below comes from the new file and not from
    // memory.
    Tpertgra back;
    ASSERT_TRUE(TPertHeader(&back).LoadFromFile(dir.File("other.prt")));
    EXPECT_EQ(back.GetTitle(), "changed");

    // An empty name is a cancelled dialog. The caption must then stay at the name of the last
    // successful save.
    main.answers = {""};
    EXPECT_FALSE(ctr.SaveAs(main, &doc));
    EXPECT_EQ(doc.caption, dir.File("other.prt"));
}

// ---- opening ----

TEST_F(MainWindowCtr, OpenedPlanIsUnchangedAndCaptionedWithItsPath)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    EXPECT_EQ(doc.caption, dir.File("plan.prt"));
    EXPECT_FALSE(doc.plan->IsModified());
    // A lower bound, as opening may redraw more than once.
    EXPECT_GE(doc.redraws, 1);
    EXPECT_TRUE(doc.maximized);
    EXPECT_FALSE(doc.plan->IsEmpty());
}

TEST_F(MainWindowCtr, PathWithoutFileOpensAnEmptyPlanThatSavesThroughSaveAs)
{
    const std::string path = dir.File("none.prt");
    ASSERT_NE(ctr.OpenFile(main, path), nullptr);
    FakeDocument& doc = main.Doc(0);
    EXPECT_EQ(doc.caption, path);
    EXPECT_TRUE(doc.plan->IsEmpty());
    main.answers = {""};
    // The plan carries a path, but no file was read from it, so Save asks for a name as it would
    // for a new plan. The empty answer cancels, and the counter shows that the dialog did appear.
    EXPECT_FALSE(ctr.Save(main, &doc));
    EXPECT_EQ(main.saveDialogs, 1);
}

// Every way a window opens makes its plan, as shown, the first state of its
// history, so that the first change can be taken back.
TEST_F(MainWindowCtr, OpenedAndNewPlansAreTheFirstStateOfTheirHistory)
{
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"file", [&] { OpenSampleCopy("plan.prt"); }},
        {"path without file", [&] { ctr.OpenFile(main, dir.File("none.prt")); }},
        {"new plan", [&] { ctr.NewDocument(main); }},
    };
    for (const auto& c : cases) {
        c.open();
        // The windows of earlier cases stay open, so the one just made is the last.
        FakeDocument& doc = main.Doc(main.GetDocumentCount() - 1);
        EXPECT_EQ(doc.historyStarts, 1) << c.name;
        ASSERT_NE(doc.historyStart, nullptr) << c.name;
        // Compares contents with the plan in the window: a state recorded before the plan was
        // ready would differ.
        EXPECT_TRUE(doc.historyStart->IsEqual(doc.plan.get())) << c.name;
    }
}

TEST_F(MainWindowCtr, DamagedFileOpensNoWindow)
{
    std::string bytes = ReadAll(SamplePath());
    bytes.back() ^= 0x01; // the length trailer no longer matches
    WriteAll(dir.File("bad.prt"), bytes);
    main.answers = {dir.File("bad.prt")};
    ctr.OpenWithDialog(main);
    EXPECT_EQ(main.GetDocumentCount(), 0);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].Text, msg::DamagedFile);
    // Not recorded: the list would only lead to it again.
    EXPECT_TRUE(ctr.RecentFiles().Entries().empty());
    EXPECT_EQ(main.recentUpdates, 0);
}

// Every open command records a plan it read from its file, and the File menu
// shows the list at once; what did not open a file is not recorded.
TEST_F(MainWindowCtr, RecentFilesHoldWhatOpenedAndTheMenuFollowsAtOnce)
{
    std::filesystem::copy_file(SamplePath(), dir.File("a.prt"));
    std::filesystem::copy_file(SamplePath(), dir.File("b.prt"));
    std::string bytes = ReadAll(SamplePath());
    bytes.back() ^= 0x01;
    WriteAll(dir.File("bad.prt"), bytes);
    // The command that opens the file: the ordinary dialog, an entry of the recent list, or the
    // dialog for samples.
    enum class How { Dialog, Recent, Sample };
    struct Case {
        const char* name;
        How how;
        const char* file; // in the test folder; "" cancels the dialog
        bool opens;
        std::vector<const char*> recent; // the list afterwards, most recent first
    };
    // One session: each case starts from the list the one before left.
    const Case cases[] = {
        {"opened by the dialog", How::Dialog, "a.prt", true, {"a.prt"}},
        {"damaged", How::Dialog, "bad.prt", false, {"a.prt"}},
        {"a path naming no file", How::Dialog, "none.prt", true, {"a.prt"}},
        {"cancelled", How::Dialog, "", false, {"a.prt"}},
        {"from the samples' dialog", How::Sample, "b.prt", true, {"b.prt", "a.prt"}},
        {"reopened from the menu: to the front, no gap", How::Recent, "a.prt", true, {"a.prt", "b.prt"}},
        {"damaged, from the menu", How::Recent, "bad.prt", false, {"a.prt", "b.prt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int windows = main.GetDocumentCount();
        // The cancelled case needs a truly empty answer; joining "" to the folder would yield a
        // path.
        const std::string path = *c.file ? dir.File(c.file) : std::string();
        // OpenRecentFile is given the path directly. An answer it leaves unused is replaced by the
        // next case.
        main.answers = {path};
        TScriptedMessageBoxes script;
        switch (c.how) {
        case How::Dialog: ctr.OpenWithDialog(main); break;
        case How::Recent: ctr.OpenRecentFile(main, path); break;
        case How::Sample: ctr.OpenSample(main); break;
        }
        // Opening a window and being recorded are separate results: none.prt adds a window, yet
        // the list still holds a.prt alone.
        EXPECT_EQ(main.GetDocumentCount(), windows + (c.opens ? 1 : 0));
        std::vector<UnicodeString> expected;
        for (const char* f : c.recent) expected.push_back(platform::Utf8ToUtf16(dir.File(f)));
        EXPECT_EQ(std::vector<UnicodeString>(ctr.RecentFiles().Entries().begin(), ctr.RecentFiles().Entries().end()),
                  expected);
        // The menu must have been given the same entries in the same order as the controller's
        // list.
        EXPECT_EQ(main.recentShown, expected);
        // The file holds the same list, without empty entries.
        const TIniFile ini(platform::GbkToUtf8(TPertInifile::GetIniFileName()));
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(ini.ReadString("menuname", std::to_string(i), ""), dir.File(c.recent[i]));
        // The key after the last entry holds "-1" as the end mark. With two files, keys 0 and 1
        // hold their paths and key 2 holds "-1".
        EXPECT_EQ(ini.ReadString("menuname", std::to_string(expected.size()), ""), "-1");
    }

    // Save As records its file the same way.
    main.answers = {dir.File("c.prt")};
    ASSERT_TRUE(ctr.SaveAs(main, &main.Doc(0)));
    ASSERT_FALSE(main.recentShown.empty());
    // The menu is checked here, not just the controller's list, so Save As must pass the new list
    // on at once.
    EXPECT_EQ(main.recentShown.front(), platform::Utf8ToUtf16(dir.File("c.prt")));
}

TEST_F(MainWindowCtr, SampleDialogStartsInTheSampleFolder)
{
    main.answers = {""};
    ctr.OpenSample(main);
    // Nothing creates this folder in the test, so the controller hands over the path whether or
    // not it exists.
    EXPECT_EQ(main.sampleFolder, platform::Utf8ToGbk(dir.Path() + "/Sample"));
    EXPECT_EQ(main.GetDocumentCount(), 0);
}

TEST_F(MainWindowCtr, NewPlanCaptionsCountOpenWindowsAndCancelChangesNothing)
{
    ctr.NewDocument(main);
    ASSERT_EQ(main.GetDocumentCount(), 1);
    EXPECT_EQ(main.Doc(0).caption, platform::Utf8ToGbk("进度图1"));
    // A new plan comes with the Add tool pressed, ready for drawing its first works.
    EXPECT_EQ(main.pressed, TPaletteTool::Add);
    EXPECT_FALSE(main.Doc(0).plan->IsModified());
    ctr.NewDocument(main);
    EXPECT_EQ(main.Doc(1).caption, platform::Utf8ToGbk("进度图2"));
    ctr.NewDocument(main);
    EXPECT_EQ(main.Doc(2).caption, platform::Utf8ToGbk("进度图3"));
    // Two windows remain, so the next caption is again number 3, the count of open windows plus
    // one, and now two windows carry it.
    main.docs.erase(main.docs.begin());
    ctr.NewDocument(main);
    EXPECT_EQ(main.Doc(2).caption, platform::Utf8ToGbk("进度图3")); // captions need not be unique

    // Makes the new-plan dialog answer Cancel. Group is pressed beforehand, so that a wrongly
    // pressed Add would show.
    main.newPlanOk = false;
    main.pressed = TPaletteTool::Group;
    ctr.NewDocument(main);
    EXPECT_EQ(main.GetDocumentCount(), 3);
    EXPECT_EQ(main.pressed, TPaletteTool::Group);
}

// ---- status bar ----

// The status bar shows the active window's plan: a window opened or created
// replaces what the window before had shown, and nothing shows without one.
TEST_F(MainWindowCtr, StatusBarShowsThePlanOfTheWindowOpenedLast)
{
    FakeDocument& first = OpenSampleCopy("plan.prt");
    EXPECT_EQ(first.summaries, 1);
    // Kept as a base, because opening a file may clear the bar more than once; the later checks
    // count from here.
    const int clears = main.statusClears;
    EXPECT_GE(clears, 1);
    ctr.NewDocument(main);
    ASSERT_EQ(main.GetDocumentCount(), 2);
    EXPECT_EQ(main.statusClears, clears + 1) << "the first plan's texts go";
    EXPECT_EQ(main.Doc(1).summaries, 1) << "the new plan's come";
    // The first window is not asked for its summary again when another one takes over.
    EXPECT_EQ(first.summaries, 1);

    main.docs.clear();
    ctr.ShowActiveStatus(main);
    // One clear came from the new plan and one from this call, hence 2 above the base. With no
    // window left, clearing is all there is to do.
    EXPECT_EQ(main.statusClears, clears + 2);
}

// ---- help ----

TEST_F(MainWindowCtr, HelpOpensTheManualOrSaysWhyNot)
{
    const std::string manual = TPertMainfmCtr::ManualPath();
    EXPECT_EQ(manual.rfind(dir.Path() + "/", 0), 0u) << "beside the program";
    struct Case {
        const char* name;
        bool present;
        bool opens; // what the desktop's handler answers
        // Null when no message is expected.
        const char16_t* message;
    };
    const Case cases[] = {
        {"missing", false, true, msg::ManualMissing},
        {"present, nothing opens it", true, false, msg::ManualNotOpened},
        {"present and opened", true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so the state of the file is set afresh each time. Removing a
        // file that does not exist is no error.
        if (c.present) WriteAll(manual, "manual");
        else std::filesystem::remove(manual);
        std::vector<std::string> opened;
        const platform::TUrlHandler previous = platform::SetUrlHandler([&](const std::string& url) {
            opened.push_back(url);
            return c.opens;
        });
        TScriptedMessageBoxes script;
        ctr.ShowManual();
        // Put back before the checks, since the handler refers to variables of this loop pass and
        // a failed ASSERT would leave the test at once.
        platform::SetUrlHandler(previous);
        // A missing manual is noticed before the desktop is asked, so the handler is not called at
        // all.
        EXPECT_EQ(opened.size(), c.present ? 1u : 0u);
        if (!c.message) {
            EXPECT_TRUE(script.Messages().empty());
            continue;
        }
        ASSERT_EQ(script.Messages().size(), 1u);
        EXPECT_EQ(script.Messages()[0].Text, UnicodeString(c.message) + u"\n" + platform::Utf8ToUtf16(manual));
        EXPECT_EQ(script.Messages()[0].Caption, msg::CaptionWarning);
    }
}

// ---- views ----

TEST_F(MainWindowCtr, PaletteSwitchKeepsAToolBothPalettesOffer)
{
    struct Case {
        TPaletteTool pressed;
        int view;
        TPaletteTool after;
    };
    // A tool that the target view's palette lacks falls back to Select: BlankRow survives the
    // switch to view 2 but not the one to view 0.
    const Case cases[] = {
        {TPaletteTool::Exchange, 0, TPaletteTool::Select},   {TPaletteTool::Group, 0, TPaletteTool::Group},
        {TPaletteTool::ChildWork, 1, TPaletteTool::Select},  {TPaletteTool::Annotation, 1, TPaletteTool::Annotation},
        {TPaletteTool::BlankRow, 2, TPaletteTool::BlankRow}, {TPaletteTool::BlankRow, 0, TPaletteTool::Select},
    };
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    for (const Case& c : cases) {
        main.pressed = c.pressed;
        ctr.SwitchView(main, doc.plan.get(), c.view);
        EXPECT_EQ(main.pressed, c.after);
        EXPECT_EQ(doc.plan->GetViewKind(), c.view);
        // Views 1 and 2 share one palette size and one button text; view 0 has its own.
        EXPECT_EQ(main.palette.size(), c.view == 0 ? 9u : 13u);
        EXPECT_EQ(main.viewButton, c.view == 0 ? u"网络图" : u"横道图");
    }
    // The resource view keeps the palette it had.
    main.palette.clear();
    ctr.SwitchView(main, doc.plan.get(), 3);
    // The list was emptied before the switch, so finding it still empty proves that no palette was
    // set.
    EXPECT_TRUE(main.palette.empty());
}

TEST_F(MainWindowCtr, ViewButtonFromEachView)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    struct Case {
        int from; // view kind before; 3 entered from the view in `before`
        int before;
        int to;
    };
    // From view 3 the button leads to the opposite of the view before it: 3 entered from 1 goes to
    // 0, and 3 entered from 0 goes to 1. Views 1 and 2 both go to 0.
    const Case cases[] = {{0, 0, 1}, {1, 1, 0}, {2, 2, 0}, {3, 1, 0}, {3, 0, 1}};
    for (const Case& c : cases) {
        // Both kinds are set in turn, so that the plan has passed through the earlier view before
        // the button is used.
        doc.plan->SetViewKind(c.before);
        doc.plan->SetViewKind(c.from);
        ctr.ToggleGanttView(main);
        EXPECT_EQ(doc.plan->GetViewKind(), c.to) << c.from << " after " << c.before;
    }
}

TEST_F(MainWindowCtr, ViewMenusLeaveAnEmptyPlanAlone)
{
    ASSERT_NE(ctr.OpenFile(main, dir.File("none.prt")), nullptr);
    const int kind = main.Doc(0).plan->GetViewKind();
    ctr.ShowView(main, 0);
    EXPECT_EQ(main.Doc(0).plan->GetViewKind(), kind);
    // The kind alone could not show a refusal if the plan was already in view 0; the missing
    // recompute does.
    EXPECT_EQ(main.Doc(0).recomputes, 0);
}

TEST_F(MainWindowCtr, NormalZoomComesBackToExactlyOneHundred)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    // Values on both sides of 100, so that the way back is tried both enlarging and shrinking.
    for (double zoom : {50.0, 73.3, 150.0, 200.0}) {
        doc.zoom = zoom;
        ctr.ZoomNormalButton(main);
        EXPECT_DOUBLE_EQ(doc.zoom, 100.0) << zoom;
        EXPECT_TRUE(main.zoomDown);
    }
}

// ---- rulers and the days-per-step selector ----

TEST_F(MainWindowCtr, DaysPerStepTable)
{
    // Index 8 is the entry for the selected works and yields 1. Indexes outside 0 to 8, tried
    // below with -1 and 9, yield 1 as well.
    const int expected[] = {1, 2, 3, 4, 5, 10, 15, 30, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(TPertMainfmCtr::DaysPerStepAt(i), expected[i]) << i;
    EXPECT_EQ(TPertMainfmCtr::DaysPerStepAt(-1), 1);
    EXPECT_EQ(TPertMainfmCtr::DaysPerStepAt(9), 1);
    EXPECT_EQ(std::u16string(TPertMainfmCtr::DaysPerStepEntries()[8]), u"选中的工作");
}

TEST_F(MainWindowCtr, RulerButtonsActOnTheSelectedSpanOnlyAtTheLastEntry)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    Tpertgra& plan = *doc.plan;
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    ASSERT_FALSE(works.empty());
    double spanStart = 0, spanEnd = 0;
    struct Case {
        int index;
        bool select;
        bool span;
    };
    // The selected span counts just when index 8 meets a selection. Index 8 without a selection,
    // and the other indexes with one, give -1 for both ends.
    const Case cases[] = {{8, true, true}, {8, false, false}, {6, true, false}, {0, true, false}};
    for (const Case& c : cases) {
        plan.ClearSelection();
        if (c.select) plan.SelectOnlyWork(works[0]);
        // Starting from 0 shows that RulerRange itself writes the -1 values when there is no
        // range.
        double start = 0, end = 0;
        TPertMainfmCtr::RulerRange(plan, c.index, start, end);
        if (c.span) {
            ASSERT_TRUE(plan.GetSelectedTimeSpan(spanStart, spanEnd));
            EXPECT_EQ(start, spanStart);
            EXPECT_EQ(end, spanEnd);
        } else {
            EXPECT_EQ(start, -1.0);
            EXPECT_EQ(end, -1.0);
        }
    }
}

TEST_F(MainWindowCtr, RulerReleaseOffTheButtonDoesNothingAndShiftStepsCoarser)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    Tpertgra& plan = *doc.plan;
    const double before = plan.GetScaleAt(0.5);
    // The numbers are the point of release followed by the button's size. Here x = 30 lies beyond
    // the width of 24; in the next call y = -1 lies above the top edge. Neither may touch the
    // scale or the modified flag.
    ctr.StretchTimeAxis(main, false, 30, 5, 24, 22);
    ctr.StretchTimeAxis(main, false, 5, -1, 24, 22);
    EXPECT_EQ(plan.GetScaleAt(0.5), before);
    EXPECT_EQ(doc.relayouts, 0);
    EXPECT_FALSE(plan.IsModified());

    // The coarse step stretches more than the fine one.
    std::unique_ptr<Tpertgra> fine(plan.Clone());
    // Both clones start from the scale the plan has now, so they must be made before it is
    // stretched. One is stretched by 50 and the other by 200 with no range given, to serve as the
    // expected results.
    std::unique_ptr<Tpertgra> coarse(plan.Clone());
    fine->IncreaseRangeScale(-1, -1, 50.0);
    coarse->IncreaseRangeScale(-1, -1, 200.0);
    // The far corner (24, 22) still counts as on the button, so the edges belong to it. The true
    // argument is the Shift state and selects the coarse step.
    ctr.StretchTimeAxis(main, true, 24, 22, 24, 22);
    EXPECT_EQ(plan.GetScaleAt(0.5), coarse->GetScaleAt(0.5));
    // Rules out a chance match: if both steps gave the same scale, the check above would prove
    // nothing.
    EXPECT_NE(fine->GetScaleAt(0.5), coarse->GetScaleAt(0.5));
    EXPECT_TRUE(plan.IsModified());
    EXPECT_EQ(doc.relayouts, 1);
}

// ---- output ----

TEST_F(MainWindowCtr, PictureWriterByExtension)
{
    struct Case {
        const char* path;
        TPictureKind kind;
    };
    // Upper and lower case are treated alike, but the extension must be one of the four: "jpeg" is
    // not taken for "jpg". In "/a.jpg/p" the dot belongs to the folder, so the file has no
    // extension.
    const Case cases[] = {
        {"/a/p.wmf", TPictureKind::Wmf},   {"/a/p.EMF", TPictureKind::Emf},  {"p.bmp", TPictureKind::Bmp},
        {"/a/p.JPG", TPictureKind::Jpg},   {"/a/p.Jpg", TPictureKind::Jpg},  {"/a/p.png", TPictureKind::None},
        {"/a/p.jpeg", TPictureKind::None}, {"/a.jpg/p", TPictureKind::None}, {"/a/p", TPictureKind::None},
    };
    for (const Case& c : cases) EXPECT_EQ(TPertMainfmCtr::PictureKindOf(c.path), c.kind) << c.path;
}

TEST_F(MainWindowCtr, PictureWithAnotherExtensionIsRefusedNamingTheFour)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    main.answers = {dir.File("chart.png")};
    ctr.SavePicture(main);
    EXPECT_TRUE(main.pictures.empty());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    const UnicodeString& text = boxes.Messages()[0].Text;
    // Looks for each extension separately, so the rest of the wording is free to change.
    for (const char16_t* ext : {u"wmf", u"emf", u"bmp", u"jpg"}) EXPECT_NE(text.find(ext), UnicodeString::npos);
    EXPECT_EQ(doc.shrinks, 1);
    EXPECT_EQ(doc.recomputes, 1);

    main.answers = {dir.File("chart.JPG")};
    ctr.SavePicture(main);
    // The refused attempt left no entry, so the first picture is the one from this second call.
    ASSERT_EQ(main.pictures.size(), 1u);
    EXPECT_EQ(main.pictures[0].kind, TPictureKind::Jpg);
    double w = 0, h = 0;
    TPertMainfmCtr::PictureSize(*doc.plan, w, h);
    // The writer must receive exactly the size that PictureSize gives for the same plan.
    EXPECT_EQ(main.pictures[0].width, w);
    EXPECT_EQ(main.pictures[0].height, h);
}

TEST_F(MainWindowCtr, PictureSizeAddsOriginAndMarginOnBothSides)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    const Tpertgra& plan = *doc.plan;
    double w = 0, h = 0;
    TPertMainfmCtr::PictureSize(plan, w, h);
    const TPosition2D o = plan.GetOrigin();
    const double m = plan.GetGridMargin();
    // Origin and margin count once for each side: a drawing 100 wide with an origin of 10 and a
    // margin of 5 gives 100 + 20 + 10 = 130. The height follows the same rule, starting from the
    // total height of the content.
    EXPECT_DOUBLE_EQ(w, plan.GetDrawingWidth() + 2 * o.x + 2 * m);
    EXPECT_DOUBLE_EQ(h, plan.GetTotalHeight(plan.GetContentHeight(8)) + 2 * o.y + 2 * m);
}

TEST_F(MainWindowCtr, CopyKeepsOnlyWorksSharingTheFirstOnesParent)
{
    FakeDocument& doc = OpenSampleCopy("plan.prt");
    std::vector<Tedge*> top;
    doc.plan->GetWorks(top);
    // Ends up as the last top-level work with a child network that is not empty, or null when
    // there is none.
    Tedge* parent = nullptr;
    for (Tedge* w : top)
        if (w->GetSubNetwork() && !w->GetSubNetwork()->IsEmpty()) parent = w;
    ASSERT_NE(parent, nullptr) << "the sample has a child network";
    std::vector<Tedge*> inner;
    parent->GetSubNetwork()->GetWorks(inner);
    // The cases below use the first two inner works, so fewer would make them read past the end.
    ASSERT_GE(inner.size(), 2u);

    struct Case {
        const char* name;
        std::vector<Tedge*> selected;
        std::vector<Tedge*> copied;
    };
    // The first selected work sets the level, works with another parent are left out, and the
    // order of selection is kept: {inner[1], top[0], inner[0]} gives {inner[1], inner[0]}.
    const Case cases[] = {
        {"nothing selected", {}, {}},
        {"top level first", {top[0], inner[0], top[1], inner[1]}, {top[0], top[1]}},
        {"child plan first", {inner[1], top[0], inner[0]}, {inner[1], inner[0]}},
    };
    for (const Case& c : cases) EXPECT_EQ(TPertMainfmCtr::WorksToCopy(c.selected), c.copied) << c.name;

    doc.plan->ClearSelection();
    // Without a selection there is no buffer at all, rather than an empty plan, so callers have to
    // test for null.
    EXPECT_EQ(TPertMainfmCtr::BuildCopyBuffer(*doc.plan), nullptr);
    // This call replaces the selection and the next one extends it, so the order matters for
    // getting two works.
    doc.plan->SelectOnlyWork(top[0]);
    doc.plan->AddToSelection(top[1]);
    auto buffer = TPertMainfmCtr::BuildCopyBuffer(*doc.plan);
    ASSERT_NE(buffer, nullptr);
    std::vector<Tedge*> copied;
    buffer->GetWorks(copied);
    EXPECT_EQ(copied.size(), 2u);
}

TEST_F(MainWindowCtr, CommandsWithoutADocumentDoNothing)
{
    // The fixture opens no window, so these commands find no active document and have to return
    // without a dialog, a print or a message.
    ctr.ZoomInButton(main);
    ctr.ZoomOutButton(main);
    ctr.ZoomNormalButton(main);
    ctr.StretchTimeAxis(main, false, 1, 1, 10, 10);
    ctr.IncreaseRows(main);
    ctr.ApplyDaysPerStep(main, 3);
    ctr.SavePicture(main);
    ctr.Print(main);
    ctr.ShowView(main, 0);
    ctr.ToggleGanttView(main);
    ctr.SelectNetworkKind(main, 1);
    ctr.Undo(main);
    ctr.RestoreDefaults(main);
    // These two take the document as an argument, so its absence is passed as null; false tells
    // the caller that nothing was saved.
    EXPECT_FALSE(ctr.Save(main, nullptr));
    EXPECT_FALSE(ctr.SaveAs(main, nullptr));
    EXPECT_EQ(main.saveDialogs, 0);
    EXPECT_EQ(main.prints, 0);
    EXPECT_TRUE(boxes.Messages().empty());
}

} // namespace
