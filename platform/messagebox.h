// Message boxes. The program installs a Qt dialog; tests install a script that
// records every message and answers it, so every message and question of the
// model can be asserted.
#pragma once

#include "platform/types.h"

#include <deque>
#include <functional>
#include <vector>

// Buttons.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_BUTTONMASK = 0xF;
// Icons.
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
// Default button.
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using TMessageBoxHandler = std::function<int(const UnicodeString& text, const UnicodeString& caption, unsigned flags)>;

// Shows the message and returns the pressed button.
int MessageBox(const UnicodeString& text, const UnicodeString& caption, unsigned flags);

// Installs the handler that shows messages; returns the previous one. Without a
// handler a message is written to the standard error and answered with the
// default button.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

// The button a box of these flags answers with when nobody is asked.
int DefaultMessageBoxAnswer(unsigned flags);

// For tests: records every message box while it lives and answers them from a
// queue (the default button when the queue is empty).
class TScriptedMessageBoxes {
public:
    struct Shown {
        UnicodeString Text;
        UnicodeString Caption;
        unsigned Flags;
    };

    TScriptedMessageBoxes();
    ~TScriptedMessageBoxes();
    TScriptedMessageBoxes(const TScriptedMessageBoxes&) = delete;
    TScriptedMessageBoxes& operator=(const TScriptedMessageBoxes&) = delete;

    void Answer(int button) { answers_.push_back(button); }
    const std::vector<Shown>& Messages() const { return shown_; }
    // Texts shown, in UTF-8, for readable assertions.
    std::vector<std::string> Texts() const;

private:
    TMessageBoxHandler previous_;
    std::deque<int> answers_;
    std::vector<Shown> shown_;
};
