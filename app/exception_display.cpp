#include "app/exception_display.h"

#include "platform/messagebox.h"
#include "platform/text.h"

void ShowException(const std::exception* error)
{
    const std::string what = error ? error->what() : std::string();
    // Messages of the program's own exceptions are UTF-8.
    MessageBox(platform::Utf8ToUtf16(what), u"", MB_OK | MB_ICONERROR);
}

void RunGuarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        ShowException(&error);
    } catch (...) {
        ShowException(nullptr);
    }
}

bool TPertApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
