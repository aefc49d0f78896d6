#include "app/auto_update.h"
#include "app/exception_display.h"
#include "app/init_thread.h"
#include "app/pertmainfm.h"
#include "app/qt_translation.h"
#include "app/shell_widgets.h"
#include "app/soft_name.h"
#include "app/soft_update_form.h"
#include "app/splash_form.h"
#include "app/startup_rules.h"
#include "dialogs/wordbook/wordbook_auto_search_form.h"
#include "dialogs/work/worktable_form.h"
#include "platform/budget_table.h"
#include "platform/qt/qt_cursor.h"
#include "platform/qt/qt_messagebox.h"
#include "platform/single_instance.h"
#include "platform/ui_thread.h"
#include "wordbook/pert_wordbook.h"

#include <QApplication>
#include <QTranslator>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Read by the Access reader when a file is opened, for the whole process.
    SetAccessCodePage();
    TPertApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pertplan"));
    InstallChineseLocale();
    QTranslator qtTexts;
    InstallQtTranslation(qtTexts);
    platform::InstallQtMessageBox(nullptr);
    // The commands open the real forms.
    TFormCommandDialogs commandDialogs;
    SetCommandDialogs(&commandDialogs);
    // The work dialog's name box completes from the work-name dictionary.
    Tworktablefm::SetNameEditMaker(&MakeWorknameEdit);

    // One instance per user: a second start brings the first to the front and ends.
    platform::TSingleInstance instance(platform::ProgramInstanceName());
    Tpertmainfm* shown = nullptr;
    if (!ClaimSingleInstance(instance, [&shown] {
            if (!shown) return;
            shown->raise();
            shown->activateWindow();
        }))
        return 0;

    platform::InstallQtCursors();
    std::unique_ptr<TAutoUpdate> update = StartAutoUpdate();
    BackupTempCopy();
    // The user's own dictionary names come back from the backups while the windows are made.
    InstallWordbooksForUser();
    TRadovInitThread initThread;

    Tpertmainfm mainForm;
    mainForm.setWindowTitle(FromGbk(GetWindowTitle()));
    platform::InstallQtMessageBox(&mainForm);
    shown = &mainForm;
    // The splash closes at the first activation of the main window or of a
    // document window.
    ShowSplash();
    mainForm.show();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    RunGuarded([&] {
        OpenCommandLine(arguments,
                        [&mainForm](const std::string& path) { mainForm.Controller().OpenFile(mainForm, path); });
    });
    const int code = QApplication::exec();

    // Workers still waiting for the user-interface thread are released, then joined.
    platform::CloseUiThreadCalls();
    update.reset();
    initThread.Join();
    TRadovEnd().End();
    CloseSplash();
    (void)code;
    return 0;
}
