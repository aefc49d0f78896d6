/*
 * Builds the dialog for the user-added work names and connects its widgets to the controller. The
 * table widget counts data rows from 0 while custom_ keeps the title in row 0, so widget row r
 * belongs to custom_ row r + 1. A deletion reloads both from the dictionary; a cell edit goes
 * through CommitRename, which updates the one entry in place. The mode for adding names is read at
 * construction and written only by btnExit.
 */
#include "dialogs/work/work_names_form.h"

#include "app/preferences.h"
#include "dialogs/work/work_table_form.h"
#include "wordbook/pert_wordbook.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Puts the buttons in a column right of the grid, with the stretch holding them at the top. The
// layout reparents the grid and buttons to the page, and the tab widget then owns the page, so
// none of them is deleted by hand.
QWidget* Page(QTableWidget* grid, std::initializer_list<QPushButton*> buttons)
{
    auto* page = new QWidget;
    auto* side = new QVBoxLayout;
    for (QPushButton* b : buttons) side->addWidget(b);
    side->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(grid);
    layout->addLayout(side);
    return page;
}

} // namespace

Tfmworkname::Tfmworkname(TWordbookAccess& names, QWidget* parent) : QDialog(parent), ctr_(names)
{
    setObjectName(QStringLiteral("fmworkname"));
    setWindowTitle(QStringLiteral("常用工作名称"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);
    resize(475, 389);

    sgCusWorkname = new QTableWidget;
    sgCusWorkname->setObjectName(QStringLiteral("sgCusWorkname"));
    sgCusWorkname->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    btnDelCus = new QPushButton(QStringLiteral("删除"));
    btnEdit = new QPushButton(QStringLiteral("修改"));
    sgDefWorkname = new QTableWidget;
    sgDefWorkname->setObjectName(QStringLiteral("sgDefWorkname"));
    btnSaveDef = new QPushButton(QStringLiteral("更新"));
    btnAddrow = new QPushButton(QStringLiteral("增加行"));
    pgcWorkname = new QTabWidget;
    pgcWorkname->addTab(Page(sgCusWorkname, {btnDelCus, btnEdit}), QStringLiteral("自定义常用工作名称"));
    pgcWorkname->addTab(Page(sgDefWorkname, {btnSaveDef, btnAddrow}), QStringLiteral("默认常用工作名称"));
    // The built-in names are not looked after here yet: their page stays out of reach.
    pgcWorkname->setTabVisible(1, false);

    auto* rgWordbookset = new QGroupBox(QStringLiteral("工作字典设置"));
    rbAutomatic = new QRadioButton(QStringLiteral("自动添加"));
    rbByHand = new QRadioButton(QStringLiteral("手动添加(编辑工作时，按Shift并单击旁边按键)"));
    auto* modes = new QVBoxLayout(rgWordbookset);
    modes->addWidget(rbAutomatic);
    modes->addWidget(rbByHand);
    btnExit = new QPushButton(QStringLiteral("确定"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(rgWordbookset, 1);
    bottom->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcWorkname, 1);
    layout->addLayout(bottom);

    // 0 stands if ReadAddMode leaves the variable alone, and a value other than 1 also selects
    // rbAutomatic.
    std::int32_t mode = 0;
    TPertInifile().ReadAddMode(mode);
    (mode == 1 ? rbByHand : rbAutomatic)->setChecked(true);
    LoadCustomNames();

    connect(btnDelCus, &QPushButton::clicked, this, [this] {
        // currentRow() is -1 when no cell is current, which gives 0 here, the title row, and is
        // refused.
        const int row = sgCusWorkname->currentRow() + 1;
        if (row < 1 || row >= custom_.GetRowCount()) return;
        ctr_.DeleteName(custom_.Cells[static_cast<std::size_t>(row)][1]);
        LoadCustomNames();
    });
    connect(btnEdit, &QPushButton::clicked, this, [this] {
        sgCusWorkname->setFocus();
        sgCusWorkname->editItem(sgCusWorkname->currentItem());
    });
    connect(sgCusWorkname, &QTableWidget::cellChanged, this, &Tfmworkname::CommitRename);
    connect(pgcWorkname, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0) LoadCustomNames();
        else LoadDefaultNames();
    });
    connect(btnSaveDef, &QPushButton::clicked, this, &Tfmworkname::SaveDefaults);
    connect(btnAddrow, &QPushButton::clicked, this,
            [this] { sgDefWorkname->setRowCount(sgDefWorkname->rowCount() + 1); });
    connect(btnExit, &QPushButton::clicked, this, [this] {
        // Closing the dialog another way keeps the stored mode; renames and deletions have reached
        // the dictionary by then regardless.
        TPertInifile().WriteAddMode(rbByHand->isChecked() ? 1 : 0);
        accept();
    });
}

void Tfmworkname::LoadCustomNames()
{
    // Filling the table would emit cellChanged and send the loaded names through CommitRename as
    // if they had been typed.
    const QSignalBlocker quiet(sgCusWorkname);
    ctr_.LoadCustomNames(custom_);
    ShowStringGrid(*sgCusWorkname, custom_);
}

void Tfmworkname::LoadDefaultNames()
{
    TStringGridData names;
    ctr_.LoadDefaultNames(names);
    ShowStringGrid(*sgDefWorkname, names);
}

// Runs after the widget already shows the typed text, while custom_ still has the old name that
// identifies the entry. The controller's answer goes into both, so a refused rename of "A" to an
// existing "B" puts "A" back in the cell.
void Tfmworkname::CommitRename(int row, int column)
{
    const auto at = static_cast<std::size_t>(row) + 1;
    if (column != 1 || at >= custom_.Cells.size()) return;
    UnicodeString& name = custom_.Cells[at][1];
    name = ctr_.CommitRename(name, sgCusWorkname->item(row, column)->text().toStdU16String());
    // Without the blocker setText could emit cellChanged and enter this slot again.
    const QSignalBlocker quiet(sgCusWorkname);
    sgCusWorkname->item(row, column)->setText(QString::fromStdU16String(name));
}

void Tfmworkname::SaveDefaults()
{
    TStringGridData names;
    names.SetSize(2, sgDefWorkname->rowCount() + 1);
    // Rows appended by btnAddrow have no item until edited; their cells stay empty here and the
    // controller drops them.
    for (int row = 0; row < sgDefWorkname->rowCount(); ++row)
        if (const QTableWidgetItem* item = sgDefWorkname->item(row, 1))
            names.Cells[static_cast<std::size_t>(row) + 1][1] = item->text().toStdU16String();
    ctr_.SaveDefaults(names);
}

void RunWorknameDialog(QWidget* parent)
{
    // The order of these locals matters: names is built on book and the dialog keeps a reference
    // to names, so they must be destroyed in reverse.
    TPertWordbook book;
    SetWorknameWordbook(&book);
    TDatabaseWordbook names(book);
    Tfmworkname dialog(names, parent);
    dialog.exec();
}
