/*
 * Puts a table of works beside the resource grid of the current one and keeps the two in step.
 * Moving to another row goes through SelectWork, which closes open editors, lets the controller
 * offer to save and load, then redraws the grid. The tables are filled at the first show, and done
 * makes the same offer before the form closes.
 */
#include "dialogs/work/resource_edit_form.h"

#include "dialogs/work/work_res_grid_form.h"
#include "dialogs/work/work_table_form.h"
#include "wordbook/pert_wordbook.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds the wordbook access from the settings SetMaterialWordbook fills in; the form owns it.
std::unique_ptr<TWordbookAccess> MaterialWordbook()
{
    TPertWordbook book;
    SetMaterialWordbook(&book);
    return std::make_unique<TDatabaseWordbook>(book);
}

} // namespace

// Members are built in the order of declaration: materials_ precedes ctr_, which gets its pointer,
// and also outlives it on destruction.
TWorkReseditfm::TWorkReseditfm(TPertHeader* document, QWidget* parent)
    : QDialog(parent), materials_(MaterialWordbook()), ctr_(document, materials_.get())
{
    setObjectName(QStringLiteral("WorkReseditfm"));
    setWindowTitle(QStringLiteral("资源编辑"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    resize(1024, 576);

    GridWorktbl = new QTableWidget;
    GridWorktbl->setObjectName(QStringLiteral("GridWorktbl"));
    GridWorktbl->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridWorktbl->setSelectionMode(QAbstractItemView::SingleSelection);
    GridWorktbl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resourceGrid = new TGridWorkres(ctr_.GetResourceGrid());

    btnAdddresgridrow = new QPushButton(QStringLiteral("增行(&A)"));
    btnDelresgridrow = new QPushButton(QStringLiteral("删行(&D)"));
    btnSaveRes = new QPushButton(QStringLiteral("保存(&S)"));
    btnExit = new QPushButton(QStringLiteral("退出"));
    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* b : {btnAdddresgridrow, btnDelresgridrow, btnSaveRes}) rowButtons->addWidget(b);
    rowButtons->addStretch();
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(resourceGrid);
    rightLayout->addLayout(rowButtons);

    auto* split = new QSplitter(Qt::Horizontal);
    split->setHandleWidth(5);
    split->addWidget(GridWorktbl);
    split->addWidget(right);
    split->setSizes({350, 674});
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
    layout->addLayout(bottom);

    connect(btnAdddresgridrow, &QPushButton::clicked, this, [this] { resourceGrid->AddRow(); });
    connect(btnDelresgridrow, &QPushButton::clicked, this, [this] { resourceGrid->DeleteCurrentRow(); });
    connect(btnSaveRes, &QPushButton::clicked, this, [this] {
        // SaveRes runs only when CommitEditors returns true, so a refused entry saves nothing.
        if (resourceGrid->CommitEditors()) ctr_.SaveRes();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(GridWorktbl, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // shown_ holds back signals fired during the first fill, a move within a row is no new
        // choice, and -1 means no current row.
        if (shown_ && row != previous && row >= 0) SelectWork(row);
    });
}

// Defined here, where TWordbookAccess is complete, as unique_ptr needs to delete it.
TWorkReseditfm::~TWorkReseditfm() = default;

void TWorkReseditfm::SelectWork(int index)
{
    resourceGrid->CloseEditors();
    ctr_.SelectWork(index);
    resourceGrid->Refresh();
    resourceGrid->scrollToTop();
}

void TWorkReseditfm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_) return;
    ctr_.FillWorkGrid(workTable_);
    ShowStringGrid(*GridWorktbl, workTable_);
    GridWorktbl->setCurrentCell(0, 0);
    GridWorktbl->setFocus();
    SelectWork(0);
    // Set last: setCurrentCell above can fire currentCellChanged, and the first work would
    // otherwise be selected twice.
    shown_ = true;
}

void TWorkReseditfm::done(int result)
{
    // Every way of closing (the button, the title bar, Escape) ends here and
    // offers to save.
    resourceGrid->CloseEditors();
    ctr_.AskSaveRes();
    QDialog::done(result);
}
