#include "app/init_thread.h"

#include "platform/activex.h"
#include "platform/programdir.h"
#include "wordbook/pert_wordbook.h"

#include <exception>

TRadovInitThread::TRadovInitThread() : thread_(&TRadovInitThread::Execute) {}

TRadovInitThread::~TRadovInitThread() { Join(); }

void TRadovInitThread::Join()
{
    if (thread_.joinable()) thread_.join();
}

void TRadovInitThread::Execute()
{
    (void)platform::RegisterActiveXLibrary(platform::ProgramDir() + "lib/RoRuDA.ocx");
    // A dictionary that cannot be merged (locked past the wait, damaged) is
    // left as it is: the user works on with it, and the backup keeps the
    // names for the next start.
    try {
        SyncCustomWordbooks();
    } catch (const std::exception&) {
    }
}

void TRadovEnd::End() { BackupWordbooks(); }
