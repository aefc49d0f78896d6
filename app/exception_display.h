// The one place where an exception that escapes a command of the user
// interface is shown. Every slot that can throw runs through `Guarded`; the
// application object catches whatever still escapes an event handler and shows
// it the same way, so no exception ends the program with unsaved plans.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <string>
#include <utility>

// Shows the exception's message in an error box (an empty message for an
// exception that is no std::exception); the program goes on.
void ShowException(const std::exception* error);

// Runs the action; an exception is shown and swallowed.
void RunGuarded(const std::function<void()>& action);

// A slot body that shows instead of throwing.
template <class F>
auto Guarded(F action)
{
    return [action = std::move(action)](auto&&... args) {
        RunGuarded([&] { action(std::forward<decltype(args)>(args)...); });
    };
}

// The application object: an exception escaping an event handler reaches the
// exception display instead of ending the program. It also keeps the C
// library's numbers in the "C" locale, which Qt replaces by the user's.
class TPertApplication : public QApplication {
public:
    TPertApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
