// The print preview form offscreen, over a PDF printer: sheets laid out as the
// controller says, its buttons, magnification and wheel, and a picture of it
// under test-output/.
#include "app/print_preview_form.h"
#include "core/messages.h"
#include "core/zk_printer.h"
#include "platform/messagebox.h"
#include "platform/qt/qt_printer.h"
#include "platform/text.h"
#include "tests/app/form_shots.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QWheelEvent>

#include <cmath>

namespace {

// Margins of 10 mm on each side take 20 mm from the page in both directions, the 20 used in the
// expected page counts. Refresh follows the settings so that the plan is laid out before its size
// is asked.
void BuildPlan(Tpertgra& plan)
{
    BuildSitePlan(plan);
    plan.SetPrintSettings(10, 10, 10, 10);
    plan.Refresh(TPertDrawMode());
}

// A member of this type creates the Qt application while the members declared after it are still
// to be built.
struct QtApp {
    QtApp() { testsupport::EnsureQtApp(); }
};

// Members are built in the order declared, and zk keeps to that order too: it takes the address of
// printer, which must come first.
struct Fixture {
    QtApp app; // before the printer
    Tpertgra plan;
    TQtPrinter printer;
    TZkPrinter zk;
    // A larger print zoom makes the drawing larger on paper, so a test picks its number of pages
    // with it.
    explicit Fixture(int printZoom) : printer(TestOutputPath("preview_printer.pdf")), zk(&printer)
    {
        BuildPlan(plan);
        plan.metrics.printZoomX = plan.metrics.printZoomY = printZoom;
        // A4 with orientation 1, which is landscape here: the tests expect a width of 297 mm.
        // Orientation 0 gives 210 mm.
        zk.ApplyPaperSetup(TPaperSetup{9, 1});
    }
};

// Reads a pixel given in the child's coordinates. The image shows the whole form, so the point is
// mapped to the form first.
QRgb At(const QImage& image, QWidget& form, QWidget* child, int x, int y)
{
    const QPoint p = child->mapTo(&form, QPoint(x, y));
    return image.pixel(p);
}

} // namespace

TEST(PreviewForm, ShowsOneSheetPerPageWithMarginsAndShadows)
{
    Fixture f(330);
    Tpreviewfm form(&f.plan, f.zk);
    // Clears a maximised or similar state so that the size set next applies and the first sheet,
    // about 1122 pixels wide, fits in view.
    form.setWindowState(Qt::WindowNoState);
    form.resize(1500, 1000);
    ASSERT_TRUE(form.FormCreate());
    const TpreviewfmCtr& ctr = form.Controller();
    // The pages printing cuts the drawing into.
    double w = 0, h = 0;
    f.plan.GetDrawingSizeMM(w, h, kOutputPrintPreview);
    // A page carries its width less both margins, 297 - 20 = 277 mm. A drawing 300 mm wide would
    // need ceil(300 / 277) = 2 pages.
    EXPECT_EQ(ctr.PagesAcross, static_cast<int>(std::ceil(w / (f.zk.GetPageWidthMM() - 20))));
    EXPECT_EQ(ctr.PagesDown, static_cast<int>(std::ceil(h / (f.zk.GetPageHeightMM() - 20))));
    // With a single page the checks of the sheet layout would prove little.
    ASSERT_GE(ctr.PagesAcross * ctr.PagesDown, 2) << w << " x " << h << " mm";
    // A4 landscape at 96 pixels per inch.
    EXPECT_NEAR(ctr.PageWidth, 297 / 25.4 * 96, 1.5);
    EXPECT_NEAR(ctr.PageHeight, 210 / 25.4 * 96, 1.5);
    const TSize box = ctr.PaintBoxSize();
    EXPECT_EQ(form.previewimage->size(), QSize(box.cx, box.cy));
    EXPECT_EQ(form.Picture().size(), QSize(ctr.PictureSize().cx, ctr.PictureSize().cy));

    form.show();
    // Lets the pending show and layout events run before the form is grabbed.
    QApplication::processEvents();
    const QImage shot = form.grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(TestOutputPath("print_preview.png"))));
    const std::vector<TPreviewSheet> sheets = ctr.Sheets();
    ASSERT_EQ(sheets.size(), static_cast<std::size_t>(ctr.PagesAcross * ctr.PagesDown));
    const TPreviewSheet& s = sheets[0];
    // Inside the sheet's margin: white paper; on the shadow: black; beyond it: the grey box.
    EXPECT_EQ(At(shot, form, form.previewimage, s.Sheet.Left + 3, s.Sheet.Top + 3), qRgb(255, 255, 255));
    EXPECT_EQ(At(shot, form, form.previewimage, s.Sheet.Right + 3, s.Sheet.Top + 40), qRgb(0, 0, 0));
    EXPECT_EQ(At(shot, form, form.previewimage, s.Sheet.Left + 40, s.Sheet.Bottom + 3), qRgb(0, 0, 0));
    // 8 pixels out lies past the shadow but still inside the 10-pixel gap that the paint box keeps
    // beside each sheet. 40 pixels down stays clear of the shadow's start near the corner.
    EXPECT_EQ(At(shot, form, form.previewimage, s.Sheet.Right + 8, s.Sheet.Top + 40), qRgb(128, 128, 128));
    form.close();
}

TEST(PreviewForm, MagnificationAndTheWheel)
{
    Fixture f(160);
    Tpreviewfm form(&f.plan, f.zk);
    ASSERT_TRUE(form.FormCreate());
    const TSize full = form.Controller().PaintBoxSize();
    // Changing the combo box is enough: its signal makes the form rescale and resize the preview.
    form.cbbviewbili->setCurrentIndex(5); // 50%
    EXPECT_DOUBLE_EQ(form.Controller().Scale, 0.5);
    const TSize half = form.Controller().PaintBoxSize();
    // The gaps are taken off before halving and put back after. Two sheets of 1122.5 pixels give
    // 2265 in full, and (2265 - 20) / 2 + 20 = 1142 at half size.
    const int across = form.Controller().PagesAcross;
    // Sheets half as large, gaps still 10 pixels.
    EXPECT_NEAR(half.cx, (full.cx - 10 * across) / 2 + 10 * across, 1);
    EXPECT_EQ(form.previewimage->width(), half.cx);

    // Sends one notch of the wheel, 120 units and positive for up, straight to the viewport, where
    // a scroll area receives its wheel events.
    auto wheel = [&](bool up, Qt::KeyboardModifiers modifiers) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.scrollimage->viewport(), &e);
    };
    // Shift and down goes one entry on, from 50 % to 40 %, and the combo box must follow the
    // controller.
    wheel(false, Qt::ShiftModifier);
    EXPECT_EQ(form.cbbviewbili->currentIndex(), 6);
    EXPECT_DOUBLE_EQ(form.Controller().Scale, 0.4);
    form.cbbviewbili->setCurrentIndex(0);
    // Entry 0 is the largest and entry 9 the smallest magnification; a notch beyond either end
    // leaves the selection alone.
    wheel(true, Qt::ShiftModifier);
    EXPECT_EQ(form.cbbviewbili->currentIndex(), 0);
    form.cbbviewbili->setCurrentIndex(9);
    wheel(false, Qt::ShiftModifier);
    EXPECT_EQ(form.cbbviewbili->currentIndex(), 9);
}

TEST(PreviewForm, ButtonsRunTheirCommandsAndRebuild)
{
    Fixture f(100);
    Tpreviewfm form(&f.plan, f.zk);
    ASSERT_TRUE(form.FormCreate());
    std::vector<std::string> ran;
    // The form just emits requests. These handlers take the place of its owner and record which
    // request came, so no command changes the plan here.
    QObject::connect(&form, &Tpreviewfm::stretchTimeAxisRequested,
                     [&](bool coarse) { ran.push_back(coarse ? "stretch coarse" : "stretch"); });
    QObject::connect(&form, &Tpreviewfm::compressTimeAxisRequested, [&](bool) { ran.push_back("compress"); });
    QObject::connect(&form, &Tpreviewfm::increaseRowHeightRequested, [&] { ran.push_back("rows up"); });
    QObject::connect(&form, &Tpreviewfm::decreaseRowHeightRequested, [&] { ran.push_back("rows down"); });
    QObject::connect(&form, &Tpreviewfm::daysPerStepChosen,
                     [&](int days) { ran.push_back(std::to_string(days) + " days"); });
    QObject::connect(&form, &Tpreviewfm::printSettingsRequested, [&] { ran.push_back("settings"); });
    QObject::connect(&form, &Tpreviewfm::printRequested, [&] { ran.push_back("print"); });
    // The printer set-up turns the paper: the preview reads the page again.
    QObject::connect(&form, &Tpreviewfm::printerSetupRequested, [&] {
        ran.push_back("printer");
        f.zk.ApplyPaperSetup(TPaperSetup{9, 0});
    });
    // The click order fixes the order of the recorded names below.
    for (QPushButton* b : {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3, form.SpeedButton4, form.Printadjbut,
                           form.printerbut})
        b->click();
    // Emitted by hand, because setting the index from code does not raise activated, the signal
    // for a choice by the user. Entry 5 stands for 10 days.
    emit form.cbbScalestep->activated(5);
    EXPECT_EQ(
        ran, (std::vector<std::string>{"stretch", "compress", "rows up", "rows down", "settings", "print", "10 days"}));

    // Kept before the click, which replaces the page size.
    const double landscapeWidth = form.Controller().PageWidth;
    // The handler runs inside the click and turns the paper to portrait, so the form finds the new
    // page when it reads the size afterwards.
    form.printsetupbut->click();
    EXPECT_EQ(ran.back(), "printer");
    EXPECT_NEAR(form.Controller().PageWidth, 210 / 25.4 * 96, 1.5);
    EXPECT_GT(landscapeWidth, form.Controller().PageWidth);

    // Print zoom: larger by 2 per press, and more paper when the drawing grows.
    const int zoom = f.plan.GetDrawMetrics().printZoomX;
    const int pages = form.Controller().PagesAcross * form.Controller().PagesDown;
    // 100 presses of 2 each add 200, enough growth to need more pages than before.
    for (int i = 0; i < 100; ++i) form.SpeedButton6->click();
    EXPECT_EQ(f.plan.GetDrawMetrics().printZoomX, zoom + 200);
    EXPECT_GT(form.Controller().PagesAcross * form.Controller().PagesDown, pages);
    form.SpeedButton7->click();
    EXPECT_EQ(f.plan.GetDrawMetrics().printZoomX, zoom + 198);
    // The picture must have been rebuilt for the last zoom, not just the page counts.
    EXPECT_EQ(form.Picture().size(), QSize(form.Controller().PictureSize().cx, form.Controller().PictureSize().cy));
}

TEST(PreviewForm, RefusesWhenThePageCannotHoldTheDrawing)
{
    Fixture f(100);
    // 150 + 150 = 300 mm of side margins leave nothing of the 297 mm width.
    f.plan.SetPrintSettings(150, 10, 150, 10); // wider than A4 landscape
    Tpreviewfm form(&f.plan, f.zk);
    // Has to exist before FormCreate, which reports the refusal in a message box and returns
    // false.
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(form.FormCreate());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{platform::Utf16ToUtf8(msg::NoRoomBetweenMargins)});
}
