/*
 * Puts the grouping controller's two grids on two tab pages and passes the planner's actions to
 * it. The controller's grids are the real state: each button changes a grid through the
 * controller, and the table is then filled from it again, while row changes and in-place edits in
 * a table flow back into its grid. Everything is loaded from the plan when the dialog is shown, so
 * nothing is listed before that. OK applies the visible page; deleting a group changes the plan at
 * once.
 */
#include "dialogs/work/work_group_form.h"

#include "dialogs/work/work_table_form.h"
#include "plan/pertgra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Positions are fixed pixels within the parent, which works because the dialog itself has a fixed
// size.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QRect at)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    return b;
}

QString ToQ(const UnicodeString& text) { return QString::fromStdU16String(text); }

// The grid's current row follows the table's (table row r is grid row r + 1).
void FollowCurrentRow(QTableWidget* table, TStringGridData& grid)
{
    // The grid is held by reference and must stay the same object. LoadGroups() and
    // ChooseCustomInfoItem() assign new contents into it, so the link survives them. With no
    // current cell the row is -1, which gives grid row 0, the title row that the group operations
    // refuse.
    QObject::connect(table, &QTableWidget::currentCellChanged, table,
                     [&grid](int row, int, int, int) { grid.Row = row + 1; });
    // Names edited in place change only the grid's text.
    QObject::connect(table, &QTableWidget::cellChanged, table, [table, &grid](int row, int column) {
        // Table row 0 is grid row 1, so an edit in the first table row never reaches the title.
        // The size check skips a row the grid does not have.
        const auto r = static_cast<std::size_t>(row + 1);
        if (r < grid.Cells.size() && column == 1) grid.Cells[r][1] = table->item(row, column)->text().toStdU16String();
    });
}

} // namespace

Tworkfenzufm::Tworkfenzufm(Tpertgra* plan, QWidget* parent) : QDialog(parent), ctr_(plan)
{
    setObjectName(QStringLiteral("workfenzufm"));
    setWindowTitle(QStringLiteral("工作分组"));
    setModal(true);
    // No border icons: the dialog ends through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(576, 385);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pageFenzun = new QTabWidget(this);
    pageFenzun->setObjectName(QStringLiteral("pageFenzun"));
    layout->addWidget(pageFenzun, 1);

    tabSelFenzu = new QWidget;
    tabSelFenzu->setObjectName(QStringLiteral("tabSelFenzu"));
    // The order of the tabs matters: this page gets index 0 and the custom information page index
    // 1, and ButOkClick() passes the index to Ok() as the page number.
    pageFenzun->addTab(tabSelFenzu, QStringLiteral("根据选择内容分组"));
    auto* selRow = new QHBoxLayout(tabSelFenzu);
    selRow->setContentsMargins(0, 0, 0, 0);
    workfenzulist = new QTreeWidget(tabSelFenzu);
    workfenzulist->setObjectName(QStringLiteral("workfenzulist"));
    workfenzulist->setFixedWidth(236);
    workfenzulist->setRootIsDecorated(false);
    workfenzulist->setSelectionMode(QAbstractItemView::ExtendedSelection);
    workfenzulist->setHeaderLabels({QString(), QStringLiteral("工作名称")});
    workfenzulist->setColumnWidth(0, 1);
    workfenzulist->setColumnWidth(1, 250);
    workfenzulist->setStyleSheet(QStringLiteral("QTreeWidget { background: #fffbf0; }"));
    selRow->addWidget(workfenzulist);
    auto* right = new QWidget(tabSelFenzu);
    selRow->addWidget(right, 1);
    auto* box = new QWidget(right);
    box->setObjectName(QStringLiteral("GroupBox1"));
    box->setGeometry(16, 8, 305, 313);
    auto* caption = new QLabel(QStringLiteral("选择分组"), box);
    caption->move(8, 0);
    sgWorkgroup = new QTableWidget(box);
    sgWorkgroup->setObjectName(QStringLiteral("sgWorkgroup"));
    sgWorkgroup->setGeometry(8, 16, 217, 253);
    sgWorkgroup->verticalHeader()->setDefaultSectionSize(22);
    sgWorkgroup->setStyleSheet(QStringLiteral("QTableWidget { background: #fffbf0; }"));
    butNewgroup = Button(box, "butNewgroup", QStringLiteral("新分组"), {232, 52, 60, 25});
    butDel = Button(box, "butDel", QStringLiteral("删除"), {232, 96, 60, 25});
    butMoveup = Button(box, "butMoveup", QStringLiteral("上移"), {232, 172, 61, 25});
    butMovedown = Button(box, "butMovedown", QStringLiteral("下移"), {232, 212, 60, 25});
    edtGroupname = new QLineEdit(box);
    edtGroupname->setObjectName(QStringLiteral("edtGroupname"));
    edtGroupname->setFrame(false);
    edtGroupname->setGeometry(24, 140, 121, 21);
    // Stays hidden until a new group is added, when it is laid over the name cell of the new row.
    edtGroupname->hide();
    chkFenzupaixu = new QCheckBox(QStringLiteral("按分组排序"), box);
    chkFenzupaixu->setObjectName(QStringLiteral("chkFenzupaixu"));
    chkFenzupaixu->move(9, 285);
    chkFenzupaixu->setChecked(true);
    chkShowgroupname = new QCheckBox(QStringLiteral("显示分组名称"), box);
    chkShowgroupname->setObjectName(QStringLiteral("chkShowgroupname"));
    chkShowgroupname->move(122, 285);
    chkShowgroupname->setChecked(true);

    tabCusinfFenzu = new QWidget;
    tabCusinfFenzu->setObjectName(QStringLiteral("tabCusinfFenzu"));
    pageFenzun->addTab(tabCusinfFenzu, QStringLiteral("按自定义信息"));
    auto* lblCusinf = new QLabel(QStringLiteral("自定义信息："), tabCusinfFenzu);
    lblCusinf->setObjectName(QStringLiteral("lblCusinf"));
    lblCusinf->move(105, 27);
    cobCusworkinf = new QComboBox(tabCusinfFenzu);
    cobCusworkinf->setObjectName(QStringLiteral("cobCusworkinf"));
    cobCusworkinf->setGeometry(181, 24, 182, 21);
    gridCusinf = new QTableWidget(tabCusinfFenzu);
    gridCusinf->setObjectName(QStringLiteral("gridCusinf"));
    gridCusinf->setGeometry(105, 57, 312, 240);
    // Values can only be reordered here, whereas group names may also be edited in their table.
    gridCusinf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridCusinf->hide();
    btnMoveup = Button(tabCusinfFenzu, "btnMoveup", QStringLiteral("上移"), {448, 120, 75, 25});
    btnMovedown = Button(tabCusinfFenzu, "btnMovedown", QStringLiteral("下移"), {448, 168, 75, 25});

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedHeight(35);
    auto* buttons = new QHBoxLayout(panel);
    buttons->addStretch(1);
    butOk = new QPushButton(QStringLiteral("确定"), panel);
    butOk->setObjectName(QStringLiteral("butOk"));
    butCancel = new QPushButton(QStringLiteral("取消"), panel);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    for (QPushButton* b : {butOk, butCancel}) {
        b->setFixedSize(75, 25);
        buttons->addWidget(b);
    }
    layout->addWidget(panel);

    FollowCurrentRow(sgWorkgroup, ctr_.Groups);
    FollowCurrentRow(gridCusinf, ctr_.Values);
    // Moving to another row drops the name edit, since SetCurrentGroupName() writes to the current
    // row and would otherwise name the wrong group.
    connect(sgWorkgroup, &QTableWidget::currentCellChanged, this, [this] { edtGroupname->hide(); });
    connect(butNewgroup, &QPushButton::clicked, this, [this] {
        ctr_.NewGroup();
        // The table must have the new row before its cell can be measured below.
        ShowGroups();
        const QRect cell = sgWorkgroup->visualRect(sgWorkgroup->model()->index(ctr_.Groups.Row - 1, 1));
        // The cell's rectangle is in viewport coordinates, but the edit is placed in its parent's.
        // mapTo() needs an ancestor of the viewport, so the edit and the table must stay inside
        // the same box.
        const QPoint at = sgWorkgroup->viewport()->mapTo(edtGroupname->parentWidget(), cell.topLeft());
        edtGroupname->clear();
        edtGroupname->setGeometry(at.x() + 1, at.y() + 1, cell.width(), cell.height() + 1);
        edtGroupname->show();
        edtGroupname->raise();
        edtGroupname->setFocus();
    });
    connect(edtGroupname, &QLineEdit::editingFinished, this, [this] { EdtGroupnameExit(); });
    // The controller lists the groups from the plan again after a deletion, so rows that exist
    // only in the grid, such as a new group not yet applied, disappear with it.
    connect(butDel, &QPushButton::clicked, this, [this] {
        if (ctr_.DeleteCurrentGroup()) ShowGroups();
    });
    // The selection travels with the name: moving row 3 up swaps its text with row 2 and makes row
    // 2 current. The row order counts, as OK numbers the groups by it. At the top row nothing
    // moves.
    connect(butMoveup, &QPushButton::clicked, this, [this] { ctr_.MoveGroupUp(), ShowGroups(); });
    connect(butMovedown, &QPushButton::clicked, this, [this] { ctr_.MoveGroupDown(), ShowGroups(); });
    // This signal comes from the planner's choice only, not from setCurrentIndex() in showEvent().
    // Choosing an item lists its values anew, so an order arranged for the previous item is lost.
    connect(cobCusworkinf, &QComboBox::activated, this, [this](int index) {
        ctr_.ChooseCustomInfoItem(index);
        ShowValues();
    });
    connect(btnMoveup, &QPushButton::clicked, this, [this] { ctr_.MoveValueUp(), ShowValues(); });
    connect(btnMovedown, &QPushButton::clicked, this, [this] { ctr_.MoveValueDown(), ShowValues(); });
    connect(butOk, &QPushButton::clicked, this, [this] { ButOkClick(); });
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Hides the other of the two tabs, so the current index that ButOkClick() reads stays at the given
// page.
void Tworkfenzufm::ShowOnlyPage(int page)
{
    pageFenzun->setTabVisible(page == 0 ? 1 : 0, false);
    pageFenzun->setTabVisible(page, true);
    pageFenzun->setCurrentIndex(page);
}

void Tworkfenzufm::showEvent(QShowEvent* event)
{
    // Loading here instead of in the constructor means that the lists match the plan each time the
    // dialog is shown. Load() must come first, as everything below only copies from the
    // controller.
    ctr_.Load();
    workfenzulist->clear();
    for (const UnicodeString& name : ctr_.GetWorkNames())
        workfenzulist->addTopLevelItem(new QTreeWidgetItem({QString(), ToQ(name)}));
    ShowGroups();
    const QSignalBlocker quiet(cobCusworkinf);
    cobCusworkinf->clear();
    for (const UnicodeString& title : ctr_.GetCustomInfoTitles()) cobCusworkinf->addItem(ToQ(title));
    // Without custom information items the chosen item is -1, which leaves the box with no
    // selection.
    cobCusworkinf->setCurrentIndex(ctr_.GetChosenItem());
    ShowValues();
    QDialog::showEvent(event);
}

void Tworkfenzufm::ShowGroups()
{
    // Filling the table would otherwise emit cell and row changes that FollowCurrentRow() writes
    // back into the grid being shown, and would hide the name edit.
    const QSignalBlocker quiet(sgWorkgroup);
    ShowStringGrid(*sgWorkgroup, ctr_.Groups);
    sgWorkgroup->setCurrentCell(ctr_.Groups.Row - 1, 1);
}

void Tworkfenzufm::ShowValues()
{
    // With no item chosen there is nothing to list, and the table stays hidden.
    if (ctr_.GetChosenItem() < 0) return;
    const QSignalBlocker quiet(gridCusinf);
    ShowStringGrid(*gridCusinf, ctr_.Values);
    // An item without values has grid row 0, which becomes -1 here and leaves no current cell.
    gridCusinf->setCurrentCell(ctr_.Values.Row - 1, 1);
    gridCusinf->show();
}

void Tworkfenzufm::EdtGroupnameExit()
{
    // editingFinished can come twice, on Enter and again on loss of focus; once the first has
    // stored the name and hidden the edit, the second is ignored.
    if (!edtGroupname->isVisible()) return;
    // A blank name leaves the edit open over the empty row.
    if (!ctr_.SetCurrentGroupName(edtGroupname->text().toStdU16String())) return;
    edtGroupname->hide();
    ShowGroups();
}

void Tworkfenzufm::ButOkClick()
{
    // Ok() reads both options while it applies the selection page, so they are copied over before
    // the call.
    ctr_.SortByGroup = chkFenzupaixu->isChecked();
    ctr_.ShowGroupName = chkShowgroupname->isChecked();
    // Nothing to apply ends as Cancel, the plan untouched.
    if (ctr_.Ok(pageFenzun->currentIndex())) accept();
    else reject();
}

// Opens the dialog with only the selection page and returns true when the plan was changed.
bool RunGroupDialog(Tpertgra& plan)
{
    Tworkfenzufm dialog(&plan, QApplication::activeWindow());
    dialog.ShowOnlyPage(0);
    dialog.chkShowgroupname->setChecked(true);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // A group deleted in the dialog is gone from the works at once, Cancel or not.
    return ok || dialog.Controller().HasDeletedGroups();
}
