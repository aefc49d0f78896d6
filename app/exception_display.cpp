#include "app/exception_display.h"

#include "platform/messagebox.h"
#include "platform/text.h"

#include <clocale>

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

TPertApplication::TPertApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt has just given the C library the user's locale, whose decimal comma
    // would reach every number a library we call writes or reads with printf
    // or strtod (the workbook writer's cells among them). Texts and dates keep
    // the user's locale; numbers stay with the point.
    std::setlocale(LC_NUMERIC, "C");
}

bool TPertApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
