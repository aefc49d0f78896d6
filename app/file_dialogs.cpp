/*
 * Asks for a file name with Qt's dialog, unless a script is set, which then answers in its place.
 */
#include "app/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// Created on first use, so it does not depend on the initialisation order of other globals.
TFileDialogScript& Script()
{
    static TFileDialogScript script;
    return script;
}

} // namespace

TFileDialogScript SetFileDialogScript(TFileDialogScript script)
{
    // Handing back the old script lets the caller restore it later; an empty one brings back the
    // real dialog.
    TFileDialogScript previous = std::move(Script());
    Script() = std::move(script);
    return previous;
}

QString AskFileName(QWidget* parent, const TFileDialogRequest& request)
{
    if (Script()) return Script()(request);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The program's own box for read-only files is not shown.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.save);
    // Cancelling gives a null string, which callers must expect.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().front();
}
