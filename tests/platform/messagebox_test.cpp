/*
 * Checks scripted message boxes: while a script object lives, MessageBox records the call in it
 * and returns a queued answer, or the default button's when none is queued.
 */
#include "platform/messagebox.h"

#include <gtest/gtest.h>

TEST(MessageBoxes, ScriptRecordsAndAnswers)
{
    TScriptedMessageBoxes script;
    // Answers must be queued before the box opens, since the call returns at once.
    script.Answer(IDNO);
    EXPECT_EQ(MessageBox(u"是否保存?", u"提示", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    // An empty queue answers with the default button.
    EXPECT_EQ(MessageBox(u"继续?", u"提示", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(u"完成", u"提示", MB_OK), IDOK);
    ASSERT_EQ(script.Messages().size(), 3u);
    EXPECT_EQ(script.Messages()[0].Caption, u"提示");
    EXPECT_EQ(script.Messages()[0].Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(script.Texts()[2], "完成");
}

TEST(MessageBoxes, ScriptsNestAndRestore)
{
    TScriptedMessageBoxes outer;
    {
        // The inner script takes the calls until its block ends, then the outer one gets them back
        // without having seen the inner message.
        TScriptedMessageBoxes inner;
        MessageBox(u"inner", u"", MB_OK);
        EXPECT_EQ(inner.Messages().size(), 1u);
    }
    MessageBox(u"outer", u"", MB_OK);
    ASSERT_EQ(outer.Messages().size(), 1u);
    EXPECT_EQ(outer.Texts()[0], "outer");
}

TEST(MessageBoxes, DefaultAnswers)
{
    const struct {
        unsigned flags;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
    };
    // The default button counts by position: the third of Yes, No, Cancel is Cancel.
    for (const auto& c : cases) EXPECT_EQ(DefaultMessageBoxAnswer(c.flags), c.answer) << c.flags;
}
