/*
 * Checks the rules for listing, renaming and deleting the user's own work names against a word
 * book held in memory. The dialog's controller fills a grid from the book, and renames and
 * deletions go directly to the book, so the grid must be loaded again to show them. The steps
 * build on one another, each starting from the names the previous one left.
 */
#include "dialogs/work/work_names_ctr.h"

#include "core/record_io.h"
#include "tests/dialogs/memory_wordbook.h"

#include <gtest/gtest.h>

namespace {

std::string G(const char16_t* text) { return ConvertToStdString(text); }

} // namespace

TEST(WorkNames, ListsRenamesAndDeletesUserAddedNames)
{
    TMemoryWordbook book;
    TfmworknameCtr dialog(book);
    TStringGridData grid;
    dialog.LoadCustomNames(grid);
    ASSERT_EQ(grid.GetRowCount(), 2) << "no names: the title and one empty row";
    EXPECT_EQ(grid.Cells[0][1], u"常用工作名称");
    EXPECT_EQ(grid.Cells[1][1], u"");

    // Only the first two are listed: an entry needs the first flag set and the second one clear.
    book.entries = {
        {G(u"挖土"), true, false}, {G(u"浇筑"), true, false}, {G(u"砌墙"), false, false}, {G(u"旧名"), true, true}};
    dialog.LoadCustomNames(grid);
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.Cells[2][1], u"浇筑");

    // Old name, typed name: the name the cell shows afterwards and whether the dictionary was asked.
    const struct {
        // The order of the cases matters, as the fourth is refused because the first has already
        // given that name away. A name that is merely unlisted still blocks a rename, but one
        // whose second flag is set can be taken again.
        const char16_t* from;
        const char16_t* typed;
        const char16_t* shown;
        bool renamed;
    } renames[] = {
        {u"挖土", u"  基坑开挖 ", u"基坑开挖", true},
        {u"浇筑", u"浇筑", u"浇筑", false},
        {u"浇筑", u"   ", u"浇筑", false},
        {u"浇筑", u"基坑开挖", u"浇筑", false},
        {u"浇筑", u"砌墙", u"浇筑", false},
        {u"浇筑", u"旧名", u"旧名", true},
    };
    for (const auto& r : renames) {
        // The book's counter runs on over all cases, so each case looks at the difference.
        const int before = book.renames;
        EXPECT_EQ(dialog.CommitRename(r.from, r.typed), r.shown) << G(r.typed);
        EXPECT_EQ(book.renames - before, r.renamed ? 1 : 0) << G(r.typed);
    }
    dialog.LoadCustomNames(grid);
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.Cells[1][1], u"基坑开挖");
    EXPECT_EQ(grid.Cells[2][1], u"旧名");

    dialog.DeleteName(u"基坑开挖");
    dialog.LoadCustomNames(grid);
    ASSERT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.Cells[1][1], u"旧名");
}
