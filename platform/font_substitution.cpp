/*
 * Looks a stored font name up in a fixed table and gives the family to show it with, or the name
 * itself when no row matches. Rows are tried in order and the first match wins.
 */
#include "platform/font_substitution.h"

#include <algorithm>

namespace {

struct Substitution {
    const char16_t* stored;
    const char16_t* installed;
};

// Song, Fang Song, Kai and Li styles have serifs; Hei and YaHei have none. The
// Latin faces are metric-compatible, so widths and wrapping stay as planned.
constexpr Substitution kTable[] = {
    {u"宋体", u"Noto Serif CJK SC"},        {u"新宋体", u"Noto Serif CJK SC"},
    {u"SimSun", u"Noto Serif CJK SC"},      {u"仿宋", u"Noto Serif CJK SC"},
    {u"仿宋_GB2312", u"Noto Serif CJK SC"}, {u"楷体", u"Noto Serif CJK SC"},
    {u"楷体_GB2312", u"Noto Serif CJK SC"}, {u"隶书", u"Noto Serif CJK SC"},
    {u"黑体", u"Noto Sans CJK SC"},         {u"SimHei", u"Noto Sans CJK SC"},
    {u"微软雅黑", u"Noto Sans CJK SC"},     {u"Microsoft YaHei", u"Noto Sans CJK SC"},
    {u"Arial", u"Liberation Sans"},         {u"Times New Roman", u"Liberation Serif"},
    {u"Courier New", u"Liberation Mono"},   {u"Tahoma", u"Tahoma"},
};

// Only A to Z change, so Chinese names must match exactly; "ARIAL" folds to "arial" and finds the
// Arial row.
char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameName(const UnicodeString& a, const char16_t* b)
{
    const UnicodeString other(b);
    // The sizes are compared first because std::equal reads as many characters from other as a
    // has.
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(),
                                                  [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

} // namespace

UnicodeString SubstituteFontName(const UnicodeString& name)
{
    for (const Substitution& s : kTable)
        if (SameName(name, s.stored)) return s.installed;
    return name;
}

std::vector<std::string> ExtraFontFiles()
{
    // The paths are returned without checking that the files exist.
    return {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};
}
