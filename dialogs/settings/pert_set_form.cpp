/*
 * Builds a tabbed property dialog in code and ties its controls to one state object kept inside
 * pages_. The constructor creates the pages first, lets pages_ load the state from the plan, and
 * then copies that state into the controls with their signals held back. From then on most
 * handlers write a user's change straight into the state, and some repaint the controls that
 * depend on it. The legend memos and title bar grids are the exception, as they are read back when
 * OK is pressed. OK passes the state to pages_, which may refuse it; the dialog then stays open on
 * the page and field the state names.
 */
#include "dialogs/settings/pert_set_form.h"

#include "core/record_io.h"
#include "dialogs/settings/gantt_style_form.h"
#include "dialogs/work/brush_style_form.h"
#include "dialogs/work/font_set_form.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_values.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Keys other than digits and backspace never reach a number edit; moving and
// editing keys pass, as they type no character.
class TDigitKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key, so the edit never sees it; returning false lets it through.
    // The digit rule itself sits in FilterDigitKey, and this filter decides which keys have to
    // face it. Pasted text does not come through here as single keys, so NumberEdited checks the
    // whole text once more after each edit.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Arrow, Home and Tab-like keys may carry no text and pass at once. The clipboard and undo
        // shortcuts need their own test because Ctrl with a letter yields a control character as
        // text, which would otherwise be judged like a typed character and could be refused.
        if (text.isEmpty() || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll) ||
            key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo))
            return false;
        // Both keys can carry a control character as text, so they must be let through before the
        // character test below.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return false;
        // Only a text of exactly one UTF-16 unit is judged as itself; anything longer is handed on
        // as 0. The result is inverted because FilterDigitKey says whether a key is allowed, while
        // the event filter answers whether it is to be swallowed.
        char16_t c = text.size() == 1 ? static_cast<char16_t>(text.at(0).unicode()) : 0;
        return !TPertSetPages::FilterDigitKey(c);
    }
};

// The limit of a number edit holds for typing only: a stored value longer
// than the limit is shown whole. The characters just typed or pasted (between
// what stayed of the text before and the cursor) are cut to the room the rest
// of the text leaves, as the edit's own length limit would cut them.
QString LimitTyped(const QString& before, const QString& after, int& cursor, int limit)
{
    // Example with limit 4: "12" is in the edit and "789" is pasted at the end, so after is
    // "12789" and the cursor is 5. The tail is 0, two characters are kept, three are typed and the
    // room is 4 - (5 - 3) = 2. The result is "1278" with the cursor at 4. A limit of 0 or less
    // means no limit.
    if (limit <= 0 || after.size() <= limit) return after;
    const qsizetype tail = after.size() - cursor;
    // The text behind the cursor must be a remainder of the old text. If it is longer than the
    // whole old text, or the cursor lies past the end, the typed part cannot be worked out and the
    // new text is left as it is.
    if (tail < 0 || tail > before.size()) return after;
    // The kept prefix may not reach into the tail, or repeated digits would hide what was typed.
    // With "11" before, limit 2 and a 1 typed in front, after is "111", the cursor 1 and the tail
    // 2, so at most 0 characters count as kept and one as typed. Without this bound the first 1
    // would match as kept, nothing would count as typed, and the limit would not hold.
    const qsizetype keptMost = std::min<qsizetype>(cursor, before.size() - tail);
    qsizetype kept = 0;
    while (kept < keptMost && before.at(kept) == after.at(kept)) ++kept;
    const qsizetype typed = cursor - kept;
    // The room is what the limit leaves beside the text that was already there, and it is never
    // negative. If a stored "12345" under limit 3 loses its last digit, nothing was typed, so 0
    // fits into a room of 0 and "1234" is kept instead of being cut down to three digits.
    const qsizetype room = std::max<qsizetype>(0, limit - (after.size() - typed));
    if (typed <= room) return after;
    const QString cut = after.left(kept + room) + after.right(tail);
    // The cursor goes back to the end of what remained of the typed part. The caller has to set it
    // on the edit again, because replacing an edit's text moves its cursor to the end.
    cursor = static_cast<int>(kept + room);
    return cut;
}

// Only the look of the button changes. The colour itself lives in the state, so whoever changes it
// there has to call this again for the panel to follow.
void Paint(QPushButton* panel, TColor colour)
{
    panel->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(ToQColor(colour).name()));
}

} // namespace

// The order of steps matters. The page builders take pointers and references into the state of
// pages_, so that object must exist before them and stay in place while the dialog lives.
// ShowState then touches the controls of every page, so it can run only when all of them are
// built.
Tpertsetfm::Tpertsetfm(QWidget* owner, char pageLetter, Tpertgra* plan) : QDialog(owner), pages_(pageLetter, plan)
{
    setWindowTitle(ToQString(u"属性设置"));
    setObjectName(QStringLiteral("pertsetfm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    pertsetpage = new QTabWidget(this);
    pertsetpage->setObjectName(QStringLiteral("pertsetpage"));
    // The tab positions are numbers the state uses: okbtnClick picks the page to return to by
    // activePage. Counting from 0, the network page is 0, the Gantt page 1, the columns 2, time 3,
    // resources 4, the legend 5 and printing 6. Moving or inserting a tab changes these numbers.
    pertsetpage->addTab(BuildNetworkPage(), ToQString(u" 网络图属性"));
    pertsetpage->addTab(BuildGanttPage(), ToQString(u"横道图属性"));
    pertsetpage->addTab(BuildColumnsPage(), ToQString(u"横道图列设置"));
    pertsetpage->addTab(BuildTimePage(), ToQString(u"时间与标尺"));
    pertsetpage->addTab(BuildResourcePage(), ToQString(u"绘制资源图"));
    pertsetpage->addTab(BuildLegendPage(), ToQString(u"图注说明"));
    pertsetpage->addTab(BuildPrintPage(), ToQString(u"打印设置"));

    okbtn = new QPushButton(ToQString(u"确定"), this);
    okbtn->setObjectName(QStringLiteral("okbtn"));
    okbtn->setDefault(true);
    cancalbtn = new QPushButton(ToQString(u"取消"), this);
    cancalbtn->setObjectName(QStringLiteral("cancalbtn"));
    connect(okbtn, &QPushButton::clicked, this, [this] { okbtnClick(); });
    connect(cancalbtn, &QPushButton::clicked, this, [this] { cancalbtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okbtn);
    buttons->addWidget(cancalbtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pertsetpage);
    layout->addLayout(buttons);

    // The state has to be filled before it is shown. Building the pages may already have written
    // start values into it through connected handlers, so loading comes after the building and not
    // before.
    pages_.FormCreate();
    ShowState();
    // The size is taken once the controls hold their values and is then fixed. In each direction
    // the larger of the layout's wish and 589 by 417 wins: a wish of 640 by 400 would give 640 by
    // 417.
    setFixedSize(sizeHint().expandedTo(QSize(589, 417)));
}

Tpertsetfm::~Tpertsetfm() = default;

// Creates the edit for one number field and enters it in numberEdits_, through which every later
// access goes. ShowState walks through all kNumberFieldCount fields, so each field needs exactly
// one call among the page builders: a field left out has no edit to fill, and a second call would
// replace the entry and leave the first edit without updates. The edit gets its parent from the
// layout it is put into, and the key filter is owned by the edit.
QLineEdit* Tpertsetfm::AddNumber(TNumberField field)
{
    const TNumberFieldRule& rule = NumberFieldRule(field);
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(rule.name));
    edit->installEventFilter(new TDigitKeyFilter(edit));
    // textEdited is raised for the user's input but not by setText, so filling the edit from the
    // state does not come back here as an edit.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { NumberEdited(field, text); });
    numberEdits_[field] = edit;
    return edit;
}

// Runs after each user change of a number edit. The state still holds the text from before the
// change, which is what LimitTyped compares with, so it may be overwritten only after that call.
// Then the new text is checked, and the edit is touched again only if the check or the limit
// altered something; otherwise the cursor and the undo steps stay as they are.
void Tpertsetfm::NumberEdited(TNumberField field, const QString& typed)
{
    TPertSetState& s = pages_.State();
    QLineEdit* edit = numberEdits_[field];
    int cursor = edit->cursorPosition();
    const QString text =
        LimitTyped(QString::fromStdString(s.numbers[field]), typed, cursor, NumberFieldRule(field).maxLength);
    s.numbers[field] = text.toStdString();
    const QSignalBlocker block(edit);
    // The check works on the text in the state and may put another one in its place, which is why
    // the edit is filled from the state here and not from the local text.
    if (pages_.CheckIntegerText(field)) {
        // Only a replaced text is selected, so that the next digit replaces it.
        edit->setText(QString::fromStdString(s.numbers[field]));
        edit->selectAll();
    } else if (text != typed) {
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
}

// Makes a button that shows and edits the colour behind the pointer. The click handler keeps the
// pointer as long as the button lives, so it must name a colour that does not move, such as a
// fixed slot of the state and not an element of a vector that may grow. The button is created
// without a colour; the Show routines paint it once the state is loaded. A cancelled colour dialog
// changes neither the state nor the button.
QPushButton* Tpertsetfm::ColorPanel(TColor* colour)
{
    auto* panel = new QPushButton;
    panel->setFixedSize(40, 18);
    connect(panel, &QPushButton::clicked, this, [this, panel, colour] {
        TColor chosen = *colour;
        if (!ExecuteColorDialog(chosen)) return;
        *colour = chosen;
        Paint(panel, chosen);
    });
    return panel;
}

QWidget* Tpertsetfm::BuildNetworkPage()
{
    TPertSetState& s = pages_.State();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("perttab"));
    auto* grid = new QGridLayout(page);

    auto* title = new QGroupBox(ToQString(u"网络计划标题名称"));
    auto* t = new QGridLayout(title);
    projectnameedit = new QLineEdit;
    projectnameedit->setObjectName(QStringLiteral("projectnameedit"));
    projectnameedit->setToolTip(ToQString(u"文字中间插入“/”可换行"));
    connect(projectnameedit, &QLineEdit::textEdited, this,
            [this](const QString& text) { pages_.State().projectName = text.toStdU16String(); });
    t->addWidget(new QLabel(ToQString(u"名称")), 0, 0);
    t->addWidget(projectnameedit, 0, 1, 1, 3);
    t->addWidget(new QLabel(ToQString(u"名称距图间距：")), 1, 0);
    t->addWidget(AddNumber(nfTitleGap), 1, 1);
    // Creates a check box whose handler writes into the bool behind target. The pointer is
    // captured by value and leads into the state, so it stays good after this builder has
    // returned. The box is also stored through its reference parameter, so that ShowState can
    // reach it later.
    const auto check = [this](QCheckBox*& box, const char* name, const char16_t* caption, bool* target) {
        box = new QCheckBox(ToQString(caption));
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QCheckBox::toggled, this, [target](bool on) { *target = on; });
        return box;
    };
    t->addWidget(check(blprojectnameckb, "blprojectnameckb", u"始终显示工程名称", &s.alwaysShowTitle), 1, 2, 1, 2);
    t->addWidget(check(chkpTitleFrame, "chkpTitleFrame", u"绘制标题边框", &s.titleFrame), 2, 0, 1, 2);
    t->addWidget(check(chkpTitleUnderline, "chkpTitleUnderline", u"绘制标题下划线", &s.titleUnderline), 2, 2, 1, 2);
    grid->addWidget(title, 0, 0, 1, 2);

    auto* colours = new QGroupBox;
    auto* c = new QGridLayout(colours);
    displayrdb = new QRadioButton(ToQString(u"显示设置"));
    displayrdb->setObjectName(QStringLiteral("displayrdb"));
    printrdb = new QRadioButton(ToQString(u"打印设置"));
    printrdb->setObjectName(QStringLiteral("printrdb"));
    // clicked is used and not toggled, because switching from one radio button to the other
    // toggles both. This way a switch runs VariantClicked once, with the variant picked.
    connect(displayrdb, &QRadioButton::clicked, this, [this] { VariantClicked(true); });
    connect(printrdb, &QRadioButton::clicked, this, [this] { VariantClicked(false); });
    c->addWidget(displayrdb, 0, 0);
    c->addWidget(printrdb, 0, 1);
    // The captions stand in the order of the panel indexes, since the same i picks the caption,
    // the button and the colour slot in the state. Two pairs share a grid row: i = 3 gives row 1 +
    // 3 / 2 = 2, with the label in column 2 and the panel in column 3.
    const char16_t* labels[kVariantPanelCount] = {u"关键工作", u"一般工作", u"时差线",
                                                  u"背景色",   u"辅助工作", u"挂起工作"};
    for (int i = 0; i < kVariantPanelCount; ++i) {
        auto* label = new QLabel(ToQString(labels[i]));
        // The background label is kept because ShowVariantPanels greys it out when the variant
        // shown has no background panel.
        if (i == vpBackground) backcolorlb = label;
        variantPanels[i] = ColorPanel(&s.panels[static_cast<std::size_t>(i)]);
        c->addWidget(label, 1 + i / 2, (i % 2) * 2);
        c->addWidget(variantPanels[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    const char16_t* fonts[3] = {u"标题名称字体", u"工作名称字体", u"节点编号字体"};
    // The position of the caption is the font number that FontClicked passes to VariantFont and
    // FontColor, so the order of the captions has to match the one those two use.
    for (int i = 0; i < 3; ++i) {
        fontButtons[i] = new QPushButton(ToQString(fonts[i]));
        connect(fontButtons[i], &QPushButton::clicked, this, [this, i] { FontClicked(i); });
        c->addWidget(fontButtons[i], 4, i);
    }
    grid->addWidget(colours, 1, 0);

    auto* numbers = new QGroupBox(ToQString(u"线宽与节点"));
    auto* n = new QGridLayout(numbers);
    // Each entry pairs a caption with the field it edits, two entries to a grid row. The twelve
    // entries fill rows 0 to 5 and the check boxes below start at the fixed row 6, so a thirteenth
    // entry would land on top of them unless those rows move too. The caption for the left frame
    // edits nfRulerTitleWidth: the space on the left is the width of the ruler titles.
    const struct {
        const char16_t* label;
        TNumberField field;
    } rows[] = {{u"关键工作", nfPenCritical},  {u"一般工作", nfPenGeneral},    {u"时差线", nfPenFloat},
                {u"辅助工作", nfPenAuxiliary}, {u"挂起工作", nfPenSuspended},  {u"节点半径:X", nfNodeRadiusX},
                {u"Y", nfNodeRadiusY},         {u"上边框", nfTopFrame},        {u"下边框", nfBottomFrame},
                {u"右边框", nfRightFrame},     {u"左边框", nfRulerTitleWidth}, {u"区域说明宽度：", nfGroupColumnWidth}};
    int row = 0;
    for (const auto& r : rows) {
        n->addWidget(new QLabel(ToQString(r.label)), row / 2, (row % 2) * 2);
        n->addWidget(AddNumber(r.field), row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    n->addWidget(check(blworkdurckb, "blworkdurckb", u"显示工作时间", &s.showWorkTimes), 6, 0, 1, 2);
    n->addWidget(check(chkCrdbline, "chkCrdbline", u"关键线路双线显示", &s.criticalDoubleLine), 6, 2, 1, 2);
    n->addWidget(check(ckbendlabel, "ckbendlabel", u"画结束标记", &s.finishMark), 7, 0, 1, 2);
    grid->addWidget(numbers, 1, 1);
    return page;
}

// The bar controls on this page show one outline level at a time, and their state fields are the
// working copy of that level. Switching the level stores that copy and loads the next one, see
// cbbSelganttlevelSelect. The chart title's settings above the level list are not among the
// controls ShowGanttLevel refreshes.
QWidget* Tpertsetfm::BuildGanttPage()
{
    TPertSetState& s = pages_.State();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("hdttab"));
    auto* grid = new QGridLayout(page);

    auto* title = new QGroupBox(ToQString(u"横道图标题"));
    auto* g = new QGridLayout(title);
    ganttnameedit = new QLineEdit;
    ganttnameedit->setObjectName(QStringLiteral("ganttnameedit"));
    ganttnameedit->setToolTip(ToQString(u"文字中间插入“/”可换行"));
    connect(ganttnameedit, &QLineEdit::textEdited, this,
            [this](const QString& text) { pages_.State().ganttName = text.toStdU16String(); });
    g->addWidget(new QLabel(ToQString(u"名称：")), 0, 0);
    g->addWidget(ganttnameedit, 0, 1, 1, 4);
    g->addWidget(new QLabel(ToQString(u"名称距图间距：")), 1, 0);
    g->addWidget(AddNumber(nfGanttTitleGap), 1, 1);
    ganttnamefontbtn = new QPushButton(ToQString(u"字体"));
    connect(ganttnamefontbtn, &QPushButton::clicked, this,
            [this] { ExecuteFontDialog(pages_.State().ganttTitleFont); });
    g->addWidget(ganttnamefontbtn, 1, 2);
    g->addWidget(new QLabel(ToQString(u"显示色：")), 2, 0);
    Titleganttshowclpnl = ColorPanel(&s.ganttTitleScreen);
    g->addWidget(Titleganttshowclpnl, 2, 1);
    g->addWidget(new QLabel(ToQString(u"打印色：")), 2, 2);
    Titleganttprintclpnl = ColorPanel(&s.ganttTitlePrint);
    g->addWidget(Titleganttprintclpnl, 2, 3);
    auto check = [this](QCheckBox*& box, const char* name, const char16_t* caption, bool* value) {
        box = new QCheckBox(ToQString(caption));
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QCheckBox::toggled, this, [value](bool on) { *value = on; });
        return box;
    };
    g->addWidget(check(chkgTitleUnderline, "chkgTitleUnderline", u"绘制标题下划线", &s.ganttTitleUnderline), 3, 0, 1,
                 2);
    g->addWidget(check(chkgTitleFrame, "chkgTitleFrame", u"绘制标题边框", &s.ganttTitleFrame), 3, 2, 1, 2);
    grid->addWidget(title, 0, 0, 1, 2);

    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(ToQString(u"按层设置横道条：")));
    cbbSelganttlevel = new QComboBox;
    cbbSelganttlevel->setObjectName(QStringLiteral("cbbSelganttlevel"));
    // Picking the level shown again stores and shows it again.
    connect(cbbSelganttlevel, &QComboBox::activated, this, [this](int item) { cbbSelganttlevelSelect(item); });
    levelRow->addWidget(cbbSelganttlevel);
    levelRow->addStretch();
    grid->addLayout(levelRow, 1, 0, 1, 2);

    auto* bars = new QGroupBox(ToQString(u"横道条设置"));
    bars->setObjectName(QStringLiteral("grpGanttgraSet"));
    auto* b = new QGridLayout(bars);
    const char16_t* heads[] = {u"显示", u"打印", u"高度", u"填充样式"};
    for (int c = 0; c < 4; ++c) b->addWidget(new QLabel(ToQString(heads[c])), 0, c + 1);
    // The row index also addresses barScreenColors, barPrintColors, barFillStyles and the samples,
    // so critical work is 0, general work 1 and milestones 2 in all of them. Grid row 0 holds the
    // headings, which is why each entry sits one row lower.
    const struct {
        const char16_t* label;
        TNumberField height;
    } rows[] = {
        {u"关键工作：", nfCriticalBarHeight}, {u"一般工作：", nfGeneralBarHeight}, {u"里程碑：", nfMilestoneBarHeight}};
    for (std::size_t i = 0; i < 3; ++i) {
        const int row = static_cast<int>(i) + 1;
        b->addWidget(new QLabel(ToQString(rows[i].label)), row, 0);
        barScreenPanels[i] = ColorPanel(&s.barScreenColors[i]);
        barPrintPanels[i] = ColorPanel(&s.barPrintColors[i]);
        b->addWidget(barScreenPanels[i], row, 1);
        b->addWidget(barPrintPanels[i], row, 2);
        b->addWidget(AddNumber(rows[i].height), row, 3);
        barShapes[i] = new TShape;
        barShapes[i]->setFixedSize(40, 18);
        auto* choose = new QPushButton(QStringLiteral("..."));
        choose->setFixedWidth(24);
        // The brush dialog works on the sample shape, and the state takes over whatever style the
        // sample has afterwards. The sample must therefore show the state's style before the
        // click, which ShowGanttLevel sees to.
        connect(choose, &QPushButton::clicked, this, [this, i] {
            ChooseBrushStyle(barShapes[i]);
            pages_.State().barFillStyles[i] = barShapes[i]->Brush().Style;
        });
        barStyleButtons[i] = choose;
        auto* fill = new QHBoxLayout;
        fill->addWidget(barShapes[i]);
        fill->addWidget(choose);
        b->addLayout(fill, row, 4);
    }
    Textganttfontbtn = new QPushButton(ToQString(u"正文字体"));
    connect(Textganttfontbtn, &QPushButton::clicked, this, [this] { ExecuteFontDialog(pages_.State().ganttWorkFont); });
    b->addWidget(Textganttfontbtn, 4, 0);
    Textganttshowclpnl = ColorPanel(&s.ganttTextScreen);
    Textganttprintclpnl = ColorPanel(&s.ganttTextPrint);
    b->addWidget(Textganttshowclpnl, 4, 1);
    b->addWidget(Textganttprintclpnl, 4, 2);
    b->addWidget(new QLabel(ToQString(u"背景色：")), 5, 0);
    Ganttbackclpnl = ColorPanel(&s.ganttBackColor);
    b->addWidget(Ganttbackclpnl, 5, 1);
    grid->addWidget(bars, 2, 0);

    auto* right = new QVBoxLayout;
    auto* barText = new QGroupBox(ToQString(u"条形图文本"));
    barText->setObjectName(QStringLiteral("grpBartext"));
    auto* t = new QHBoxLayout(barText);
    butSetGanttText = new QPushButton(ToQString(u"设置"));
    butSetGanttText->setObjectName(QStringLiteral("butSetGanttText"));
    connect(butSetGanttText, &QPushButton::clicked, this, &Tpertsetfm::butSetGanttTextClick);
    t->addWidget(butSetGanttText);
    t->addStretch();
    right->addWidget(barText);
    auto* frame = new QHBoxLayout;
    frame->addWidget(new QLabel(ToQString(u"图与右边框距：")));
    frame->addWidget(AddNumber(nfGanttRightFrame));
    right->addLayout(frame);
    right->addWidget(check(chkShowChildFrm, "chkShowChildFrm", u"显示子工作边框", &s.showChildFrames));
    right->addStretch();
    grid->addLayout(right, 2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

// Picking a level first has to store the one on display, and that can fail on a height that is not
// accepted. In both cases the page is filled again from the state, so after a refusal the list
// jumps back to the level still shown. The focus is set last, on the edit the state names as the
// cause.
void Tpertsetfm::cbbSelganttlevelSelect(int item)
{
    const bool switched = pages_.cbbSelganttlevelSelect(item);
    ShowGanttLevel();
    if (!switched) numberEdits_[static_cast<std::size_t>(pages_.State().focusedField)]->setFocus();
}

void Tpertsetfm::ChooseBrushStyle(TShape* shape) { ChooseShapeBrushStyle(shape, clBlack); }

// The level shown: its controls, without their handlers.
void Tpertsetfm::ShowGanttLevel()
{
    const TPertSetState& s = pages_.State();
    const QSignalBlocker block(cbbSelganttlevel);
    // Items are compared by count only. During normal switching the list is therefore left alone
    // and just the selection moves; on the first call it is empty and gets filled. If levels could
    // be renamed while the dialog is open, the items would need a refill of their own.
    if (cbbSelganttlevel->count() != static_cast<int>(s.ganttLevels.size())) {
        cbbSelganttlevel->clear();
        for (const UnicodeString& item : s.ganttLevels) cbbSelganttlevel->addItem(ToQString(item));
    }
    cbbSelganttlevel->setCurrentIndex(s.ganttLevelItem);
    for (const TNumberField field : {nfCriticalBarHeight, nfGeneralBarHeight, nfMilestoneBarHeight}) {
        const QSignalBlocker edit(numberEdits_[field]);
        numberEdits_[field]->setText(QString::fromStdString(s.numbers[field]));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        Paint(barScreenPanels[i], s.barScreenColors[i]);
        Paint(barPrintPanels[i], s.barPrintColors[i]);
        barShapes[i]->SetBrush(TBrush{clBlack, static_cast<TBrushStyle>(s.barFillStyles[i])});
    }
    Paint(Textganttshowclpnl, s.ganttTextScreen);
    Paint(Textganttprintclpnl, s.ganttTextPrint);
    Paint(Ganttbackclpnl, s.ganttBackColor);
}

void Tpertsetfm::butSetGanttTextClick() { pages_.Ctr().ShowBarTextDialog(this, pages_.Plan()); }

// The dialog is modal and edits barStyle through the pointer it is given, so nothing is copied
// back here and the result of exec is not needed. barStyle must already hold the level on display,
// which ShowLevelStyle takes care of. With the style page hidden, only the text settings are
// offered.
void TPertSetfmCtr::ShowBarTextDialog(QWidget* form, Tpertgra* plan)
{
    TfmGanttStyleSet dialog(form, plan, &barStyle);
    dialog.HideStylePage();
    dialog.exec();
}

namespace {

// The in-cell editors of the shown columns grid: a memo for the title (one
// text a line), a choice for alignment and merging, and a width edit that
// takes digits and one ".". Each edit goes into the column list at once, and
// the cell shows what the list then holds.
class TColumnCellDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps a reference to the column list and no copy, so the list must outlive it.
    // Throughout the class, grid row r stands for entry r - 1 of list_.Shown(), because row 0
    // holds the titles.
    TColumnCellDelegate(TGanttColumnList& list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

    // The column decides the editor: 1 is the title, 2 the alignment, 3 the width and 5 the
    // merging. Other columns return no editor, which keeps them read-only even if their cells were
    // flagged as editable. The choices are filled from the same text functions as the cells, so
    // that a cell's text can be found among them.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        switch (index.column()) {
        case 1: {
            auto* memo = new QPlainTextEdit(parent);
            memo->setObjectName(QStringLiteral("mmoGanttShowName"));
            memo->setLineWrapMode(QPlainTextEdit::NoWrap);
            memo->setFrameShape(QFrame::NoFrame);
            return memo;
        }
        case 2:
        case 5: {
            auto* choice = new QComboBox(parent);
            choice->setObjectName(QStringLiteral("cbbGrid"));
            if (index.column() == 2)
                for (int a = 0; a < 3; ++a) choice->addItem(ToQString(TGanttColumnList::AlignmentText(a)));
            else
                for (const bool merge : {false, true}) choice->addItem(ToQString(TGanttColumnList::MergeText(merge)));
            return choice;
        }
        case 3: {
            auto* edit = new QLineEdit(parent);
            // The delegate itself filters the width keys. The cast is needed because createEditor
            // is const, while installEventFilter asks for an object it may change.
            edit->installEventFilter(const_cast<TColumnCellDelegate*>(this));
            return edit;
        }
        default: return nullptr;
        }
    }

    // Title lines are taken from the list's Texts and not from the cell, so the memo gets one line
    // per stored text. The other editors start from the text in the cell.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const TShowDataList shown = list_.Shown();
        // Row 0 holds the titles and has no entry in the list, so valid rows run from 1 up to the
        // number of shown columns.
        if (index.row() < 1 || index.row() > static_cast<int>(shown.size())) return;
        const TGanttShowData& item = shown[static_cast<std::size_t>(index.row() - 1)];
        if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
            QStringList lines;
            for (const std::string& text : item.Texts) lines << ToQString(ConvertToUnicodeString(text));
            memo->setPlainText(lines.join(QLatin1Char('\n')));
            memo->moveCursor(QTextCursor::End);
        } else if (auto* choice = qobject_cast<QComboBox*>(editor)) {
            choice->setCurrentIndex(choice->findText(index.data().toString()));
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(index.data().toString());
        }
    }

    // The edit goes into the list first and the cell is then filled from what the list holds, not
    // from what was typed. If the list adjusts or refuses a value, the cell shows the outcome at
    // once. Only the edited cell is refreshed.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const int row = index.row() - 1;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
            // Every line is one text, empty lines included.
            std::vector<std::string> lines;
            // Splitting keeps empty parts: "A", an empty line and "B" become three texts, and a
            // memo emptied completely still gives one empty text, not an empty list.
            for (const QString& line : memo->toPlainText().split(QLatin1Char('\n')))
                lines.push_back(ConvertToStdString(line.toStdU16String()));
            list_.SetTitle(row, lines);
        } else if (auto* choice = qobject_cast<QComboBox*>(editor)) {
            if (index.column() == 2) list_.SetAlignment(row, choice->currentText().toStdU16String());
            else list_.SetMerge(row, choice->currentText().toStdU16String());
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            list_.SetWidth(row, edit->text().toStdString());
        }
        const TShowDataList shown = list_.Shown();
        if (row < 0 || row >= static_cast<int>(shown.size())) return;
        model->setData(index, ColumnCellText(shown[static_cast<std::size_t>(row)], index.column()));
    }

    // The memo needs more height than its cell once the title has several lines. Each line counts
    // as the font height plus 1, one spare line is added, and 2 pixels on top: with a font height
    // of 15 and three lines that is 16 * 4 + 2 = 66. It is never lower than the cell. The other
    // editors just cover their cell.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        QRect r = option.rect;
        // The memo grows to show every line of the title.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
            r.setHeight(std::max(r.height(), (memo->fontMetrics().height() + 1) * (memo->blockCount() + 1) + 2));
        editor->setGeometry(r);
    }

    // The one place that turns a column entry into cell text. FillShownColumnsGrid uses it to fill
    // the grid and setModelData to refresh an edited cell, so a cell reads the same either way. It
    // is also what setEditorData looks up among the items of a choice.
    static QString ColumnCellText(const TGanttShowData& item, int column)
    {
        switch (column) {
        case 0: return QString::number(item.Index);
        case 1: return ToQString(item.GetText());
        case 2: return ToQString(TGanttColumnList::AlignmentText(item.Alignment));
        case 3: return QString::fromStdString(TGanttColumnList::WidthText(item.Width));
        case 4: return QString::number(item.DataKind);
        default: return ToQString(TGanttColumnList::MergeText(item.Merge));
        }
    }

protected:
    // Swallows a printable key in the width edit when IsWidthKey refuses it for the text typed so
    // far, as with a second point. Enter, Esc and Backspace carry no printable character and go on
    // to the base class, which needs the first two to finish or cancel the edit. For the memo and
    // the choices the cast gives null, so their keys pass as well.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* edit = qobject_cast<QLineEdit*>(watched);
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            if (edit && !typed.isEmpty() && typed.at(0).isPrint() &&
                !TGanttColumnList::IsWidthKey(typed.at(0).unicode(), edit->text().toStdString()))
                return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    TGanttColumnList& list_;
};

} // namespace

QWidget* Tpertsetfm::BuildColumnsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabganttcontent"));
    auto* box = new QGroupBox(ToQString(u"选择信息和资源到横道图显示列中："));
    auto* outer = new QVBoxLayout(page);
    outer->addWidget(box);
    auto* g = new QGridLayout(box);

    cbbSeldatacol = new QComboBox;
    cbbSeldatacol->setObjectName(QStringLiteral("cbbSeldatacol"));
    cbbSeldatacol->addItems({ToQString(u"工作信息"), ToQString(u"资源用量"), ToQString(u"资源每天用量")});
    // The handler is connected only after the items are in. Adding the first item to an empty
    // combo box already changes its index to 0, which would call FillAvailableItemsGrid before its
    // table exists. The item index is stored directly as the category, so the items must stay in
    // the order of the category values.
    connect(cbbSeldatacol, &QComboBox::currentIndexChanged, this, [this](int item) {
        pages_.State().columnCategory = item;
        FillAvailableItemsGrid();
    });
    g->addWidget(cbbSeldatacol, 0, 0);
    sgGanttNotshowdata = new QTableWidget;
    sgGanttNotshowdata->setObjectName(QStringLiteral("sgGanttNotshowdata"));
    sgGanttNotshowdata->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgGanttNotshowdata->setSelectionMode(QAbstractItemView::SingleSelection);
    sgGanttNotshowdata->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgGanttNotshowdata->verticalHeader()->hide();
    sgGanttNotshowdata->verticalHeader()->setDefaultSectionSize(18);
    g->addWidget(sgGanttNotshowdata, 1, 0, 4, 1);

    AddGanttShowdatabut = new QPushButton(ToQString(u"添加 >>"));
    DelGanttshowdatabut = new QPushButton(ToQString(u"<< 除去"));
    connect(AddGanttShowdatabut, &QPushButton::clicked, this, [this] { AddGanttShowdatabutClick(); });
    connect(DelGanttshowdatabut, &QPushButton::clicked, this, [this] { DelGanttshowdatabutClick(); });
    g->addWidget(AddGanttShowdatabut, 2, 1);
    g->addWidget(DelGanttshowdatabut, 3, 1);

    g->addWidget(new QLabel(ToQString(u"横道图显示列：")), 0, 2);
    Gridganttdata = new QTableWidget;
    Gridganttdata->setObjectName(QStringLiteral("Gridganttdata"));
    Gridganttdata->verticalHeader()->hide();
    Gridganttdata->horizontalHeader()->hide();
    Gridganttdata->verticalHeader()->setDefaultSectionSize(20);
    // The delegate writes into the state's column list itself, so cell edits need no further
    // handler. A view does not take ownership of its delegate; the grid is passed as parent so
    // that the delegate goes away with it.
    Gridganttdata->setItemDelegate(new TColumnCellDelegate(pages_.State().ganttColumns, Gridganttdata));
    Gridganttdata->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                   QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    g->addWidget(Gridganttdata, 1, 2, 4, 1);
    GanttdataMoveupbut = new QPushButton(ToQString(u"上移"));
    GanttdataMovedownbut = new QPushButton(ToQString(u"下移"));
    connect(GanttdataMoveupbut, &QPushButton::clicked, this, [this] { GanttdataMoveClick(true); });
    connect(GanttdataMovedownbut, &QPushButton::clicked, this, [this] { GanttdataMoveClick(false); });
    g->addWidget(GanttdataMoveupbut, 2, 3);
    g->addWidget(GanttdataMovedownbut, 3, 3);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 2);
    return page;
}

// The shown grid: a title row, then one row per shown column. The marker
// column 0 is blank and the data kind column hidden; both are read-only.
void Tpertsetfm::FillShownColumnsGrid()
{
    // Rebuilds the whole grid from the list. Clearing also drops the selection and the current
    // cell, so a caller that wants to keep its place has to set it again, as GanttdataMoveClick
    // does. All cells are made anew, which means no item pointer may be kept across a call.
    const TShowDataList shown = pages_.State().ganttColumns.Shown();
    const QSignalBlocker block(Gridganttdata);
    Gridganttdata->clear();
    Gridganttdata->setColumnCount(6);
    Gridganttdata->setRowCount(static_cast<int>(shown.size()) + 1);
    const char16_t* titles[] = {u"", u"显示标题", u"显示位置", u"宽度", u"参数类型", u"相同内容"};
    const int widths[] = {10, 80, 60, 40, 0, 60};
    for (int c = 0; c < 6; ++c) {
        auto* title = new QTableWidgetItem(ToQString(titles[c]));
        title->setFlags(Qt::ItemIsEnabled);
        Gridganttdata->setItem(0, c, title);
        Gridganttdata->setColumnWidth(c, widths[c]);
    }
    Gridganttdata->setColumnHidden(4, true);
    for (std::size_t r = 0; r < shown.size(); ++r)
        for (int c = 0; c < 6; ++c) {
            auto* cell = new QTableWidgetItem(c == 0 ? QString() : TColumnCellDelegate::ColumnCellText(shown[r], c));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c != 0 && c != 4) flags |= Qt::ItemIsEditable;
            cell->setFlags(flags);
            // Custom information columns are told apart in blue.
            if (shown[r].DataKind == -1) cell->setForeground(Qt::blue);
            Gridganttdata->setItem(static_cast<int>(r) + 1, c, cell);
        }
}

// The rows appear in exactly the order Available returns them, and AddGanttShowdatabutClick relies
// on that when it uses the row number as an index into a fresh result. Sorting this table would
// make it add the wrong item. It has to be filled again whenever the category or the shown columns
// change.
void Tpertsetfm::FillAvailableItemsGrid()
{
    const TPertSetState& s = pages_.State();
    const std::vector<TAvailableColumn> rows = s.ganttColumns.Available(s.columnCategory);
    const bool resources = s.columnCategory != ccWorkInfo;
    const QSignalBlocker block(sgGanttNotshowdata);
    sgGanttNotshowdata->clear();
    // Resources have a unit and get a fourth column. For work information the kind column is
    // hidden, so there only the title is visible beside the narrow marker column.
    sgGanttNotshowdata->setColumnCount(resources ? 4 : 3);
    sgGanttNotshowdata->setRowCount(static_cast<int>(rows.size()));
    QStringList titles{QString(), ToQString(resources ? u"资源表" : u"工作信息表"), ToQString(u"参数类型")};
    if (resources) titles << ToQString(u"单位");
    sgGanttNotshowdata->setHorizontalHeaderLabels(titles);
    sgGanttNotshowdata->setColumnWidth(0, 10);
    sgGanttNotshowdata->setColumnWidth(1, resources ? 120 : 150);
    sgGanttNotshowdata->setColumnHidden(2, !resources);
    sgGanttNotshowdata->setColumnWidth(2, 55);
    if (resources) sgGanttNotshowdata->setColumnWidth(3, 30);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        const TAvailableColumn& item = rows[r];
        sgGanttNotshowdata->setItem(row, 0, new QTableWidgetItem);
        auto* title = new QTableWidgetItem(ToQString(ConvertToUnicodeString(item.title)));
        if (item.kind == -1) title->setForeground(Qt::blue);
        sgGanttNotshowdata->setItem(row, 1, title);
        // Kind -2 is labelled as usage and -3 as daily usage. Other kinds get an empty text, among
        // them -1, the custom column, which is marked by its blue title instead.
        const char16_t* kind = item.kind == -2 ? u"用量" : item.kind == -3 ? u"每天用量" : u"";
        sgGanttNotshowdata->setItem(row, 2, new QTableWidgetItem(ToQString(kind)));
        if (resources)
            sgGanttNotshowdata->setItem(row, 3, new QTableWidgetItem(ToQString(ConvertToUnicodeString(item.unit))));
    }
}

// Nothing is kept from the last fill: the available items are asked for again with the same
// category and the table's current row picks one of them. Without a current row the index is -1
// and nothing happens. Both grids are filled again, as both are drawn from the same list.
void Tpertsetfm::AddGanttShowdatabutClick()
{
    TPertSetState& s = pages_.State();
    const std::vector<TAvailableColumn> rows = s.ganttColumns.Available(s.columnCategory);
    const int row = sgGanttNotshowdata->currentRow();
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    s.ganttColumns.Add(rows[static_cast<std::size_t>(row)]);
    FillShownColumnsGrid();
    FillAvailableItemsGrid();
}

// Grid row 1 is entry 0 of the list, hence the subtraction. The title row gives -1 and no current
// row gives -2, and Remove receives these as they are. Both grids are drawn from the list, so both
// are filled again.
void Tpertsetfm::DelGanttshowdatabutClick()
{
    pages_.State().ganttColumns.Remove(Gridganttdata->currentRow() - 1);
    FillShownColumnsGrid();
    FillAvailableItemsGrid();
}

// The list decides whether the move is possible, and if it is not, the grid stays untouched. After
// a move the grid is rebuilt and the moved entry is made current again, so the button can be
// pressed repeatedly: moving grid row 3 up calls MoveUp(2) and then selects row 2. Only the order
// changes, so the table of available items is left alone.
void Tpertsetfm::GanttdataMoveClick(bool up)
{
    const int row = Gridganttdata->currentRow();
    // Column 0 is the blank marker, and without a current cell the column is -1; in both cases the
    // title column 1 is selected afterwards.
    const int column = std::max(Gridganttdata->currentColumn(), 1);
    TGanttColumnList& list = pages_.State().ganttColumns;
    if (!(up ? list.MoveUp(row - 1) : list.MoveDown(row - 1))) return;
    FillShownColumnsGrid();
    Gridganttdata->setCurrentCell(up ? row - 1 : row + 1, column);
}

QWidget* Tpertsetfm::BuildTimePage()
{
    TPertSetState& s = pages_.State();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Timetab"));
    auto* grid = new QGridLayout(page);

    auto* time = new QGroupBox(ToQString(u"时间设置"));
    auto* t = new QGridLayout(time);
    StartDatedtp = new QDateEdit;
    StartDatedtp->setObjectName(QStringLiteral("StartDatedtp"));
    StartDatedtp->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    // Only dates whose hours the 32-bit seconds of the project start hold.
    StartDatedtp->setDateRange(ToQDate(EarliestStartDate()), ToQDate(LatestStartDate()));
    StartTimedtp = new QTimeEdit;
    StartTimedtp->setObjectName(QStringLiteral("StartTimedtp"));
    StartTimedtp->setDisplayFormat(QStringLiteral("HH'时'"));
    // dateChanged and timeChanged also fire when a program sets the value, not only on user input.
    // ShowState must therefore fill both edits with signals blocked; otherwise showing the date
    // would already recompute the end time before the remaining controls are filled.
    connect(StartDatedtp, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        pages_.State().startDate = FromQDate(d);
        ShowEndTime();
    });
    connect(StartTimedtp, &QTimeEdit::timeChanged, this, [this](const QTime& tm) {
        pages_.State().startTime = FromQTime(tm);
        ShowEndTime();
    });
    t->addWidget(new QLabel(ToQString(u"开工时间")), 0, 0);
    t->addWidget(StartDatedtp, 0, 1);
    t->addWidget(StartTimedtp, 0, 2);
    cbbDateShowmode = new QComboBox;
    cbbDateShowmode->setObjectName(QStringLiteral("cbbDateShowmode"));
    connect(cbbDateShowmode, &QComboBox::activated, this, [this](int i) { pages_.State().dateFormat = i; });
    t->addWidget(new QLabel(ToQString(u"时间样式")), 1, 0);
    t->addWidget(cbbDateShowmode, 1, 1, 1, 2);
    endtimedtp = new QDateTimeEdit;
    endtimedtp->setObjectName(QStringLiteral("endtimedtp"));
    endtimedtp->setDisplayFormat(QStringLiteral("yyyy'年'MM'月'dd'日' HH'时'"));
    // The end time is worked out from the state by UpdateEndTime and is never entered by hand, so
    // the control is only a display.
    endtimedtp->setEnabled(false);
    t->addWidget(new QLabel(ToQString(u"结束时间")), 4, 0);
    t->addWidget(endtimedtp, 4, 1, 1, 2);
    gongqiedit = new QLineEdit;
    gongqiedit->setObjectName(QStringLiteral("gongqiedit"));
    gongqiedit->setReadOnly(true);
    t->addWidget(new QLabel(ToQString(u"总工期")), 2, 0);
    t->addWidget(gongqiedit, 2, 1);
    t->addWidget(new QLabel(ToQString(u"天")), 2, 2);
    chkinTimeout = new QCheckBox(ToQString(u"含休息日"));
    chkinTimeout->setObjectName(QStringLiteral("chkinTimeout"));
    // The tick is stored first, because InTimeoutClicked works on the state. That call is expected
    // to bring totalDuration up to date, so the text is read after it.
    connect(chkinTimeout, &QCheckBox::clicked, this, [this](bool on) {
        pages_.State().inTimeout = on;
        pages_.InTimeoutClicked();
        gongqiedit->setText(ToQString(pages_.State().totalDuration));
    });
    t->addWidget(chkinTimeout, 3, 0, 1, 3);
    grid->addWidget(time, 0, 0);

    auto* rulers = new QGroupBox(ToQString(u"工程标尺设置"));
    auto* r = new QGridLayout(rulers);
    chkGridswitch = new QCheckBox(ToQString(u"显示工程标尺"));
    chkGridswitch->setObjectName(QStringLiteral("chkGridswitch"));
    // s is itself a reference, so capturing it by reference binds the lambda to the state object
    // and not to a local of this builder. It stays valid after the builder returns, as long as
    // pages_ lives.
    connect(chkGridswitch, &QCheckBox::toggled, this, [&s](bool on) { s.gridSwitch = on; });
    r->addWidget(chkGridswitch, 0, 0, 1, 2);
    stepcob = new QComboBox;
    stepcob->setObjectName(QStringLiteral("stepcob"));
    for (const std::string& item : StepItems()) stepcob->addItem(QString::fromStdString(item));
    connect(stepcob, &QComboBox::activated, this, [&s](int i) { s.step = i; });
    r->addWidget(new QLabel(ToQString(u"最小步长")), 1, 0);
    r->addWidget(stepcob, 1, 1);
    r->addWidget(new QLabel(ToQString(u"标尺高度")), 2, 0);
    r->addWidget(AddNumber(nfRulerHeight), 2, 1);
    Gridlinesetcob = new QComboBox;
    Gridlinesetcob->setObjectName(QStringLiteral("Gridlinesetcob"));
    for (const char16_t* item :
         {u"不画网格线", u"按工程刻度线画", u"按工程周画", u"按工程月画", u"按自然日画", u"按自然月画", u"按自然年画"})
        Gridlinesetcob->addItem(ToQString(item));
    // The item index is stored as the mode, and the controller turns it into a ruler with
    // GridLineModeRuler. The order of the captions must therefore match that mapping, and their
    // number kGridLineModeCount.
    connect(Gridlinesetcob, &QComboBox::activated, this, [&s](int i) { s.gridLineMode = i; });
    r->addWidget(new QLabel(ToQString(u"网格线设置：")), 3, 0);
    r->addWidget(Gridlinesetcob, 3, 1);
    grid->addWidget(rulers, 0, 1);

    // Names, captions and both bool arrays of the state share one index per ruler. The lower boxes
    // reuse the upper names with "bot" in front, so index 0 is projectmonthckb above and
    // botprojectmonthckb below.
    const char* upperNames[kRulerBoxCount] = {"projectmonthckb", "projectweekckb", "projectscaleckb", "yearckb",
                                              "monthckb",        "weekdayckb",     "dayckb"};
    const char16_t* captions[kRulerBoxCount] = {u"画工程月", u"画工程周", u"画工程日", u"画自然年",
                                                u"画自然月", u"画星期",   u"画自然日"};
    for (int side = 0; side < 2; ++side) {
        auto* box = new QGroupBox(ToQString(side == 0 ? u"上时间标尺" : u"下时间标尺"));
        auto* l = new QGridLayout(box);
        for (int i = 0; i < kRulerBoxCount; ++i) {
            auto* check = new QCheckBox(ToQString(captions[i]));
            check->setObjectName(side == 0 ? QString::fromLatin1(upperNames[i])
                                           : QStringLiteral("bot") + QString::fromLatin1(upperNames[i]));
            bool* target =
                side == 0 ? &s.upperRulers[static_cast<std::size_t>(i)] : &s.lowerRulers[static_cast<std::size_t>(i)];
            connect(check, &QCheckBox::toggled, this, [target](bool on) { *target = on; });
            (side == 0 ? upperBoxes : lowerBoxes)[static_cast<std::size_t>(i)] = check;
            l->addWidget(check, i / 2, i % 2);
        }
        grid->addWidget(box, 1, side);
    }

    auto* lines = new QGroupBox;
    auto* l = new QGridLayout(lines);
    l->addWidget(new QLabel(ToQString(u"宽度")), 0, 1);
    l->addWidget(new QLabel(ToQString(u"显示")), 0, 2);
    l->addWidget(new QLabel(ToQString(u"打印")), 0, 3);
    // Rows: frame line, grid line, scale line, ruler text; colour sets are
    // ordered frame, ruler text, scale line, grid line.
    const struct {
        const char16_t* label;
        int field; // -1: the fonts' row
        int colour;
    } rows[] = {
        {u"边框线：", nfFrameLine, 0}, {u"网格线：", nfGridLine, 3}, {u"刻度线：", nfScaleLine, 2}, {u"", -1, 1}};
    // The entry without a field must stay last. It puts its two font buttons into rows 4 and 5,
    // while row moves on by just one per entry, so an entry after it would collide with the second
    // button.
    int row = 1;
    for (const auto& line : rows) {
        if (line.field >= 0) {
            l->addWidget(new QLabel(ToQString(line.label)), row, 0);
            l->addWidget(AddNumber(static_cast<TNumberField>(line.field)), row, 1);
        } else {
            auto* scaleFont = new QPushButton(ToQString(u"刻度字体"));
            auto* titleFont = new QPushButton(ToQString(u"标尺字体"));
            connect(scaleFont, &QPushButton::clicked, this,
                    [this] { ExecuteFontDialog(pages_.State().rulerScaleFont); });
            connect(titleFont, &QPushButton::clicked, this,
                    [this] { ExecuteFontDialog(pages_.State().rulerTitleFont); });
            l->addWidget(scaleFont, row, 0);
            l->addWidget(titleFont, row + 1, 0);
        }
        // rulerPanels holds the four screen colours at 0 to 3 and the print colours at 4 to 7, and
        // ShowState paints them in that layout. The grid line has colour number 3, so its panels
        // are entries 3 and 7.
        rulerPanels[static_cast<std::size_t>(line.colour)] =
            ColorPanel(&s.rulerScreenColors[static_cast<std::size_t>(line.colour)]);
        rulerPanels[static_cast<std::size_t>(4 + line.colour)] =
            ColorPanel(&s.rulerPrintColors[static_cast<std::size_t>(line.colour)]);
        l->addWidget(rulerPanels[static_cast<std::size_t>(line.colour)], row, 2);
        l->addWidget(rulerPanels[static_cast<std::size_t>(4 + line.colour)], row, 3);
        ++row;
    }
    grid->addWidget(lines, 2, 0, 1, 2);
    return page;
}

// The three lists mirror rows kept in the state. Their buttons act on the selection stored there,
// not on the widgets, so every selection has to be recorded before a button can use it. After each
// action the lists are filled again from the state.
QWidget* Tpertsetfm::BuildResourcePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("restab"));
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel(ToQString(u"资源图高度")), 0, 0);
    g->addWidget(AddNumber(nfResourceHeight), 0, 1);
    g->addWidget(new QLabel(ToQString(u"资源图刻度数")), 1, 0);
    g->addWidget(AddNumber(nfResourceScaleCount), 1, 1);
    respertckb = new QCheckBox(ToQString(u"网络图里含资源图"));
    connect(respertckb, &QCheckBox::toggled, this, [this](bool on) { pages_.State().resourcesInNetwork = on; });
    g->addWidget(respertckb, 2, 0, 1, 2);
    resganttckb = new QCheckBox(ToQString(u"横道图里含资源图"));
    resganttckb->setObjectName(QStringLiteral("resganttckb"));
    connect(resganttckb, &QCheckBox::toggled, this, [this](bool on) { pages_.State().resourcesInGantt = on; });
    g->addWidget(resganttckb, 2, 2, 1, 2);

    auto list = [](const char* name) {
        auto* l = new QListWidget;
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    CusdrawResList = list("CusdrawResList");
    workreslist = list("workreslist");
    selectreslist = list("selectreslist");
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(ToQString(u"自定义资源：")), 0, 0);
    lists->addWidget(CusdrawResList, 1, 0);
    lists->addWidget(new QLabel(ToQString(u"工作使用的资源：")), 2, 0);
    lists->addWidget(workreslist, 3, 0);
    auto* buttons = new QVBoxLayout;
    addresbut = new QPushButton(ToQString(u"加入"));
    delselectresbut = new QPushButton(ToQString(u"除去"));
    delresbut = new QPushButton(ToQString(u"彻底删除"));
    buttons->addStretch();
    for (QPushButton* b : {addresbut, delselectresbut, delresbut}) buttons->addWidget(b);
    buttons->addStretch();
    lists->addLayout(buttons, 1, 1, 3, 1);
    lists->addWidget(new QLabel(ToQString(u"所要显示的资源图：")), 0, 2);
    lists->addWidget(selectreslist, 1, 2, 3, 1);
    g->addLayout(lists, 3, 0, 1, 2);
    Drawresmodecob = new QComboBox;
    Drawresmodecob->addItems({ToQString(u"直线"), ToQString(u"直方图")});
    chkDrawResvalue = new QCheckBox(ToQString(u"显示资源值"));
    auto* mode = new QHBoxLayout;
    mode->addWidget(new QLabel(ToQString(u"显示方式：")));
    mode->addWidget(Drawresmodecob);
    mode->addWidget(chkDrawResvalue);
    mode->addStretch();
    g->addLayout(mode, 4, 0, 1, 2);

    auto* fill = new QGroupBox(ToQString(u"资源图填充设置"));
    auto* f = new QGridLayout(fill);
    auto sample = [](const char* name) {
        auto* shape = new TShape;
        shape->setObjectName(QString::fromLatin1(name));
        shape->setFixedSize(40, 18);
        return shape;
    };
    shpresshowbrushcl = sample("shpresshowbrushcl");
    shpresprintbrushcl = sample("shpresprintbrushcl");
    shpresbrushstyle = sample("shpresbrushstyle");
    btn1 = new QPushButton(ToQString(u"显示填充色"));
    btn3 = new QPushButton(ToQString(u"打印填充色"));
    Brushstylebtn = new QPushButton(ToQString(u"填充样式"));
    const std::array<QPushButton*, 3> fillButtons = {btn1, btn3, Brushstylebtn};
    const std::array<TShape*, 3> fillSamples = {shpresshowbrushcl, shpresprintbrushcl, shpresbrushstyle};
    for (int i = 0; i < 3; ++i) {
        f->addWidget(fillButtons[static_cast<std::size_t>(i)], i, 0);
        f->addWidget(fillSamples[static_cast<std::size_t>(i)], i, 1);
    }
    g->addWidget(fill, 5, 0, 1, 2);
    g->setRowStretch(6, 1);
    connect(btn1, &QPushButton::clicked, this, [this] { ResourceFillColorClick(true); });
    connect(btn3, &QPushButton::clicked, this, [this] { ResourceFillColorClick(false); });
    // As with the bar styles, the dialog edits the sample and the state then takes the style from
    // it, so the sample has to be up to date before the click.
    connect(Brushstylebtn, &QPushButton::clicked, this, [this] {
        ChooseBrushStyle(shpresbrushstyle);
        pages_.State().resourceBrushStyle = shpresbrushstyle->Brush().Style;
    });

    // Selecting a row refills all three lists, this one included, so that they show the selections
    // the state holds after the call. This does not loop because ShowResourceLists blocks each
    // list's signals while it clears and fills it.
    connect(CusdrawResList, &QListWidget::currentRowChanged, this, [this](int row) {
        pages_.SelectCustomResource(row);
        ShowResourceLists();
    });
    connect(workreslist, &QListWidget::currentRowChanged, this, [this](int row) {
        pages_.SelectWorkResource(row);
        ShowResourceLists();
    });
    connect(selectreslist, &QListWidget::currentRowChanged, this,
            [this](int row) { pages_.State().selectedShown = row; });
    connect(addresbut, &QPushButton::clicked, this, [this] {
        pages_.addresbutClick();
        ShowResourceLists();
    });
    connect(delselectresbut, &QPushButton::clicked, this, [this] {
        pages_.delselectresbutClick();
        ShowResourceLists();
    });
    connect(delresbut, &QPushButton::clicked, this, [this] {
        pages_.delresbutClick();
        ShowResourceLists();
    });
    connect(Drawresmodecob, &QComboBox::activated, this, [this](int item) {
        pages_.DrawresmodecobChange(item);
        ShowResourceLists();
    });
    connect(chkDrawResvalue, &QCheckBox::toggled, this, [this](bool on) { pages_.State().drawResourceValues = on; });
    return page;
}

namespace {

// The lower grid grows by a row when Down is pressed on its last row.
class TGrowOnDownFilter : public QObject {
public:
    using QObject::QObject;
    // The row is added before the table handles the key. Returning false lets the table go on with
    // the same Down press, which can then move into the new row. In an empty table the current row
    // is -1 and so is rowCount() - 1, so Down creates the first row there too. The cast relies on
    // the filter being installed on a QTableWidget only.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
            auto* grid = static_cast<QTableWidget*>(watched);
            if (grid->currentRow() == grid->rowCount() - 1) grid->setRowCount(grid->rowCount() + 1);
        }
        return false;
    }
};

} // namespace

// Two ways of keeping the state current meet on this page. Title texts, options and check boxes
// write into the state as they change. The two memos and the two title bar grids have no such
// handlers, and ReadLegendControls collects their contents on OK.
QWidget* Tpertsetfm::BuildLegendPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tuzhutab"));
    auto* columns = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 1);

    // One memo line is one entry: word wrapping stays off.
    auto memo = [](const char* name) {
        auto* m = new QPlainTextEdit;
        m->setObjectName(QString::fromLatin1(name));
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        return m;
    };
    shuomingmemo = memo("shuomingmemo");
    left->addWidget(shuomingmemo, 1);

    Pagetitlebarstyle = new QTabWidget;
    Pagetitlebarstyle->setObjectName(QStringLiteral("Pagetitlebarstyle"));
    // Adding the first tab below already raises this signal and puts 0 into the state. That is one
    // more reason why the constructor builds the pages before FormCreate loads the values.
    connect(Pagetitlebarstyle, &QTabWidget::currentChanged, this,
            [this](int index) { pages_.State().titleBarStyle = index; });
    auto* sheet1 = new QWidget;
    auto* block = new QGridLayout(sheet1);
    // The position in this list is the index into titleTexts and into the places table below.
    // Index 0 is editdanwei, 1 to 14 are editas1 to editas14, and 15 to 18 are the start and end
    // time edits followed by their texts. Both tables need an entry for each of the
    // kTitleTextCount texts.
    const char* names[TPertSetState::kTitleTextCount] = {
        "editdanwei", "editas1",       "editas2",     "editas3",       "editas4",    "editas5",  "editas6",
        "editas7",    "editas8",       "editas9",     "editas10",      "editas11",   "editas12", "editas13",
        "editas14",   "editstarttime", "editendtime", "starttimetext", "endtimetext"};
    for (int i = 0; i < TPertSetState::kTitleTextCount; ++i) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(names[i]));
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            pages_.State().titleTexts[static_cast<std::size_t>(i)] = text.toStdU16String();
        });
        titleTextEdits[static_cast<std::size_t>(i)] = edit;
    }
    // Laid out as the printed block: text 0 across the top, caption and value
    // pairs in two columns, texts 9 and 10 along the bottom.
    const int places[TPertSetState::kTitleTextCount][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1},
                                                           {4, 0}, {4, 1}, {7, 0}, {7, 2}, {1, 2}, {1, 3}, {2, 2},
                                                           {2, 3}, {5, 0}, {6, 0}, {5, 1}, {6, 1}};
    // Text 0 spans all four columns, texts 9 and 10 span two each and start in columns 0 and 2,
    // and the others take one cell. Texts 11 to 14 end in row 2 of the right half, which leaves
    // rows 3 to 6 there free for the memo.
    for (int i = 0; i < TPertSetState::kTitleTextCount; ++i)
        block->addWidget(titleTextEdits[static_cast<std::size_t>(i)], places[i][0], places[i][1], 1,
                         i == 0 ? 4 : (i == 9 || i == 10 ? 2 : 1));
    tilanmemo = memo("tilanmemo");
    block->addWidget(tilanmemo, 3, 2, 4, 2);
    Pagetitlebarstyle->addTab(sheet1, ToQString(u"题栏样式一"));

    auto* sheet2 = new QWidget;
    auto* barsLayout = new QVBoxLayout(sheet2);
    auto* splitter = new QSplitter(Qt::Vertical);
    barsLayout->addWidget(splitter);
    // Builds one title bar table with its check box and row buttons, and hands the table and the
    // box back through the reference parameters. The sections can be dragged, so logical and
    // visible order may differ afterwards; ReadLegendControls reads by visible order for that
    // reason.
    auto grid = [this, splitter](const char* name, QTableWidget*& table, QCheckBox*& shown) {
        auto* holder = new QWidget;
        auto* v = new QVBoxLayout(holder);
        table = new QTableWidget(0, 2);
        table->setObjectName(QString::fromLatin1(name));
        table->setFont(font());
        table->horizontalHeader()->setSectionsMovable(true);
        table->verticalHeader()->setSectionsMovable(true);
        table->horizontalHeader()->setMinimumSectionSize(0);
        table->verticalHeader()->setDefaultSectionSize(20);
        table->setEditTriggers(QAbstractItemView::AllEditTriggers);
        v->addWidget(table);
        auto* buttons = new QHBoxLayout;
        shown = new QCheckBox(ToQString(u"显示"));
        auto* add = new QPushButton(ToQString(u"加行"));
        auto* less = new QPushButton(ToQString(u"减行"));
        // The row buttons capture this pointer by value, so they stay bound to this one table
        // after the lambda has returned.
        QTableWidget* target = table;
        connect(add, &QPushButton::clicked, this, [target] { AddGridRow(target); });
        connect(less, &QPushButton::clicked, this, [target] { RemoveGridRow(target); });
        buttons->addWidget(shown);
        buttons->addStretch();
        buttons->addWidget(add);
        buttons->addWidget(less);
        v->addLayout(buttons);
        splitter->addWidget(holder);
    };
    grid("SGridTitlebar1", SGridTitlebar1, chkleftTitlebarShow);
    grid("SGridTitlebar", SGridTitlebar, chkTitlebarright);
    // Only the right-hand title bar grows on the Down key; the left one gets new rows through its
    // button.
    SGridTitlebar->installEventFilter(new TGrowOnDownFilter(SGridTitlebar));
    Pagetitlebarstyle->addTab(sheet2, ToQString(u"题栏样式二"));
    left->addWidget(Pagetitlebarstyle, 2);

    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    auto* modes = new QGroupBox(ToQString(u"显示方式"));
    modes->setObjectName(QStringLiteral("rgpshowmode"));
    auto* modeLayout = new QVBoxLayout(modes);
    const char16_t* modeItems[] = {u"不显示", u"右边显示", u"底部显示"};
    // The radio button's position is the stored mode: 0 not shown, 1 on the right, 2 at the
    // bottom. ShowLegendPage compares with the same numbers.
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(ToQString(modeItems[i]));
        connect(item, &QRadioButton::clicked, this, [this, i] { pages_.State().explainShowMode = i; });
        modeLayout->addWidget(item);
        rgpshowmode[static_cast<std::size_t>(i)] = item;
    }
    right->addWidget(modes);

    // Returns the box together with its grid so that a caller can add more below the number rows.
    // The notes box has two fields in rows 0 and 1, which is why its font buttons go into row 2.
    auto numbers = [this](const char16_t* caption,
                          std::initializer_list<std::pair<const char16_t*, TNumberField>> rows) {
        auto* box = new QGroupBox(ToQString(caption));
        auto* g = new QGridLayout(box);
        int row = 0;
        for (const auto& [label, field] : rows) {
            g->addWidget(new QLabel(ToQString(label)), row, 0);
            g->addWidget(AddNumber(field), row++, 1);
        }
        return std::make_pair(box, g);
    };
    auto [notesBox, notesGrid] = numbers(u"说明文字选项", {{u"左边距", nfExplainLeft}, {u"右边距", nfExplainRight}});
    ShuomingFontSetBut = new QPushButton(ToQString(u"说明字体"));
    TitleFontSetbut = new QPushButton(ToQString(u"题栏字体"));
    connect(ShuomingFontSetBut, &QPushButton::clicked, this, [this] { ShuomingFontSetButClick(); });
    connect(TitleFontSetbut, &QPushButton::clicked, this, [this] { TitleFontSetbutClick(); });
    notesGrid->addWidget(ShuomingFontSetBut, 2, 0);
    notesGrid->addWidget(TitleFontSetbut, 2, 1);
    right->addWidget(notesBox);
    right->addWidget(numbers(u"图注选项", {{u"宽", nfExplainWidth},
                                           {u"高", nfExplainHeight},
                                           {u"图例宽度：", nfLegendWidth},
                                           {u"图例高度：", nfLegendHeight}})
                         .first);
    auto* autoBox = new QGroupBox(ToQString(u"自动生成项"));
    auto* autoLayout = new QVBoxLayout(autoBox);
    chkstarttime = new QCheckBox(ToQString(u"起始时间"));
    chkendtime = new QCheckBox(ToQString(u"结束时间"));
    chkgongqi = new QCheckBox(ToQString(u"总工期"));
    // The order fixes the meaning of autoItems: 0 is the start time, 1 the end time and 2 the
    // total duration. ShowLegendPage reads them by the same numbers.
    QCheckBox* autoBoxes[] = {chkstarttime, chkendtime, chkgongqi};
    for (std::size_t i = 0; i < 3; ++i) {
        connect(autoBoxes[i], &QCheckBox::toggled, this, [this, i](bool on) { pages_.State().autoItems[i] = on; });
        autoLayout->addWidget(autoBoxes[i]);
    }
    right->addWidget(autoBox);
    // Index 0 of titleBars is the right-hand bar and index 1 the left-hand one, although the left
    // grid is built first. ShowLegendPage and ReadLegendControls use the same assignment.
    connect(chkTitlebarright, &QCheckBox::toggled, this, [this](bool on) { pages_.State().titleBars[0].shown = on; });
    connect(chkleftTitlebarShow, &QCheckBox::toggled, this,
            [this](bool on) { pages_.State().titleBars[1].shown = on; });
    right->addStretch();
    return page;
}

// The new row has no cell items yet. If the user leaves it blank, ReadLegendControls takes its
// missing items as empty strings, so a blank row is stored as an empty caption and text.
void Tpertsetfm::AddGridRow(QTableWidget* grid)
{
    grid->setRowCount(grid->rowCount() + 1);
    grid->selectRow(grid->rowCount() - 1);
    grid->setFocus();
}

// A title bar edited here keeps at least one row.
void Tpertsetfm::RemoveGridRow(QTableWidget* grid)
{
    // Lowering the row count drops the row with the highest logical number. After rows have been
    // dragged this need not be the one at the bottom of the view. A table loaded without rows
    // simply stays empty.
    if (grid->rowCount() <= 1) return;
    grid->setRowCount(grid->rowCount() - 1);
    grid->selectRow(grid->rowCount() - 1);
    grid->setFocus();
}

// The grids show the title bars in the title font, always in black.
void Tpertsetfm::ApplyGridFont()
{
    const QFont font = DialogFontOf(pages_.State().explainTitleFont.GetFont());
    for (QTableWidget* grid : {SGridTitlebar, SGridTitlebar1}) grid->setFont(font);
}

void Tpertsetfm::ShuomingFontSetButClick()
{
    std::vector<TColor>& colors = pages_.State().legendColors;
    // The legend colours are used in pairs: 0 and 1 belong to the notes, 2 and 3 to the title bar.
    // With fewer than four colours the button does nothing, since the pointers below would lead
    // outside the vector. The vector must not be resized while the picker is open, as the picker
    // holds pointers to its elements.
    if (colors.size() < 4) return;
    TFontSetfm picker(this, &pages_.State().explainNoteFont, &colors[1], &colors[0]);
    picker.exec();
}

void Tpertsetfm::TitleFontSetbutClick()
{
    std::vector<TColor>& colors = pages_.State().legendColors;
    if (colors.size() < 4) return;
    TFontSetfm picker(this, &pages_.State().explainTitleFont, &colors[3], &colors[2]);
    picker.exec();
    // The picker writes into the state's font, and the grids do not follow by themselves, so the
    // font is applied to them again. After a cancelled picker this sets the font they already had.
    ApplyGridFont();
}

void Tpertsetfm::ShowLegendPage()
{
    const TPertSetState& s = pages_.State();
    for (int i = 0; i < TPertSetState::kTitleTextCount; ++i)
        titleTextEdits[static_cast<std::size_t>(i)]->setText(ToQString(s.titleTexts[static_cast<std::size_t>(i)]));
    chkstarttime->setChecked(s.autoItems[0]);
    chkendtime->setChecked(s.autoItems[1]);
    chkgongqi->setChecked(s.autoItems[2]);
    for (int i = 0; i < 3; ++i) {
        QRadioButton* item = rgpshowmode[static_cast<std::size_t>(i)];
        // Qt refuses to uncheck the checked button of an exclusive group. Exclusiveness is lifted
        // for the moment so that each button can be set on its own, also when the stored mode
        // matches none of the three and all must end up unchecked.
        item->setAutoExclusive(false);
        item->setChecked(s.explainShowMode == i);
        item->setAutoExclusive(true);
    }
    // setPlainText leaves the memo's document marked as unmodified. ReadLegendControls depends on
    // this to tell an edited memo from one that was only filled.
    auto fill = [](QPlainTextEdit* memo, const std::vector<UnicodeString>& lines) {
        QStringList text;
        for (const UnicodeString& line : lines) text << ToQString(line);
        memo->setPlainText(text.join(QLatin1Char('\n')));
    };
    fill(shuomingmemo, s.explainNotes);
    fill(tilanmemo, s.titleBlockLines);
    Pagetitlebarstyle->setCurrentIndex(s.titleBarStyle);
    QTableWidget* grids[2] = {SGridTitlebar, SGridTitlebar1};
    QCheckBox* shown[2] = {chkTitlebarright, chkleftTitlebarShow};
    for (std::size_t i = 0; i < 2; ++i) {
        const TTitleBarRows& bar = s.titleBars[i];
        QTableWidget* grid = grids[i];
        grid->clearContents();
        // The captions set the number of rows and the texts are read with the same index, so both
        // lists of a bar must have the same length. ReadLegendControls keeps to this by adding to
        // both for every row.
        grid->setRowCount(static_cast<int>(bar.captions.size()));
        for (int r = 0; r < grid->rowCount(); ++r) {
            grid->setItem(r, 0, new QTableWidgetItem(ToQString(bar.captions[static_cast<std::size_t>(r)])));
            grid->setItem(r, 1, new QTableWidgetItem(ToQString(bar.texts[static_cast<std::size_t>(r)])));
        }
        grid->setColumnWidth(0, bar.captionWidth);
        grid->setColumnWidth(1, bar.textWidth);
        shown[i]->setChecked(bar.shown);
    }
    ApplyGridFont();
}

// Brings the memos and title bar grids into the state, and has to run before pages_.Ok() uses it.
// The lists of a bar are rebuilt from scratch, so what the grid shows replaces what was loaded.
void Tpertsetfm::ReadLegendControls()
{
    TPertSetState& s = pages_.State();
    // A memo the planner did not edit leaves its lines as loaded: it cannot
    // show a list of one empty line, nor a line holding a line break, as such.
    auto read = [](const QPlainTextEdit* memo, std::vector<UnicodeString>& lines) {
        if (!memo->document()->isModified()) return;
        lines.clear();
        const QString text = memo->toPlainText();
        // Splitting an empty text would give one empty line. An edited memo that was cleared is
        // meant to give no entries at all, so it stops here with the list emptied.
        if (text.isEmpty()) return;
        for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdU16String());
    };
    read(shuomingmemo, s.explainNotes);
    read(tilanmemo, s.titleBlockLines);
    s.titleBarStyle = Pagetitlebarstyle->currentIndex();
    QTableWidget* grids[2] = {SGridTitlebar, SGridTitlebar1};
    for (std::size_t i = 0; i < 2; ++i) {
        QTableWidget* grid = grids[i];
        TTitleBarRows& bar = s.titleBars[i];
        // Rows and columns in the order the user sees them: moving the text
        // column before the caption column swaps captions and texts.
        const QHeaderView* across = grid->horizontalHeader();
        const QHeaderView* down = grid->verticalHeader();
        // The column seen first supplies the captions, whatever its logical number. If the user
        // has dragged the text column to the front, logicalIndex(0) is 1, so captions and their
        // width come from logical column 1 and the texts from column 0.
        const int captionColumn = across->logicalIndex(0), textColumn = across->logicalIndex(1);
        bar.captionWidth = grid->columnWidth(captionColumn);
        bar.textWidth = grid->columnWidth(textColumn);
        bar.captions.clear();
        bar.texts.clear();
        for (int visual = 0; visual < grid->rowCount(); ++visual) {
            // The rows are walked from top to bottom as seen. If the third row was dragged to the
            // top, visual 0 gives logical row 2, and that row is stored first.
            const int row = down->logicalIndex(visual);
            auto cell = [grid, row](int column) {
                const QTableWidgetItem* item = grid->item(row, column);
                return item ? item->text().toStdU16String() : std::u16string();
            };
            bar.captions.push_back(cell(captionColumn));
            bar.texts.push_back(cell(textColumn));
        }
    }
}

QWidget* Tpertsetfm::BuildPrintPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("printtab"));
    auto* g = new QGridLayout(page);
    const struct {
        const char16_t* label;
        TNumberField field;
    } rows[] = {{u"横向 100：", nfPrintScaleX},
                {u"纵向 100：", nfPrintScaleY},
                {u"上图框边距", nfTopInterval},
                {u"左图框边距", nfLeftInterval},
                {u"横道图上图框边距", nfGanttTopInterval},
                {u"横道图左图框边距", nfGanttLeftInterval},
                {u"起始行数：", nfPrintStartRow},
                {u"结束行数：", nfPrintEndRow},
                {u"左边距", nfPageLeft},
                {u"上边距", nfPageTop},
                {u"右边距", nfPageRight},
                {u"下边距", nfPageBottom}};
    // Two fields share a grid row, so the twelve entries fill rows 0 to 5. After the loop row is
    // 12, which puts the check box into row 6, the range box into row 7 and the stretch into row
    // 8. An odd number of entries would not work this way: with 13 the last field and the check
    // box would both get row 6.
    int row = 0;
    for (const auto& r : rows) {
        g->addWidget(new QLabel(ToQString(r.label)), row / 2, (row % 2) * 2);
        g->addWidget(AddNumber(r.field), row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    printbilix_yckb = new QCheckBox(ToQString(u"横纵比例相等"));
    connect(printbilix_yckb, &QCheckBox::toggled, this, [this](bool on) { pages_.State().equalPrintScales = on; });
    g->addWidget(printbilix_yckb, row / 2, 0, 1, 2);
    auto* range = new QGroupBox(ToQString(u"横道图打印范围："));
    auto* rangeLayout = new QHBoxLayout(range);
    const char16_t* items[] = {u"全部打印", u"按指定行打印"};
    // The position is the mode itself: 0 prints everything, 1 the rows given by the start and end
    // fields.
    for (int mode = 0; mode < 2; ++mode) {
        auto* item = new QRadioButton(ToQString(items[mode]));
        connect(item, &QRadioButton::clicked, this, [this, mode] { grpiPrintRangeClick(mode); });
        rangeLayout->addWidget(item);
        grpiPrintRange[static_cast<std::size_t>(mode)] = item;
    }
    range->setObjectName(QStringLiteral("grpiPrintRange"));
    g->addWidget(range, row / 2 + 1, 0, 1, 4);
    g->setRowStretch(row / 2 + 2, 1);
    return page;
}

// Paints the six panels from the state, which holds the colours of the variant chosen at the
// moment. The background panel disappears if that variant has none, while its label is only greyed
// out and keeps its place.
void Tpertsetfm::ShowVariantPanels()
{
    const TPertSetState& s = pages_.State();
    for (int i = 0; i < kVariantPanelCount; ++i) Paint(variantPanels[i], s.panels[static_cast<std::size_t>(i)]);
    variantPanels[vpBackground]->setVisible(s.backgroundPanelShown);
    backcolorlb->setEnabled(s.backgroundPanelShown);
}

// The state's values into the controls, without their handlers: the plain
// loaders have run every change check already.
void Tpertsetfm::ShowState()
{
    const TPertSetState& s = pages_.State();
    // One blocker per child widget is held until the function ends. Many of these signals, such as
    // toggled or dateChanged, also fire when a value is set from code, and their handlers would
    // write into the state while it is still being shown. Everything that has to follow from a
    // value is therefore filled explicitly here and not left to a handler.
    const QList<QWidget*> all = findChildren<QWidget*>();
    std::vector<std::unique_ptr<QSignalBlocker>> blocks;
    for (QWidget* w : all) blocks.push_back(std::make_unique<QSignalBlocker>(w));

    for (int i = 0; i < kNumberFieldCount; ++i)
        numberEdits_[static_cast<std::size_t>(i)]->setText(
            QString::fromStdString(s.numbers[static_cast<std::size_t>(i)]));
    projectnameedit->setText(ToQString(s.projectName));
    blprojectnameckb->setChecked(s.alwaysShowTitle);
    blworkdurckb->setChecked(s.showWorkTimes);
    chkCrdbline->setChecked(s.criticalDoubleLine);
    ckbendlabel->setChecked(s.finishMark);
    chkpTitleFrame->setChecked(s.titleFrame);
    chkpTitleUnderline->setChecked(s.titleUnderline);
    displayrdb->setChecked(s.screenVariant);
    printrdb->setChecked(!s.screenVariant);
    ShowVariantPanels();

    StartDatedtp->setDate(ToQDate(s.startDate));
    StartTimedtp->setTime(ToQTime(s.startTime));
    // The date patterns come from the state because the controller works them out, unlike the
    // fixed items of the other lists, which are added when the page is built. The list must be
    // filled before its index can be set.
    cbbDateShowmode->clear();
    for (const UnicodeString& item : s.dateFormats) cbbDateShowmode->addItem(ToQString(item));
    cbbDateShowmode->setCurrentIndex(s.dateFormat);
    gongqiedit->setText(ToQString(s.totalDuration));
    endtimedtp->setDateTime(ToQDateTime(s.endTime));
    chkinTimeout->setChecked(s.inTimeout);
    chkGridswitch->setChecked(s.gridSwitch);
    stepcob->setCurrentIndex(s.step);
    Gridlinesetcob->setCurrentIndex(s.gridLineMode);
    for (int i = 0; i < kRulerBoxCount; ++i) {
        upperBoxes[static_cast<std::size_t>(i)]->setChecked(s.upperRulers[static_cast<std::size_t>(i)]);
        lowerBoxes[static_cast<std::size_t>(i)]->setChecked(s.lowerRulers[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        Paint(rulerPanels[static_cast<std::size_t>(i)], s.rulerScreenColors[static_cast<std::size_t>(i)]);
        Paint(rulerPanels[static_cast<std::size_t>(4 + i)], s.rulerPrintColors[static_cast<std::size_t>(i)]);
    }
    ganttnameedit->setText(ToQString(s.ganttName));
    resganttckb->setChecked(s.resourcesInGantt);
    Paint(Titleganttshowclpnl, s.ganttTitleScreen);
    Paint(Titleganttprintclpnl, s.ganttTitlePrint);
    chkgTitleUnderline->setChecked(s.ganttTitleUnderline);
    chkgTitleFrame->setChecked(s.ganttTitleFrame);
    chkShowChildFrm->setChecked(s.showChildFrames);
    ShowGanttLevel();
    cbbSeldatacol->setCurrentIndex(s.columnCategory);
    FillShownColumnsGrid();
    FillAvailableItemsGrid();
    respertckb->setChecked(s.resourcesInNetwork);
    printbilix_yckb->setChecked(s.equalPrintScales);
    ShowPrintRange();
    ShowLegendPage();
    ShowResourceLists();
    Drawresmodecob->setCurrentIndex(s.resourceDrawMode);
    chkDrawResvalue->setChecked(s.drawResourceValues);
    ShowResourceFill();
    pertsetpage->setCurrentIndex(s.activePage);
}

// The lists show the names; each row stands for the state's row of that index.
void Tpertsetfm::ShowResourceLists()
{
    const TPertSetState& s = pages_.State();
    auto fill = [](QListWidget* list, const std::vector<TResourceRow>& rows, int selected) {
        // Clearing a list moves its current row to -1 and reports that. Without the blocker the
        // report would overwrite the stored selection and, for the custom and work lists, start
        // another refill from within this one.
        const QSignalBlocker block(list);
        list->clear();
        for (const TResourceRow& row : rows) list->addItem(ToQString(ConvertToUnicodeString(row.name)));
        list->setCurrentRow(selected);
    };
    fill(CusdrawResList, s.customResources, s.selectedCustom);
    fill(workreslist, s.workResources, s.selectedWork);
    fill(selectreslist, s.shownResources, s.selectedShown);
}

// The colour samples show their colour solid; the style sample shows its style in black.
void Tpertsetfm::ShowResourceFill()
{
    const TPertSetState& s = pages_.State();
    shpresshowbrushcl->SetBrush(TBrush{s.resourceScreenBrushColor, bsSolid});
    shpresprintbrushcl->SetBrush(TBrush{s.resourcePrintBrushColor, bsSolid});
    shpresbrushstyle->SetBrush(TBrush{clBlack, static_cast<TBrushStyle>(s.resourceBrushStyle)});
}

// "显示填充色" and "打印填充色": the colour dialog opens on the sample's colour.
void Tpertsetfm::ResourceFillColorClick(bool screen)
{
    TPertSetState& s = pages_.State();
    // The reference picks the field once, so the rest is the same for screen and print. The state
    // and the samples change only if the dialog was accepted.
    TColor& colour = screen ? s.resourceScreenBrushColor : s.resourcePrintBrushColor;
    TColor chosen = colour;
    if (!ExecuteColorDialog(chosen)) return;
    colour = chosen;
    ShowResourceFill();
}

void Tpertsetfm::ShowPrintRange()
{
    const int mode = pages_.State().printRangeMode;
    // A mode from the file that neither item stands for checks neither.
    for (int i = 0; i < 2; ++i) {
        QRadioButton* item = grpiPrintRange[static_cast<std::size_t>(i)];
        // As on the legend page, exclusiveness is lifted because a checked exclusive button cannot
        // be unchecked.
        item->setAutoExclusive(false);
        item->setChecked(mode == i);
        item->setAutoExclusive(true);
    }
    // The two row fields can be typed into only when pages_ says that rows count for the chosen
    // mode. Their texts are kept while they are disabled, so they reappear unchanged when the mode
    // is switched back.
    numberEdits_[nfPrintStartRow]->setEnabled(pages_.PrintRowsEnabled());
    numberEdits_[nfPrintEndRow]->setEnabled(pages_.PrintRowsEnabled());
}

// pages_ takes the mode first, because ShowPrintRange reads both the mode and the enabling of the
// row fields back from it.
void Tpertsetfm::grpiPrintRangeClick(int mode)
{
    pages_.SelectPrintRange(mode);
    ShowPrintRange();
}

// Called after each change of the start date or time, once the new value is in the state:
// UpdateEndTime computes from the state and leaves its result in endTime. The end time control has
// no handler, so setting it triggers nothing further.
void Tpertsetfm::ShowEndTime()
{
    pages_.UpdateEndTime();
    const TDateTime end = pages_.State().endTime;
    endtimedtp->setDateTime(ToQDateTime(end));
}

// pages_ exchanges the colours in the panel slots of the state, and the panels are painted again
// from the same slots. The buttons made by ColorPanel keep their pointers, so after the switch
// they edit the variant now chosen without being connected anew.
void Tpertsetfm::VariantClicked(bool screen)
{
    if (screen) pages_.SelectScreenVariant();
    else pages_.SelectPrintVariant();
    ShowVariantPanels();
}

// The project's font picker edits the font with both of its colours.
void Tpertsetfm::FontClicked(int font)
{
    // The picker receives pointers to the font and to both of its colours, so nothing has to be
    // copied back after exec. The font number is the position of the button on the network page.
    TFontSetfm picker(this, &pages_.VariantFont(font), &pages_.FontColor(font, false), &pages_.FontColor(font, true));
    picker.exec();
}

// The legend controls are read first because Ok() works on the state alone. If it returns false,
// the dialog stays open with everything the user entered, the state names the page to turn to, and
// a focusedField of 0 or more names the edit to correct. A negative field means the page alone is
// shown. Only a successful Ok() closes the dialog.
void Tpertsetfm::okbtnClick()
{
    ReadLegendControls();
    if (!pages_.Ok()) {
        const TPertSetState& s = pages_.State();
        pertsetpage->setCurrentIndex(s.activePage);
        if (s.focusedField >= 0) numberEdits_[static_cast<std::size_t>(s.focusedField)]->setFocus();
        return;
    }
    accept();
}

// A cancelled colour dialog returns an invalid colour; the parameter is then left alone and the
// result is false. An accepted one is stored from its red, green and blue parts, so any
// transparency is dropped.
bool Tpertsetfm::ExecuteColorDialog(TColor& color)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(color), this);
    if (!chosen.isValid()) return false;
    color = RGBColor(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

// The font dialog edits face, size and style; the colour is the variant's.
bool Tpertsetfm::ExecuteFontDialog(TZkFont& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, DialogFontOf(font.GetFont()), this);
    // getFont also returns a font when the user cancels, so ok is the only way to tell the two
    // apart. The font is changed in place on acceptance, which is why the callers need not look at
    // the result.
    if (ok) TakeDialogFont(font.GetFont(), chosen);
    return ok;
}
