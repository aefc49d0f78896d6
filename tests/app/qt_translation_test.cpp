// Qt's own dialogs speak Chinese once the translation is installed.
#include "app/qt_translation.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>

TEST(QtTranslation, StandardButtonsAndPrintDialogTextsAreChinese)
{
    testsupport::EnsureQtApp();
    QTranslator translator;
    // The translator stays in use by the application until it is removed below, so it must live
    // that long.
    ASSERT_TRUE(InstallQtTranslation(translator));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    // The text may carry a mnemonic and more characters, so the ampersand is dropped and just the
    // first character compared.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')).left(1), QStringLiteral("是"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("打印"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("打开"));
    // The rest of the tests see Qt's texts as they were.
    QCoreApplication::removeTranslator(&translator);
    // A new box is needed, since the buttons made earlier took their texts while the translation
    // was installed.
    QDialogButtonBox after(QDialogButtonBox::Cancel);
    EXPECT_EQ(after.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// Widgets made after start-up name months and days in Chinese; numbers keep
// their point.
TEST(QtTranslation, WidgetsNameMonthsAndDaysInChinese)
{
    testsupport::EnsureQtApp();
    // A copy of the default locale, put back at the end because the default holds for the whole
    // process.
    const QLocale before;
    InstallChineseLocale();
    {
        // Created after the locale is installed: a widget takes the default locale when it is
        // made. The block ends its life before the default is restored.
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2026, 12, 17));
        calendar.setCurrentPage(2026, 12);
        // Qt's internal name for the month button; if it is not found, the test stops before using
        // the pointer.
        const auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->text(), QStringLiteral("十二月"));
        // Day 1 is Monday in QLocale.
        EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
        EXPECT_EQ(calendar.locale().toString(2.5), QStringLiteral("2.5"));
    }
    QLocale::setDefault(before);
}
