// The product's name and contact line (an optional name file "zksoftname.ini"
// beside the program replaces the built-in ones), the window title, and the
// version file "Ganttbanben.txt" that the update check downloads and the About
// box writes.
#pragma once

#include <string>

class QObject;
class QString;

// GBK texts, read anew at every call.
std::string GetSoftName();
std::string GetSoftTel();
// The program's window title: the product name.
std::string GetWindowTitle();
// "Ganttbanben.txt".
std::string GetBanbenFileName();
// The full path of the program file, in the file system's encoding.
std::string ProgramFilePath();
// The program's version text (the version label of the About box).
std::string GetProgramVersionText();
// Writes the version file into the folder of the program's own files: FileVer =
// the program file's last-write date as yyyymmdd (-1 when unreadable), http =
// the maker's web page, downloadfile = the installation package; other keys of
// an existing file stay. Nothing is shown; a failed write is dropped.
void WriteBanbenFile();

// The caption hook of every form's captions: this program shows them as they stand.
void TranslateCaption(void* context, QObject* component, QString& caption);
