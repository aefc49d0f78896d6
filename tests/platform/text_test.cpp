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
    // Invalid and truncated sequences keep their bytes as U+DC00 plus the byte
    // and never stop the decoding.
    EXPECT_EQ(GbkToUtf16(std::string("a\xFF"
                                     "b")),
              UnicodeString(u"a") + char16_t(0xDCFF) + u"b");
    EXPECT_EQ(GbkToUtf16(std::string("a\xC3")), UnicodeString(u"a") + char16_t(0xDCC3));
    EXPECT_EQ(Utf16ToGbk(UnicodeString(u"a") + char16_t(0xDCFF) + u"b"), "a\xFF"
                                                                         "b");
}

TEST(GbkText, UserDefinedAreasAreThePrivateUseCharacters)
{
    // The code page's own table of its three user-defined areas: first and last
    // code of each, and the codes on either side of the unused trail byte 0x7F.
    const struct {
        unsigned code;
        char16_t character;
    } cases[] = {
        {0xAAA1, 0xE000}, {0xAAFE, 0xE05D}, {0xABA1, 0xE05E}, {0xAFFE, 0xE233}, {0xF8A1, 0xE234}, {0xFEFE, 0xE4C5},
        {0xA140, 0xE4C6}, {0xA17E, 0xE504}, {0xA180, 0xE505}, {0xA1A0, 0xE525}, {0xA240, 0xE526}, {0xA7A0, 0xE765},
    };
    for (const auto& c : cases) {
        const std::string bytes{static_cast<char>(c.code >> 8), static_cast<char>(c.code & 0xFF)};
        EXPECT_EQ(GbkToUtf16(bytes), UnicodeString(1, c.character)) << std::hex << c.code;
        EXPECT_EQ(Utf16ToGbk(UnicodeString(1, c.character)), bytes) << std::hex << c.code;
    }
}

TEST(GbkText, EveryByteSequenceComesBackWhole)
{
    // Every single byte and every pair of bytes, then pairs behind a lead byte
    // and a character, decoded and encoded again.
    auto roundTrip = [](const std::string& bytes) { return Utf16ToGbk(GbkToUtf16(bytes)) == bytes; };
    int failures = 0;
    for (int a = 0; a < 256; ++a) {
        if (!roundTrip(std::string(1, static_cast<char>(a)))) ++failures;
        for (int b = 0; b < 256; ++b) {
            const std::string pair{static_cast<char>(a), static_cast<char>(b)};
            if (!roundTrip(pair) || !roundTrip("\x81" + pair) || !roundTrip("\xCD\xF8" + pair)) {
                if (++failures < 10) ADD_FAILURE() << std::hex << a << " " << b;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(GbkText, Utf8Conversions)
{
    EXPECT_EQ(Utf16ToUtf8(u"工\U0001F600"), "工\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16("工\xF0\x9F\x98\x80"), u"工\U0001F600");
    EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");
}
