// The budget tree of the document window: an import shown as a tree, the
// selected item's quantity and resources, the chosen item, the busy window
// during an import and the table named on the command line.
#include "app/pertfm.h"

#include "app/file_dialogs.h"
#include "app/startup_rules.h"
#include "platform/messagebox.h"
#include "tests/support/test_support.h"
#include "tests/wordbook/budget_fixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>

using namespace budgetfixture;

namespace {

// Counts the progress panel's calls and runs a hook at each step.
class TProgressHost : public TDocumentHost {
public:
    // The parameter hides the member of the same name, so the assignment needs this->.
    void ShowProgress(int maximum) override
    {
        ++shown;
        this->maximum = maximum;
    }
    void StepProgress() override
    {
        ++steps;
        // The hook runs inside the import itself, which lets a test act on the window while it is
        // still busy.
        if (onStep) onStep();
    }
    void HideProgress() override { ++hidden; }
    int shown = 0, hidden = 0, steps = 0, maximum = -1;
    std::function<void()> onStep;
};

// The first column gives the row's role: a number from 1 up is a section of that level, 0 an item,
// a letter a resource of the item before it. So the root gets two sections, the first holds two
// items, and the first item has two resources. The last three columns are unit, price and
// quantity.
const std::vector<TDbfRow> kBudget = {{"1", "", "土方工程", "", "", ""},      {"0", "", "挖土方", "m3", "", "120.5"},
                                      {"A", "R1", "普工", "工日", "35", "3"}, {"B", "R2", "水泥", "t", "300", "1.25"},
                                      {"0", "", "回填", "m3", "", "80"},      {"1", "", "基础工程", "", "", ""}};

class DocumentBudget : public ::testing::Test {
protected:
    DocumentBudget()
    {
        testsupport::EnsureQtApp();
        window = std::make_unique<Tpertfm>(std::make_unique<Tpertgra>(), &host);
    }
    // The file dialog script is global and may capture a test's local variables, so it is cleared
    // before the next test can call it.
    ~DocumentBudget() override { SetFileDialogScript({}); }

    std::string Written(const std::string& name, const std::vector<TDbfRow>& rows)
    {
        WriteDbf(dir.File(name), rows);
        return dir.File(name);
    }
    QTreeWidgetItem* Item(const char* caption) const
    {
        // MatchRecursive without another match flag compares the whole caption at every depth. The
        // first hit is returned, so captions in the tables have to be unique.
        const auto found = window->BudgetTree()->findItems(QString::fromUtf8(caption), Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    testsupport::TempDir dir;
    TScriptedMessageBoxes boxes;
    // Members are destroyed in reverse order: the window goes first, while its host, the message
    // script and the folder still exist.
    TProgressHost host;
    std::unique_ptr<Tpertfm> window;
};

TEST_F(DocumentBudget, AnImportShowsTheTreeAndTheSelectedItemsQuantityAndResources)
{
    window->ImportBudgetFile(Written("budget.dbf", kBudget));
    QTreeWidget* tree = window->BudgetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("工程分项信息"));
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->childCount(), 2);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"数据读入完成！"});
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(host.hidden, 1);
    // One step for each of the six rows, sections and resources included.
    EXPECT_EQ(host.steps, 6);

    tree->setCurrentItem(Item("挖土方"));
    ASSERT_EQ(window->BudgetQuantityList()->topLevelItemCount(), 1);
    EXPECT_EQ(window->BudgetQuantityList()->topLevelItem(0)->text(0), QStringLiteral("120.5"));
    EXPECT_EQ(window->BudgetQuantityList()->topLevelItem(0)->text(1), QStringLiteral("m3"));
    QTreeWidget* resources = window->BudgetResourceList();
    ASSERT_EQ(resources->topLevelItemCount(), 2);
    // Index 1 is the second resource row, B in the table. Its quantity comes before unit and price
    // here, unlike in the file.
    const QTreeWidgetItem* row = resources->topLevelItem(1);
    EXPECT_EQ(row->text(0), QStringLiteral("水泥"));
    EXPECT_EQ(row->text(1), QStringLiteral("1.25"));
    EXPECT_EQ(row->text(2), QStringLiteral("t"));
    EXPECT_EQ(row->text(3), QStringLiteral("300"));

    // The root carries nothing: the lists stay as they were.
    tree->setCurrentItem(root);
    EXPECT_EQ(resources->topLevelItemCount(), 2);
    tree->setCurrentItem(Item("回填"));
    // An item without resources empties the list, whereas the root left the earlier rows standing.
    EXPECT_EQ(resources->topLevelItemCount(), 0);
    EXPECT_EQ(window->BudgetQuantityList()->topLevelItem(0)->text(0), QStringLiteral("80"));
}

TEST_F(DocumentBudget, ADoubleClickChoosesTheItemTheWorkDialogTakes)
{
    window->ImportBudgetFile(Written("budget.dbf", kBudget));
    QTreeWidget* tree = window->BudgetTree();
    QTreeWidgetItem* first = Item("挖土方");
    tree->setCurrentItem(first);
    // The handler takes no argument and works on the tree's current item, so that has to be set
    // first.
    window->TreegcDblClick();
    EXPECT_EQ(window->ChosenBudgetItem(), first);
    ASSERT_NE(window->ChosenBudgetData(), nullptr);
    EXPECT_EQ(platform::GbkToUtf8(window->ChosenBudgetData()->GetName()), "挖土方");
    EXPECT_EQ(window->ChosenBudgetData()->resourceUses.size(), 2u);
    // The role after UserRole holds the mark of the chosen item, 1 when chosen and 0 otherwise.
    EXPECT_EQ(first->data(0, Qt::UserRole + 1).toInt(), 1);

    QTreeWidgetItem* section = Item("土方工程");
    // Opened beforehand so that the check below can tell that choosing a section also folds it.
    section->setExpanded(true);
    tree->setCurrentItem(section);
    window->TreegcDblClick();
    // Only one item is chosen at a time: the new choice takes the mark off the old one.
    EXPECT_EQ(first->data(0, Qt::UserRole + 1).toInt(), 0);
    EXPECT_EQ(section->data(0, Qt::UserRole + 1).toInt(), 1);
    EXPECT_FALSE(section->isExpanded());

    window->ReleaseChosenBudgetItem();
    EXPECT_EQ(window->ChosenBudgetItem(), nullptr);
    EXPECT_EQ(section->data(0, Qt::UserRole + 1).toInt(), 0);

    // A new import forgets the chosen item with the tree it belonged to.
    tree->setCurrentItem(Item("回填"));
    window->TreegcDblClick();
    window->ImportBudgetFile(Written("other.dbf", {{"0", "", "别的", "", "", ""}}));
    EXPECT_EQ(window->ChosenBudgetItem(), nullptr);
    EXPECT_EQ(Item("回填"), nullptr);
    EXPECT_NE(Item("别的"), nullptr);
}

TEST_F(DocumentBudget, TheExtensionChoosesTheImportExactly)
{
    window->ImportBudgetFile(Written("budget.dbf", kBudget));
    // The content is a valid table each time, so only the name can keep it out. The comparison is
    // case-sensitive, and without the extension nothing is imported.
    for (const char* name : {"budget.DBF", "budget.txt", "budget"}) {
        window->ImportBudgetFile(Written(name, {{"0", "", "别的", "", "", ""}}));
        EXPECT_NE(Item("挖土方"), nullptr) << name;
    }
    // An Access file that is none, or none at all: said, and the tree stays.
    testsupport::WriteAll(dir.File("bad.mdb"), std::string(5000, '\x5A'));
    for (const char* name : {"bad.mdb", "none.MDB"}) {
        window->ImportBudgetFile(dir.File(name));
        EXPECT_EQ(boxes.Texts().back(), "不能读取该数据库！") << name;
        EXPECT_NE(Item("挖土方"), nullptr) << name;
    }
    // A failed import must also end the busy state, or the button would stay disabled for good.
    EXPECT_FALSE(window->IsBusy());
    EXPECT_TRUE(window->OpenBudgetButton()->isEnabled());
}

TEST_F(DocumentBudget, ASecondPressDuringAnImportDoesNothing)
{
    std::vector<TDbfRow> rows;
    for (int i = 0; i < 200; ++i) rows.push_back({"0", "", "项" + std::to_string(i), "", "", ""});
    const std::string first = Written("first.dbf", rows);
    const std::string second = Written("second.dbf", {{"0", "", "第二", "", "", ""}});
    int asked = 0;
    // A second question would be answered with the other file, so a press that got through would
    // show both in the count and in the tree.
    SetFileDialogScript([&](const TFileDialogRequest&) {
        ++asked;
        return QString::fromStdString(asked == 1 ? first : second);
    });
    int pressesDuring = 0;
    host.onStep = [&] {
        // Only the first of the 200 steps acts. The counter rises before anything else, so a
        // nested import that stepped again could not enter here twice.
        if (pressesDuring++ > 0) return;
        EXPECT_TRUE(window->IsBusy());
        EXPECT_FALSE(window->OpenBudgetButton()->isEnabled());
        EXPECT_FALSE(window->BudgetTree()->isEnabled());
        window->opengcxxbutClick();
        // The direct call passes by the disabled button and tests the import's own guard.
        window->ImportBudgetFile(second);
        QCloseEvent close;
        QApplication::sendEvent(window.get(), &close);
        EXPECT_FALSE(close.isAccepted()) << "a busy window refuses to close";
    };
    window->opengcxxbutClick();
    EXPECT_EQ(asked, 1);
    // Items with no section before them hang directly under the root.
    EXPECT_EQ(window->BudgetTree()->topLevelItem(0)->childCount(), 200);
    EXPECT_EQ(Item("第二"), nullptr);
    EXPECT_FALSE(window->IsBusy());
    EXPECT_TRUE(window->OpenBudgetButton()->isEnabled());
    EXPECT_EQ(window->OpenBudgetButton()->toolTip(), QStringLiteral("打开工程分项信息"));
}

TEST_F(DocumentBudget, ClosingFreesTheTree)
{
    window->ImportBudgetFile(Written("budget.dbf", kBudget));
    // With the plan unmodified, the close has no changes to ask about.
    window->GetPlan()->SetModified(false);
    window->close();
    EXPECT_EQ(window->BudgetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(window->ChosenBudgetData(), nullptr);
}

// Exit code 1: the deep table was not refused; 2: the earlier tree is gone.
[[noreturn]] void ImportADeepTableAndFreeTheWindow(const std::string& deep, const std::string& earlier)
{
    testsupport::EnsureQtApp();
    TScriptedMessageBoxes boxes;
    TDocumentHost host;
    auto window = std::make_unique<Tpertfm>(std::make_unique<Tpertgra>(), &host);
    window->show();
    window->ImportBudgetFile(earlier);
    window->ImportBudgetFile(deep);
    if (boxes.Texts().back() != "不能读取该数据库！") std::_Exit(1);
    // The two sections of the earlier table must still be there after the refusal.
    if (window->BudgetTree()->topLevelItem(0)->childCount() != 2) std::_Exit(2);
    // Freeing the window comes before the successful exit, so a crash in its destructor cannot end
    // with code 0.
    window.reset();
    std::_Exit(0);
}

// A table whose sections count up to 200 000 levels: the view would delete
// such a tree by recursion, past the end of the stack.
TEST(DocumentBudgetDepth, ATableOfAHundredThousandLevelsIsRefusedAndTheWindowClosesWhole)
{
    testsupport::TempDir dir;
    std::vector<TDbfRow> rows;
    for (int level = 1; level <= 200000; ++level) rows.push_back({std::to_string(level), "", "节", "", "", ""});
    WriteDbf(dir.File("deep.dbf"), rows);
    WriteDbf(dir.File("earlier.dbf"), kBudget);
    // A process of its own: a stack that overflows fails this test alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child process runs the test from its start, so it writes both
    // tables itself before it reaches this statement.
    EXPECT_EXIT(ImportADeepTableAndFreeTheWindow(dir.File("deep.dbf"), dir.File("earlier.dbf")),
                ::testing::ExitedWithCode(0), "");
}

TEST(DocumentBudgetStart, AWindowMadeAfterTheCommandLineNamedTheTableShowsItsTree)
{
    testsupport::EnsureQtApp();
    testsupport::TempDir dir;
    TScriptedMessageBoxes boxes;
    const std::string path = dir.File("sjms-wljh.dbf");
    WriteDbf(path, kBudget);
    TDocumentHost host;
    std::unique_ptr<Tpertfm> window;
    // The window is made inside the callback because it picks up the table's name while it is
    // being built.
    OpenCommandLine(
        {path}, [&](const std::string&) { window = std::make_unique<Tpertfm>(std::make_unique<Tpertgra>(), &host); });
    // The name is global. Left in place, it would make windows of later tests import the table
    // too.
    YusuanDbf.FileName.clear();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->BudgetTree()->topLevelItem(0)->childCount(), 2);
    EXPECT_FALSE(window->LeftPanel()->isHidden());
    EXPECT_EQ(window->LeftPanel()->currentIndex(), 1);
    EXPECT_FALSE(window->IsBusy());
    EXPECT_TRUE(testsupport::ReadAll(dir.File("wljhtmp.dbf")).size() > 0);
}

} // namespace
