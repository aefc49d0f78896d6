/*
 * Checks how names complete from dictionary files while they are typed, first in the edit alone
 * and then as the cell editor of the resource grid. The first keys go to the edit, which opens a
 * popup with the matches; later keys go to the popup's own edit, and Enter there writes the chosen
 * name back. In the grid the name must then be committed before the unit is looked up, so the
 * dictionary has to outlive the grid.
 */
#include "dialogs/wordbook/wordbook_auto_search_form.h"
#include "dialogs/work/work_res_grid_ctr.h"
#include "dialogs/work/work_res_grid_form.h"

#include "tests/dialogs/typing.h"
#include "tests/wordbook/wordbook_fixture.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QTest>

namespace {

class WordbookEdit : public WordbookFiles {
protected:
    void SetUp() override
    {
        WordbookFiles::SetUp();
        testsupport::EnsureQtApp();
        // The row whose last value is 0 is never listed, and the row with 1 before a last 1 is
        // expected on top.
        Make(book.mainfile, {{"基础开挖", "m3", 0, 1},
                             {"基础垫层", "m3", 0, 1},
                             {"砖基础", "m3", 0, 1},
                             {"基础防水", "m2", 1, 1},
                             {"基础回填", "m3", 1, 0}});
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        // The window is the parent and deletes the edit, so the fixture keeps only a plain
        // pointer.
        edit = new TWordbookAutoSch(window.get());
        edit->SetWordbook(book);
        edit->SetBoundsRect(10, 20, 210, 41);
        window->show();
    }

    QStringList Listed() const
    {
        QStringList items;
        for (int i = 0; i < edit->PopupList->count(); ++i) items.push_back(edit->PopupList->item(i)->text());
        return items;
    }

    std::unique_ptr<QWidget> window;
    TWordbookAutoSch* edit = nullptr;
};

TEST_F(WordbookEdit, TypingListsTheDictionaryAndArrowsAndEnterPick)
{
    TypeText(edit, QStringLiteral("基础"));
    ASSERT_TRUE(edit->PopupOpen());
    EXPECT_EQ(Listed(), (QStringList{"基础防水", "基础开挖", "基础垫层", "砖基础"}));
    TypeText(edit->PopupEdit, QStringLiteral("开"));
    // The popup's edit carries on from the text typed so far, so the search is now for 基础开.
    // Backspace widens it to the four names again.
    EXPECT_EQ(Listed(), QStringList{"基础开挖"});
    edit->PopupEdit->backspace();
    EXPECT_EQ(Listed().size(), 4);
    QTest::keyClick(edit->PopupEdit, Qt::Key_Down);
    // The first Down reaches the top row and the second the row below it, 基础开挖.
    QTest::keyClick(edit->PopupEdit, Qt::Key_Down);
    QTest::keyClick(edit->PopupEdit, Qt::Key_Return);
    EXPECT_FALSE(edit->PopupOpen());
    EXPECT_EQ(edit->text(), QStringLiteral("基础开挖"));
    // A name added meanwhile shows at the next keystroke.
    book.AddCustomNames({{Gbk("基础梁"), Gbk("m3"), ""}});
    edit->clear();
    // The match may begin inside a name: 础梁 finds 基础梁, but not 砖基础.
    TypeText(edit, QStringLiteral("础梁"));
    EXPECT_EQ(Listed(), QStringList{"基础梁"});
}

TEST_F(WordbookEdit, WithoutDictionaryNothingOpens)
{
    std::filesystem::remove(Disk(book.mainfile));
    TypeText(edit, QStringLiteral("基础"));
    EXPECT_FALSE(edit->PopupOpen());
    // This edit was never given a dictionary. As a local object it is destroyed before the window,
    // which then no longer counts it among its children.
    TWordbookAutoSch unset(window.get());
    unset.SetBoundsRect(10, 60, 210, 81);
    TypeText(&unset, QStringLiteral("基础"));
    EXPECT_FALSE(unset.PopupOpen());
}

// Leaving the name of a resource row fills its empty unit from the material dictionary.
TEST_F(WordbookFiles, ResourceNameFillsItsUnitFromTheMaterials)
{
    // The second material has no unit at all, which must read as an empty cell, just like a name
    // the dictionary lacks.
    Make(materials.mainfile, {{"水泥", "t", 0, 1}, {"中砂", std::nullopt, 0, 1}}, "cltable");
    TDatabaseWordbook dictionary(materials);
    TGridWorkresCtr grid(&dictionary);
    const struct {
        const char16_t* name;
        const char16_t* unit;
    } cases[] = {{u"水泥", u"t"}, {u"中砂", u""}, {u"无此材料", u""}};
    int row = 1;
    for (const auto& c : cases) {
        grid.BeginEdit(TGridWorkresCtr::kNameColumn, row);
        grid.CommitName(c.name);
        EXPECT_EQ(grid.GetCell(TGridWorkresCtr::kUnitColumn, row), c.unit) << row;
        ++row;
    }
}

// The resource grid's name editor completes from the material dictionary, and
// the picked name brings its unit.
TEST_F(WordbookFiles, GridNamePickedByTypingGetsItsUnit)
{
    testsupport::EnsureQtApp();
    Make(materials.mainfile, {{"普通硅酸盐水泥", "t", 0, 1}, {"水泥砂浆", "m3", 0, 1}, {"中砂", "m3", 0, 1}},
         "cltable");
    TDatabaseWordbook dictionary(materials);
    TGridWorkresCtr rows(&dictionary);
    TGridWorkres grid(rows);
    grid.show();
    grid.setCurrentCell(0, TGridWorkresCtr::kNameColumn);
    grid.edit(grid.currentIndex());
    auto* edit = qobject_cast<TWordbookAutoSch*>(grid.indexWidget(grid.currentIndex()));
    // The cast gives null if the cell opened another kind of editor, so the test stops before
    // using it.
    ASSERT_NE(edit, nullptr);
    TypeText(edit, QStringLiteral("水泥"));
    ASSERT_TRUE(edit->PopupOpen());
    ASSERT_EQ(edit->PopupList->count(), 2);
    // Listed first although stored second: the typed text stands at its beginning, and in the
    // other name at its end.
    EXPECT_EQ(edit->PopupList->item(0)->text(), QStringLiteral("水泥砂浆"));
    QTest::keyClick(edit->PopupEdit, Qt::Key_Down);
    QTest::keyClick(edit->PopupEdit, Qt::Key_Down);
    QTest::keyClick(edit->PopupEdit, Qt::Key_Return);
    EXPECT_FALSE(edit->PopupOpen());
    EXPECT_EQ(edit->text(), QStringLiteral("普通硅酸盐水泥"));
    // Picking only fills the editor; this Enter commits the name to the grid.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QApplication::processEvents();
    // Row 0 of the widget is row 1 of the controller.
    EXPECT_EQ(rows.GetCell(TGridWorkresCtr::kNameColumn, 1), u"普通硅酸盐水泥");
    EXPECT_EQ(rows.GetCell(TGridWorkresCtr::kUnitColumn, 1), u"t");
}

} // namespace
