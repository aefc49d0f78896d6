// The platform's own dialogs (message boxes, page set-up, print) open over the
// window they were opened from, even one that stays on top of the others, as
// the print preview does.
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/qt/qt_messagebox.h"
#include "platform/qt/qt_printer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace {

struct Seen {
    QWidget* parent = nullptr;
    QString title;
    bool shown = false;
};

// Runs the action; the dialog it opens is looked at and closed.
Seen Look(const std::function<void()>& action)
{
    Seen seen;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen = {dialog->parentWidget(), dialog->windowTitle(), true};
            dialog->done(QDialog::Rejected);
        }
    });
    timer.start(0);
    action();
    return seen;
}

// A modal window that stays on top, as the print preview.
struct Preview {
    QDialog window;
    Preview()
    {
        window.setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
    }
};

} // namespace

TEST(DialogOwner, PrinterDialogsOpenOverThePreview)
{
    testsupport::EnsureQtApp();
    TQtPrinter printer(testsupport::TestOutputPath("dialog_owner.pdf"));
    Preview preview;
    for (TPrinterDialogKind kind : {TPrinterDialogKind::Setup, TPrinterDialogKind::Print}) {
        const Seen seen = Look([&] { printer.RunDialog(kind); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.parent, &preview.window) << (kind == TPrinterDialogKind::Setup ? "set-up" : "print");
    }
}

// A box the program gives no caption shows a blank title, not the program's name.
TEST(DialogOwner, MessageBoxesOpenOverThePreviewWithTheirCaption)
{
    testsupport::EnsureQtApp();
    QWidget mainWindow;
    TMessageBoxHandler previous = SetMessageBoxHandler(nullptr);
    platform::InstallQtMessageBox(&mainWindow);
    Preview preview;
    const struct {
        const char16_t* caption;
        QString title;
    } cases[] = {{u"警告", QStringLiteral("警告")}, {u"", QStringLiteral(" ")}};
    for (const auto& c : cases) {
        const Seen seen = Look([&] { MessageBox(u"请输入数字！", c.caption, MB_OK); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.parent, &preview.window);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_NE(seen.title, QApplication::applicationName());
    }
    SetMessageBoxHandler(std::move(previous));
}
