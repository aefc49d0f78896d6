/*
 * Shows the usage table and the resource analysis in a dialog and paints the table on a printer.
 * The constructor only builds and connects the controls; the first show event has the controller
 * prepare its data and copies it into them. After that each handler moves the controls' values
 * into the controller, calls it, and shows the result. The grid, the print preview and the saved
 * workbook share the controller's Table, so changed options reach them only once a new table is
 * generated.
 */
#include "dialogs/resources/res_usage_form.h"

#include "app/exception_display.h"
#include "app/file_dialogs.h"
#include "platform/qt/qt_printer.h"
#include "platform/text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString FromGbk(const std::string& text) { return QString::fromStdU16String(platform::GbkToUtf16(text)); }
QString Q(const UnicodeString& text) { return QString::fromStdU16String(text); }

// Day 0 of a TDateTime, which counts days from here and keeps the time of day as the fraction.
const QDate kDayZero(1899, 12, 30);

// The floor drops the time of day: 45000.75 is 18:00 on 2023-03-15 and gives that date.
QDate DateOf(TDateTime moment) { return kDayZero.addDays(static_cast<qint64>(std::floor(moment))); }

// The day of the picker with the time of day the value had.
TDateTime WithDate(TDateTime old, const QDate& date)
{
    // With an old value of 45000.75 and 2023-03-16 picked, the day count is 45001 and the kept
    // fraction makes it 45001.75.
    return static_cast<double>(kDayZero.daysTo(date)) + (old - std::floor(old));
}

QDateEdit* MakeDate(const char* name, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The first two columns are left-aligned and the rest centred; the grid and the printout both ask
// here, so they stay alike.
bool Centred(int column) { return column >= 2; }

} // namespace

// Paints the whole table on the printer in one run, splitting it by columns and by rows. Nothing
// is drawn when the painter cannot start on the device.
void PaintUsageTable(QPrinter& printer, const TUsageTable& table)
{
    QPainter painter;
    if (!painter.begin(&printer)) return;
    // Layout is done in units of 1/96 inch, so the column widths and row height made for the
    // screen serve on paper too. At 600 dpi the scale is 6.25, and a printable width of 6600
    // device pixels becomes 1056 units.
    const double scale = printer.resolution() / 96.0;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int pageWidth = std::max(1, static_cast<int>(page.width() / scale));
    const int pageHeight = std::max(1, static_cast<int>(page.height() / scale));
    painter.scale(scale, scale);
    QFont face(QStringLiteral("宋体"));
    face.setPixelSize(12);
    painter.setFont(face);
    // A pen of width 0 is cosmetic: its lines stay one device pixel wide whatever the painter's
    // scale.
    painter.setPen(QPen(Qt::black, 0));

    // Column bands across the pages; the header rows open every page.
    std::vector<std::pair<int, int>> columnBands;
    // Each band takes columns while they fit the page width. Widths 60, 200, 80, 80 on a page of
    // 300 give the bands {0, 2} and {2, 4}, since 260 + 80 is too wide. The test c == first lets a
    // column wider than the page in as a band of its own; without it the loop would not advance.
    for (int first = 0, c = 0; c < table.ColumnCount(); first = c) {
        int width = 0;
        while (c < table.ColumnCount() && (c == first || width + table.ColumnWidths[c] <= pageWidth))
            width += table.ColumnWidths[c++];
        columnBands.push_back({first, c});
    }
    const int headerHeight = TUsageTable::kHeaderRows * TUsageTable::kRowHeight;
    // At least one row per page, even when the header fills the page, because the next division
    // needs a divisor above zero.
    const int rowsPerPage = std::max(1, (pageHeight - headerHeight) / TUsageTable::kRowHeight);
    const int bodyRows = static_cast<int>(table.Body.size());
    // Rounds up: 45 rows at 20 per page give (45 + 19) / 20 = 3 pages. An empty body still gets
    // one page, which shows the header alone.
    const int rowPages = std::max(1, (bodyRows + rowsPerPage - 1) / rowsPerPage);

    bool firstPage = true;
    // The column bands of one block of rows are printed next to each other before the next block
    // begins, so the sheets follow each other left to right, then down.
    for (int rowPage = 0; rowPage < rowPages; ++rowPage) {
        // Plain names, not a structured binding: the lambda below captures
        // them, which clang before 16 refuses for bindings.
        for (const std::pair<int, int>& band : columnBands) {
            const int first = band.first, last = band.second;
            // The painter already begins on a fresh page, so a new one is asked for only from the
            // second on; this leaves no blank sheet at either end.
            if (!firstPage) printer.newPage();
            firstPage = false;
            // Offsets are measured from the band's own left edge: left[first] stays 0 and each
            // later entry adds the width of the column before it. The extra element holds the
            // right edge of the last column.
            std::vector<int> left(static_cast<std::size_t>(table.ColumnCount()) + 1, 0);
            for (int c = first; c < last; ++c) left[c + 1] = left[c] + table.ColumnWidths[c];
            auto x = [&](int c) { return c <= first ? 0 : left[std::min(c, last)]; };
            for (const TUsageHeaderCell& cell : table.Header) {
                // A header cell that spans several bands is cut to the part in this one and its
                // text is repeated there. Columns 2 to 5 with bands {0, 4} and {4, 8} are drawn as
                // 2 to 3 on one sheet and 4 to 5 on the next; a cell with no part in the band
                // gives a >= b and is skipped.
                const int a = std::max(cell.Column, first);
                const int b = std::min(cell.Column + cell.ColumnSpan, last);
                if (a >= b) continue;
                const QRect box(x(a), cell.Row * TUsageTable::kRowHeight, x(b) - x(a),
                                cell.RowSpan * TUsageTable::kRowHeight);
                painter.drawRect(box);
                painter.drawText(box, Qt::AlignCenter, FromGbk(cell.Text));
            }
            const int firstRow = rowPage * rowsPerPage;
            const int lastRow = std::min(bodyRows, firstRow + rowsPerPage);
            for (int r = firstRow; r < lastRow; ++r) {
                // Rows are placed relative to the first row of this page, so the body starts right
                // under the repeated header each time.
                const int y = headerHeight + (r - firstRow) * TUsageTable::kRowHeight;
                for (int c = first; c < last; ++c) {
                    const QRect box(x(c), y, x(c + 1) - x(c), TUsageTable::kRowHeight);
                    painter.drawRect(box);
                    // Keeps the text two units off the vertical lines, while the frame itself uses
                    // the full box.
                    const QRect inner = box.adjusted(2, 0, -2, 0);
                    painter.drawText(inner, (Centred(c) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter),
                                     FromGbk(table.Body[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
                }
            }
        }
    }
    painter.end();
}

// Builds both pages and the exit button, with Qt parents owning the widgets. The signals are
// connected last, so setting initial states here runs no handler, and the dates and table wait for
// FormShow.
Tresyongliangfm::Tresyongliangfm(TresyongliangfmCtr& controller, QWidget* parent)
    : QDialog(parent), controller_(controller)
{
    setObjectName(QStringLiteral("resyongliangfm"));
    setWindowTitle(QStringLiteral("资源用量"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(1100, 650);

    auto* layout = new QVBoxLayout(this);
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    layout->addWidget(pgc1, 1);

    // ---- the usage plan page ----
    TabRestj = new QWidget(pgc1);
    TabRestj->setObjectName(QStringLiteral("TabRestj"));
    pgc1->addTab(TabRestj, QStringLiteral("资源用量计划"));
    auto* page = new QVBoxLayout(TabRestj);
    auto* top = new QHBoxLayout;
    page->addLayout(top);

    rgpTjfw = new QGroupBox(QStringLiteral("统计范围"), TabRestj);
    rgpTjfw->setObjectName(QStringLiteral("rgpTjfw"));
    auto* range = new QGridLayout(rgpTjfw);
    rangeAll = new QRadioButton(QStringLiteral("全部"), rgpTjfw);
    rangeGiven = new QRadioButton(QStringLiteral("指定时间"), rgpTjfw);
    rangeAll->setChecked(true);
    range->addWidget(rangeAll, 0, 0);
    range->addWidget(rangeGiven, 0, 1);
    top->addWidget(rgpTjfw);

    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("开始时间："), TabRestj), 0, 0);
    dtpickStart = MakeDate("dtpickStart", TabRestj);
    dates->addWidget(dtpickStart, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("结束时间："), TabRestj), 1, 0);
    dtpickEnd = MakeDate("dtpickEnd", TabRestj);
    dates->addWidget(dtpickEnd, 1, 1);
    // Set by hand to match the ticked "全部", because rgpTjfwClick is not connected yet and would
    // not run for it.
    dtpickStart->setEnabled(false);
    dtpickEnd->setEnabled(false);
    top->addLayout(dates);

    rgpTjmode = new QGroupBox(QStringLiteral("统计方式："), TabRestj);
    rgpTjmode->setObjectName(QStringLiteral("rgpTjmode"));
    auto* modes = new QHBoxLayout(rgpTjmode);
    const char* modeNames[] = {"按日", "按月", "按年", "按指定时间"};
    for (int i = 0; i < 4; ++i) {
        modeButtons[i] = new QRadioButton(QString::fromUtf8(modeNames[i]), rgpTjmode);
        modes->addWidget(modeButtons[i]);
    }
    // A mode outside 0 to 3 would index past the buttons, so it falls back to button 1, "按月". The
    // button positions are the mode values themselves, which TakeChoices relies on when it reads
    // them back.
    modeButtons[controller_.Mode >= 0 && controller_.Mode < 4 ? controller_.Mode : 1]->setChecked(true);
    top->addWidget(rgpTjmode);

    auto* checks = new QVBoxLayout;
    chkShowzl = new QCheckBox(QStringLiteral("显示总量"), TabRestj);
    chkShowzl->setObjectName(QStringLiteral("chkShowzl"));
    chkShowhj = new QCheckBox(QStringLiteral("显示合计"), TabRestj);
    chkShowhj->setObjectName(QStringLiteral("chkShowhj"));
    checks->addWidget(chkShowzl);
    checks->addWidget(chkShowhj);
    top->addLayout(checks);
    btnMade = MakeButton("btnMade", "生成", TabRestj);
    top->addWidget(btnMade);
    top->addStretch(1);

    auto* body = new QHBoxLayout;
    page->addLayout(body, 1);
    grid = new QTableWidget(TabRestj);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    body->addWidget(grid, 1);
    auto* right = new QVBoxLayout;
    btnPrint = MakeButton("btnPrint", "打印预览", TabRestj);
    btnSaveExcel = MakeButton("btnSaveExcel", "存为Excel", TabRestj);
    right->addWidget(btnPrint);
    right->addWidget(btnSaveExcel);
    right->addStretch(1);
    body->addLayout(right);

    // ---- the analysis page (its tab stays hidden) ----
    tsResfx = new QWidget(pgc1);
    tsResfx->setObjectName(QStringLiteral("tsResfx"));
    pgc1->addTab(tsResfx, QStringLiteral("资源用分析"));
    // Index 1 is the page just added. It is hidden but fully built, since FormShow fills its
    // controls all the same.
    pgc1->setTabVisible(1, false);
    auto* analysis = new QGroupBox(QStringLiteral("资源用量分析："), tsResfx);
    analysis->setObjectName(QStringLiteral("GroupBox1"));
    (new QVBoxLayout(tsResfx))->addWidget(analysis);
    auto* form = new QGridLayout(analysis);
    form->addWidget(new QLabel(QStringLiteral("选择资源："), analysis), 0, 0);
    workreslist = new QTreeWidget(analysis);
    workreslist->setObjectName(QStringLiteral("workreslist"));
    workreslist->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("资源名称及规格"), QStringLiteral("单位")});
    workreslist->setColumnWidth(1, 300);
    workreslist->setColumnWidth(2, 65);
    workreslist->setRootIsDecorated(false);
    form->addWidget(workreslist, 1, 0, 1, 2);
    // Adds one labelled edit row to the analysis grid and returns the edit, so the caller can keep
    // the pointer and set a starting text.
    auto addEdit = [&](const char* name, const char* label, int row) {
        form->addWidget(new QLabel(QString::fromUtf8(label), analysis), row, 0);
        auto* edit = new QLineEdit(analysis);
        edit->setObjectName(QString::fromLatin1(name));
        form->addWidget(edit, row, 1);
        return edit;
    };
    reszyledit = addEdit("reszyledit", "该资源总用量：", 2);
    form->addWidget(new QLabel(QStringLiteral("开始时间："), analysis), 3, 0);
    starttime = MakeDate("starttime", analysis);
    form->addWidget(starttime, 3, 1);
    form->addWidget(new QLabel(QStringLiteral("结束时间："), analysis), 4, 0);
    endtime = MakeDate("endtime", analysis);
    form->addWidget(endtime, 4, 1);
    ressledit = addEdit("ressledit", "该时间段资源用量：", 5);
    ressledit->setText(QStringLiteral("0"));
    slbiliedit = addEdit("slbiliedit", "用量比例：", 6);
    slbiliedit->setText(QStringLiteral("0"));
    BitBtn1 = MakeButton("BitBtn1", "计算用量", analysis);
    form->addWidget(BitBtn1, 7, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnExit = MakeButton("btnExit", "退出", this);
    bottom->addWidget(btnExit);
    layout->addLayout(bottom);

    // One connection covers both choices: the two radio buttons exclude each other, so picking
    // either one toggles rangeAll.
    connect(rangeAll, &QRadioButton::toggled, this, [this] { rgpTjfwClick(); });
    connect(btnMade, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnMadeClick(); }); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnPrintClick(); }); });
    connect(btnSaveExcel, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSaveExcelClick(); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(workreslist, &QTreeWidget::currentItemChanged, this, [this] { workreslistChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { RunGuarded([this] { BitBtn1Click(); }); });
}

void Tresyongliangfm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events can come again when the dialog is hidden and reopened. Only the first one loads
    // the data, so later ones keep the user's choices and the table.
    if (shown_) return;
    shown_ = true;
    RunGuarded([this] { FormShow(); });
}

// The controller prepares each page's data first and the controls copy it afterwards; in the other
// order they would show the values from before the preparation.
void Tresyongliangfm::FormShow()
{
    controller_.InitUsagePlan();
    dtpickStart->setDate(DateOf(controller_.PickerStart));
    dtpickEnd->setDate(DateOf(controller_.PickerEnd));
    chkShowzl->setChecked(controller_.ShowTotal);
    chkShowhj->setChecked(controller_.ShowSum);
    ShowTable();

    controller_.InitAnalysisPage();
    workreslist->clear();
    // Rows are added in the order of AnalysisItems and must stay so, because workreslistChange
    // passes the row's position to the controller as the item index.
    for (const auto& item : controller_.AnalysisItems)
        workreslist->addTopLevelItem(
            new QTreeWidgetItem(QStringList{FromGbk(item.Number), FromGbk(item.Name), FromGbk(item.Unit)}));
    starttime->setDate(DateOf(controller_.AnalysisStart));
    endtime->setDate(DateOf(controller_.AnalysisEnd));
}

// The pickers only become disabled under "全部"; their dates stay and are there again when "指定时间" is
// chosen.
void Tresyongliangfm::rgpTjfwClick()
{
    const bool given = rangeGiven->isChecked();
    dtpickStart->setEnabled(given);
    dtpickEnd->setEnabled(given);
}

// Copies the page's choices into the controller, which learns of them only here. It has to run
// before MakeTable, or the table would be built from the earlier choices.
void Tresyongliangfm::TakeChoices()
{
    controller_.RangeAll = rangeAll->isChecked();
    for (int i = 0; i < 4; ++i)
        if (modeButtons[i]->isChecked()) controller_.Mode = i;
    controller_.ShowTotal = chkShowzl->isChecked();
    controller_.ShowSum = chkShowhj->isChecked();
    // The picker shows only a date, while the controller's value may hold a time of day. An
    // unchanged day leaves the value alone, so a project start at 08:00 stays at 08:00; a changed
    // day replaces the date and keeps the time.
    if (DateOf(controller_.PickerStart) != dtpickStart->date())
        controller_.PickerStart = WithDate(controller_.PickerStart, dtpickStart->date());
    if (DateOf(controller_.PickerEnd) != dtpickEnd->date())
        controller_.PickerEnd = WithDate(controller_.PickerEnd, dtpickEnd->date());
}

void Tresyongliangfm::btnMadeClick()
{
    TakeChoices();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool made = controller_.MakeTable();
    QApplication::restoreOverrideCursor();
    // When the range is refused the controller still holds the former table, so the grid is left
    // as it is.
    if (made) ShowTable();
}

// Rebuilds the grid from the controller's table. Header and body are both ordinary cells, as the
// grid's own header bars are hidden.
void Tresyongliangfm::ShowTable()
{
    const TUsageTable& table = controller_.Table;
    // Holds back repainting while the cells are filled one by one; it is switched on again once
    // the last item is in.
    grid->setUpdatesEnabled(false);
    // QTableWidget::clear removes the items but not the spans, so merged cells of the former table
    // would otherwise lie over the new one.
    grid->clearSpans();
    grid->clear();
    grid->setRowCount(table.RowCount());
    grid->setColumnCount(table.ColumnCount());
    for (int c = 0; c < table.ColumnCount(); ++c) grid->setColumnWidth(c, table.ColumnWidths[c]);
    for (int r = 0; r < table.RowCount(); ++r) grid->setRowHeight(r, TUsageTable::kRowHeight);
    for (const TUsageHeaderCell& cell : table.Header) {
        auto* item = new QTableWidgetItem(FromGbk(cell.Text));
        item->setTextAlignment(Qt::AlignCenter);
        // The grid takes ownership of the item. A merged header cell needs one only at its top
        // left corner.
        grid->setItem(cell.Row, cell.Column, item);
        // Qt warns about a span of a single cell, so only cells that really cover more than one
        // are merged.
        if (cell.RowSpan > 1 || cell.ColumnSpan > 1)
            grid->setSpan(cell.Row, cell.Column, cell.RowSpan, cell.ColumnSpan);
    }
    for (std::size_t i = 0; i < table.Body.size(); ++i)
        for (std::size_t c = 0; c < table.Body[i].size(); ++c) {
            auto* item = new QTableWidgetItem(FromGbk(table.Body[i][c]));
            if (Centred(static_cast<int>(c))) item->setTextAlignment(Qt::AlignCenter);
            // Body row 0 goes right below the header rows, hence the offset.
            grid->setItem(TUsageTable::kHeaderRows + static_cast<int>(i), static_cast<int>(c), item);
        }
    grid->setUpdatesEnabled(true);
    grid->scrollToTop();
}

// Previews the table last generated, on a landscape page. Options changed since then do not show
// until "生成" is pressed.
void Tresyongliangfm::btnPrintClick()
{
    TQtPrinter printer;
    printer.SetOrientation(kLandscape);
    QPrintPreviewDialog preview(&printer.Device(), this);
    preview.setWindowTitle(QStringLiteral("资源计划预览与打印"));
    const TUsageTable& table = controller_.Table;
    // The preview may ask for painting more than once, for example after a change of page setup,
    // and each request paints the complete table again. The captured reference stays valid because
    // exec returns before the function ends and the table belongs to the controller.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&table](QPrinter* device) { PaintUsageTable(*device, table); });
    preview.exec();
}

void Tresyongliangfm::btnSaveExcelClick()
{
    TFileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("存为Excel");
    request.filter = QStringLiteral("Excel 工作簿 (*.xlsx)");
    request.defaultSuffix = QStringLiteral("xlsx");
    const QString path = AskFileName(this, request);
    // Without a path nothing is written and no message appears.
    if (path.isEmpty()) return;
    // toStdString yields UTF-8, the encoding SaveWorkbook expects. It also completes the extension
    // and reports a failure itself, so the result is not needed here.
    controller_.SaveWorkbook(path.toStdString());
}

void Tresyongliangfm::workreslistChange()
{
    QTreeWidgetItem* item = workreslist->currentItem();
    // There is no current item when the list is emptied, as FormShow does before filling it; the
    // total shown then stays.
    if (!item) return;
    controller_.SelectAnalysisItem(workreslist->indexOfTopLevelItem(item));
    reszyledit->setText(Q(controller_.TotalText));
}

void Tresyongliangfm::BitBtn1Click()
{
    // The dates are handed over before the calculation, which reads them from the controller; each
    // keeps the time of day it had.
    controller_.AnalysisStart = WithDate(controller_.AnalysisStart, starttime->date());
    controller_.AnalysisEnd = WithDate(controller_.AnalysisEnd, endtime->date());
    controller_.ComputeAnalysis();
    // With no resource selected the controller shows its message and leaves both texts alone, so
    // the edits get the former values again, "0" at first. The ratio is a plain fraction: 25 out
    // of a total of 100 shows as 0.25.
    ressledit->setText(Q(controller_.AmountText));
    slbiliedit->setText(Q(controller_.RatioText));
}
