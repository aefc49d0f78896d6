// The file dialogs of the main window. A test installs a script that answers
// them in place of the user; without one the framework's dialogs are shown.
#pragma once

#include <QString>

#include <functional>

class QWidget;

struct TFileDialogRequest {
    bool save = false; // a save dialog (asks before overwriting)
    QString title;
    QString folder;        // the initial folder, or empty
    QString filter;        // "prt (*.prt)" style
    QString defaultSuffix; // added when the name has none
};

// The chosen path, or an empty text on cancel.
using TFileDialogScript = std::function<QString(const TFileDialogRequest& request)>;

// Installs the script (an empty one restores the dialogs); returns the previous.
TFileDialogScript SetFileDialogScript(TFileDialogScript script);

QString AskFileName(QWidget* parent, const TFileDialogRequest& request);
