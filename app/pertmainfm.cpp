/*
 * Builds the main window around an MDI area and turns menu, tool bar and palette actions into
 * calls of controller_, which gets the window itself to act on. The constructor makes the
 * controls; the first showEvent fills the combo boxes and the recent files and then starts the
 * controller. Document windows come from factory_ as a widget with a side object, and sides_ leads
 * from the widget to its side for as long as the widget lives. A palette press leaves its command
 * in toolCommand_, while copied works wait in copyBuffer_ for a later paste.
 */
#include "app/pertmainfm.h"

#include "app/about_form.h"
#include "app/create_plan_form.h"
#include "app/document_side.h"
#include "app/exception_display.h"
#include "app/file_dialogs.h"
#include "app/mdi_arrange.h"
#include "app/print_preview_form.h"
#include "app/recent_files_menu.h"
#include "app/shell_widgets.h"
#include "app/soft_name.h"
#include "app/splash_form.h"
#include "app/startup_rules.h"
#include "commands/add_child_work_cmd.h"
#include "commands/add_res_cmd.h"
#include "commands/annotation_cmd.h"
#include "commands/blank_row_cmd.h"
#include "commands/command_factory.h"
#include "commands/flow_line_cmd.h"
#include "commands/group_cmd.h"
#include "commands/import_cmd.h"
#include "commands/split_cmd.h"
#include "commands/swap_cmd.h"
#include "core/messages.h"
#include "dialogs/resources/res_usage_form.h"
#include "dialogs/work/custom_info_form.h"
#include "dialogs/work/resource_edit_form.h"
#include "dialogs/work/sort_form.h"
#include "dialogs/work/work_names_form.h"
#include "file/plan_file.h"
#include "plan/pertgra.h"
#include "platform/bitmap.h"
#include "platform/file.h"
#include "platform/jpeg.h"
#include "platform/metafile.h"
#include "platform/qt/component_utils.h"
#include "platform/text.h"
#include "wordbook/pert_wordbook.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor, so Instance() gives null outside the
// window's life. With two windows the later one is found.
Tpertmainfm* g_instance = nullptr;

// The colour of the tool bars: blue 255, green 248, red 240.
const QColor kToolBarColor(240, 248, 255);
constexpr int kPaletteWidth = 70;
// Also the step by which ShowPaletteButtons stacks the buttons.
constexpr int kPaletteButtonHeight = 40;

QString Q(const char16_t* text) { return QString::fromUtf16(text); }
// File names, the window title and the controller's strings are GBK here, while Qt wants UTF-16;
// this function and ToGbk are the two crossings.
QString FromGbkText(const std::string& gbk) { return QString::fromStdU16String(platform::GbkToUtf16(gbk)); }
std::string ToGbk(const QString& text) { return platform::Utf16ToGbk(text.toStdU16String()); }

// The glyph of the select button: an arrow pointer.
QIcon SelectGlyph()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The seven corners run round the arrow from its tip at (4, 2) inside the 20 by 20 pixmap;
    // drawPolygon closes the last edge. The count passed below must match this list.
    const QPointF arrow[] = {{4, 2}, {4, 17}, {8, 13}, {11, 19}, {13, 18}, {10, 12}, {15, 12}};
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1.2));
    p.drawPolygon(arrow, 7);
    return QIcon(pixmap);
}

// The tool value serves three times: as the key of paletteButtons_, as the id in the button group
// and as the argument of PaletteClick.
struct PaletteEntry {
    TPaletteTool tool;
    const char* name;
    const char16_t* caption;
};

// The fourteen palette buttons; the caption of the select button is its hint.
const PaletteEntry kPaletteEntries[] = {
    {TPaletteTool::Select, "selectbut", u"选择"},     {TPaletteTool::Add, "addbut", u"添加"},
    {TPaletteTool::Edit, "editbut", u"编辑"},         {TPaletteTool::Delete, "delbut", u"删除"},
    {TPaletteTool::TimeFloat, "timedicbut", u"时差"}, {TPaletteTool::Exchange, "jhbut", u"交换"},
    {TPaletteTool::Replace, "inbut", u"替换"},        {TPaletteTool::Split, "fenduanbut", u"分段"},
    {TPaletteTool::FlowLine, "liushuibut", u"流水"},  {TPaletteTool::Group, "fenzubut", u"分组"},
    {TPaletteTool::Resource, "resbut", u"资源"},      {TPaletteTool::Annotation, "biaozhubut", u"标注"},
    {TPaletteTool::BlankRow, "khbut", u"空行"},       {TPaletteTool::ChildWork, "ChildWorkbut", u"子工作"},
};

// Without a hint the caption serves as tool tip and status tip. The status tip reaches the hint
// bar through event().
QToolButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint = QString())
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    const QString tip = hint.isEmpty() ? caption : hint;
    button->setToolTip(tip);
    button->setStatusTip(tip);
    button->setAutoRaise(true);
    return button;
}

// A panel of a tool bar: its controls in a row, with a little room at the ends.
QWidget* NewPanel(QWidget* parent, const char* name, int spacing = -1)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 0, 2, 0);
    // The default of -1 keeps the style's own spacing; 0 is a real value and puts the controls
    // edge to edge.
    if (spacing >= 0) row->setSpacing(spacing);
    return panel;
}

} // namespace

Tpertmainfm* Tpertmainfm::Instance() { return g_instance; }

// Makes the controls but leaves the combo boxes empty and the controller unstarted; showEvent does
// that later, when the window is on its way to the screen.
Tpertmainfm::Tpertmainfm(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this))
{
    g_instance = this;
    setObjectName(QStringLiteral("pertmainfm"));
    setWindowTitle(QStringLiteral("pertplan"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mdiArea_, 1);
    // Called after the MDI area is in the layout, which puts the panel below the documents.
    BuildProgressPanel(*layout);
    setCentralWidget(centre);

    // The menus come first: the tool bar buttons take their actions from the members AddMenu
    // fills, and a null action would make a plain button instead.
    BuildMenus();
    BuildToolBars();
    BuildPalette();
    BuildStatusBars();
    setStatusBar(StatusBar1);

    // Hands the plan over to the new window and makes the side over that same window.
    // CreateDocumentWindow stores the side and gives the widget to the MDI area.
    factory_ = [](std::unique_ptr<Tpertgra> plan, Tpertmainfm& main) {
        TDocumentWindowParts parts;
        auto* window = new Tpertfm(std::move(plan), &main);
        parts.widget = window;
        parts.side = std::make_unique<TPertfmSide>(window);
        return parts;
    };
    // Runs whenever another document becomes active and also, with a null window, when none is
    // left.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this,
            Guarded([this](QMdiSubWindow* window) { SubWindowActivated(window); }));
    resize(1024, 720);
}

// Deleting a document window emits destroyed, whose slot erases from sides_. That has to happen
// while the map still exists, so it cannot be left to the base class, which runs after the members
// are gone.
Tpertmainfm::~Tpertmainfm()
{
    // The document windows go before the sides they are known by.
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) delete window;
    sides_.clear();
    // A window made later may have taken over the pointer, which then must stay.
    if (g_instance == this) g_instance = nullptr;
}

// ---- building the controls ----

void Tpertmainfm::On(QAction* action, std::function<void()> slot)
{
    // The slot is moved into the connection and lives as long as it does. RunGuarded keeps
    // exceptions out of Qt's signal code, which does not support them.
    connect(action, &QAction::triggered, this, [slot = std::move(slot)] { RunGuarded(slot); });
}

void Tpertmainfm::On(QToolButton* button, std::function<void()> slot)
{
    connect(button, &QToolButton::clicked, this, [slot = std::move(slot)] { RunGuarded(slot); });
}

// ---- the tables of the menus and tool bars ----

namespace {

// How an entry of a menu or a tool bar starts out.
enum TEntryState : unsigned {
    kReady = 0,
    // Its command or dialog is not in the program yet: shown, disabled.
    kLater = 1,
    // Made hidden; nothing shows it.
    kHidden = 2,
    // The states are bits and can be combined: kHidden | kLater is 2 | 1 = 3, an entry that is
    // both invisible and disabled.
    kCheckable = 4,
};

} // namespace

// One entry of a menu.
struct Tpertmainfm::TMenuEntry {
    // The member that keeps the entry's action; none: a separator.
    QAction* Tpertmainfm::*action;
    const char* name;
    const char16_t* caption;
    // Parsed by QKeySequence from text such as "Ctrl+N".
    const char* shortcut; // none: no shortcut
    // What the entry runs; none: it waits for its command.
    void (*handler)(Tpertmainfm&);
    unsigned state;
};

// One menu of the menu bar.
struct Tpertmainfm::TMenuTable {
    // The member that receives the menu, which other code then uses by name, as BuildMenus does
    // with Window1.
    QMenu* Tpertmainfm::*menu;
    const char* name; // none: the menu has no form name
    const char16_t* title;
    // Refers to the entries without owning them, so the arrays have to outlive the table;
    // BuildMenus keeps them static.
    std::span<const TMenuEntry> entries;
};

// One button of a tool bar or of a panel on it.
struct Tpertmainfm::TButtonEntry {
    // The member that keeps the button, or none.
    QToolButton* Tpertmainfm::*button;
    // None: a separator (on a tool bar).
    const char* name;
    const char16_t* caption;
    const char16_t* hint; // none: the caption
    // The menu entry the button repeats under its own caption, or none.
    QAction* Tpertmainfm::*action;
    // Left null where action is set: the button then triggers that action by itself, and a handler
    // here would run in addition to it.
    void (*handler)(Tpertmainfm&);
    unsigned state;
};

// Makes one menu from its table and stores the menu and its actions in the members the table
// points to. Needs to run before anything that uses those members.
void Tpertmainfm::AddMenu(const TMenuTable& table)
{
    QMenu* menu = menuBar()->addMenu(Q(table.title));
    if (table.name) menu->setObjectName(QString::fromLatin1(table.name));
    this->*table.menu = menu;
    for (const TMenuEntry& entry : table.entries) {
        // An entry written as {} has null members, which is how the tables mark a separator.
        if (!entry.action) {
            menu->addSeparator();
            continue;
        }
        // The action is set up before the menu holds it, so that the menu
        // hears of it once rather than at every setting.
        const QString caption = Q(entry.caption);
        auto* action = new QAction(caption, menu);
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setStatusTip(caption);
        if (entry.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        if (entry.state & kCheckable) action->setCheckable(true);
        if (entry.state & kHidden) action->setVisible(false);
        if (entry.state & kLater) action->setEnabled(false);
        // Copies the function pointer, so the slot does not depend on the table entry. An entry
        // without a handler gets no connection.
        if (entry.handler) On(action, [this, handler = entry.handler] { handler(*this); });
        menu->addAction(action);
        this->*entry.action = action;
    }
}

// Fills a tool bar or a panel from a table. A panel must already have its layout, as NewPanel
// gives it, because the buttons are added there.
void Tpertmainfm::AddButtons(QWidget* parent, std::span<const TButtonEntry> entries)
{
    // On a tool bar the buttons are its widgets; on a panel they line up in its layout.
    auto* bar = qobject_cast<QToolBar*>(parent);
    for (const TButtonEntry& entry : entries) {
        // A nameless entry is allowed on a tool bar only, since on a panel bar is null.
        if (!entry.name) {
            bar->addSeparator();
            continue;
        }
        QToolButton* button = nullptr;
        if (entry.action) {
            // The entry gives the button its hints; the button keeps its own caption.
            button = new QToolButton(parent);
            button->setObjectName(QString::fromLatin1(entry.name));
            button->setAutoRaise(true);
            // Takes over the action's text, tips and enabled state, so the button's own caption
            // has to be set after it: ToolButton13 reads "预览" although its action says "打印预览".
            button->setDefaultAction(this->*entry.action);
            button->setText(Q(entry.caption));
        } else {
            button = MakeButton(parent, QString::fromLatin1(entry.name), Q(entry.caption),
                                entry.hint ? Q(entry.hint) : QString());
        }
        if (entry.state & kCheckable) button->setCheckable(true);
        if (entry.state & kLater) button->setEnabled(false);
        if (entry.handler) On(button, [this, handler = entry.handler] { handler(*this); });
        // Buttons that nobody addresses later have no member and live on through their parent.
        if (entry.button) this->*entry.button = button;
        if (bar) bar->addWidget(button);
        else parent->layout()->addWidget(button);
    }
}

// Holds the menus as tables and lets AddMenu build them. The handlers capture nothing and get the
// window as m, so they can be plain function pointers in static tables.
void Tpertmainfm::BuildMenus()
{
    using M = Tpertmainfm;
    static const TMenuEntry kFile[] = {
        {&M::FileNew1, "FileNew1", u"新建", "Ctrl+N", [](M& m) { m.controller_.NewDocument(m); }, kReady},
        {&M::FileOpen1, "FileOpen1", u"打开", "Ctrl+O", [](M& m) { m.controller_.OpenWithDialog(m); }, kReady},
        {&M::FileOpenSampleItem, "FileOpenSampleItem", u"打开示例文件", nullptr,
         [](M& m) { m.controller_.OpenSample(m); }, kReady},
        {&M::FileSave1, "FileSave1", u"保存", "Ctrl+S", [](M& m) { m.controller_.Save(m, m.GetActiveDocument()); },
         kReady},
        {&M::FileSaveAs1, "FileSaveAs1", u"另存为", nullptr,
         [](M& m) { m.controller_.SaveAs(m, m.GetActiveDocument()); }, kReady},
        {&M::SaveTuPianmenu, "SaveTuPianmenu", u"存为其它图片格式", nullptr, [](M& m) { m.controller_.SavePicture(m); },
         kReady},
        {&M::mniOutExcel, "mniOutExcel", u"输出横道图文本到Excel", nullptr,
         [](M& m) { m.controller_.ExportGanttTable(m); }, kHidden},
        {},
        {&M::printsetmenu, "printsetmenu", u"打印设置", nullptr, [](M& m) { m.PrinterSetup(); }, kReady},
        {&M::previewmenu, "previewmenu", u"打印预览", nullptr, [](M& m) { m.ShowPreview(); }, kReady},
        {&M::printermenu, "printermenu", u"打印", nullptr, [](M& m) { m.controller_.Print(m); }, kReady},
        {&M::FileClose1, "FileClose1", u"关闭", nullptr,
         [](M& m) {
             // Null when no document is open. Closing the sub-window, rather than deleting it,
             // leaves the document its chance to refuse.
             if (QMdiSubWindow* window = m.mdiArea_->currentSubWindow()) window->close();
         },
         kReady},
        {},
        {&M::FileExitItem, "FileExitItem", u"退出", nullptr, [](M& m) { m.close(); }, kReady},
    };
    // Cut, paste and delete have no handler and are both hidden and disabled; the drawing's pop-up
    // menu offers pasting and deleting instead.
    static const TMenuEntry kEdit[] = {
        {&M::undomenu, "undomenu", u"撤消", "Ctrl+Z", [](M& m) { m.controller_.Undo(m); }, kReady},
        {&M::redomenu, "redomenu", u"恢复", "Ctrl+Y", [](M& m) { m.controller_.Redo(m); }, kReady},
        {&M::EditCut1, "EditCut1", u"剪切", nullptr, nullptr, kHidden | kLater},
        {&M::EditCopy1, "EditCopy1", u"复制", "Ctrl+C",
         [](M& m) {
             // Without an active plan nothing is called, so the buffer keeps the last copy;
             // CopySelection would empty it for a null plan.
             if (Tpertgra* plan = m.controller_.GetActivePlan(m)) m.CopySelection(plan);
         },
         kReady},
        {&M::EditPaste1, "EditPaste1", u"粘贴", nullptr, nullptr, kHidden | kLater},
        {&M::EditDelete1, "EditDelete1", u"删除", nullptr, nullptr, kHidden | kLater},
    };
    // The view entries pass the plan's view kinds: 1 for the network, 0 for the Gantt chart, 3 for
    // the resource view. The handlers may name gridswitchbtn, which is made later, because they
    // run only on a click.
    static const TMenuEntry kShow[] = {
        {&M::pertsetmenu, "pertsetmenu", u"属性设置", nullptr, [](M& m) { m.ShowSettingsPage(0); }, kReady},
        // The button's click; the entry's own check mark turns as it is triggered.
        {&M::menugridswitch, "menugridswitch", u"时间设置", nullptr, [](M& m) { m.gridswitchbtn->click(); },
         kCheckable},
        {&M::menuTimeout, "menuTimeout", u"休息日设置", nullptr,
         [](M& m) { m.OpenDocumentDialog(&TpertfmCtr::ShowRestDayDialog); }, kReady},
        {&M::Menuscalebiliset, "Menuscalebiliset", u"标尺比例设置", nullptr,
         [](M& m) { m.OpenDocumentDialog(&TpertfmCtr::ShowRulerScaleDialog); }, kReady},
        {&M::jindumenu, "jindumenu", u"进度", nullptr,
         [](M& m) { m.OpenDocumentDialog(&TpertfmCtr::ShowProgressLineDialog); }, kReady},
        {},
        {&M::MenuShowPert, "MenuShowPert", u"显示网络图", nullptr, [](M& m) { m.controller_.ShowView(m, 1); }, kReady},
        {&M::MenuShowGantt, "MenuShowGantt", u"显示横道图", nullptr, [](M& m) { m.controller_.ShowView(m, 0); },
         kReady},
        {&M::MenuShowRes, "MenuShowRes", u"显示资源图", nullptr, [](M& m) { m.controller_.ShowView(m, 3); }, kReady},
        {&M::Worktblmenu, "Worktblmenu", u"工作列表", nullptr,
         [](M& m) {
             // The flag is turned first, and ShowWorkTable then brings the panel in line with it.
             // The network panel's button triggers this entry, so both share the one flag.
             m.controller_.ToggleWorkTableFlag();
             m.controller_.ShowWorkTable(m);
         },
         kReady},
        {&M::menuSetDefauld, "menuSetDefauld", u"设置默认值", nullptr, [](M& m) { m.controller_.RestoreDefaults(m); },
         kReady},
    };
    static const TMenuEntry kResources[] = {
        {&M::WorkReseditmenu, "WorkReseditmenu", u"资源编辑", nullptr, [](M& m) { m.controller_.EditResources(m); },
         kReady},
        {&M::ResPlanMenu, "ResPlanMenu", u"资源计划", nullptr, [](M& m) { m.controller_.ShowResourcePlan(m); }, kReady},
        {&M::Ressetmenu, "Ressetmenu", u"资源图设置", nullptr, [](M& m) { m.ShowPropertyPage('r'); }, kReady},
    };
    static const TMenuEntry kWordbook[] = {
        {&M::mmWorkname, "mmWorkname", u"常用工作名称", nullptr, [](M& m) { RunWorknameDialog(&m); }, kReady},
        {&M::mmWorkInf, "mmWorkInf", u"自定义信息", nullptr, [](M& m) { m.controller_.EditCustomInfo(m); }, kReady},
    };
    static const TMenuEntry kWindow[] = {
        {&M::WindowCascade1, "WindowCascade1", u"层叠", nullptr, [](M& m) { CascadeSubWindows(m.mdiArea_); }, kReady},
        {&M::WindowTileHorizontal1, "WindowTileHorizontal1", u"水平", nullptr,
         [](M& m) { TileSubWindows(m.mdiArea_, true); }, kReady},
        {&M::WindowTileVertical1, "WindowTileVertical1", u"垂直", nullptr,
         [](M& m) { TileSubWindows(m.mdiArea_, false); }, kReady},
        {&M::WindowMinimizeAll1, "WindowMinimizeAll1", u"最小化", nullptr,
         [](M& m) { MinimizeAllSubWindows(m.mdiArea_); }, kReady},
    };
    static const TMenuEntry kHelp[] = {
        {&M::helpmenu, "helpmenu", u"帮助", nullptr, [](M& m) { m.controller_.ShowManual(); }, kReady},
        {&M::HelpAbout1, "HelpAbout1", u"关于", nullptr, [](M& m) { m.ShowAbout(); }, kReady},
    };
    // The order of the rows is the order on the menu bar.
    static const TMenuTable kMenus[] = {
        {&M::menuFile, "menuFile", u"文件", kFile},
        {&M::Edit1, nullptr, u"编辑", kEdit},
        {&M::N2, nullptr, u"显示与设置", kShow},
        {&M::Resmenu, nullptr, u"资源管理", kResources},
        {&M::menuWordbook, nullptr, u"自定义设置", kWordbook},
        {&M::Window1, nullptr, u"窗口", kWindow},
        {&M::Help1, nullptr, u"帮助", kHelp},
    };
    // Fills the members that the pop-up and the window list below rely on.
    for (const TMenuTable& menu : kMenus) AddMenu(menu);

    // The pop-up of the "资源管理" button repeats the three entries.
    Respopm = new QMenu(this);
    // The pop-up holds the same action objects as the menu, so disabling one acts in both places.
    Respopm->addActions({WorkReseditmenu, ResPlanMenu, Ressetmenu});
    // The list of document windows follows the fixed entries.
    windowMenuFixed_ = static_cast<int>(Window1->actions().size());
    // The list is brought up to date at each opening. The count was taken while the menu held just
    // its four fixed entries, so 4 marks where the document entries begin.
    connect(Window1, &QMenu::aboutToShow, this, [this] { FillWindowList(Window1, mdiArea_, windowMenuFixed_); });
}

// Builds two rows of tool bars. Needs BuildMenus before it, because many buttons repeat menu
// actions; the panels' own widths are set later by SetToolLayout.
void Tpertmainfm::BuildToolBars()
{
    using M = Tpertmainfm;
    coolbrTop = addToolBar(Q(u"工具"));
    coolbrTop->setObjectName(QStringLiteral("coolbrTop"));
    coolbrTop->setMovable(false);

    // A tool bar placed as a widget inside the outer one, so the base buttons keep together and
    // get a width of their own.
    tlbBasetool = new QToolBar(coolbrTop);
    tlbBasetool->setObjectName(QStringLiteral("tlbBasetool"));
    tlbBasetool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Rows with an action repeat a menu entry and need no handler; the three zoom buttons have no
    // such entry and bring their own.
    static const TButtonEntry kBase[] = {
        {nullptr, "ToolButton9", u"新建", nullptr, &M::FileNew1, nullptr, kReady},
        {nullptr, "ToolButton1", u"打开", nullptr, &M::FileOpen1, nullptr, kReady},
        {nullptr, "ToolButton2", u"保存", nullptr, &M::FileSave1, nullptr, kReady},
        {},
        {nullptr, "ToolButton13", u"预览", nullptr, &M::previewmenu, nullptr, kReady},
        {nullptr, "ToolButton14", u"打印", nullptr, &M::printermenu, nullptr, kReady},
        {},
        {nullptr, "ToolButton5", u"撤消", nullptr, &M::undomenu, nullptr, kReady},
        {nullptr, "ToolButton6", u"恢复", nullptr, &M::redomenu, nullptr, kReady},
        {nullptr, "copytoolbut", u"复制", nullptr, &M::EditCopy1, nullptr, kReady},
        {},
        {&M::zoomoutbut, "zoomoutbut", u"缩小", nullptr, nullptr, [](M& m) { m.controller_.ZoomOutButton(m); }, kReady},
        {&M::zoomtbut, "zoomtbut", u"1：1", u"正常", nullptr, [](M& m) { m.controller_.ZoomNormalButton(m); },
         kCheckable},
        {&M::zoominbut, "zoominbut", u"放大", nullptr, nullptr, [](M& m) { m.controller_.ZoomInButton(m); }, kReady},
        {},
        {nullptr, "ToolButton11", u"垂直", nullptr, &M::WindowTileVertical1, nullptr, kReady},
        {nullptr, "ToolButton8", u"层叠", nullptr, &M::WindowCascade1, nullptr, kReady},
        {nullptr, "ToolButton10", u"水平", nullptr, &M::WindowTileHorizontal1, nullptr, kReady},
    };
    AddButtons(tlbBasetool, kBase);
    coolbrTop->addWidget(tlbBasetool);

    // The scale panel: days per step and the ruler and row buttons. The ruler
    // buttons act on release, where the Shift key and the point are known.
    static const TButtonEntry kScale[] = {
        {&M::addx, "addx", u"↔", u"标尺横向伸长(按下Shift键时为粗调)", nullptr, nullptr, kReady},
        {&M::lessx, "lessx", u"→←", u"标尺横向压缩(按下Shift键时为粗调)", nullptr, nullptr, kReady},
        {&M::addy, "addy", u"↕", u"纵向伸长", nullptr, [](M& m) { m.controller_.IncreaseRows(m); }, kReady},
        {&M::lessy, "lessy", u"↓↑", u"纵向压缩", nullptr, [](M& m) { m.controller_.DecreaseRows(m); }, kReady},
    };
    pnlScaletool = NewPanel(coolbrTop, "pnlScaletool", 1);
    cbbaddxmode = new QComboBox(pnlScaletool);
    cbbaddxmode->setObjectName(QStringLiteral("cbbaddxmode"));
    // Added before the buttons, which puts the combo box at the left end of the panel.
    pnlScaletool->layout()->addWidget(cbbaddxmode);
    AddButtons(pnlScaletool, kScale);
    coolbrTop->addWidget(pnlScaletool);
    // These two have no handler in the table; eventFilter does their work. The filters can be
    // installed only now, after AddButtons has filled the members.
    addx->installEventFilter(this);
    lessx->installEventFilter(this);
    // activated is sent for a choice by the user and not for setCurrentIndex, so filling and
    // presetting the box in showEvent changes no plan.
    connect(cbbaddxmode, &QComboBox::activated, this,
            Guarded([this](int index) { controller_.ApplyDaysPerStep(*this, index); }));

    // The cool bar's second row: the view, network and Gantt panels.
    addToolBarBreak(Qt::TopToolBarArea);
    coolbrViews_ = addToolBar(Q(u"视图"));
    coolbrViews_->setObjectName(QStringLiteral("coolbrViews"));
    coolbrViews_->setMovable(false);

    // The resource button opens its pop-up at the point (0, height) of the button, its lower left
    // corner, turned into screen coordinates.
    static const TButtonEntry kShow[] = {
        {&M::btnRes, "btnRes", u"资源管理", nullptr, nullptr,
         [](M& m) { m.Respopm->popup(m.btnRes->mapToGlobal(QPoint(0, m.btnRes->height()))); }, kReady},
        {&M::jindubut, "jindubut", u"进度", nullptr, nullptr,
         [](M& m) { m.OpenDocumentDialog(&TpertfmCtr::ShowProgressLineDialog); }, kReady},
        {&M::gridswitchbtn, "gridswitchbtn", u"时间设置", nullptr, nullptr, [](M& m) { m.ShowPropertyPage('t'); },
         kReady},
        {&M::Pertsetbut, "Pertsetbut", u"设置", nullptr, nullptr, [](M& m) { m.ShowSettingsPage(0); }, kReady},
        {&M::ganttswbtn, "ganttswbtn", u"横道图", nullptr, nullptr, [](M& m) { m.controller_.ToggleGanttView(m); },
         kReady},
    };
    pnlShowsw = NewPanel(coolbrViews_, "pnlShowsw", 1);
    AddButtons(pnlShowsw, kShow);
    coolbrViews_->addWidget(pnlShowsw);

    // The network panel.
    static const TButtonEntry kPert[] = {
        {&M::worktablebut, "worktablebut", u"工作列表", nullptr, nullptr, [](M& m) { m.Worktblmenu->trigger(); },
         kReady},
    };
    pnlPert = NewPanel(coolbrViews_, "pnlPert");
    Cobpert = new QComboBox(pnlPert);
    Cobpert->setObjectName(QStringLiteral("Cobpert"));
    pnlPert->layout()->addWidget(Cobpert);
    AddButtons(pnlPert, kPert);
    // The action is kept because ShowPaletteButtons shows either this panel or the Gantt panel
    // through it.
    pnlPertAction_ = coolbrViews_->addWidget(pnlPert);
    connect(Cobpert, &QComboBox::activated, this,
            Guarded([this](int index) { controller_.SelectNetworkKind(*this, index); }));

    // The Gantt panel: the outline moves of the selected rows and the sort.
    static const TButtonEntry kGantt[] = {
        {&M::btnMoveup, "btnMoveup", u"上移", nullptr, nullptr, [](M& m) { m.controller_.MoveRowsUp(m); }, kReady},
        {&M::btnMoveDown, "btnMoveDown", u"下移", nullptr, nullptr, [](M& m) { m.controller_.MoveRowsDown(m); },
         kReady},
        {&M::btnUplevel, "btnUplevel", u"升级", nullptr, nullptr, [](M& m) { m.controller_.UpLevel(m); }, kReady},
        {&M::btnDownlevel, "btnDownlevel", u"降级", nullptr, nullptr, [](M& m) { m.controller_.DownLevel(m); }, kReady},
        {&M::paixubut, "paixubut", u"排序", nullptr, nullptr, [](M& m) { m.controller_.SortWorks(m); }, kReady},
    };
    // These buttons act on the active document through the controller and are visible only while
    // ShowPaletteButtons is told to show the Gantt panels.
    pnlGantt = NewPanel(coolbrViews_, "pnlGantt");
    AddButtons(pnlGantt, kGantt);
    // Widgets of a tool bar show and hide through their actions.
    pnlGanttAction_ = coolbrViews_->addWidget(pnlGantt);
    // The window starts with the network panel, so the Gantt panel waits hidden for the first
    // switch of view.
    pnlGanttAction_->setVisible(false);

    // The web panel: no page address is configured, so it stays hidden.
    pnlMainGg = new QWidget(coolbrViews_);
    pnlMainGg->setObjectName(QStringLiteral("pnlMainGg"));
    pnlMainGg->hide();
}

// Makes the tool buttons in one exclusive group but does not place them; ShowPaletteButtons later
// arranges those that suit the view.
void Tpertmainfm::BuildPalette()
{
    coolbarCmd = new QToolBar(Q(u"命令"), this);
    coolbarCmd->setObjectName(QStringLiteral("coolbarCmd"));
    coolbarCmd->setMovable(false);
    coolbarCmd->setOrientation(Qt::Vertical);
    addToolBar(Qt::RightToolBarArea, coolbarCmd);

    auto* holder = new QWidget(coolbarCmd);
    holder->setObjectName(QStringLiteral("pnlCmdtool"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    // Has no layout: its buttons are placed by coordinates, so its height has to be set by hand as
    // well.
    pertPanel = new QWidget(holder);
    pertPanel->setObjectName(QStringLiteral("pertPanel"));
    ganttpanel = new QWidget(holder);
    ganttpanel->setObjectName(QStringLiteral("ganttpanel"));
    ganttpanel->hide();
    pnlRightGg = new QWidget(holder);
    pnlRightGg->setObjectName(QStringLiteral("pnlRightGg"));
    pnlRightGg->hide(); // no page address is configured
    column->addWidget(pertPanel);
    column->addWidget(ganttpanel);
    column->addWidget(pnlRightGg);
    // Takes up the free height, which keeps the panels at the top.
    column->addStretch(1);
    coolbarCmd->addWidget(holder);

    paletteGroup_ = new QButtonGroup(this);
    paletteGroup_->setExclusive(true);
    for (const PaletteEntry& entry : kPaletteEntries) {
        QToolButton* button = MakeButton(pertPanel, QString::fromLatin1(entry.name), Q(entry.caption));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (entry.tool == TPaletteTool::Select) {
            // The select button shows the arrow alone; its text remains as the tip.
            button->setIcon(SelectGlyph());
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        // The buttons lie on top of each other at first; ShowPaletteButtons gives them their
        // places.
        button->setGeometry(0, 0, kPaletteWidth, kPaletteButtonHeight);
        // The enum value becomes the group id, which GetPressedTool casts back. Negative ids would
        // not work, since -1 stands for no pressed button there.
        paletteGroup_->addButton(button, static_cast<int>(entry.tool));
        paletteButtons_[entry.tool] = button;
        const TPaletteTool tool = entry.tool;
        On(button, [this, tool] { PaletteClick(tool); });
        // Until the other tools land, only the tools with a command are offered.
        button->setEnabled(
            tool == TPaletteTool::Select || tool == TPaletteTool::Add || tool == TPaletteTool::Edit ||
            tool == TPaletteTool::Delete || tool == TPaletteTool::TimeFloat || tool == TPaletteTool::ChildWork ||
            tool == TPaletteTool::BlankRow || tool == TPaletteTool::Group || tool == TPaletteTool::FlowLine ||
            tool == TPaletteTool::Exchange || tool == TPaletteTool::Split || tool == TPaletteTool::Annotation ||
            tool == TPaletteTool::Resource || tool == TPaletteTool::Replace);
    }
    // setChecked sends no clicked signal, so the select tool looks pressed but no command is made
    // yet.
    paletteButtons_[TPaletteTool::Select]->setChecked(true);
}

// The caller's layout takes the panel over; it stays hidden until ShowProgress.
void Tpertmainfm::BuildProgressPanel(QVBoxLayout& layout)
{
    // Under the document windows, shown while a budget is read.
    paneljindu = new QWidget(this);
    paneljindu->setObjectName(QStringLiteral("paneljindu"));
    auto* row = new QHBoxLayout(paneljindu);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(QStringLiteral("正在读入："), paneljindu));
    progbarjindu = new QProgressBar(paneljindu);
    progbarjindu->setObjectName(QStringLiteral("progbarjindu"));
    row->addWidget(progbarjindu, 1);
    paneljindu->hide();
    layout.addWidget(paneljindu);
}

// A negative maximum counts as 0. The range 0 to 0 is drawn by Qt as a busy bar without an end,
// and StepProgress then leaves it alone. The range is set before the value, as Qt ignores values
// outside it.
void Tpertmainfm::ShowProgress(int maximum)
{
    progbarjindu->setRange(0, std::max(maximum, 0));
    progbarjindu->setValue(0);
    paneljindu->show();
}

void Tpertmainfm::StepProgress()
{
    // The Access import steps once more for each item below the top than
    // the table has records: the bar stays full then.
    if (progbarjindu->value() < progbarjindu->maximum()) progbarjindu->setValue(progbarjindu->value() + 1);
}

// The value goes back to 0 so that the next run does not begin with the old bar.
void Tpertmainfm::HideProgress()
{
    progbarjindu->setValue(0);
    paneljindu->hide();
}

// Puts one status bar inside another. A message hides a status bar's ordinary widgets, so the
// hints get the inner bar and the document panels beside it stay visible.
void Tpertmainfm::BuildStatusBars()
{
    // One row: the document panels, then the hints of the controls.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar = new QStatusBar(StatusBar1);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // Wide enough for a caption and a date in the fonts of this platform; the
    // panels share the status bar's font, so the text is measured once.
    const int dated = StatusBar1->fontMetrics().horizontalAdvance(QStringLiteral("开工时间:2000-00-00")) + 12;
    // The order gives the panels their indices 0 to 4 for SetStatusPanel. With a measured text of
    // 140 pixels the widths become 140, 450, 140, 140, 140.
    for (int width : {125, 450, 125, 125, 125}) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFixedWidth(std::max(width, dated));
        panel->setFrameShape(QFrame::StyledPanel);
        StatusBar1->addWidget(panel);
        statusPanels_.push_back(panel);
    }
    StatusBar1->addWidget(StatusBar, 1);
}

// Runs at first show, on activation and on resizing, so it has to give the same result when
// repeated: each width is worked out afresh from the size hint and not from the present width.
void Tpertmainfm::SetToolLayout()
{
    QPalette palette;
    palette.setColor(QPalette::Window, kToolBarColor);
    for (QWidget* bar :
         {static_cast<QWidget*>(coolbrTop), static_cast<QWidget*>(coolbrViews_), static_cast<QWidget*>(coolbarCmd)}) {
        bar->setAutoFillBackground(true);
        bar->setPalette(palette);
    }
    // The number is a lower limit; a hint of 420 pixels widens the bar to 420, one of 300 leaves
    // it at 359. The lines below work the same way.
    tlbBasetool->setFixedWidth(std::max(359, tlbBasetool->sizeHint().width()));
    pnlScaletool->setFixedWidth(std::max(164, pnlScaletool->sizeHint().width()));
    pnlShowsw->setFixedWidth(std::max(250, pnlShowsw->sizeHint().width()));
    pnlPert->setFixedWidth(std::max(150, pnlPert->sizeHint().width()));
    pnlGantt->setFixedWidth(std::max(250, pnlGantt->sizeHint().width()));
    coolbarCmd->setFixedWidth(kPaletteWidth + 4);
    pertPanel->setFixedWidth(kPaletteWidth);
    for (auto& [tool, button] : paletteButtons_) button->setFixedWidth(kPaletteWidth);
    // The captions of everything the application's windows hold pass the
    // caption hook again.
    for (QWidget* window : QApplication::topLevelWidgets())
        platform::ReapplyComponentCaptions(window, captionContext_, captionHook_);
}

// ---- the palette ----

QToolButton* Tpertmainfm::PaletteButton(TPaletteTool tool) const
{
    auto it = paletteButtons_.find(tool);
    // Null for a tool without a button, which PressToolButton tests for.
    return it == paletteButtons_.end() ? nullptr : it->second;
}

// Replaces the current tool command by one for the active plan. The network and Gantt differences
// are settled by the factory calls, which look at the plan, so the command has to be chosen again
// when the view changes.
void Tpertmainfm::PaletteClick(TPaletteTool tool)
{
    // Dropped before the plan is looked up, so without a plan no command of an earlier document
    // stays behind.
    toolCommand_.reset();
    const Tpertgra* plan = controller_.GetActivePlan(*this);
    // The factory's tools need a plan; the factory gives none in the resource view.
    if (!plan) return;
    switch (tool) {
    case TPaletteTool::Select:
    // Selecting and editing share one command; the two buttons differ in the palette alone.
    case TPaletteTool::Edit: toolCommand_ = TSetpertCommand::CreateEditCommand(plan); break;
    case TPaletteTool::Add: toolCommand_ = TSetpertCommand::CreateAddCommand(plan); break;
    case TPaletteTool::Delete: toolCommand_ = TSetpertCommand::CreateDeleteCommand(plan); break;
    case TPaletteTool::TimeFloat: toolCommand_ = TSetpertCommand::CreateTimedicCommand(plan); break;
    case TPaletteTool::ChildWork:
        // In the resource view this tool is left without a command.
        if (!plan->IsResourceView()) toolCommand_ = std::make_unique<TAddChildWorkCmd>();
        break;
    case TPaletteTool::Exchange: toolCommand_ = std::make_unique<TJiaohuanCmd>(); break;
    case TPaletteTool::BlankRow: toolCommand_ = std::make_unique<Ckonghang>(); break;
    case TPaletteTool::Group: toolCommand_ = std::make_unique<TFenLeiCmd>(); break;
    case TPaletteTool::FlowLine: toolCommand_ = std::make_unique<Cliushui>(); break;
    case TPaletteTool::Split: toolCommand_ = std::make_unique<TFenduanCmd>(); break;
    case TPaletteTool::Annotation: toolCommand_ = std::make_unique<CCreateBiaozhu>(); break;
    case TPaletteTool::Resource: toolCommand_ = std::make_unique<TAddResCmd>(); break;
    // Passes a function rather than the buffer itself: CopySelection destroys the old buffer, so a
    // pointer kept from now could be stale at the paste.
    case TPaletteTool::Replace: toolCommand_ = std::make_unique<TimportCmd>([this] { return CopyBuffer(); }); break;
    default:
        // The other tools' commands are not in the program yet; their buttons are disabled.
        break;
    }
}

// The counterpart of the numbers in the drawing's pop-up menu, which asks for tools by command
// kind. An unknown kind leaves the pressed tool as it is.
void Tpertmainfm::PressToolButton(int kind)
{
    switch (kind) {
    case 23: PressToolButton(TPaletteTool::Add); break;
    case 24: PressToolButton(TPaletteTool::Edit); break;
    case 25: PressToolButton(TPaletteTool::Delete); break;
    case 28: PressToolButton(TPaletteTool::Replace); break;
    default: break;
    }
}

void Tpertmainfm::PressToolButton(TPaletteTool tool)
{
    QToolButton* button = PaletteButton(tool);
    if (!button) return;
    // A tool whose command is not in the program yet leaves the select tool.
    if (!button->isEnabled()) button = PaletteButton(tool = TPaletteTool::Select);
    // Checking a button by code sends no clicked signal, so PaletteClick is called by hand; the
    // group releases the button pressed before.
    button->setChecked(true);
    PaletteClick(tool);
}

// The group reports -1 when no button is checked, which is read as the select tool.
TPaletteTool Tpertmainfm::GetPressedTool() const
{
    const int id = paletteGroup_->checkedId();
    return id < 0 ? TPaletteTool::Select : static_cast<TPaletteTool>(id);
}

// Hides the whole palette first, then stacks the wanted buttons from the top in the given order.
// Three buttons lie at 0, 40 and 80, and the panel becomes 120 high. An empty list gives height 0.
void Tpertmainfm::ShowPaletteButtons(const std::vector<TPaletteTool>& buttons, bool ganttPanels)
{
    pertPanel->show();
    ganttpanel->setVisible(ganttPanels);
    for (auto& [tool, button] : paletteButtons_) button->hide();
    int top = 0;
    for (TPaletteTool tool : buttons) {
        // The result is used untested, so the list may name only tools that have an entry in
        // kPaletteEntries.
        QToolButton* button = PaletteButton(tool);
        button->setGeometry(0, top, kPaletteWidth, kPaletteButtonHeight);
        button->show();
        top += kPaletteButtonHeight;
    }
    pertPanel->setFixedHeight(top);
    // The two panels exclude each other: the outline buttons belong to the Gantt chart, the
    // network kind and work table to the other views.
    pnlGanttAction_->setVisible(ganttPanels);
    pnlPertAction_->setVisible(!ganttPanels);
}

void Tpertmainfm::SetViewButtonCaption(const std::u16string& caption)
{
    ganttswbtn->setText(QString::fromStdU16String(caption));
}

// Only shows the state; setChecked does not run the button's zoom handler.
void Tpertmainfm::SetZoomButtonDown(bool down) { zoomtbut->setChecked(down); }
int Tpertmainfm::GetDaysPerStepIndex() const { return cbbaddxmode->currentIndex(); }
void Tpertmainfm::ShowWorkTable(bool shown)
{
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    // Without an active sub-window, or with one that holds another kind of widget, the call does
    // nothing.
    if (auto* document = window ? qobject_cast<Tpertfm*>(window->widget()) : nullptr) document->ShowWorkTable(shown);
}

void Tpertmainfm::RunResourceEditor(Tpertgra& plan)
{
    // A wrapper for this one dialog; it is declared before the form, so it outlives it.
    TPertHeader document(&plan);
    TWorkReseditfm form(&document, this);
    form.exec();
}

void Tpertmainfm::RunCustomInfoDialog(Tpertgra& plan)
{
    TfmCusworkinf dialog(&plan, this);
    dialog.exec();
}

void Tpertmainfm::RunResourcePlanDialog(Tpertgra& plan)
{
    // Guarded on the spot, so a failure while the figures are prepared is dealt with here and does
    // not reach the controller that called.
    RunGuarded([&] {
        // The dialog works on this controller, so it is declared first and destroyed last.
        TresyongliangfmCtr controller(&plan);
        Tresyongliangfm dialog(controller, this);
        dialog.exec();
    });
}

void Tpertmainfm::RunSortDialog(Tpertgra& plan)
{
    Tpaixufm dialog(&plan);
    dialog.exec();
}

// ---- documents ----

TDocumentSide* Tpertmainfm::SideOf(QWidget* documentWidget) const
{
    auto it = sides_.find(documentWidget);
    return it == sides_.end() ? nullptr : it->second.get();
}

// Null without a current sub-window and also for a widget that is not in sides_, so callers have
// to test the result.
TDocumentSide* Tpertmainfm::GetActiveDocument()
{
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    return window ? SideOf(window->widget()) : nullptr;
}

// Page 8 opens the print page 'p'; other numbers, such as the 0 from the menu, open page 'n'.
void Tpertmainfm::ShowSettingsPage(int page) { ShowPropertyPage(page == 8 ? 'p' : 'n'); }

// Takes the dialog as a function, so one lookup of the active document serves the rest day, ruler
// scale and progress line entries alike.
void Tpertmainfm::OpenDocumentDialog(void (*open)(Tpertfm*))
{
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    if (auto* document = window ? qobject_cast<Tpertfm*>(window->widget()) : nullptr) open(document);
}

void Tpertmainfm::ShowPropertyPage(char letter)
{
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    if (auto* document = window ? qobject_cast<Tpertfm*>(window->widget()) : nullptr)
        TpertfmCtr::ShowPropertyDialog(document, letter);
}

int Tpertmainfm::GetDocumentCount() const { return static_cast<int>(mdiArea_->subWindowList().size()); }

// Gives the plan to a new window and returns its side, which stays owned by sides_ and is gone
// once the window is destroyed. Throws when no factory is set.
TDocumentSide* Tpertmainfm::CreateDocumentWindow(std::unique_ptr<Tpertgra> plan)
{
    if (!factory_) throw std::runtime_error("no document window");
    TDocumentWindowParts parts = factory_(std::move(plan), *this);
    QWidget* widget = parts.widget;
    // Taken before the move below empties the pointer; the object itself does not move, so the
    // address stays good.
    TDocumentSide* side = parts.side.get();
    // Registered before the window is added and shown, because activation calls
    // SubWindowActivated, which looks the side up here.
    sides_[widget] = std::move(parts.side);
    // When destroyed arrives, the widget is already half taken down, so its address is used as a
    // key and nothing more.
    connect(widget, &QObject::destroyed, this, [this, widget] { sides_.erase(widget); });
    widget->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* window = mdiArea_->addSubWindow(widget);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // Makes sure the new document is the current one, which the controller's calls refer to.
    mdiArea_->setActiveSubWindow(window);
    return side;
}

// A widget without a side has nothing to ask about and may close.
bool Tpertmainfm::QueryCloseDocument(QWidget* documentWidget)
{
    TDocumentSide* side = SideOf(documentWidget);
    return !side || controller_.QueryClose(*this, *side);
}

bool Tpertmainfm::QueryClose(Tpertfm& window)
{
    // A question or save that failed unexpectedly keeps the window, and the
    // work in it, open.
    bool allowed = false;
    // When the call throws, the assignment does not take place and false is returned.
    RunGuarded([&] { allowed = QueryCloseDocument(&window); });
    return allowed;
}

bool Tpertmainfm::RunNewPlanDialog(Tpertgra& plan)
{
    TfmCreatePertInf dialog(&plan, this);
    return dialog.exec() == QDialog::Accepted;
}

// Gives the path in GBK, as the controller expects it, or an empty string when the dialog was
// cancelled.
std::string Tpertmainfm::AskOpenFileName()
{
    TFileDialogRequest request;
    request.title = Q(u"打开");
    request.filter = QStringLiteral("prt (*.prt)");
    request.defaultSuffix = QStringLiteral("prt");
    return ToGbk(AskFileName(this, request));
}

std::string Tpertmainfm::AskSampleFileName(const std::string& folder)
{
    // The folder arrives in GBK, like the other paths exchanged with the controller, and is turned
    // to UTF-16 for Qt.
    TFileDialogRequest request;
    request.title = Q(u"打开示例文件");
    request.folder = FromGbkText(folder);
    request.filter = QStringLiteral("prt (*.prt)");
    return ToGbk(AskFileName(this, request));
}

std::string Tpertmainfm::AskSaveFileName()
{
    TFileDialogRequest request;
    request.save = true;
    request.title = Q(u"另存为");
    request.filter = QStringLiteral("prt (*.prt)");
    request.defaultSuffix = QStringLiteral("prt");
    return ToGbk(AskFileName(this, request));
}

// Offers four formats; WritePicture gets the chosen one as a TPictureKind from its caller, not
// from the dialog.
std::string Tpertmainfm::AskPictureFileName()
{
    TFileDialogRequest request;
    request.save = true;
    request.title = Q(u"存为其它图片格式");
    request.filter = Q(u"wmf缩放不失真 (*.wmf);;emf缩放不失真 (*.emf);;bmp (*.bmp);;jpg (*.jpg)");
    request.defaultSuffix = QStringLiteral("bmp");
    return ToGbk(AskFileName(this, request));
}

// Renders the plan in the wanted format and saves it. The path comes in GBK and is turned to UTF-8
// for the file routines. Throws with the file name when no file was written.
void Tpertmainfm::WritePicture(TPictureKind kind, Tpertgra& plan, double width, double height, const std::string& path)
{
    const std::string file = platform::GbkToUtf8(path);
    // Stays false when the picture could not be made as well as when saving failed, so both end in
    // the same message below.
    bool written = false;
    switch (kind) {
    case TPictureKind::Wmf:
    case TPictureKind::Emf:
        if (auto picture = plan.ExportMetafile(width, height, kind == TPictureKind::Emf))
            written = picture->SaveToFile(file);
        break;
    case TPictureKind::Bmp:
        if (auto picture = plan.RenderToBitmap(16, width, height)) written = picture->SaveToFile(file);
        break;
    case TPictureKind::Jpg:
        if (auto picture = plan.ExportJpeg(width, height)) written = picture->SaveToFile(file);
        break;
    // No format means nothing to do, so this leaves without the error that written == false would
    // raise.
    case TPictureKind::None: return;
    }
    if (!written) throw std::runtime_error(platform::Utf16ToUtf8(msg::SaveFileFailed) + "\n" + file);
}

void Tpertmainfm::PrintPlan(const Tpertgra& plan)
{
    // The copy is laid out for the printer, so the plan on the screen keeps its layout.
    std::unique_ptr<Tpertgra> copy(plan.Clone());
    TPertDrawMode mode;
    mode.Setup(printer_.GetCanvas(), 8, 100.0, 0.0, 0.0);
    // Has to come before Print, as it lays the copy out for the printer's canvas.
    copy->Refresh(mode);
    copy->Print(printer_);
}

// The old copy goes first, so a null plan simply empties the buffer. The buffer is a plan of its
// own and does not depend on the document staying open.
void Tpertmainfm::CopySelection(Tpertgra* plan)
{
    copyBuffer_.reset();
    if (plan) copyBuffer_ = TPertMainfmCtr::BuildCopyBuffer(*plan);
}

void Tpertmainfm::ClearStatusBar()
{
    // Every panel: the duration in the last one belongs to the plan as much as its dates.
    for (QLabel* panel : statusPanels_) panel->clear();
}

// Passes the File menu, the exit entry and the click handler to the free function of the same
// name. The leading :: is needed: a bare name would find this member and hide the free function.
void Tpertmainfm::ShowRecentFiles(const std::deque<UnicodeString>& entries)
{
    ::ShowRecentFiles(menuFile, FileExitItem, entries, [this](QAction* item) { RecentFileClick(item); });
}

// An index outside 0 to 4 is ignored here and read as an empty text by StatusPanel, so callers
// need no check.
void Tpertmainfm::SetStatusPanel(int index, const QString& text)
{
    if (index >= 0 && index < static_cast<int>(statusPanels_.size()))
        statusPanels_[static_cast<std::size_t>(index)]->setText(text);
}

QString Tpertmainfm::StatusPanel(int index) const
{
    if (index < 0 || index >= static_cast<int>(statusPanels_.size())) return QString();
    return statusPanels_[static_cast<std::size_t>(index)]->text();
}

void Tpertmainfm::RecentFileClick(QAction* item)
{
    // The entry's text is used as the path itself, so it must not be decorated with numbers or
    // shortened.
    RunGuarded([&] { controller_.OpenRecentFile(*this, ToGbk(item->text())); });
}

// Lists the captions of what is shown but disabled; hidden actions such as the cut entry are left
// out.
std::vector<QString> Tpertmainfm::DisabledEntries() const
{
    std::vector<QString> names;
    for (QAction* action : findChildren<QAction*>())
        if (!action->isEnabled() && action->isVisible() && !action->text().isEmpty()) names.push_back(action->text());
    // Buttons with a default action are passed over, because the action was already listed above
    // and would appear twice.
    for (QToolButton* button : findChildren<QToolButton*>())
        if (!button->isEnabled() && !button->defaultAction() && !button->text().isEmpty())
            names.push_back(button->text());
    return names;
}

void Tpertmainfm::SaveDocument(Tpertfm& window) { controller_.Save(*this, SideOf(&window)); }

// False means that the document was not saved, for instance because the caller has to keep it
// open.
bool Tpertmainfm::SaveDocumentAs(Tpertfm& window) { return controller_.SaveAs(*this, SideOf(&window)); }

void Tpertmainfm::DocumentActivated(Tpertfm& window)
{
    CloseSplash();
    // The plan's own view kind is passed, so the view stays and the controls of the main window
    // are brought in line with it.
    if (Tpertgra* plan = window.GetPlan()) controller_.SwitchView(*this, plan, plan->GetViewKind());
}

// The index is checked against the box, which is still empty before the first show.
// setCurrentIndex sends no activated signal, so the controller is not called back.
void Tpertmainfm::SelectNetworkKind(int item)
{
    if (item >= 0 && item < Cobpert->count()) Cobpert->setCurrentIndex(item);
}

// Brings status panels, palette and view controls in line with the document that became active.
void Tpertmainfm::SubWindowActivated(QMdiSubWindow* window)
{
    // Stands before the null test, so the panels are also updated when the last document closes.
    controller_.ShowActiveStatus(*this);
    if (!window) return;
    CloseSplash();
    TDocumentSide* side = SideOf(window->widget());
    if (side && side->GetPlan()) controller_.SwitchView(*this, side->GetPlan(), side->GetPlan()->GetViewKind());
}

// ---- dialogs of the main window ----

void Tpertmainfm::PrinterSetup()
{
    Tpertgra* plan = controller_.GetActivePlan(*this);
    if (!plan) return;
    TPaperSetup setup;
    plan->GetPaperSetup(setup.PaperSize, setup.Orientation);
    if (!printer_.Setup(setup, true)) return;
    plan->SetPaperSetup(setup.PaperSize, setup.Orientation);
    // Paper settings are part of the plan, so changing them counts as a change to be saved.
    plan->SetModified(true);
}

// Shows the active plan as printed pages. The preview can change rows, time axis and settings of
// the document itself, which is why the document is redrawn at the end.
void Tpertmainfm::ShowPreview()
{
    TDocumentSide* window = GetActiveDocument();
    if (!window || !window->GetPlan()) return;
    Tpertgra* plan = window->GetPlan();
    window->ShrinkPicture();
    TPaperSetup setup;
    plan->GetPaperSetup(setup.PaperSize, setup.Orientation);
    if (printer_.Setup(setup, false)) {
        Tpreviewfm preview(plan, printer_, this);
        if (preview.FormCreate()) {
            // The preview's buttons run the main window's commands on the
            // active document, then redraw their pages.
            auto inside = [](auto step) { return [step](bool coarse) { RunGuarded([&] { step(coarse); }); }; };
            // The preview has no button position to report, so the point (0, 0) in an area of 1 by
            // 1 stands where eventFilter passes the click and the button's size.
            connect(&preview, &Tpreviewfm::stretchTimeAxisRequested, this,
                    inside([this](bool coarse) { controller_.StretchTimeAxis(*this, coarse, 0, 0, 1, 1); }));
            connect(&preview, &Tpreviewfm::compressTimeAxisRequested, this,
                    inside([this](bool coarse) { controller_.CompressTimeAxis(*this, coarse, 0, 0, 1, 1); }));
            connect(&preview, &Tpreviewfm::increaseRowHeightRequested, this,
                    Guarded([this] { controller_.IncreaseRows(*this); }));
            connect(&preview, &Tpreviewfm::decreaseRowHeightRequested, this,
                    Guarded([this] { controller_.DecreaseRows(*this); }));
            // Passes the number of days itself, while the main window's combo box passes an index
            // to ApplyDaysPerStep.
            connect(&preview, &Tpreviewfm::daysPerStepChosen, this,
                    Guarded([this](int days) { controller_.ApplyDays(*this, days); }));
            connect(&preview, &Tpreviewfm::printerSetupRequested, this, Guarded([this] { PrinterSetup(); }));
            connect(&preview, &Tpreviewfm::printRequested, this, Guarded([this] { controller_.Print(*this); }));
            connect(&preview, &Tpreviewfm::printSettingsRequested, this, Guarded([this] { ShowPropertyPage('p'); }));
            // Runs until the preview is closed. The connections end with the preview, which is a
            // local object.
            preview.exec();
        }
    }
    // Runs even when the printer setup or FormCreate failed, since ShrinkPicture has been called
    // by then.
    window->RedrawDocument();
}

void Tpertmainfm::ShowAbout()
{
    TAboutBoxfm about(this);
    about.exec();
}

// ---- events ----

void Tpertmainfm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window gets this event again each time it is shown; the rest is meant for the first time.
    if (setupDone_) return;
    // Set before the work, so a failure in it is not repeated at the next show, and the resize and
    // activation events it causes may already use SetToolLayout.
    setupDone_ = true;
    RunGuarded([this] {
        const std::string ini = TPertInifile::GetIniFileName();
        // The recent files are placed by the position of the exit entry, so the File menu must be
        // complete by now.
        LoadFileMenu(controller_.RecentFiles(), ini, menuFile,
                     static_cast<int>(menuFile->actions().indexOf(FileExitItem)),
                     [this](QAction* item) { RecentFileClick(item); });
        setWindowTitle(FromGbkText(GetWindowTitle()));
        // Emptied before filling, so the indices match the controller's list from 0 on.
        cbbaddxmode->clear();
        for (const char16_t* entry : TPertMainfmCtr::DaysPerStepEntries()) cbbaddxmode->addItem(Q(entry));
        cbbaddxmode->setMaxVisibleItems(9);
        cbbaddxmode->setCurrentIndex(0);
        Cobpert->clear();
        Cobpert->addItems({Q(u"时标网络图"), Q(u"逻辑网络图")});
        Cobpert->setCurrentIndex(0);
        // Follows the filling of the boxes, because their entries count in the size hints the
        // panel widths come from.
        SetToolLayout();
        // Comes last, when the controls it may set have their entries and sizes.
        controller_.Setup(*this);
    });
}

// Documents close first, then the buffer, the temporary copy and the tool command go. Leaving
// early on a refusal keeps these three as they were.
void Tpertmainfm::closeEvent(QCloseEvent* event)
{
    // Every document window answers its close question first; one refusal
    // keeps the program open.
    mdiArea_->closeAllSubWindows();
    // Sub-windows that agreed have left the list, so one still in it has refused.
    if (!mdiArea_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // Dropped only now, so that an exit the user called off does not cost the copied works.
    copyBuffer_.reset();
    // A normal end leaves no temporary copy; only an abnormal one does.
    const std::string tmp = TempCopyPath();
    if (FileExists(tmp)) {
        throttle_.Hold();
        DeleteFile(tmp);
    }
    // With the documents closed there is no active plan left, so this just drops the last tool's
    // command.
    PaletteClick(TPaletteTool::Select);
    event->accept();
}

void Tpertmainfm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; isActiveWindow
    // keeps the first case.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        CloseSplash();
        // Before the first show the combo boxes are empty and the widths would come out too small.
        if (setupDone_) SetToolLayout();
    }
}

void Tpertmainfm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (setupDone_) SetToolLayout();
}

bool Tpertmainfm::event(QEvent* event)
{
    // Hints of the controls go to the hint bar, not to the document status bar.
    if (event->type() == QEvent::StatusTip) {
        StatusBar->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        // True ends the handling here; QMainWindow would otherwise show the tip in StatusBar1 and
        // cover the document panels.
        return true;
    }
    return QMainWindow::event(event);
}

// Runs the two ruler buttons, which have no click handler because a click does not tell the Shift
// key or the point.
bool Tpertmainfm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == addx || watched == lessx) && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* button = static_cast<QToolButton*>(watched);
        // The point is relative to the button and is passed with the button's size, so the
        // receiver can tell where on the button the release took place.
        const QPoint at = mouse->position().toPoint();
        const bool shift = mouse->modifiers() & Qt::ShiftModifier;
        RunGuarded([&] {
            if (watched == addx)
                controller_.StretchTimeAxis(*this, shift, at.x(), at.y(), button->width(), button->height());
            else controller_.CompressTimeAxis(*this, shift, at.x(), at.y(), button->width(), button->height());
        });
        // False lets the button handle the release too; swallowing the event would leave it
        // pressed.
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}
