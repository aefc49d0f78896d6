#include "platform/text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(GbkText, ChineseBothWays)
{
    const UnicodeString text = u"网络图不能有回路！";
    const std::string gbk = Utf16ToGbk(text);
    // 网 is CD F8 in GBK, ！ (full-width) is A3 A1.
    ASSERT_EQ(gbk.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xCD);
    EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xF8);
    EXPECT_EQ(static_cast<unsigned char>(gbk[16]), 0xA3);
    EXPECT_EQ(static_cast<unsigned char>(gbk[17]), 0xA1);
    EXPECT_EQ(GbkToUtf16(gbk), text);
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk("工期 abc")), "工期 abc");
}

TEST(GbkText, EdgeCases)
{
    EXPECT_EQ(Utf16ToGbk(u""), "");
    EXPECT_EQ(GbkToUtf16(""), u"");
    // The euro sign is 0x80 in this code page.
    EXPECT_EQ(Utf16ToGbk(u"€"), std::string("\x80"));
    // Characters outside GBK become '?', the rest is kept; a surrogate pair is one character.
    EXPECT_EQ(Utf16ToGbk(u"a\u0E01b"), "a?b");
    EXPECT_EQ(Utf16ToGbk(u"a\U0001F600b"), "a?b");
    // Zero bytes pass through whole in both directions.
    EXPECT_EQ(Utf16ToGbk(UnicodeString(u"a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(GbkToUtf16(std::string("a\0b", 3)), UnicodeString(u"a\0b", 3));
    // Invalid and truncated sequences become U+FFFD and never stop the decoding.
    EXPECT_EQ(GbkToUtf16(std::string("a\xFF" "b")), u"a\uFFFDb");
    EXPECT_EQ(GbkToUtf16(std::string("a\xC3")), u"a\uFFFD");
}

TEST(GbkText, Utf8Conversions)
{
    EXPECT_EQ(Utf16ToUtf8(u"工\U0001F600"), "工\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16("工\xF0\x9F\x98\x80"), u"工\U0001F600");
    EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");
}
