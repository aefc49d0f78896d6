// The work table panel beside the network views: the plan's works as the Gantt
// view's table shows them, and a double-click that finds a row's work in the chart.
#include "app/pertfm.h"

#include "dialogs/work/work_table_ctr.h"
#include "dialogs/work/work_table_form.h"
#include "model/edge.h"
#include "plan/pertgra.h"

#include <QSplitter>
#include <QTableWidget>
#include <QTabWidget>

namespace {

// The panel's width when it is shown after having been squeezed shut.
constexpr int kShownWidth = 260;

} // namespace

void Tpertfm::ShowWorkTable(bool shown)
{
    if (!plan_ || plan_->GetViewKind() == 0 || !shown) {
        leftPanel_->hide();
        return;
    }
    leftPanel_->show();
    const QList<int> sizes = splitter_->sizes();
    if (sizes.size() == 2 && sizes[0] < 2)
        splitter_->setSizes({kShownWidth, std::max(sizes[0] + sizes[1] - kShownWidth, 1)});
    FillWorkTable();
}

void Tpertfm::FillWorkTable()
{
    if (!plan_) return;
    TStringGridData grid;
    TWorkgridCmd().FillGrid(grid, header_);
    ShowStringGrid(*gridWorktable_, grid);
}

void Tpertfm::WorkTableDoubleClick(int row)
{
    if (!plan_) return;
    TStringGridData grid;
    grid.Row = row + 1;
    Tedge* work = TWorkgridCmd().SelectRowWork(grid, header_);
    if (!work) return;
    const TPosition2D start = work->GetLineStart();
    const TPosition2D end = work->GetLineEnd();
    CentrePlanPoint((start.x + end.x) / 2, (start.y + end.y) / 2);
    RedrawDocument();
    RepaintPaintBox();
}
