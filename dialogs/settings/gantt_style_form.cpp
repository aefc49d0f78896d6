/*
 * Builds the widgets of the two pages and carries values between them and the controller. The
 * constructor ends in InitDialog, which loads the style, the choices and the text grid. A click on
 * a data cell lays the single combo box over it; the pick goes to the controller, and the grid is
 * then rebuilt from the controller's lists. Colours wait in color_ and printColor_ and the fill in
 * the shape's brush until OkbutClick hands them over with the height text.
 */
#include "dialogs/settings/gantt_style_form.h"

#include "dialogs/work/brush_style_form.h"
#include "dialogs/work/font_set_form.h"
#include "dialogs/work/shape_form.h"
#include "platform/qt/qt_canvas.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The order is that of the controller's rows: entry r - 1 labels the texts of GetRowTexts(r).
constexpr const char16_t* kRowHeaders[kBarTextRows] = {u"右侧", u"上方", u"左侧", u"下方", u"内部"};

void PaintPanel(QPushButton* panel, TColor color)
{
    panel->setStyleSheet(QStringLiteral("background-color: %1;").arg(ToQColor(color).name()));
}

} // namespace

TfmGanttStyleSet::TfmGanttStyleSet(QWidget* owner, Tpertgra* plan, TGanttgraStyle* style)
    : QDialog(owner), plan_(plan), style_(style)
{
    setWindowTitle(QStringLiteral("横道条样式设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    resize(387, 302);

    // The widgets made without a parent get one when a layout or tab widget takes them in, and the
    // dialog then deletes them with its other children.
    pgcGanttset = new QTabWidget;
    tabGanttstyle = new QWidget;
    auto* GroupBox1 = new QGroupBox(QStringLiteral("横道条样式"));
    Ganttshowclpnl = new QPushButton;
    Ganttshowclpnl->setFixedSize(24, 24);
    Ganttprintclpnl = new QPushButton;
    Ganttprintclpnl->setFixedSize(24, 24);
    // LoadStyle replaces this text before the constructor returns.
    Ganttheightedt = new QLineEdit(QStringLiteral("8"));
    Ganttheightedt->setFixedWidth(40);
    Ganttheightedt->setAttribute(Qt::WA_InputMethodEnabled, false);
    Ganttbsshp = new TShape;
    Ganttbsshp->setFixedSize(50, 18);
    Ganttbsbut = new QPushButton(QStringLiteral("…"));
    auto* fill = new QHBoxLayout;
    fill->addWidget(Ganttbsshp);
    fill->addWidget(Ganttbsbut);
    auto* look = new QFormLayout(GroupBox1);
    look->addRow(QStringLiteral("显示色"), Ganttshowclpnl);
    look->addRow(QStringLiteral("打印色"), Ganttprintclpnl);
    look->addRow(QStringLiteral("高度"), Ganttheightedt);
    look->addRow(QStringLiteral("填充样式"), fill);
    btnCusfont = new QPushButton(QStringLiteral("自定义文本字体"));
    look->addRow(btnCusfont);
    (new QVBoxLayout(tabGanttstyle))->addWidget(GroupBox1);

    tabGanttText = new QWidget;
    // The extra row and column hold the headings as ordinary cells, the built-in headers being
    // hidden. Data cells thus start at 1, 1, the numbering the controller uses.
    sgGanttText = new QTableWidget(kBarTextRows + 1, kBarTextColumns + 1);
    sgGanttText->horizontalHeader()->hide();
    sgGanttText->verticalHeader()->hide();
    sgGanttText->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgGanttText->verticalHeader()->setDefaultSectionSize(21);
    sgGanttText->setMinimumSize(365, 179);
    // The combo box is a child of the page but belongs to no layout, so PlaceDataCombo can put it
    // over any cell.
    cbbGanttdata = new QComboBox(tabGanttText);
    cbbGanttdata->setFrame(false);
    cbbGanttdata->hide();
    butDel = new QPushButton(QStringLiteral("删除"));
    auto* text = new QVBoxLayout(tabGanttText);
    text->addWidget(sgGanttText);
    auto* del = new QHBoxLayout;
    del->addStretch();
    del->addWidget(butDel);
    text->addLayout(del);

    pgcGanttset->addTab(tabGanttstyle, QStringLiteral("横道图样式"));
    pgcGanttset->addTab(tabGanttText, QStringLiteral("条形图文本"));
    pgcGanttset->setCurrentWidget(tabGanttText);

    chkCusganttstyle = new QCheckBox(QStringLiteral("使用自定义横道条样式"));
    chkCusganttstyle->hide();
    Okbut = new QPushButton(QStringLiteral("确定"));
    Cancelbut = new QPushButton(QStringLiteral("取消"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkCusganttstyle);
    bottom->addStretch();
    bottom->addWidget(Okbut);
    bottom->addWidget(Cancelbut);
    auto* all = new QVBoxLayout(this);
    all->addWidget(pgcGanttset);
    all->addLayout(bottom);

    connect(Ganttshowclpnl, &QPushButton::clicked, this, [this] { PickColor(Ganttshowclpnl, color_); });
    connect(Ganttprintclpnl, &QPushButton::clicked, this, [this] { PickColor(Ganttprintclpnl, printColor_); });
    // No member holds the chosen fill; OkbutClick reads it back from the shape's brush.
    connect(Ganttbsbut, &QPushButton::clicked, this, [this] { ChooseShapeBrushStyle(Ganttbsshp, clBlack); });
    connect(btnCusfont, &QPushButton::clicked, this, &TfmGanttStyleSet::btnCusfontClick);
    // The table's signals give row first, while OpenDataChooser takes column first.
    connect(sgGanttText, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { OpenDataChooser(column, row); });
    connect(sgGanttText, &QTableWidget::cellClicked, this,
            [this](int row, int column) { OpenDataChooser(column, row); });
    // activated comes only from a user's pick. currentIndexChanged would also fire on the
    // setCurrentIndex in OpenDataChooser, and merely opening the chooser would insert an item.
    connect(cbbGanttdata, &QComboBox::activated, this, &TfmGanttStyleSet::cbbGanttdataChange);
    // Scrolling closes the chooser.
    for (QScrollBar* bar : {sgGanttText->horizontalScrollBar(), sgGanttText->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { cbbGanttdata->hide(); });
    connect(butDel, &QPushButton::clicked, this, &TfmGanttStyleSet::butDelClick);
    connect(Okbut, &QPushButton::clicked, this, &TfmGanttStyleSet::OkbutClick);
    connect(Cancelbut, &QPushButton::clicked, this, &QDialog::reject);

    // This comes last because it fills the widgets created above.
    InitDialog();
}

void TfmGanttStyleSet::HideStylePage()
{
    const int index = pgcGanttset->indexOf(tabGanttstyle);
    // The page is hidden, not removed: OK still reads its height edit and its shape.
    if (index >= 0) pgcGanttset->setTabVisible(index, false);
    pgcGanttset->setCurrentWidget(tabGanttText);
}

void TfmGanttStyleSet::InitDialog()
{
    LoadStyle();
    ctr_.LoadChoices(*plan_);
    cbbGanttdata->clear();
    // The items keep the order of GetChoices, so a combo index is also the choice number that
    // InsertChoice expects.
    for (const TGanttShowData& item : ctr_.GetChoices()) cbbGanttdata->addItem(ToQString(item.GetText()));
    BuildTextGrid();
}

void TfmGanttStyleSet::LoadStyle()
{
    ctr_.LoadStyle(*style_);
    Ganttheightedt->setText(ToQString(ctr_.LoadedHeightText()));
    // Only the low byte selects the brush style: 0x0103 shows as style 3.
    Ganttbsshp->SetBrush(TBrush{clBlack, static_cast<TBrushStyle>(style_->FillStyle & 0xFF)});
    color_ = style_->Color;
    printColor_ = style_->PrintColor;
    PaintPanel(Ganttshowclpnl, color_);
    PaintPanel(Ganttprintclpnl, printColor_);
}

void TfmGanttStyleSet::BuildTextGrid()
{
    // clearContents deletes the old items but keeps the table's size and its current cell, so a
    // following delete works on the same cell.
    sgGanttText->clearContents();
    sgGanttText->setColumnWidth(0, 40);
    for (int c = 1; c <= kBarTextColumns; ++c) {
        sgGanttText->setColumnWidth(c, 105);
        sgGanttText->setItem(0, c, new QTableWidgetItem(QStringLiteral("文本%1").arg(c)));
    }
    for (int r = 1; r <= kBarTextRows; ++r) {
        sgGanttText->setItem(r, 0, new QTableWidgetItem(QString::fromUtf16(kRowHeaders[r - 1])));
        const TBarTextRow cells = ctr_.GetRowTexts(r);
        for (int c = 1; c <= kBarTextColumns; ++c)
            sgGanttText->setItem(r, c, new QTableWidgetItem(ToQString(cells[static_cast<std::size_t>(c - 1)])));
    }
}

void TfmGanttStyleSet::OpenDataChooser(int column, int row)
{
    if (column <= 0 || row <= 0) return;
    // The current cell remembers the target: the combo's signal brings only an index, and
    // cbbGanttdataChange reads row and column from the grid.
    sgGanttText->setCurrentCell(row, column);
    const QTableWidgetItem* item = sgGanttText->item(row, column);
    // A text that matches no choice gives -1, which leaves the combo box without a selection.
    cbbGanttdata->setCurrentIndex(cbbGanttdata->findText(item ? item->text() : QString()));
    PlaceDataCombo(column, row);
    cbbGanttdata->show();
    // The grid joined the page after the combo box and would otherwise be stacked above it.
    cbbGanttdata->raise();
    cbbGanttdata->setFocus();
}

void TfmGanttStyleSet::PlaceDataCombo(int column, int row)
{
    // visualRect counts from the grid's viewport, but the combo box is placed in the page's
    // coordinates. A cell corner that maps to 49, 30 on the page puts the combo box at 50, 31,
    // inside the grid lines.
    const QRect cell = sgGanttText->visualRect(sgGanttText->model()->index(row, column));
    const QPoint topLeft = sgGanttText->viewport()->mapTo(tabGanttText, cell.topLeft());
    cbbGanttdata->setGeometry(topLeft.x() + 1, topLeft.y() + 1, cell.width(), sgGanttText->rowHeight(row));
}

void TfmGanttStyleSet::cbbGanttdataChange(int index)
{
    const int row = sgGanttText->currentRow();
    const int column = sgGanttText->currentColumn();
    if (row <= 0 || column <= 0) return;
    // The pick is inserted, not exchanged: choosing X at column 2 of A, B, C gives A, X, B, C.
    ctr_.InsertChoice(column, row, index);
    BuildTextGrid();
    cbbGanttdata->hide();
}

void TfmGanttStyleSet::butDelClick()
{
    const int row = sgGanttText->currentRow();
    const int column = sgGanttText->currentColumn();
    if (row <= 0 || column <= 0) return;
    cbbGanttdata->hide();
    ctr_.DeleteItem(column, row);
    // Items right of the deleted one move a cell to the left, so the whole grid is filled again.
    BuildTextGrid();
}

void TfmGanttStyleSet::btnCusfontClick()
{
    // The picker changes the style's font and text colours at once.
    TZkFont font;
    font.Assign(style_->Font);
    TColor screen = style_->TextColor;
    TColor print = style_->TextPrintColor;
    {
        // The picker takes the print colour before the screen colour; both are TColor pointers, so
        // a swap would still compile. The block destroys the picker before the copies go back to
        // the style, so anything it writes up to its end is included.
        TFontSetfm picker(this, &font, &print, &screen);
        picker.exec();
    }
    style_->Font.Assign(font);
    style_->TextColor = screen;
    style_->TextPrintColor = print;
}

void TfmGanttStyleSet::OkbutClick()
{
    // A height that is no whole number is refused before anything is stored,
    // and the dialog stays open.
    if (!ctr_.StoreStyle(*style_, Ganttheightedt->text().toStdU16String(), Ganttbsshp->Brush().Style, color_,
                         printColor_))
        return;
    accept();
}

void TfmGanttStyleSet::PickColor(QPushButton* panel, TColor& color)
{
    // The dialog works on a copy, so a cancelled choice leaves both the member and the panel as
    // they were.
    TColor chosen = color;
    if (!ExecuteColorDialog(chosen)) return;
    color = chosen;
    PaintPanel(panel, color);
}

bool TfmGanttStyleSet::ExecuteColorDialog(TColor& color)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(color), this);
    // Qt returns an invalid colour when the user cancels.
    if (!chosen.isValid()) return false;
    color = RGBColor(chosen.red(), chosen.green(), chosen.blue());
    return true;
}
