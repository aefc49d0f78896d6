// The application object keeps the C library's numbers with a point: Qt gives
// the C library the user's locale when the application starts, and the
// libraries the program calls write numbers with printf (the workbook cells).
#include "app/exception_display.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Exit code 2: a number written with a comma; 3: the texts lost the user's locale.
[[noreturn]] void StartUnderTheCommaLocale()
{
    setenv("LC_ALL", testsupport::kDecimalCommaLocale, 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "pertplan-tests";
    static char* argv[] = {name, nullptr};
    TPertApplication app(argc, argv);
    char number[16];
    std::snprintf(number, sizeof number, "%g", 2.5);
    const char* texts = std::setlocale(LC_CTYPE, nullptr);
    if (std::strcmp(number, "2.5") != 0) std::_Exit(2);
    if (!texts || !std::strstr(texts, "de_DE")) std::_Exit(3);
    std::_Exit(0);
}

} // namespace

TEST(ApplicationLocale, NumbersKeepThePointTextsTheUsersLocale)
{
    {
        const testsupport::ScopedLocale comma(testsupport::kDecimalCommaLocale);
        if (!comma.Usable()) GTEST_SKIP() << comma.Missing();
    }
    // A process holds one application: it is made in a process of its own,
    // whose user's locale is one with a decimal comma.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartUnderTheCommaLocale(), ::testing::ExitedWithCode(0), "");
}
