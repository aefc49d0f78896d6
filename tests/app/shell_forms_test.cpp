/*
 * Drives the splash screen, about box and update dialog as real widgets and checks their texts,
 * layout and side effects. The fixture points the program folder at a temporary one, so the splash
 * and about box are set up by writing an INI file or picture there before constructing them. Links
 * that a dialog opens go to a recording handler instead of a browser, and the test compares that
 * record with the expected list.
 */
#include "app/about_form.h"
#include "app/soft_name.h"
#include "app/soft_update_form.h"
#include "app/splash_form.h"

#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "platform/url_opener.h"
#include "tests/app/form_shots.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using testsupport::TempDir;
using testsupport::WriteAll;

class ShellForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        platform::SetProgramDirForTests(dir.Path());
        // Returning true reports the link as opened. The handler captures this, so it must not
        // stay installed after the fixture is gone; TearDown puts the earlier one back.
        previous = platform::SetUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        platform::SetUrlHandler(previous);
        platform::SetProgramDirForTests("");
    }
    TempDir dir;
    platform::TUrlHandler previous;
    std::vector<std::string> opened;
};

TEST_F(ShellForms, SplashShowsNameAndContactOnItsPanel)
{
    // The file holds GBK bytes while the label holds Unicode, so the comparison below also covers
    // the decoding.
    WriteAll(dir.File("zksoftname.ini"), "[softname]\r\nname=" + platform::Utf8ToGbk("施工网络计划") + "\r\n");
    Tfengmianfm splash;
    EXPECT_FALSE(splash.ShowsStartPicture());
    EXPECT_EQ(splash.Lbsoftname->text(), QStringLiteral("施工网络计划"));
    EXPECT_EQ(splash.Lbtel->text(), QString()); // no TEL section
    EXPECT_TRUE(SaveFormShot(splash, "splash_panel.png"));
}

TEST_F(ShellForms, StartPictureReplacesThePanelAndAnUnreadableOneIsSkipped)
{
    QImage picture(519, 347, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.File("ZkStart.jpg")), "JPG"));
    {
        Tfengmianfm splash;
        EXPECT_TRUE(splash.ShowsStartPicture());
        EXPECT_TRUE(SaveFormShot(splash, "splash_picture.png"));
    }
    WriteAll(dir.File("ZkStart.jpg"), "not a picture");
    Tfengmianfm splash; // constructs, and shows the built-in panel
    EXPECT_FALSE(splash.ShowsStartPicture());
}

TEST_F(ShellForms, ProgramWideSplashClosesOnce)
{
    ShowSplash();
    ASSERT_NE(CurrentSplash(), nullptr);
    QPointer<Tfengmianfm> splash = CurrentSplash();
    CloseSplash();
    EXPECT_EQ(CurrentSplash(), nullptr);
    // Deferred deletes are run by an event loop, and none is running here. Delivering them by hand
    // lets the QPointer turn null even if the splash was released with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    CloseSplash(); // later activations find nothing
}

TEST_F(ShellForms, AboutShowsTextsAndWritesTheVersionFileOnDoubleClick)
{
    WriteAll(dir.File("zksoftname.ini"), "[softname]\r\nname=X\r\n[TEL]\r\ntel=010-12345678\r\n");
    TAboutBoxfm about;
    about.show();
    EXPECT_EQ(about.softname->text(), QStringLiteral("X"));
    // The label is centred with integer division: a panel 300 wide and a label 41 wide give x =
    // 259 / 2 = 129.
    EXPECT_EQ(about.softname->x(), (about.Panel1->width() - about.softname->width()) / 2);
    EXPECT_EQ(about.lbTEL->text(), QStringLiteral("010-12345678"));
    EXPECT_EQ(about.Version->text().toStdString(), GetProgramVersionText());
    EXPECT_TRUE(SaveFormShot(about, "about_box.png"));
    EXPECT_FALSE(FileExists(dir.File("Ganttbanben.txt")));
    // sendEvent delivers synchronously and takes no ownership, so the event can live on the stack
    // and the file can be checked right after it.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(20, 20), QPointF(20, 20),
                      about.Panel2->mapToGlobal(QPointF(20, 20)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(about.Panel2, &click);
    EXPECT_TRUE(FileExists(dir.File("Ganttbanben.txt")));
    about.Closebut->click();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(ShellForms, UpdateDialogOpensCheckedLinksAndCloses)
{
    struct Case {
        bool download;
        std::string link;
        std::vector<std::string> opened;
    } cases[] = {
        {false, "https://example.com/news", {"https://example.com/news"}},
        {true, "https://example.com/setup.zip", {"https://example.com/setup.zip"}},
        {true, "file:///tmp/setup.sh", {}}, // refused by the scheme check, the dialog still closes
    };
    bool shot = false;
    for (const Case& c : cases) {
        opened.clear();
        TfmSoftUpdate dialog(c.download ? "https://example.com/" : c.link, c.download ? c.link : "");
        dialog.show();
        if (!shot) shot = SaveFormShot(dialog, "soft_update.png");
        // Both links are shown whole, inside the dialog.
        for (QPushButton* link : {dialog.btnHttp, dialog.btnDownloadfile}) {
            EXPECT_GE(link->width(), link->sizeHint().width()) << c.link;
            EXPECT_LE(link->geometry().right(), dialog.width()) << c.link;
        }
        (c.download ? dialog.btnDownloadfile : dialog.btnHttp)->click();
        EXPECT_EQ(opened, c.opened) << c.link;
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(shot);
}

} // namespace
