// The custom resource dialog driven with keys and the mouse offscreen: a new
// number over a span with rest days, the same number entered again, a number
// committed with Enter, and the refused cases, each leaving the dialog open
// and the plan as it was.
#include "dialogs/resources/custom_resource_form.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Two works of 10 days over a rest weekend (days 5 and 6); the table holds
// the project's days, as after a paint.
struct Site {
    Tpertgra plan;
    Site()
    {
        testsupport::EnsureQtApp();
        PlanBuilder b(plan);
        b.Calendar({{5, 6}});
        plan.SetViewKind(1);
        b.Nodes(3);
        Tedge* dig = b.Work(0, 1, 10.0);
        b.Work(1, 2, 10.0);
        Trecsource use;
        use.Number = "3";
        dig->GetWorkdata()->resourceUses = {use};
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
        plan.ResizeCustomResourceDays(0, static_cast<std::int32_t>(plan.GetCalendarLength()));
    }
    // Amount of the number's use on the day; -1 when the day has none.
    double AmountOn(int day, const std::string& number) const
    {
        for (Trecsource* u = plan.GetCustomResources().at(day); u; u = u->GetNext())
            if (u->Number == number) return u->DayAmount;
        return -1.0;
    }
    std::vector<int> DaysOf(const std::string& number) const
    {
        std::vector<int> days;
        const std::vector<Trecsource*> table = plan.GetCustomResources();
        for (std::size_t d = 0; d < table.size(); ++d)
            for (Trecsource* u = table[d]; u; u = u->GetNext())
                if (u->Number == number) days.push_back(static_cast<int>(d));
        return days;
    }
};

QDateTime DayAt(int day, int hour = 9) { return QDateTime(QDate(2024, 1, 1).addDays(day), QTime(hour, 0)); }

struct Entry {
    int first = 0;
    int last = 0;
    const char* number = "";
    const char* name = "";
    const char* amount = "";
    const char* unit = "";
    bool enter = false; // commit with Enter in the number box instead of leaving it
};

// Fills the dialog as a user would and presses OK (or Enter); answers whether
// it closed with OK, and leaves what stayed in the amount box.
bool Enter(Site& site, const Entry& e, QString* amountLeft = nullptr, bool* stayedOpen = nullptr)
{
    TzresourcefmCtr ctr(static_cast<int>(site.plan.TimeToViewX(8.0)), 0, static_cast<int>(site.plan.TimeToViewX(2.0)),
                        0, &site.plan);
    Tzresourcefm form(ctr);
    bool open = false;
    QTimer::singleShot(0, &form, [&] {
        form.startdt->setDateTime(DayAt(e.first));
        form.enddt->setDateTime(DayAt(e.last));
        form.resnumbercob->setFocus();
        QTest::keyClicks(form.resnumbercob, QString::fromUtf8(e.number));
        if (!e.enter) form.resnamecob->setFocus();
        form.resnamecob->setEditText(QString::fromUtf8(e.name));
        form.resdanweicob->setEditText(QString::fromUtf8(e.unit));
        form.resdanweisledit->clear();
        QTest::keyClicks(form.resdanweisledit, QString::fromUtf8(e.amount));
        if (e.enter) {
            form.resnumbercob->setFocus();
            QTest::keyClick(form.resnumbercob, Qt::Key_Return);
        } else {
            QTest::mouseClick(form.okbtn, Qt::LeftButton);
        }
        open = form.isVisible();
        if (amountLeft) *amountLeft = form.resdanweisledit->text();
        if (open) form.reject();
    });
    const bool ok = form.exec() == QDialog::Accepted;
    if (stayedOpen) *stayedOpen = open;
    return ok;
}

} // namespace

TEST(CustomResourceDialog, ProposesTheDatesOfTheDragAndTheExistingNumbers)
{
    Site site;
    ASSERT_TRUE(Enter(site, {1, 2, "7", "Crane", "2", "t"}));
    // Far below the nodes: the dates come from the time axis alone.
    TzresourcefmCtr ctr(static_cast<int>(site.plan.TimeToViewX(4.5)), 5000,
                        static_cast<int>(site.plan.TimeToViewX(2.5)), 5000, &site.plan);
    Tzresourcefm form(ctr);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("自定义资源输入"));
    EXPECT_EQ(form.startdt->date(), QDate(2024, 1, 3));
    EXPECT_EQ(form.enddt->date(), QDate(2024, 1, 5));
    ASSERT_EQ(form.resnumbercob->count(), 1);
    EXPECT_EQ(form.resnumbercob->itemText(0), QStringLiteral("Z7"));
    ASSERT_EQ(form.resdanweicob->count(), 1);
    EXPECT_EQ(form.resdanweicob->itemText(0), QStringLiteral("t"));
    EXPECT_EQ(form.resnumbercob->currentText(), QString());
    EXPECT_EQ(form.resdanweisledit->text(), QStringLiteral("0"));
    // Choosing an existing number takes its name and unit.
    form.resnumbercob->setEditText(QStringLiteral("Z7"));
    EXPECT_EQ(form.resnamecob->currentText(), QStringLiteral("Crane"));
    EXPECT_EQ(form.resdanweicob->currentText(), QStringLiteral("t"));
}

TEST(CustomResourceDialog, FilesANewNumberOnEveryCalendarDayOfTheSpan)
{
    Site site;
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(Enter(site, {3, 8, "12", "Crane", "2", "t"}));
    EXPECT_TRUE(boxes.Texts().empty());
    // The rest days 5 and 6 are days of the span like any other.
    EXPECT_EQ(site.DaysOf("Z12"), (std::vector<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_DOUBLE_EQ(site.AmountOn(5, "Z12"), 2.0);
    const Trecsource* use = site.plan.GetCustomResources().at(3);
    EXPECT_EQ(use->NameSpec, "Crane");
    EXPECT_EQ(use->Unit, "t");
    EXPECT_EQ(site.plan.GetShownResources(), std::vector<std::string>{"Z12"});
}

TEST(CustomResourceDialog, TheSameNumberAgainRenamesEverywhereAndSetsTheAmountInItsSpan)
{
    Site site;
    ASSERT_TRUE(Enter(site, {3, 8, "Z12", "Crane", "2", "t"}));
    ASSERT_TRUE(Enter(site, {1, 2, "Z5", "Staff", "4", "p"}));
    ASSERT_TRUE(Enter(site, {7, 10, "Z12", "Big crane", "3.25", "set"}));
    EXPECT_EQ(site.DaysOf("Z12"), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    const struct {
        int day;
        double amount;
    } cases[] = {{3, 2.0}, {6, 2.0}, {7, 3.25}, {8, 3.25}, {10, 3.25}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(site.AmountOn(c.day, "Z12"), c.amount) << c.day;
    for (Trecsource* u : site.plan.FindResourceUses("Z12")) {
        EXPECT_EQ(u->NameSpec, "Big crane");
        EXPECT_EQ(u->Unit, "set");
    }
    EXPECT_DOUBLE_EQ(site.AmountOn(1, "Z5"), 4.0);
    EXPECT_EQ(site.plan.GetShownResources(), (std::vector<std::string>{"Z12", "Z5"}));
}

TEST(CustomResourceDialog, EnterCommitsTheNumberWithItsPrefix)
{
    Site site;
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"3", "Z3"}, {"z3", "Zz3"}, {"Z3", "Z3"}};
    for (const auto& c : cases) {
        Site s;
        ASSERT_TRUE(Enter(s, {2, 3, c.typed, "Crane", "1", "t", true})) << c.typed;
        EXPECT_EQ(s.DaysOf(c.stored), (std::vector<int>{2, 3})) << c.typed;
        EXPECT_EQ(s.plan.GetShownResources(), std::vector<std::string>{c.stored}) << c.typed;
    }
}

// Enter on the number of an existing resource, typed and not yet left,
// commits it as leaving the box does: its name and unit are taken over,
// never blanked on its days.
TEST(CustomResourceDialog, EnterOnAnExistingNumberKeepsItsNameAndUnit)
{
    Site site;
    ASSERT_TRUE(Enter(site, {3, 8, "12", "Crane", "2", "t"}));
    ASSERT_TRUE(Enter(site, {7, 10, "12", "", "3", "", true}));
    EXPECT_EQ(site.DaysOf("Z12"), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_DOUBLE_EQ(site.AmountOn(9, "Z12"), 3.0);
    for (Trecsource* u : site.plan.FindResourceUses("Z12")) {
        EXPECT_EQ(u->NameSpec, "Crane");
        EXPECT_EQ(u->Unit, "t");
    }
}

TEST(CustomResourceDialog, LeavingTheNumberBoxPrefixesItAndTakesTheResourceOver)
{
    Site site;
    ASSERT_TRUE(Enter(site, {1, 2, "12", "Crane", "2", "t"}));
    const struct {
        const char* typed;
        const char* left;
        const char* name; // taken over from the existing Z12, or what stays
    } cases[] = {{"12", "Z12", "Crane"}, {"Z12", "Z12", "Crane"}, {"z12", "Zz12", "typed"}, {"", "", "typed"}};
    for (const auto& c : cases) {
        TzresourcefmCtr ctr(0, 0, 0, 0, &site.plan);
        Tzresourcefm form(ctr);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.resnamecob->setEditText(QStringLiteral("typed"));
        form.resnumbercob->setFocus();
        QTest::keyClicks(form.resnumbercob, QString::fromUtf8(c.typed));
        form.resdanweisledit->setFocus();
        EXPECT_EQ(form.resnumbercob->currentText(), QString::fromUtf8(c.left)) << c.typed;
        EXPECT_EQ(form.resnamecob->currentText(), QString::fromUtf8(c.name)) << c.typed;
    }
}

TEST(CustomResourceDialog, RefusesAndStaysOpenWithNothingFiled)
{
    const struct {
        const char* name;
        Entry entry;
        const char* message;
    } cases[] = {
        {"empty number", {2, 3, "", "Crane", "1", "t"}, "资源编号不能为空!"},
        {"end before start", {5, 3, "1", "Crane", "1", "t"}, "开始时间需小于结束时间！"},
        {"wholly after the project", {40, 45, "1", "Crane", "1", "t"}, "所选时间不在工程工期内！"},
        {"wholly before the project", {-5, -2, "1", "Crane", "1", "t"}, "所选时间不在工程工期内！"},
    };
    for (const auto& c : cases) {
        Site site;
        TScriptedMessageBoxes boxes;
        bool open = false;
        EXPECT_FALSE(Enter(site, c.entry, nullptr, &open)) << c.name;
        EXPECT_TRUE(open) << c.name;
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(site.DaysOf("Z1").empty()) << c.name;
        EXPECT_TRUE(site.plan.GetShownResources().empty()) << c.name;
    }
}

TEST(CustomResourceDialog, RefusesANumberThatAWorkResourceHas)
{
    // Work resources carry plain numbers; a custom number given with its "Z"
    // never collides, so the collision needs a work resource numbered with one.
    Site site;
    Trecsource use;
    use.Number = "Z9";
    site.plan.GetNodes().front()->GetFirstWork()->GetWorkdata()->resourceUses.push_back(use);
    TScriptedMessageBoxes boxes;
    bool open = false;
    EXPECT_FALSE(Enter(site, {2, 3, "9", "Crane", "1", "t"}, nullptr, &open));
    EXPECT_TRUE(open);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"该资源编号已被工作资源使用!"});
    EXPECT_TRUE(site.plan.GetShownResources().empty());
}

TEST(CustomResourceDialog, AmountsThatAreNoNumberBecomeZero)
{
    const struct {
        const char* typed;
        const char* left;
        int messages;
    } cases[] = {{".", "0", 1}, {"1.5", "1.5", 0}, {"2a", "0", 1}};
    for (const auto& c : cases) {
        Site site;
        TScriptedMessageBoxes boxes;
        QString left;
        Enter(site, {2, 3, "1", "Crane", c.typed, "t"}, &left);
        EXPECT_EQ(static_cast<int>(boxes.Texts().size()), c.messages) << c.typed;
        for (const std::string& text : boxes.Texts()) EXPECT_EQ(text, "请输入一个数字") << c.typed;
        EXPECT_EQ(left, QString::fromUtf8(c.left)) << c.typed;
    }
}
