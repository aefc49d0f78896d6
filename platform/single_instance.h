// One running instance per user: the first instance listens on a local socket
// named after the program; a later start finds it there, asks it to come to
// the front and ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The socket name of this program for the current user.
std::string ProgramInstanceName();

class TSingleInstance {
public:
    explicit TSingleInstance(std::string name);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // True when an instance listens under the name; it has then been asked to
    // come to the front.
    bool AnotherRunning();
    // Takes the name (a socket left by an instance that died is replaced);
    // each later start's request calls onRequest on the user-interface thread.
    // False when the name could not be taken.
    bool Listen(std::function<void()> onRequest);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
