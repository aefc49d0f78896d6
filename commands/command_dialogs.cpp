/*
 * Keeps one non-owning pointer to the installed dialogs and opens the annotation dialog through
 * it.
 */
#include "commands/command_dialogs.h"

namespace {

TCommandDialogs* installed = nullptr;

} // namespace

TCommandDialogs* SetCommandDialogs(TCommandDialogs* dialogs)
{
    TCommandDialogs* previous = installed;
    installed = dialogs;
    return previous;
}

TCommandDialogs* GetCommandDialogs() { return installed; }

bool TSetPertShuxing::EditBiaoZhu(TBiaoZhu* annotation) const
{
    TCommandDialogs* dialogs = GetCommandDialogs();
    // Short-circuits to false when either pointer is null.
    return annotation && dialogs && dialogs->ShowAnnotationDialog(*annotation);
}
