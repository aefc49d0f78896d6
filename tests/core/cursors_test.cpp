/*
 * Calls setters of the global PertCursor from a table and checks both ends of the path: the cursor
 * number the platform layer then reports and the override cursor Qt then shows. InstallQtCursors
 * has to run before the first setter, since the Qt half of the checks rests on it. The screen
 * cursor is state of the whole program, so the test ends by going back to the default and clearing
 * the hook.
 */
#include "core/globals.h"
#include "platform/qt/qt_cursor.h"
#include "tests/support/test_support.h"
#include "wordbook/yusuan_dbf.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>

TEST(Cursors, SettersAndTheirQtCursors)
{
    testsupport::EnsureQtApp();
    platform::InstallQtCursors();
    EXPECT_EQ(YusuanDbf.FileName, "");

    using Setter = void (TPertCurSor::*)() const;
    // Some numbers occur twice, such as crVSplit, but neighbouring rows never share one, so a
    // setter that did nothing would leave the previous row's number and fail.
    const struct {
        Setter set;
        int cursor;
        Qt::CursorShape shape;
    } cases[] = {
        {&TPertCurSor::SetDragCursor, crDrag, Qt::DragMoveCursor},
        {&TPertCurSor::SetHandCursor, crHandPoint, Qt::PointingHandCursor},
        {&TPertCurSor::SetSelectCursor, crCross, Qt::CrossCursor},
        {&TPertCurSor::SetWorkFrontCursor, crSizeNWSE, Qt::SizeFDiagCursor},
        {&TPertCurSor::SetWorkBackCursor, crSizeNESW, Qt::SizeBDiagCursor},
        {&TPertCurSor::SetWorkMoveCursor, crVSplit, Qt::SplitVCursor},
        {&TPertCurSor::SetGanttMoveCursor, crSizeAll, Qt::SizeAllCursor},
        {&TPertCurSor::SetGroupCursor, crIBeam, Qt::IBeamCursor},
        {&TPertCurSor::SetGroupLineCursor, crVSplit, Qt::SplitVCursor},
        {&TPertCurSor::SetAnnotationMoveCursor, crSizeAll, Qt::SizeAllCursor},
        {&TPertCurSor::SetAnnotationSizeCursor, crSizeNWSE, Qt::SizeFDiagCursor},
        {&TPertCurSor::SetSplitCursor, crHSplit, Qt::SplitHCursor},
        {&TPertCurSor::SetCellPrefixCursor, crCellPrefix, Qt::BitmapCursor},
        {&TPertCurSor::SetGanttBarCursor, crGanttBar, Qt::BitmapCursor},
        {&TPertCurSor::SetGanttLinkCursor, crGanttLink, Qt::BitmapCursor},
    };
    for (const auto& c : cases) {
        (PertCursor.*c.set)();
        EXPECT_EQ(platform::GetScreenCursor(), c.cursor);
        // Stops the test on null, because the next checks dereference the pointer.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), c.shape) << c.cursor;
        if (c.shape == Qt::BitmapCursor) {
            // The hot spot is the middle of the 32 by 32 picture.
            EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(16, 16));
            EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().size(), QSize(32, 32));
        }
    }
    PertCursor.SetDefaultCursor();
    EXPECT_EQ(platform::GetScreenCursor(), crDefault);
    // The default cursor takes the override away instead of setting an arrow as one.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The three pictures differ from each other.
    const QImage bar = platform::CustomQtCursor("GanttbarCur").pixmap().toImage();
    EXPECT_NE(bar, platform::CustomQtCursor("GanttLinkCur").pixmap().toImage());
    EXPECT_NE(bar, platform::CustomQtCursor("CELLPREFIXCUR").pixmap().toImage());
    // A name without a picture falls back to the arrow.
    EXPECT_EQ(platform::CustomQtCursor("unknown").shape(), Qt::ArrowCursor);
    platform::SetScreenCursorHook(nullptr);
}
