/*
 * Checks the helpers that extend a string list, gather an object's descendants, run a hook over
 * captions and centre one widget in another. The caption and centring tests ask for the Qt
 * application first, because widgets cannot exist without one, while the collecting test uses bare
 * QObjects.
 */
#include "platform/qt/component_utils.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TEST(ComponentUtils, AddStringsAppendsInOrder)
{
    QStringList list{"a"};
    platform::AddStringsToList(list, {});
    EXPECT_EQ(list, QStringList{"a"});
    platform::AddStringsToList(list, {u"基础", u"b"});
    EXPECT_EQ(list, (QStringList{"a", "基础", "b"}));
}

// A form of a group holding a label and a button, an edit and an action.
struct TForm {
    TForm()
    {
        // Each child gets a parent, so destroying root deletes them all. The creation order is
        // also the order in which the caption test expects them.
        group = new QGroupBox("group", &root);
        label = new QLabel("label", group);
        button = new QPushButton("button", group);
        edit = new QLineEdit("edit", &root);
        action = new QAction("action", &root);
    }
    QWidget root;
    QGroupBox* group;
    QLabel* label;
    QPushButton* button;
    QLineEdit* edit;
    QAction* action;
};

TEST(ComponentUtils, CollectsDepthFirstEachBeforeWhatItOwns)
{
    QObject root;
    auto* a = new QObject(&root);
    auto* a1 = new QObject(a);
    auto* a11 = new QObject(a1);
    auto* a2 = new QObject(a);
    auto* b = new QObject(&root);
    std::vector<QObject*> all{&root};
    platform::CollectOwnedComponents(all, &root);
    // The caller puts root in the list itself. A branch is finished before its next sibling, so
    // a11 comes before a2.
    const std::vector<QObject*> expected = {&root, a, a1, a11, a2, b};
    EXPECT_EQ(all, expected);
}

TEST(ComponentUtils, EveryCaptionPassesTheHookOnce)
{
    testsupport::EnsureQtApp();
    TForm form;
    std::vector<QString> seen;
    platform::ReapplyComponentCaptions(&form.root, &seen, [](void* context, QObject*, QString& caption) {
        // The lambda captures nothing, so the vector travels through the context pointer.
        static_cast<std::vector<QString>*>(context)->push_back(caption);
        caption += "!";
    });
    EXPECT_EQ(seen, (std::vector<QString>{"group", "label", "button", "action"}));
    EXPECT_EQ(form.group->title(), "group!");
    EXPECT_EQ(form.label->text(), "label!");
    EXPECT_EQ(form.button->text(), "button!");
    EXPECT_EQ(form.action->text(), "action!");
    EXPECT_EQ(form.edit->text(), "edit") << "an edit's text is no caption";
}

TEST(ComponentUtils, CentresTheLeftEdgeTruncatingTowardZero)
{
    testsupport::EnsureQtApp();
    // Panel width, control width, expected left edge: (100 - 103) / 2 is -1.5 and gives -1, where
    // rounding down would give -2.
    const int cases[][3] = {{101, 40, 30}, {100, 103, -1}, {50, 50, 0}};
    for (const auto& c : cases) {
        QWidget panel;
        panel.resize(c[0], 20);
        QWidget control(&panel);
        control.setGeometry(7, 9, c[1], 10);
        platform::CenterControlInPanel(&control, &panel);
        EXPECT_EQ(control.pos(), QPoint(c[2], 9)) << c[0] << " " << c[1];
    }
}

} // namespace
