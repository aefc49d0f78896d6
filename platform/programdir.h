// Where the program's own files live.
#pragma once

#include <string>

namespace platform {

// The folder of the executable, with a trailing '/'.
std::string ProgramDir();
// The folder for files the program writes beside itself (temporary copy,
// preferences, dictionaries): the program's folder when it is writable, otherwise
// $XDG_STATE_HOME/pertplan (default ~/.local/state/pertplan), created on demand.
// With a trailing '/'.
std::string WritableDir();
// The folder for files the program hands to other programs and need not keep
// (a workbook opened in a spreadsheet program): $XDG_CACHE_HOME/pertplan
// (default ~/.cache/pertplan), or "cache/" in the folder tests set; created on
// demand. With a trailing '/'.
std::string CacheDir();
// Overrides both folders (tests); an empty text restores the defaults.
void SetProgramDirForTests(const std::string& dir);

} // namespace platform

// The global name the model code calls.
inline std::string ProgramDir() { return platform::ProgramDir(); }
