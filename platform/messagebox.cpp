/*
 * Passes each message to one handler shared by the whole process, or prints it and picks the
 * default button when none is installed. TScriptedMessageBoxes installs itself as that handler and
 * puts the previous one back at its end.
 */
#include "platform/messagebox.h"

#include "platform/text.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& HandlerMutex()
{
    // Created at first use, so a handler can be installed even while other static objects are
    // being set up.
    static std::mutex m;
    return m;
}

TMessageBoxHandler& Handler()
{
    static TMessageBoxHandler handler;
    return handler;
}

} // namespace

int DefaultMessageBoxAnswer(unsigned flags)
{
    // Bits 8 to 11 hold the default button counted from zero: MB_DEFBUTTON2, 0x100, gives 1.
    unsigned def = (flags >> 8) & 0xF;
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL: return def == 1 ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return def == 2 ? IDIGNORE : def == 1 ? IDRETRY : IDABORT;
    case MB_YESNOCANCEL: return def == 2 ? IDCANCEL : def == 1 ? IDNO : IDYES;
    case MB_YESNO: return def == 1 ? IDNO : IDYES;
    case MB_RETRYCANCEL: return def == 1 ? IDCANCEL : IDRETRY;
    default: return IDOK;
    }
}

int MessageBox(const UnicodeString& text, const UnicodeString& caption, unsigned flags)
{
    TMessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(HandlerMutex());
        handler = Handler();
    }
    // The copy is called after the lock is released; otherwise a handler that shows another box
    // would block on the mutex.
    if (handler) return handler(text, caption, flags);
    std::fprintf(stderr, "%s: %s\n", platform::Utf16ToUtf8(caption).c_str(), platform::Utf16ToUtf8(text).c_str());
    return DefaultMessageBoxAnswer(flags);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(HandlerMutex());
    TMessageBoxHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

TScriptedMessageBoxes::TScriptedMessageBoxes()
{
    previous_ = SetMessageBoxHandler([this](const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
        shown_.push_back({text, caption, flags});
        if (answers_.empty()) return DefaultMessageBoxAnswer(flags);
        int a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

// Nested scripts must end in reverse order, since each restores the handler it found.
TScriptedMessageBoxes::~TScriptedMessageBoxes() { SetMessageBoxHandler(std::move(previous_)); }

std::vector<std::string> TScriptedMessageBoxes::Texts() const
{
    std::vector<std::string> texts;
    for (const Shown& s : shown_) texts.push_back(platform::Utf16ToUtf8(s.Text));
    return texts;
}
