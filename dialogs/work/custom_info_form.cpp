/*
 * Lists the titles in a table and edits them in a text box laid over the title cell. Selecting or
 * clicking a title opens the box through OpenEditor; leaving it, moving to another cell or
 * pressing a button stores the text through CommitEditor, which refills the table. editedRow_
 * names the row being edited and is -1 when there is none. It counts in rows of grid_, whose row 0
 * is the header, so it is one more than the table's row.
 */
#include "dialogs/work/custom_info_form.h"

#include "dialogs/work/work_table_form.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

TfmCusworkinf::TfmCusworkinf(Tpertgra* plan, QWidget* parent) : QDialog(parent), ctr_(plan)
{
    setObjectName(QStringLiteral("fmCusworkinf"));
    setWindowTitle(QStringLiteral("自定义工作信息"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);
    resize(383, 350);

    sgWorkinf = new QTableWidget;
    sgWorkinf->setObjectName(QStringLiteral("sgWorkinf"));
    sgWorkinf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgWorkinf->setSelectionMode(QAbstractItemView::SingleSelection);
    // As a child of the viewport the editor shares the coordinates of visualRect, which
    // PlaceEditor uses unchanged.
    edtName = new QPlainTextEdit(sgWorkinf->viewport());
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setLineWrapMode(QPlainTextEdit::NoWrap);
    edtName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtName->hide();
    edtName->installEventFilter(this);

    butAdd = new QPushButton(QStringLiteral("新增"));
    butDel = new QPushButton(QStringLiteral("删除"));
    butOk = new QPushButton(QStringLiteral("退出"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {butAdd, butDel, butOk}) {
        // Keeps Enter from pressing one of the buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(sgWorkinf);
    layout->addLayout(buttons);

    connect(butAdd, &QPushButton::clicked, this, [this] {
        // Stores a pending title before the list changes. If the click has already taken the focus
        // from the editor, this call finds editedRow_ at -1 and returns.
        CommitEditor();
        ctr_.AddItem();
        FillGrid();
    });
    connect(butDel, &QPushButton::clicked, this, [this] {
        CommitEditor();
        grid_.Row = sgWorkinf->currentRow() + 1;
        if (ctr_.DeleteCurrentItem(grid_)) FillGrid();
    });
    connect(butOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(sgWorkinf, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        CommitEditor();
        if (column == 1) OpenEditor(row + 1);
    });
    connect(sgWorkinf, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // A click on the cell that is already current changes no cell, so the editor is opened
        // from here. Where the cell change has just opened it, the row matches and the caret stays
        // put.
        if (column == 1 && editedRow_ != row + 1) OpenEditor(row + 1);
    });
    connect(edtName, &QPlainTextEdit::textChanged, this, [this] { PlaceEditor(); });
}

void TfmCusworkinf::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FillGrid();
}

void TfmCusworkinf::FillGrid()
{
    // Refilling must not raise currentCellChanged, whose handler would commit and open the editor
    // in the middle of it.
    const QSignalBlocker quiet(sgWorkinf);
    ctr_.FillGrid(grid_);
    ShowStringGrid(*sgWorkinf, grid_);
    sgWorkinf->setColumnHidden(0, false);
}

void TfmCusworkinf::OpenEditor(int row)
{
    edtName->hide();
    editedRow_ = -1;
    std::vector<UnicodeString> lines;
    if (!ctr_.GetTitleLines(grid_, row, lines)) return;
    editedRow_ = row;
    const QSignalBlocker quiet(edtName);
    edtName->clear();
    QStringList text;
    for (const UnicodeString& line : lines) text << QString::fromStdU16String(line);
    // One title line becomes one text block; CommitEditor splits the text by blocks again.
    edtName->setPlainText(text.join(QLatin1Char('\n')));
    PlaceEditor();
    edtName->show();
    QTextCursor caret(edtName->document()->firstBlock());
    caret.movePosition(QTextCursor::EndOfBlock);
    edtName->setTextCursor(caret);
    edtName->setFocus();
}

void TfmCusworkinf::PlaceEditor()
{
    if (editedRow_ < 1) return;
    const QRect cell = sgWorkinf->visualRect(sgWorkinf->model()->index(editedRow_ - 1, 1));
    const int height = TfmCusworkinfCtr::EditorHeight(cell.height(), edtName->fontMetrics().height(),
                                                      edtName->document()->blockCount());
    // With more lines the editor grows down over the rows below; textChanged brings it here after
    // each edit.
    edtName->setGeometry(cell.left(), cell.top(), cell.width(), height);
}

void TfmCusworkinf::CommitEditor()
{
    if (editedRow_ < 1) return;
    const int row = editedRow_;
    // Reset before the editor is hidden: hiding it can take its focus away and call this method
    // again, which then returns at once.
    editedRow_ = -1;
    std::vector<UnicodeString> lines;
    for (QTextBlock b = edtName->document()->firstBlock(); b.isValid(); b = b.next())
        lines.push_back(b.text().toStdU16String());
    edtName->hide();
    ctr_.SetTitleLines(grid_, row, lines);
    FillGrid();
}

bool TfmCusworkinf::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the editor stores the title on the row that was being edited.
    if (watched == edtName && event->type() == QEvent::FocusOut) CommitEditor();
    return QDialog::eventFilter(watched, event);
}
