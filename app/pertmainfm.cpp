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
#include "commands/command_factory.h"
#include "core/messages.h"
#include "dialogs/work/custom_info_form.h"
#include "dialogs/work/resource_edit_form.h"
#include "file/plan_file.h"
#include "plan/pertgra.h"
#include "platform/bitmap.h"
#include "platform/file.h"
#include "platform/jpeg.h"
#include "platform/metafile.h"
#include "platform/text.h"

#include <QAction>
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
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Tpertmainfm* g_instance = nullptr;

// The colour of the tool bars: blue 255, green 248, red 240.
const QColor kToolBarColor(240, 248, 255);
constexpr int kPaletteWidth = 70;
constexpr int kPaletteButtonHeight = 40;

QString Q(const char16_t* text) { return QString::fromUtf16(text); }
QString FromGbkText(const std::string& gbk) { return QString::fromStdU16String(platform::GbkToUtf16(gbk)); }
std::string ToGbk(const QString& text) { return platform::Utf16ToGbk(text.toStdU16String()); }

// The glyph of the select button: an arrow pointer.
QIcon SelectGlyph()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF arrow[] = {{4, 2}, {4, 17}, {8, 13}, {11, 19}, {13, 18}, {10, 12}, {15, 12}};
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1.2));
    p.drawPolygon(arrow, 7);
    return QIcon(pixmap);
}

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

} // namespace

Tpertmainfm* Tpertmainfm::Instance() { return g_instance; }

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
    setCentralWidget(centre);

    BuildMenus();
    BuildToolBars();
    BuildPalette();
    BuildStatusBars();
    setStatusBar(StatusBar1);

    factory_ = [](std::unique_ptr<Tpertgra> plan, Tpertmainfm& main) {
        TDocumentWindowParts parts;
        auto* window = new Tpertfm(std::move(plan), &main);
        parts.widget = window;
        parts.side = std::make_unique<TPertfmSide>(window);
        return parts;
    };
    connect(mdiArea_, &QMdiArea::subWindowActivated, this,
            Guarded([this](QMdiSubWindow* window) { SubWindowActivated(window); }));
    resize(1024, 720);
}

Tpertmainfm::~Tpertmainfm()
{
    // The document windows go before the sides they are known by.
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) delete window;
    sides_.clear();
    if (g_instance == this) g_instance = nullptr;
}

// ---- building the controls ----

void Tpertmainfm::On(QAction* action, std::function<void()> slot)
{
    connect(action, &QAction::triggered, this, [slot = std::move(slot)] { RunGuarded(slot); });
}

void Tpertmainfm::On(QToolButton* button, std::function<void()> slot)
{
    connect(button, &QToolButton::clicked, this, [slot = std::move(slot)] { RunGuarded(slot); });
}

void Tpertmainfm::BuildMenus()
{
    QMenuBar* bar = menuBar();
    auto add = [this](QMenu* menu, const char16_t* caption, const char* name) {
        QAction* action = menu->addAction(Q(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setStatusTip(Q(caption));
        return action;
    };

    menuFile = bar->addMenu(Q(u"文件"));
    menuFile->setObjectName(QStringLiteral("menuFile"));
    FileNew1 = add(menuFile, u"新建", "FileNew1");
    FileNew1->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    FileOpen1 = add(menuFile, u"打开", "FileOpen1");
    FileOpen1->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    FileOpenSampleItem = add(menuFile, u"打开示例文件", "FileOpenSampleItem");
    FileSave1 = add(menuFile, u"保存", "FileSave1");
    FileSave1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    FileSaveAs1 = add(menuFile, u"另存为", "FileSaveAs1");
    SaveTuPianmenu = add(menuFile, u"存为其它图片格式", "SaveTuPianmenu");
    mniOutExcel = add(menuFile, u"输出横道图文本到Excel", "mniOutExcel");
    mniOutExcel->setVisible(false); // created hidden; nothing shows it
    menuFile->addSeparator();
    printsetmenu = add(menuFile, u"打印设置", "printsetmenu");
    previewmenu = add(menuFile, u"打印预览", "previewmenu");
    printermenu = add(menuFile, u"打印", "printermenu");
    FileClose1 = add(menuFile, u"关闭", "FileClose1");
    menuFile->addSeparator();
    FileExitItem = add(menuFile, u"退出", "FileExitItem");

    Edit1 = bar->addMenu(Q(u"编辑"));
    undomenu = add(Edit1, u"撤消", "undomenu");
    undomenu->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    redomenu = add(Edit1, u"恢复", "redomenu");
    redomenu->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    EditCut1 = add(Edit1, u"剪切", "EditCut1");
    EditCopy1 = add(Edit1, u"复制", "EditCopy1");
    EditCopy1->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    EditPaste1 = add(Edit1, u"粘贴", "EditPaste1");
    EditDelete1 = add(Edit1, u"删除", "EditDelete1");
    for (QAction* hidden : {EditCut1, EditPaste1, EditDelete1}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }

    N2 = bar->addMenu(Q(u"显示与设置"));
    pertsetmenu = add(N2, u"属性设置", "pertsetmenu");
    menugridswitch = add(N2, u"时间设置", "menugridswitch");
    menugridswitch->setCheckable(true);
    menuTimeout = add(N2, u"休息日设置", "menuTimeout");
    Menuscalebiliset = add(N2, u"标尺比例设置", "Menuscalebiliset");
    jindumenu = add(N2, u"进度", "jindumenu");
    N2->addSeparator();
    MenuShowPert = add(N2, u"显示网络图", "MenuShowPert");
    MenuShowGantt = add(N2, u"显示横道图", "MenuShowGantt");
    MenuShowRes = add(N2, u"显示资源图", "MenuShowRes");
    Worktblmenu = add(N2, u"工作列表", "Worktblmenu");
    menuSetDefauld = add(N2, u"设置默认值", "menuSetDefauld");

    Resmenu = bar->addMenu(Q(u"资源管理"));
    WorkReseditmenu = add(Resmenu, u"资源编辑", "WorkReseditmenu");
    ResPlanMenu = add(Resmenu, u"资源计划", "ResPlanMenu");
    Ressetmenu = add(Resmenu, u"资源图设置", "Ressetmenu");
    // The pop-up of the "资源管理" button repeats the three entries.
    Respopm = new QMenu(this);
    Respopm->addActions({WorkReseditmenu, ResPlanMenu, Ressetmenu});

    menuWordbook = bar->addMenu(Q(u"自定义设置"));
    mmWorkname = add(menuWordbook, u"常用工作名称", "mmWorkname");
    mmWorkInf = add(menuWordbook, u"自定义信息", "mmWorkInf");

    Window1 = bar->addMenu(Q(u"窗口"));
    WindowCascade1 = add(Window1, u"层叠", "WindowCascade1");
    WindowTileHorizontal1 = add(Window1, u"水平", "WindowTileHorizontal1");
    WindowTileVertical1 = add(Window1, u"垂直", "WindowTileVertical1");
    WindowMinimizeAll1 = add(Window1, u"最小化", "WindowMinimizeAll1");
    windowMenuFixed_ = static_cast<int>(Window1->actions().size());
    connect(Window1, &QMenu::aboutToShow, this, [this] { FillWindowList(Window1, mdiArea_, windowMenuFixed_); });

    Help1 = bar->addMenu(Q(u"帮助"));
    helpmenu = add(Help1, u"帮助", "helpmenu");
    HelpAbout1 = add(Help1, u"关于", "HelpAbout1");

    // Documents.
    On(FileNew1, [this] { controller_.NewDocument(*this); });
    On(FileOpen1, [this] { controller_.OpenWithDialog(*this); });
    On(FileOpenSampleItem, [this] { controller_.OpenSample(*this); });
    On(FileSave1, [this] { controller_.Save(*this, GetActiveDocument()); });
    On(FileSaveAs1, [this] { controller_.SaveAs(*this, GetActiveDocument()); });
    On(FileClose1, [this] {
        if (QMdiSubWindow* window = mdiArea_->currentSubWindow()) window->close();
    });
    On(FileExitItem, [this] { close(); });
    On(undomenu, [this] { controller_.Undo(*this); });
    On(redomenu, [this] { controller_.Redo(*this); });
    On(EditCopy1, [this] {
        if (Tpertgra* plan = controller_.GetActivePlan(*this)) CopySelection(plan);
    });
    // Views and output.
    On(SaveTuPianmenu, [this] { controller_.SavePicture(*this); });
    On(printsetmenu, [this] { PrinterSetup(); });
    On(previewmenu, [this] { ShowPreview(); });
    On(printermenu, [this] { controller_.Print(*this); });
    On(MenuShowPert, [this] { controller_.ShowView(*this, 1); });
    On(MenuShowGantt, [this] { controller_.ShowView(*this, 0); });
    On(MenuShowRes, [this] { controller_.ShowView(*this, 3); });
    On(Worktblmenu, [this] {
        controller_.ToggleWorkTableFlag();
        controller_.ShowWorkTable(*this);
    });
    On(menuSetDefauld, [this] { controller_.RestoreDefaults(*this); });
    On(WorkReseditmenu, [this] { controller_.EditResources(*this); });
    On(mmWorkInf, [this] { controller_.EditCustomInfo(*this); });
    // Windows and help.
    On(WindowCascade1, [this] { CascadeSubWindows(mdiArea_); });
    On(WindowTileHorizontal1, [this] { TileSubWindows(mdiArea_, true); });
    On(WindowTileVertical1, [this] { TileSubWindows(mdiArea_, false); });
    On(WindowMinimizeAll1, [this] { MinimizeAllSubWindows(mdiArea_); });
    On(helpmenu, [this] { controller_.ShowManual(); });
    On(HelpAbout1, [this] { ShowAbout(); });

    // Entries whose dialog or command is not in the program yet stay in the
    // menus, disabled.
    for (QAction* later :
         {pertsetmenu, menugridswitch, menuTimeout, Menuscalebiliset, jindumenu, ResPlanMenu, Ressetmenu, mmWorkname})
        later->setEnabled(false);
}

void Tpertmainfm::BuildToolBars()
{
    coolbrTop = addToolBar(Q(u"工具"));
    coolbrTop->setObjectName(QStringLiteral("coolbrTop"));
    coolbrTop->setMovable(false);

    tlbBasetool = new QToolBar(coolbrTop);
    tlbBasetool->setObjectName(QStringLiteral("tlbBasetool"));
    tlbBasetool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto addTool = [this](const char* name, const char16_t* hint, QAction* action) {
        QToolButton* button = MakeButton(tlbBasetool, QString::fromLatin1(name), Q(hint));
        button->setDefaultAction(action);
        button->setText(Q(hint));
        tlbBasetool->addWidget(button);
        return button;
    };
    addTool("ToolButton9", u"新建", FileNew1);
    addTool("ToolButton1", u"打开", FileOpen1);
    addTool("ToolButton2", u"保存", FileSave1);
    tlbBasetool->addSeparator();
    addTool("ToolButton13", u"预览", previewmenu);
    addTool("ToolButton14", u"打印", printermenu);
    tlbBasetool->addSeparator();
    addTool("ToolButton5", u"撤消", undomenu);
    addTool("ToolButton6", u"恢复", redomenu);
    addTool("copytoolbut", u"复制", EditCopy1);
    tlbBasetool->addSeparator();
    zoomoutbut = MakeButton(tlbBasetool, QStringLiteral("zoomoutbut"), Q(u"缩小"));
    zoomtbut = MakeButton(tlbBasetool, QStringLiteral("zoomtbut"), Q(u"1：1"), Q(u"正常"));
    zoomtbut->setCheckable(true);
    zoominbut = MakeButton(tlbBasetool, QStringLiteral("zoominbut"), Q(u"放大"));
    for (QToolButton* b : {zoomoutbut, zoomtbut, zoominbut}) tlbBasetool->addWidget(b);
    tlbBasetool->addSeparator();
    addTool("ToolButton11", u"垂直", WindowTileVertical1);
    addTool("ToolButton8", u"层叠", WindowCascade1);
    addTool("ToolButton10", u"水平", WindowTileHorizontal1);
    coolbrTop->addWidget(tlbBasetool);
    On(zoomoutbut, [this] { controller_.ZoomOutButton(*this); });
    On(zoominbut, [this] { controller_.ZoomInButton(*this); });
    On(zoomtbut, [this] { controller_.ZoomNormalButton(*this); });

    // The scale panel: days per step and the ruler and row buttons.
    pnlScaletool = new QWidget(coolbrTop);
    pnlScaletool->setObjectName(QStringLiteral("pnlScaletool"));
    auto* scale = new QHBoxLayout(pnlScaletool);
    scale->setContentsMargins(2, 0, 2, 0);
    scale->setSpacing(1);
    cbbaddxmode = new QComboBox(pnlScaletool);
    cbbaddxmode->setObjectName(QStringLiteral("cbbaddxmode"));
    addx =
        MakeButton(pnlScaletool, QStringLiteral("addx"), QStringLiteral("↔"), Q(u"标尺横向伸长(按下Shift键时为粗调)"));
    lessx = MakeButton(pnlScaletool, QStringLiteral("lessx"), QStringLiteral("→←"),
                       Q(u"标尺横向压缩(按下Shift键时为粗调)"));
    addy = MakeButton(pnlScaletool, QStringLiteral("addy"), QStringLiteral("↕"), Q(u"纵向伸长"));
    lessy = MakeButton(pnlScaletool, QStringLiteral("lessy"), QStringLiteral("↓↑"), Q(u"纵向压缩"));
    scale->addWidget(cbbaddxmode);
    for (QToolButton* b : {addx, lessx, addy, lessy}) scale->addWidget(b);
    coolbrTop->addWidget(pnlScaletool);
    // The ruler buttons act on release, where the Shift key and the point are known.
    addx->installEventFilter(this);
    lessx->installEventFilter(this);
    On(addy, [this] { controller_.IncreaseRows(*this); });
    On(lessy, [this] { controller_.DecreaseRows(*this); });
    connect(cbbaddxmode, &QComboBox::activated, this,
            Guarded([this](int index) { controller_.ApplyDaysPerStep(*this, index); }));

    // The cool bar's second row: the view, network and Gantt panels.
    addToolBarBreak(Qt::TopToolBarArea);
    coolbrViews_ = addToolBar(Q(u"视图"));
    coolbrViews_->setObjectName(QStringLiteral("coolbrViews"));
    coolbrViews_->setMovable(false);

    // The view panel.
    pnlShowsw = new QWidget(coolbrViews_);
    pnlShowsw->setObjectName(QStringLiteral("pnlShowsw"));
    auto* show = new QHBoxLayout(pnlShowsw);
    show->setContentsMargins(2, 0, 2, 0);
    show->setSpacing(1);
    btnRes = MakeButton(pnlShowsw, QStringLiteral("btnRes"), Q(u"资源管理"));
    jindubut = MakeButton(pnlShowsw, QStringLiteral("jindubut"), Q(u"进度"));
    gridswitchbtn = MakeButton(pnlShowsw, QStringLiteral("gridswitchbtn"), Q(u"时间设置"));
    Pertsetbut = MakeButton(pnlShowsw, QStringLiteral("Pertsetbut"), Q(u"设置"));
    ganttswbtn = MakeButton(pnlShowsw, QStringLiteral("ganttswbtn"), Q(u"横道图"));
    for (QToolButton* b : {btnRes, jindubut, gridswitchbtn, Pertsetbut, ganttswbtn}) show->addWidget(b);
    coolbrViews_->addWidget(pnlShowsw);
    On(btnRes, [this] { Respopm->popup(btnRes->mapToGlobal(QPoint(0, btnRes->height()))); });
    On(ganttswbtn, [this] { controller_.ToggleGanttView(*this); });
    for (QToolButton* later : {jindubut, gridswitchbtn, Pertsetbut}) later->setEnabled(false);

    // The network panel.
    pnlPert = new QWidget(coolbrViews_);
    pnlPert->setObjectName(QStringLiteral("pnlPert"));
    auto* pert = new QHBoxLayout(pnlPert);
    pert->setContentsMargins(2, 0, 2, 0);
    Cobpert = new QComboBox(pnlPert);
    Cobpert->setObjectName(QStringLiteral("Cobpert"));
    worktablebut = MakeButton(pnlPert, QStringLiteral("worktablebut"), Q(u"工作列表"));
    On(worktablebut, [this] { Worktblmenu->trigger(); });
    pert->addWidget(Cobpert);
    pert->addWidget(worktablebut);
    pnlPertAction_ = coolbrViews_->addWidget(pnlPert);
    connect(Cobpert, &QComboBox::activated, this,
            Guarded([this](int index) { controller_.SelectNetworkKind(*this, index); }));

    // The Gantt panel: outline moves and sorting wait for their commands.
    pnlGantt = new QWidget(coolbrViews_);
    pnlGantt->setObjectName(QStringLiteral("pnlGantt"));
    auto* gantt = new QHBoxLayout(pnlGantt);
    gantt->setContentsMargins(2, 0, 2, 0);
    btnMoveup = MakeButton(pnlGantt, QStringLiteral("btnMoveup"), Q(u"上移"));
    btnMoveDown = MakeButton(pnlGantt, QStringLiteral("btnMoveDown"), Q(u"下移"));
    btnUplevel = MakeButton(pnlGantt, QStringLiteral("btnUplevel"), Q(u"升级"));
    btnDownlevel = MakeButton(pnlGantt, QStringLiteral("btnDownlevel"), Q(u"降级"));
    paixubut = MakeButton(pnlGantt, QStringLiteral("paixubut"), Q(u"排序"));
    for (QToolButton* b : {btnMoveup, btnMoveDown, btnUplevel, btnDownlevel, paixubut}) {
        gantt->addWidget(b);
        b->setEnabled(false);
    }
    // Widgets of a tool bar show and hide through their actions.
    pnlGanttAction_ = coolbrViews_->addWidget(pnlGantt);
    pnlGanttAction_->setVisible(false);

    // The web panel: no page address is configured, so it stays hidden.
    pnlMainGg = new QWidget(coolbrViews_);
    pnlMainGg->setObjectName(QStringLiteral("pnlMainGg"));
    pnlMainGg->hide();
}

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
    column->addStretch(1);
    coolbarCmd->addWidget(holder);

    paletteGroup_ = new QButtonGroup(this);
    paletteGroup_->setExclusive(true);
    for (const PaletteEntry& entry : kPaletteEntries) {
        QToolButton* button = MakeButton(pertPanel, QString::fromLatin1(entry.name), Q(entry.caption));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (entry.tool == TPaletteTool::Select) {
            button->setIcon(SelectGlyph());
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        button->setGeometry(0, 0, kPaletteWidth, kPaletteButtonHeight);
        paletteGroup_->addButton(button, static_cast<int>(entry.tool));
        paletteButtons_[entry.tool] = button;
        const TPaletteTool tool = entry.tool;
        On(button, [this, tool] { PaletteClick(tool); });
        // Until the edit, add, delete and other tools land, only selecting is offered.
        button->setEnabled(tool == TPaletteTool::Select);
    }
    paletteButtons_[TPaletteTool::Select]->setChecked(true);
}

void Tpertmainfm::BuildStatusBars()
{
    // One row: the document panels, then the hints of the controls.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar = new QStatusBar(StatusBar1);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    for (int width : {125, 450, 125, 125, 125}) {
        auto* panel = new QLabel(StatusBar1);
        // Wide enough for a caption and a date in the fonts of this platform.
        const int dated = panel->fontMetrics().horizontalAdvance(QStringLiteral("开工时间:2000-00-00")) + 12;
        panel->setFixedWidth(std::max(width, dated));
        panel->setFrameShape(QFrame::StyledPanel);
        StatusBar1->addWidget(panel);
        statusPanels_.push_back(panel);
    }
    StatusBar1->addWidget(StatusBar, 1);
}

void Tpertmainfm::SetToolLayout()
{
    QPalette palette;
    palette.setColor(QPalette::Window, kToolBarColor);
    for (QWidget* bar :
         {static_cast<QWidget*>(coolbrTop), static_cast<QWidget*>(coolbrViews_), static_cast<QWidget*>(coolbarCmd)}) {
        bar->setAutoFillBackground(true);
        bar->setPalette(palette);
    }
    tlbBasetool->setFixedWidth(std::max(359, tlbBasetool->sizeHint().width()));
    pnlScaletool->setFixedWidth(std::max(164, pnlScaletool->sizeHint().width()));
    pnlShowsw->setFixedWidth(std::max(250, pnlShowsw->sizeHint().width()));
    pnlPert->setFixedWidth(std::max(150, pnlPert->sizeHint().width()));
    pnlGantt->setFixedWidth(std::max(250, pnlGantt->sizeHint().width()));
    coolbarCmd->setFixedWidth(kPaletteWidth + 4);
    pertPanel->setFixedWidth(kPaletteWidth);
    for (auto& [tool, button] : paletteButtons_) button->setFixedWidth(kPaletteWidth);
}

// ---- the palette ----

QToolButton* Tpertmainfm::PaletteButton(TPaletteTool tool) const
{
    auto it = paletteButtons_.find(tool);
    return it == paletteButtons_.end() ? nullptr : it->second;
}

void Tpertmainfm::PaletteClick(TPaletteTool tool)
{
    toolCommand_.reset();
    const Tpertgra* plan = controller_.GetActivePlan(*this);
    // The factory's tools need a plan; the factory gives none in the resource view.
    if (!plan) return;
    switch (tool) {
    case TPaletteTool::Select:
    case TPaletteTool::Edit: toolCommand_ = TSetpertCommand::CreateEditCommand(plan); break;
    case TPaletteTool::Add: toolCommand_ = TSetpertCommand::CreateAddCommand(plan); break;
    case TPaletteTool::Delete: toolCommand_ = TSetpertCommand::CreateDeleteCommand(plan); break;
    case TPaletteTool::TimeFloat: toolCommand_ = TSetpertCommand::CreateTimedicCommand(plan); break;
    default:
        // The other tools' commands are not in the program yet; their buttons are disabled.
        break;
    }
}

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
    button->setChecked(true);
    PaletteClick(tool);
}

TPaletteTool Tpertmainfm::GetPressedTool() const
{
    const int id = paletteGroup_->checkedId();
    return id < 0 ? TPaletteTool::Select : static_cast<TPaletteTool>(id);
}

void Tpertmainfm::ShowPaletteButtons(const std::vector<TPaletteTool>& buttons, bool ganttPanels)
{
    pertPanel->show();
    ganttpanel->setVisible(ganttPanels);
    for (auto& [tool, button] : paletteButtons_) button->hide();
    int top = 0;
    for (TPaletteTool tool : buttons) {
        QToolButton* button = PaletteButton(tool);
        button->setGeometry(0, top, kPaletteWidth, kPaletteButtonHeight);
        button->show();
        top += kPaletteButtonHeight;
    }
    pertPanel->setFixedHeight(top);
    pnlGanttAction_->setVisible(ganttPanels);
    pnlPertAction_->setVisible(!ganttPanels);
}

void Tpertmainfm::SetViewButtonCaption(const std::u16string& caption)
{
    ganttswbtn->setText(QString::fromStdU16String(caption));
}

void Tpertmainfm::SetZoomButtonDown(bool down) { zoomtbut->setChecked(down); }
int Tpertmainfm::GetDaysPerStepIndex() const { return cbbaddxmode->currentIndex(); }
void Tpertmainfm::ShowWorkTable(bool shown)
{
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    if (auto* document = window ? qobject_cast<Tpertfm*>(window->widget()) : nullptr) document->ShowWorkTable(shown);
}

void Tpertmainfm::RunResourceEditor(Tpertgra& plan)
{
    TPertHeader document(&plan);
    TWorkReseditfm form(&document, this);
    form.exec();
}

void Tpertmainfm::RunCustomInfoDialog(Tpertgra& plan)
{
    TfmCusworkinf dialog(&plan, this);
    dialog.exec();
}

// ---- documents ----

TDocumentSide* Tpertmainfm::SideOf(QWidget* documentWidget) const
{
    auto it = sides_.find(documentWidget);
    return it == sides_.end() ? nullptr : it->second.get();
}

TDocumentSide* Tpertmainfm::GetActiveDocument()
{
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    return window ? SideOf(window->widget()) : nullptr;
}

int Tpertmainfm::GetDocumentCount() const { return static_cast<int>(mdiArea_->subWindowList().size()); }

TDocumentSide* Tpertmainfm::CreateDocumentWindow(std::unique_ptr<Tpertgra> plan)
{
    if (!factory_) throw std::runtime_error("no document window");
    TDocumentWindowParts parts = factory_(std::move(plan), *this);
    QWidget* widget = parts.widget;
    TDocumentSide* side = parts.side.get();
    sides_[widget] = std::move(parts.side);
    connect(widget, &QObject::destroyed, this, [this, widget] { sides_.erase(widget); });
    widget->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* window = mdiArea_->addSubWindow(widget);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    mdiArea_->setActiveSubWindow(window);
    return side;
}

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
    RunGuarded([&] { allowed = QueryCloseDocument(&window); });
    return allowed;
}

bool Tpertmainfm::RunNewPlanDialog(Tpertgra& plan)
{
    TfmCreatePertInf dialog(&plan, this);
    return dialog.exec() == QDialog::Accepted;
}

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

std::string Tpertmainfm::AskPictureFileName()
{
    TFileDialogRequest request;
    request.save = true;
    request.title = Q(u"存为其它图片格式");
    request.filter = Q(u"wmf缩放不失真 (*.wmf);;emf缩放不失真 (*.emf);;bmp (*.bmp);;jpg (*.jpg)");
    request.defaultSuffix = QStringLiteral("bmp");
    return ToGbk(AskFileName(this, request));
}

void Tpertmainfm::WritePicture(TPictureKind kind, Tpertgra& plan, double width, double height, const std::string& path)
{
    const std::string file = platform::GbkToUtf8(path);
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
    copy->Refresh(mode);
    copy->Print(printer_);
}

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

void Tpertmainfm::ShowRecentFiles(const std::deque<UnicodeString>& entries)
{
    ::ShowRecentFiles(menuFile, FileExitItem, entries, [this](QAction* item) { RecentFileClick(item); });
}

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
    RunGuarded([&] { controller_.OpenRecentFile(*this, ToGbk(item->text())); });
}

std::vector<QString> Tpertmainfm::DisabledEntries() const
{
    std::vector<QString> names;
    for (QAction* action : findChildren<QAction*>())
        if (!action->isEnabled() && action->isVisible() && !action->text().isEmpty()) names.push_back(action->text());
    for (QToolButton* button : findChildren<QToolButton*>())
        if (!button->isEnabled() && !button->defaultAction() && !button->text().isEmpty())
            names.push_back(button->text());
    return names;
}

void Tpertmainfm::SaveDocument(Tpertfm& window) { controller_.Save(*this, SideOf(&window)); }

bool Tpertmainfm::SaveDocumentAs(Tpertfm& window) { return controller_.SaveAs(*this, SideOf(&window)); }

void Tpertmainfm::DocumentActivated(Tpertfm& window)
{
    CloseSplash();
    if (Tpertgra* plan = window.GetPlan()) controller_.SwitchView(*this, plan, plan->GetViewKind());
}

void Tpertmainfm::SelectNetworkKind(int item)
{
    if (item >= 0 && item < Cobpert->count()) Cobpert->setCurrentIndex(item);
}

void Tpertmainfm::SubWindowActivated(QMdiSubWindow* window)
{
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
    plan->SetModified(true);
}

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
            connect(&preview, &Tpreviewfm::stretchTimeAxisRequested, this,
                    inside([this](bool coarse) { controller_.StretchTimeAxis(*this, coarse, 0, 0, 1, 1); }));
            connect(&preview, &Tpreviewfm::compressTimeAxisRequested, this,
                    inside([this](bool coarse) { controller_.CompressTimeAxis(*this, coarse, 0, 0, 1, 1); }));
            connect(&preview, &Tpreviewfm::increaseRowHeightRequested, this,
                    Guarded([this] { controller_.IncreaseRows(*this); }));
            connect(&preview, &Tpreviewfm::decreaseRowHeightRequested, this,
                    Guarded([this] { controller_.DecreaseRows(*this); }));
            connect(&preview, &Tpreviewfm::daysPerStepChosen, this,
                    Guarded([this](int days) { controller_.ApplyDays(*this, days); }));
            connect(&preview, &Tpreviewfm::printerSetupRequested, this, Guarded([this] { PrinterSetup(); }));
            connect(&preview, &Tpreviewfm::printRequested, this, Guarded([this] { controller_.Print(*this); }));
            // The property dialog's print page is not in the program yet.
            preview.Printadjbut->setEnabled(false);
            preview.exec();
        }
    }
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
    if (setupDone_) return;
    setupDone_ = true;
    RunGuarded([this] {
        const std::string ini = TPertInifile::GetIniFileName();
        LoadFileMenu(controller_.RecentFiles(), ini, menuFile,
                     static_cast<int>(menuFile->actions().indexOf(FileExitItem)),
                     [this](QAction* item) { RecentFileClick(item); });
        setWindowTitle(FromGbkText(GetWindowTitle()));
        cbbaddxmode->clear();
        for (const char16_t* entry : TPertMainfmCtr::DaysPerStepEntries()) cbbaddxmode->addItem(Q(entry));
        cbbaddxmode->setMaxVisibleItems(9);
        cbbaddxmode->setCurrentIndex(0);
        Cobpert->clear();
        Cobpert->addItems({Q(u"时标网络图"), Q(u"逻辑网络图")});
        Cobpert->setCurrentIndex(0);
        SetToolLayout();
        controller_.Setup(*this);
    });
}

void Tpertmainfm::closeEvent(QCloseEvent* event)
{
    // Every document window answers its close question first; one refusal
    // keeps the program open.
    mdiArea_->closeAllSubWindows();
    if (!mdiArea_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    copyBuffer_.reset();
    // A normal end leaves no temporary copy; only an abnormal one does.
    const std::string tmp = TempCopyPath();
    if (FileExists(tmp)) {
        throttle_.Hold();
        DeleteFile(tmp);
    }
    PaletteClick(TPaletteTool::Select);
    event->accept();
}

void Tpertmainfm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        CloseSplash();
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
        return true;
    }
    return QMainWindow::event(event);
}

bool Tpertmainfm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == addx || watched == lessx) && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* button = static_cast<QToolButton*>(watched);
        const QPoint at = mouse->position().toPoint();
        const bool shift = mouse->modifiers() & Qt::ShiftModifier;
        RunGuarded([&] {
            if (watched == addx)
                controller_.StretchTimeAxis(*this, shift, at.x(), at.y(), button->width(), button->height());
            else controller_.CompressTimeAxis(*this, shift, at.x(), at.y(), button->width(), button->height());
        });
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}
