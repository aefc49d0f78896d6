#include "app/pertmainfm.h"
#include "platform/qt/qt_cursor.h"
#include "platform/qt/qt_messagebox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pertplan"));
    platform::InstallQtCursors();
    Tpertmainfm mainForm;
    platform::InstallQtMessageBox(&mainForm);
    mainForm.show();
    return QApplication::exec();
}
