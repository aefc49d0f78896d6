// Driving the real main window offscreen: file dialogs answered by a script,
// message boxes answered by a script, mouse and wheel events sent to the
// widgets as the window system would, and screenshots under test-output/.
#pragma once

#include "app/file_dialogs.h"
#include "app/pertmainfm.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "tests/app/form_shots.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

namespace shelltest {

inline std::string SampleFolder()
{
    return testsupport::SampleFolder();
}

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

inline bool Shot(QWidget& w, const std::string& name)
{
    Flush();
    QImage image = w.grab().toImage();
    return !image.isNull() && image.save(QString::fromStdString(TestOutputPath(name)));
}

} // namespace shelltest
