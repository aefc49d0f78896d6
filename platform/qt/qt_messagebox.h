// Shows the program's message boxes as Qt dialogs.
#pragma once

class QWidget;

namespace platform {

// Installs the Qt message box as the handler of MessageBox; parent may be null.
void InstallQtMessageBox(QWidget* parent);

} // namespace platform
