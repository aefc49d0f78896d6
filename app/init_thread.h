// The work started beside the user interface at start-up (the merge of the
// user's own dictionary names) and the step after the message loop (the copy
// of each dictionary into its backup).
#pragma once

#include <thread>

class TRadovInitThread {
public:
    // Starts the thread.
    TRadovInitThread();
    // Waits for the thread, so that the exit copy never races the merge.
    ~TRadovInitThread();
    TRadovInitThread(const TRadovInitThread&) = delete;
    TRadovInitThread& operator=(const TRadovInitThread&) = delete;

    void Join();
    // The thread's work; an error ends it without a message.
    static void Execute();

private:
    std::thread thread_;
};

class TRadovEnd {
public:
    void End();
};
