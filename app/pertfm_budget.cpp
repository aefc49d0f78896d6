// The budget tree of the document window: the page "导入信息" with the open
// button, the tree of sections and items a budget import fills, and the lists
// of the selected item's quantity and resources.
#include "app/pertfm.h"

#include "app/exception_display.h"
#include "app/file_dialogs.h"
#include "core/number_format.h"
#include "platform/qt/qt_canvas.h"
#include "platform/text.h"
#include "wordbook/budget_tree.h"
#include "wordbook/yusuan_dbf.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The tree node of an item, and its image index (1: the chosen item).
constexpr int kNodeRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

// The budget's strings are GBK bytes, so captions, names and units pass through UTF-16 on their
// way to a widget; read as UTF-8 they would come out garbled.
QString Text(const std::string& gbk) { return ToQString(platform::GbkToUtf16(gbk)); }
QString Number(double value) { return QString::fromStdString(FormatGeneralNumber(value, 15)); }

QIcon BudgetIcon(int image)
{
    return QApplication::style()->standardIcon(image == 1 ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon);
}

// Takes a ready icon so that ShowBudgetTree can share one among its nodes instead of asking the
// style again for each.
void SetImage(QTreeWidgetItem* item, int image, const QIcon& icon)
{
    item->setData(0, kImageRole, image);
    item->setIcon(0, icon);
}

void SetImage(QTreeWidgetItem* item, int image) { SetImage(item, image, BudgetIcon(image)); }

// The import's view of the window: the main window's progress panel, with
// the window repainted at most every 50 ms meanwhile (user input waits), and
// the new tree shown.
class TWindowImportHost : public TBudgetImportHost {
public:
    TWindowImportHost(TDocumentHost* host, std::function<void(const TBudgetTree&)> show)
        : host_(host), show_(std::move(show))
    {
    }
    // The clock has to start here, because StepProgress reads elapsed(), which is undefined on a
    // QElapsedTimer that was not started. A null host_ drops the panel but keeps the repaints.
    void StartProgress(int maximum) override
    {
        if (host_) host_->ShowProgress(maximum);
        clock_.start();
    }
    void StepProgress() override
    {
        if (host_) host_->StepProgress();
        if (clock_.elapsed() >= 50) {
            // Paint events and timers run here in the middle of the import, while clicks and keys
            // stay queued. The restart comes afterwards, so time spent painting does not count
            // towards the next 50 ms.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            clock_.restart();
        }
    }
    void EndProgress() override
    {
        if (host_) host_->HideProgress();
    }
    void TreeReplaced(const TBudgetTree& tree) override { show_(tree); }

private:
    TDocumentHost* host_;
    std::function<void(const TBudgetTree&)> show_;
    QElapsedTimer clock_;
};

// A list in report style with the given columns (title, width; 0: as wide as
// its title).
QTreeWidget* MakeList(const char* name, std::initializer_list<std::pair<const char*, int>> columns)
{
    // Made without a parent; the caller's layout->addWidget gives the list its owner.
    auto* list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const auto& c : columns) titles << QString::fromUtf8(c.first);
    list->setHeaderLabels(titles);
    int i = 0;
    for (const auto& c : columns) {
        if (c.second > 0) list->setColumnWidth(i, c.second);
        ++i;
    }
    return list;
}

} // namespace

// LoadDefaultBudget opens tab 1 of leftPanel_, so this page has to be the second one added.
// budget_ is made before the signals are connected, since BudgetItemData uses it without a null
// test.
void Tpertfm::BuildBudgetPage()
{
    budget_ = std::make_unique<TBudgetTree>();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Tabinput"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    opengcxxbut_ = new QToolButton;
    opengcxxbut_->setObjectName(QStringLiteral("opengcxxbut"));
    opengcxxbut_->setAutoRaise(true);
    opengcxxbut_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    opengcxxbut_->setToolTip(QStringLiteral("打开工程分项信息"));
    opengcxxbut_->setStatusTip(QStringLiteral("打开工程分项信息"));
    connect(opengcxxbut_, &QToolButton::clicked, this, [this] { RunGuarded([this] { opengcxxbutClick(); }); });
    layout->addWidget(opengcxxbut_, 0, Qt::AlignLeft);

    treegc_ = new QTreeWidget;
    treegc_->setObjectName(QStringLiteral("Treegc"));
    treegc_->setHeaderHidden(true);
    treegc_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treegc_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double-click chooses an item in TreegcDblClick; Qt's own handling would toggle the branch
    // as well.
    treegc_->setExpandsOnDoubleClick(false);
    // An item view receives its mouse events on the viewport, so a filter on the tree widget
    // itself would miss the press and release.
    treegc_->viewport()->installEventFilter(this);
    connect(treegc_, &QTreeWidget::currentItemChanged, this, [this] { RunGuarded([this] { TreegcChange(); }); });
    connect(treegc_, &QTreeWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { TreegcDblClick(); }); });
    layout->addWidget(treegc_, 3);

    listgc_ = MakeList("listgc", {{"工程量", 80}, {"单位", 100}});
    listgc_->setMaximumHeight(60);
    layout->addWidget(listgc_);
    listzy_ = MakeList("listzy", {{"资源名称", 100}, {"数量", 0}, {"单位", 60}, {"单价", 0}});
    layout->addWidget(listzy_, 2);
    leftPanel_->addTab(page, QStringLiteral("导入信息"));
}

// Does nothing without a default file name. While the load runs, busy_ turns away opengcxxbutClick
// and ImportBudgetFile, which the pumped events could otherwise reach.
void Tpertfm::LoadDefaultBudget()
{
    if (!YusuanDbf.HasDefaultFileName()) return;
    busy_ = true;
    const auto table = YusuanDbf.OpenDbfTable();
    TWindowImportHost progress(host_, [this](const TBudgetTree& tree) { ShowBudgetTree(tree); });
    YusuanDbf.LoadDbfTree(table.get(), *budget_, progress);
    leftPanel_->show();
    leftPanel_->setCurrentIndex(1);
    busy_ = false;
}

void Tpertfm::opengcxxbutClick()
{
    // Tested before the dialog opens; ImportBudgetFile tests again, because the dialog runs an
    // event loop in which another import may start.
    if (busy_) return;
    TFileDialogRequest request;
    request.title = QStringLiteral("打开");
    request.filter = QStringLiteral("All (*.mdb *.dbf);;mdb (*.mdb);;dbf (*.dbf)");
    const QString path = AskFileName(this, request);
    if (path.isEmpty()) return;
    ImportBudgetFile(path.toStdString());
}

// Picks the reader by the suffix and returns silently for other files. A failed import restores
// the controls and throws on, so the caller has to deal with the exception.
void Tpertfm::ImportBudgetFile(const std::string& utf8Path)
{
    // A second import must not replace the tree under a running one: the
    // import pumps no user input, and this guards calls from elsewhere.
    if (busy_) return;
    const std::string suffix = QFileInfo(QString::fromStdString(utf8Path)).suffix().toStdString();
    const bool dbf = suffix == "dbf";
    const bool mdb = suffix == "mdb" || suffix == "MDB";
    if (!dbf && !mdb) return;
    // Set after the early returns, which therefore have nothing to restore. From here on both ways
    // out must undo these three settings.
    busy_ = true;
    opengcxxbut_->setEnabled(false);
    treegc_->setEnabled(false);
    TWindowImportHost progress(host_, [this](const TBudgetTree& tree) { ShowBudgetTree(tree); });
    try {
        if (dbf) {
            // OpenDbfTable takes no path and works from FileName, so the name is set first, in
            // GBK; the mdb reader gets the UTF-8 path as it is.
            YusuanDbf.FileName = platform::Utf8ToGbk(utf8Path);
            const auto table = YusuanDbf.OpenDbfTable();
            YusuanDbf.LoadDbfTree(table.get(), *budget_, progress);
        } else {
            YusuanDbf.LoadMdbTree(utf8Path, *budget_, progress);
        }
    } catch (...) {
        opengcxxbut_->setEnabled(true);
        treegc_->setEnabled(true);
        busy_ = false;
        throw;
    }
    opengcxxbut_->setEnabled(true);
    treegc_->setEnabled(true);
    busy_ = false;
}

void Tpertfm::ShowBudgetTree(const TBudgetTree& tree)
{
    // clear() deletes the items, so the pointer is dropped first; TreegcDblClick would otherwise
    // write to a deleted item.
    chosenBudgetItem_ = nullptr;
    treegc_->clear();
    listgc_->clear();
    listzy_->clear();
    if (tree.IsEmpty()) return;
    // The items are made apart from the view and handed over at once.
    std::vector<QTreeWidgetItem*> items(static_cast<std::size_t>(tree.Count()), nullptr);
    const QIcon icon = BudgetIcon(0);
    // A parent must have a lower index than its children, because items[parent] is read while the
    // list is being filled. With parents -1, 0, 0, 1 the fourth node goes under the second.
    for (int i = 0; i < tree.Count(); ++i) {
        const TBudgetNode& node = tree.Node(i);
        auto* item =
            node.parent < 0 ? new QTreeWidgetItem : new QTreeWidgetItem(items[static_cast<std::size_t>(node.parent)]);
        item->setText(0, Text(tree.Caption(i)));
        // The index leads BudgetItemData back to budget_, so the items are valid only for the tree
        // they were built from.
        item->setData(0, kNodeRole, i);
        SetImage(item, 0, icon);
        items[static_cast<std::size_t>(i)] = item;
    }
    treegc_->addTopLevelItem(items[0]);
    // Expanding works only once the item belongs to a view, hence after addTopLevelItem.
    items[0]->setExpanded(true);
}

// Gives null for no item, an item of another tree, a missing index or one outside the present node
// count, so callers need a single test.
Tworkdata* Tpertfm::BudgetItemData(const QTreeWidgetItem* item) const
{
    if (!item || item->treeWidget() != treegc_) return nullptr;
    bool ok = false;
    const int node = item->data(0, kNodeRole).toInt(&ok);
    if (!ok || node < 0 || node >= budget_->Count()) return nullptr;
    return budget_->Data(node);
}

// For a node without data the method returns before touching the lists, which then keep their last
// contents.
void Tpertfm::TreegcChange()
{
    const Tworkdata* data = BudgetItemData(treegc_->currentItem());
    if (!data) return;
    listgc_->setUpdatesEnabled(false);
    listzy_->setUpdatesEnabled(false);
    listgc_->clear();
    auto* row = new QTreeWidgetItem(listgc_);
    row->setText(0, Number(data->quantity));
    row->setText(1, Text(data->quantityUnit));
    row->setTextAlignment(1, Qt::AlignHCenter);
    ShowBudgetResources(data);
    listgc_->setUpdatesEnabled(true);
    listzy_->setUpdatesEnabled(true);
}

// A null data leaves the list empty. The rows are collected first and added in one call, so the
// view is told once.
void Tpertfm::ShowBudgetResources(const Tworkdata* data)
{
    listzy_->clear();
    if (!data) return;
    QList<QTreeWidgetItem*> rows;
    for (const Trecsource& use : data->resourceUses) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, Text(use.NameSpec));
        row->setText(1, Number(use.TotalAmount));
        row->setText(2, Text(use.Unit));
        row->setText(3, Number(use.UnitPrice));
        for (int c = 1; c < 4; ++c) row->setTextAlignment(c, Qt::AlignHCenter);
        rows.push_back(row);
    }
    listzy_->addTopLevelItems(rows);
}

// The old mark goes before the new one is set, so at most one item carries image 1, and a second
// double-click on the same item leaves it marked.
void Tpertfm::TreegcDblClick()
{
    if (chosenBudgetItem_) SetImage(chosenBudgetItem_, 0);
    chosenBudgetItem_ = treegc_->currentItem();
    if (chosenBudgetItem_) {
        SetImage(chosenBudgetItem_, 1);
        chosenBudgetItem_->setExpanded(false);
    }
    treegc_->viewport()->update();
}

// Unlike ShowBudgetTree and ClearBudgetTree, this leaves the item in the tree, so its icon is put
// back before the pointer is dropped.
void Tpertfm::ReleaseChosenBudgetItem()
{
    if (chosenBudgetItem_) SetImage(chosenBudgetItem_, 0);
    chosenBudgetItem_ = nullptr;
}

// The tree is not repainted from the press to the release.
void Tpertfm::TreegcMouseDown() { treegc_->viewport()->setUpdatesEnabled(false); }

// Has to follow each TreegcMouseDown, or the viewport stays frozen.
void Tpertfm::TreegcMouseUp()
{
    treegc_->viewport()->setUpdatesEnabled(true);
    treegc_->viewport()->update();
}

// The view is emptied before the nodes, so no item is left holding an index into a cleared
// budget_.
void Tpertfm::ClearBudgetTree()
{
    chosenBudgetItem_ = nullptr;
    treegc_->clear();
    listgc_->clear();
    listzy_->clear();
    budget_->Clear();
}
