// Driving the real main window offscreen: file dialogs answered by a script,
// message boxes answered by a script, mouse and wheel events sent to the
// widgets as the window system would, and screenshots under test-output/.
#pragma once

#include "app/file_dialogs.h"
#include "app/pertfm.h"
#include "app/pertmainfm.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "tests/app/form_shots.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWheelEvent>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

namespace shelltest {

inline std::string SampleFolder() { return testsupport::SampleFolder(); }

// Answers the file dialogs in order and keeps what they were asked.
class ScriptedFileDialogs {
public:
    ScriptedFileDialogs()
    {
        previous_ = SetFileDialogScript([this](const TFileDialogRequest& request) {
            requests.push_back(request);
            if (answers.empty()) return QString();
            QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~ScriptedFileDialogs() { SetFileDialogScript(previous_); }
    std::deque<QString> answers;
    std::vector<TFileDialogRequest> requests;

private:
    TFileDialogScript previous_;
};

inline void Flush()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline void Press(QWidget* w, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods = {})
{
    QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, mods);
    QApplication::sendEvent(w, &e);
}

inline void Move(QWidget* w, Qt::MouseButtons held, QPoint at, Qt::KeyboardModifiers mods = {})
{
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, held, mods);
    QApplication::sendEvent(w, &e);
}

inline void Release(QWidget* w, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods = {})
{
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, mods);
    QApplication::sendEvent(w, &e);
}

// A drag in steps, as a hand would make it.
inline void Drag(QWidget* w, Qt::MouseButton button, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
{
    Press(w, button, from, mods);
    for (int i = 1; i <= 4; ++i) Move(w, button, from + (to - from) * i / 4, mods);
    Release(w, button, to, mods);
}

inline void Wheel(QWidget* w, QPoint at, int delta, Qt::KeyboardModifiers mods = {})
{
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// A main window of the size, shown, its first events handled.
inline std::unique_ptr<Tpertmainfm> ShownMainWindow(QSize size = QSize(1200, 800))
{
    auto main = std::make_unique<Tpertmainfm>();
    main->resize(size);
    main->show();
    Flush();
    return main;
}

// The paint-box pixel of a plan point.
inline QPoint PixelOf(Tpertfm& window, const TPosition2D& p)
{
    double x = p.x, y = p.y;
    window.ModelToPixel(x, y);
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

// Brings the plan point into view, so that the paint box receives it where a hand would.
inline void Reveal(Tpertfm& window, const QPoint& pixel)
{
    window.ScrollBox()->ensureVisible(pixel.x(), pixel.y(), 80, 80);
    Flush();
}

// The node that shows the number, or none.
inline Tvertex* NodeNumbered(const Tpertgra& plan, int number)
{
    for (Tvertex* v : plan.GetNodes())
        if (v->GetNumber() == number) return v;
    return nullptr;
}

// Drags the node that shows the number down by rows with the mouse, as a hand
// would with the select tool; true when it landed on another row.
inline bool DragNodeDown(Tpertfm& window, int number, int rows = 1)
{
    const Tvertex* node = NodeNumbered(*window.GetPlan(), number);
    if (!node) return false;
    const int row = node->GetRow();
    const TPosition2D at = node->GetPosition();
    const QPoint from = PixelOf(window, at);
    const QPoint to = PixelOf(window, TPosition2D(at.x, window.GetPlan()->RowToY(row + rows)));
    Reveal(window, from);
    QWidget* box = window.PaintBox();
    Move(box, Qt::NoButton, from);
    Drag(box, Qt::LeftButton, from, to);
    Flush();
    node = NodeNumbered(*window.GetPlan(), number);
    return node && node->GetRow() != row;
}

// The document window shown in the main window's active child, or none.
inline Tpertfm* ActiveDocument(Tpertmainfm& main)
{
    QMdiSubWindow* child = main.MdiArea()->currentSubWindow();
    return child ? qobject_cast<Tpertfm*>(child->widget()) : nullptr;
}

inline bool Shot(QWidget& w, const std::string& name)
{
    Flush();
    QImage image = w.grab().toImage();
    return !image.isNull() && image.save(QString::fromStdString(TestOutputPath(name)));
}

// The main window shown offscreen over a program folder of its own, with the
// file dialogs and the message boxes answered by scripts.
class MainWindowTest : public ::testing::Test {
protected:
    explicit MainWindowTest(QSize size = QSize(1200, 800)) : size_(size) {}
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        platform::SetProgramDirForTests(dir.Path() + "/");
        main = ShownMainWindow(size_);
    }
    void TearDown() override
    {
        main.reset();
        platform::SetProgramDirForTests("");
    }

    testsupport::TempDir dir;
    TScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<Tpertmainfm> main;

private:
    QSize size_;
};

} // namespace shelltest
