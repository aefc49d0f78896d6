#include "app/pertfm.h"

#include "app/exception_display.h"
#include "commands/command_dialogs.h"
#include "commands/command_factory.h"
#include "core/globals.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "dialogs/calendar/rest_day_form.h"
#include "dialogs/calendar/ruler_scale_form.h"
#include "dialogs/settings/gantt_style_form.h"
#include "dialogs/settings/pert_set_form.h"
#include "dialogs/settings/progress_line_form.h"
#include "dialogs/settings/time_data_form.h"
#include "dialogs/work/note_row_ctr.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "platform/cursor.h"
#include "platform/datetime.h"
#include "platform/messagebox.h"
#include "platform/qt/qt_bitmap.h"
#include "platform/qt/qt_canvas.h"
#include "platform/saturate.h"
#include "platform/screen_canvas.h"
#include "platform/text.h"
#include "wordbook/budget_tree.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

// ---- the paint box and the scroll positions ----

class Tpertfm::TPaintBox : public QWidget {
public:
    explicit TPaintBox(Tpertfm& owner) : QWidget(nullptr), owner_(owner)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        owner_.PaintScreen(*this, event->rect());
        owner_.FinishHistoryAfterPaint();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        owner_.PaintBoxMouseDown(e->button(), e->buttons(), e->modifiers(), p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        owner_.PaintBoxMouseMove(e->buttons(), e->modifiers(), p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        owner_.PaintBoxMouseUp(e->button(), e->buttons(), e->modifiers(), p.x(), p.y());
    }
    // The commands see a double click as down, up, double-click, down, up;
    // Qt sends the second press as this event, so the double-click comes first.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        owner_.PaintBoxDoubleClick();
        mousePressEvent(e);
    }
    // The right press has reached the commands already (with flag 8).
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        if (!owner_.GetPlan()) return;
        owner_.PreparePopupMenu();
        owner_.PopupMenu()->popup(e->globalPos());
    }

private:
    Tpertfm& owner_;
};

class Tpertfm::TScrollBoxPositions : public TScrollPositions {
public:
    explicit TScrollBoxPositions(Tpertfm& owner) : owner_(owner) {}
    int GetHorzPosition() const override { return owner_.GetHorzPosition(); }
    int GetVertPosition() const override { return owner_.GetVertPosition(); }
    void SetHorzPosition(int position) override { owner_.SetHorzPosition(position); }
    void SetVertPosition(int position) override { owner_.SetVertPosition(position); }

private:
    Tpertfm& owner_;
};

namespace {

QString DateText(TDateTime date) { return ToQString(FormatDateTime(u"yyyy-mm-dd", date)); }

QColor BackgroundColor(TColor c) { return ToQColor(c); }

} // namespace

// ---- creation and closing ----

Tpertfm::Tpertfm(std::unique_ptr<Tpertgra> plan, TDocumentHost* host, QWidget* parent)
    : QWidget(parent), host_(host), plan_(std::move(plan)), header_(plan_.get()),
      undo_(host ? host->GetTempCopyThrottle() : nullptr), measureCanvas_(CreateMeasureCanvas()),
      scrollPositions_(std::make_unique<TScrollBoxPositions>(*this))
{
    screen_.Assign(picture_.GetBitmap());
    setWindowTitle(QStringLiteral("进度图"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);

    leftPanel_ = new QTabWidget;
    leftPanel_->setMinimumWidth(200);
    gridWorktable_ = new QTableWidget;
    gridWorktable_->setObjectName(QStringLiteral("gridWorktable"));
    gridWorktable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridWorktable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(gridWorktable_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { RunGuarded([&] { WorkTableDoubleClick(row); }); });
    leftPanel_->addTab(gridWorktable_, QStringLiteral("工作信息表"));
    BuildBudgetPage();
    leftPanel_->hide();

    scrollBox_ = new QScrollArea;
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setBackgroundRole(QPalette::Window);
    scrollBox_->setAutoFillBackground(true);
    scrollBox_->horizontalScrollBar()->setSingleStep(4);
    scrollBox_->verticalScrollBar()->setSingleStep(4);
    paintBox_ = new TPaintBox(*this);
    scrollBox_->setWidget(paintBox_);
    scrollBox_->viewport()->installEventFilter(this);
    scrollBox_->installEventFilter(this);
    // A drawing larger than the picture: the picture follows the visible area.
    connect(scrollBox_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowView(); });
    connect(scrollBox_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowView(); });

    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setHandleWidth(5);
    splitter_->addWidget(leftPanel_);
    splitter_->addWidget(scrollBox_);
    splitter_->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    BuildPopupMenu();
    resize(800, 600);
    LoadDefaultBudget();
    // The Gantt chart has its own table: no work table beside it.
    if (plan_ && plan_->GetViewKind() == 0) leftPanel_->hide();
}

Tpertfm::~Tpertfm()
{
    // The commands may point into the plan: they go first.
    hoverCommand_.reset();
    undo_.Clear();
}

void Tpertfm::ReleasePlan()
{
    hoveredNode_ = nullptr;
    hoveredWork_ = nullptr;
    // A handler of the hover command still running keeps its object alive.
    if (hoverHandlersRunning_ > 0 && hoverCommand_) retiredHoverCommands_.push_back(std::move(hoverCommand_));
    hoverCommand_.reset();
    if (CPertCommand* tool = ToolCommand()) tool->Reset();
}

std::unique_ptr<Tpertgra> Tpertfm::ReinstallPlan(std::unique_ptr<Tpertgra> plan)
{
    ReleasePlan();
    std::unique_ptr<Tpertgra> replaced = std::exchange(plan_, std::move(plan));
    header_ = TPertHeader(plan_.get());
    return replaced;
}

void Tpertfm::ReplacePlan(std::unique_ptr<Tpertgra> plan)
{
    ReinstallPlan(std::move(plan));
    if (!plan_) return;
    RedrawDocument();
    RepaintPaintBox();
}

bool TDocumentHost::QueryClose(Tpertfm& window)
{
    Tpertgra* plan = window.GetPlan();
    if (!plan) return true;
    if (!plan->IsModified() && !plan->IsTemporaryCopy()) return true;
    const UnicodeString text = msg::AskSaveBefore + window.windowTitle().toStdU16String() + u"?";
    switch (MessageBox(text, msg::CaptionExit, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // The temporary copy gets a name of its own; a close that wrote
        // nothing does not go on.
        if (plan->IsTemporaryCopy()) return SaveDocumentAs(window);
        SaveDocument(window);
        return true;
    case IDNO: return true;
    default: return false;
    }
}

bool Tpertfm::CanClose()
{
    if (busy_) return false;
    if (!plan_) return true;
    // Without a main window the harmless default host asks the question.
    static TDocumentHost standalone;
    return (host_ ? host_ : &standalone)->QueryClose(*this);
}

void Tpertfm::closeEvent(QCloseEvent* event)
{
    if (!CanClose()) {
        event->ignore();
        return;
    }
    ClearBudgetTree();
    ReleasePlan();
    plan_.reset();
    header_ = TPertHeader(nullptr);
    undo_.Clear();
    if (host_) host_->ClearStatusBar();
    event->accept();
}

// ---- contexts ----

TPertDrawMode Tpertfm::PlainContext() const
{
    TPertDrawMode mode;
    mode.Setup(measureCanvas_.get(), kOutputScreen, zoom_, 0.0, 0.0);
    return mode;
}

TPertDrawMode Tpertfm::MouseContext()
{
    // The screen holds the part of the drawing from the picture's origin on.
    // The canvas is shifted by that origin and the context's origin undoes
    // the shift for the conversion, so plan points become screen pixels at
    // every zoom (at 100 % the conversion leaves points as they are) and
    // paint-box pixels become plan points.
    TCanvas& canvas = screen_.Canvas();
    canvas.SetMapMode(MM_TEXT);
    canvas.SetViewportOrg(-picture_.OriginX(), -picture_.OriginY());
    TPertDrawMode mode;
    mode.Setup(&canvas, kOutputScreen, zoom_, picture_.OriginX(), picture_.OriginY());
    return mode;
}

// ---- drawing ----

void Tpertfm::SizePaintBox()
{
    if (!plan_) return;
    const TPertDrawMode mode = PlainContext();
    const double w = plan_->GetImageWidth(mode);
    const double h = plan_->GetImageHeight(mode);
    const double m = plan_->GetGridMargin();
    const double drawingW = zoom_ * 0.01 * (w + 2 * m);
    const double drawingH = zoom_ * 0.01 * h;
    // A drawing larger than the window gets room beyond it to draw on.
    constexpr double kRoomBeyond = 100;
    // The visible area as it will be once the paint box has its size: a
    // scroll bar that one direction needs takes room from the other. Where
    // the drawing fits, nothing scrolls: a scroll bar over a few pixels, or
    // over the room beyond a drawing that fits, has a thumb that fills nearly
    // all of its groove, and the rest of the groove reads as a thumb standing
    // at the far end.
    const QSize full = scrollBox_->maximumViewportSize();
    const int barW = scrollBox_->verticalScrollBar()->sizeHint().width();
    const int barH = scrollBox_->horizontalScrollBar()->sizeHint().height();
    int boxW = full.width() - 4;
    int boxH = full.height() - 4;
    for (int pass = 0; pass < 2; ++pass) {
        if (boxW < drawingW) boxH = full.height() - barH - 4;
        if (boxH < drawingH) boxW = full.width() - barW - 4;
    }
    const int width = boxW >= drawingW ? boxW : TruncateToInt(drawingW + kRoomBeyond);
    const int height = boxH >= drawingH ? boxH : TruncateToInt(drawingH + kRoomBeyond);
    paintBox_->resize(std::max(width, 1), std::max(height, 1));
}

void Tpertfm::RedrawDocument() { RedrawDocument(0); }

void Tpertfm::RedrawDocument(std::uint64_t snapshot)
{
    if (!plan_) return;
    DrawPicture(snapshot);
    if (!leftPanel_->isHidden()) FillWorkTable();
    // Every redraw marks the plan modified; the main window clears the flag
    // once after the first redraw of a window it opened.
    plan_->SetModified(true);
}

Tpertfm::TPictureView Tpertfm::CurrentPictureView(int outputKind) const
{
    return {zoom_,
            TRect(picture_.OriginX(), picture_.OriginY(), picture_.OriginX() + picture_.Width(),
                  picture_.OriginY() + picture_.Height()),
            VisibleArea(),
            outputKind,
            plan_->GetViewKind(),
            plan_->GetDocumentState().fileName};
}

void Tpertfm::DrawPicture(std::uint64_t snapshot)
{
    const int kind = plan_->ScreenUsesPrintColors() ? kOutputScreenPrintColors : kOutputScreen;
    drawing_ = true;
    SizePaintBox();
    plan_->UseScreenColors();
    const TColor background = plan_->GetBackgroundColor(kind);
    QPalette palette = scrollBox_->palette();
    palette.setColor(QPalette::Window, BackgroundColor(background));
    scrollBox_->setPalette(palette);
    // The picture covers the visible area and a margin around it, not the
    // whole drawing: a large plan at a high zoom would otherwise need hundreds
    // of megabytes per window. Scrolling past the margin draws it anew there.
    const QSize view = scrollBox_->viewport()->size();
    picture_.SetSize(std::min(paintBox_->width() + 50, view.width() + kPictureMargin),
                     std::min(paintBox_->height() + 50, view.height() + kPictureMargin));
    picture_.FollowView(GetHorzPosition(), GetVertPosition(), view.width(), view.height());
    UpdateZoomControls();
    // The picture is painted over entirely, and every redraw ends with
    // RepaintPaintBox, which gives the screen the new picture: the screen lets
    // go of the old one first, so that drawing on the picture does not copy it.
    screen_.SetSize(0, 0);
    const TPictureView shown = CurrentPictureView(kind);
    if (snapshot == 0) snapshotPictures_.clear();
    for (const auto& kept : snapshotPictures_) {
        if (kept->snapshot != snapshot || kept->view != shown) continue;
        picture_.Assign(kept->picture);
        pictureDrawn_ = true;
        drawing_ = false;
        return;
    }
    // Only what shows is painted now; the margin when the view scrolls into it.
    picture_.MarkUnpainted();
    pictureDrawn_ = true;
    const std::vector<TRect> parts = picture_.TakeUnpaintedParts(VisibleArea());
    // The margin is cleared now; each part painted now clears itself first, so
    // it is left out here: filled twice, a large window's screen costs a third
    // of the fill again.
    TCanvas& canvas = picture_.GetCanvas();
    canvas.Brush.Color = background;
    canvas.Brush.Style = bsSolid;
    const TRect whole(0, 0, picture_.Width(), picture_.Height());
    if (parts.size() == 1) {
        const TRect& p = parts.front();
        const TRect shown(p.Left - picture_.OriginX(), p.Top - picture_.OriginY(), p.Right - picture_.OriginX(),
                          p.Bottom - picture_.OriginY());
        for (const TRect& band : {TRect(whole.Left, whole.Top, whole.Right, shown.Top),
                                  TRect(whole.Left, shown.Bottom, whole.Right, whole.Bottom),
                                  TRect(whole.Left, shown.Top, shown.Left, shown.Bottom),
                                  TRect(shown.Right, shown.Top, whole.Right, shown.Bottom)})
            if (!band.IsEmpty()) canvas.FillRect(band);
    } else {
        canvas.FillRect(whole);
    }
    picture_.GetBitmap().ReleaseCanvas();
    for (const TRect& part : parts) PaintPicturePart(part);
    drawing_ = false;
    if (snapshot == 0) return;
    if (snapshotPictures_.size() >= kKeptSnapshotPictures) snapshotPictures_.erase(snapshotPictures_.begin());
    auto kept = std::make_unique<TSnapshotPicture>();
    kept->snapshot = snapshot;
    kept->view = shown;
    kept->picture.Assign(picture_);
    snapshotPictures_.push_back(std::move(kept));
}

TRect Tpertfm::VisibleArea() const
{
    const QSize view = scrollBox_->viewport()->size();
    const int x = GetHorzPosition();
    const int y = GetVertPosition();
    return TRect(x, y, x + view.width(), y + view.height());
}

void Tpertfm::PaintPicturePart(const TRect& part)
{
    const int kind = plan_->ScreenUsesPrintColors() ? kOutputScreenPrintColors : kOutputScreen;
    plan_->UseScreenColors();
    // The part is cleared and clipped in picture pixels, before the zoom
    // mapping, so that the clip is exactly the part: what is painted there is
    // what a painting of the whole picture puts there.
    const TRect local(part.Left - picture_.OriginX(), part.Top - picture_.OriginY(), part.Right - picture_.OriginX(),
                      part.Bottom - picture_.OriginY());
    TCanvas& canvas = picture_.GetCanvas();
    canvas.Brush.Color = plan_->GetBackgroundColor(kind);
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(local);
    canvas.SetClipRect(local);
    TPertDrawMode mode;
    mode.Setup(&canvas, kind, zoom_, picture_.OriginX(), picture_.OriginY());
    mode.ApplyZoomToCanvas();
    const int cursor = platform::GetScreenCursor();
    platform::SetScreenCursor(crHourGlass);
    plan_->Draw(mode);
    platform::SetScreenCursor(cursor == crHourGlass ? crDefault : cursor);
    // The part is finished: its canvas (and the clip and zoom set on it) goes.
    picture_.GetBitmap().ReleaseCanvas();
}

bool Tpertfm::PaintUncoveredPicture()
{
    // Before the first drawing the plan may not be laid out yet: nothing to add to.
    if (!pictureDrawn_) return false;
    const std::vector<TRect> parts = picture_.TakeUnpaintedParts(VisibleArea(), kPaintAhead);
    if (parts.empty()) return false;
    drawing_ = true;
    for (const TRect& part : parts) PaintPicturePart(part);
    drawing_ = false;
    return true;
}

void Tpertfm::RepaintPaintBox()
{
    screen_.Assign(picture_.GetBitmap());
    ++PaintCounter;
    paintBox_->update();
}

void Tpertfm::PaintScreen(QWidget& target, const QRect& area)
{
    QPainter painter(&target);
    painter.fillRect(area, scrollBox_->palette().color(QPalette::Window));
    if (!plan_) return;
    painter.drawImage(QPoint(picture_.OriginX(), picture_.OriginY()), BitmapImage(screen_));
    painter.end();
    // The selection overlay is drawn over the image on the paint box itself.
    TQtCanvas canvas(&target);
    TPertDrawMode mode;
    mode.Setup(&canvas, kOutputScreen, zoom_, 0.0, 0.0);
    plan_->DrawSelection(mode);
}

void Tpertfm::FollowView()
{
    // Before the first drawing there is nothing to follow: the first redraw
    // places the picture at the view (and the plan may not be laid out yet).
    if (!plan_ || drawing_ || !pictureDrawn_) return;
    const QSize view = scrollBox_->viewport()->size();
    if (picture_.FollowView(GetHorzPosition(), GetVertPosition(), view.width(), view.height())) {
        // The picture moved with the view: the same plan drawn at its new
        // place, which changes nothing in the plan.
        DrawPicture();
        RepaintPaintBox();
    } else if (PaintUncoveredPicture()) {
        RepaintPaintBox();
    }
}

void Tpertfm::UpdateZoomControls()
{
    if (!host_ || !plan_) return;
    if (zoom_ != 100.0) host_->SetOneToOneDown(false);
    else if (plan_->IsNetworkView()) host_->SetOneToOneDown(true);
    const int kind = plan_->GetViewKind();
    if (kind == 1) host_->SelectNetworkKind(0);
    if (kind == 2) host_->SelectNetworkKind(1);
}

void Tpertfm::RelayoutAndRedraw()
{
    if (!plan_) return;
    if (plan_->GetViewKind() != 0) plan_->ArrangeAndPlaceWorks();
    else header_.BuildGanttHeaderCells();
    RedrawDocument();
    RepaintPaintBox();
}

void Tpertfm::RecomputeAndRedraw()
{
    if (!plan_) return;
    RecomputeWithoutUndo();
    undo_.PushIfChanged(*plan_);
}

void Tpertfm::RecomputeWithoutUndo()
{
    if (!plan_) return;
    plan_->RenumberRecalculateAndRefresh(PlainContext());
    RedrawDocument();
    RepaintPaintBox();
}

void Tpertfm::RecordUndoIfChanged()
{
    if (plan_) undo_.PushIfChanged(*plan_);
}

// ---- undo ----

void Tpertfm::StartHistory()
{
    if (plan_) undo_.Start(*plan_);
}

void Tpertfm::PushUndo(Tpertgra* plan)
{
    if (plan) undo_.Push(*plan);
}

// The history's numbering of new snapshots and the destruction of those let go
// (and of a plan an undo replaced) wait until the picture is on the screen: a
// call queued from the painting runs after it, once the events before it are
// handled. Anything that reads a snapshot sooner numbers it itself.
void Tpertfm::FinishHistoryAfterPaint()
{
    if (historyFinishQueued_ || !undo_.HasPending()) return;
    historyFinishQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            historyFinishQueued_ = false;
            undo_.FinishPending();
        },
        Qt::QueuedConnection);
}

void Tpertfm::LayOutSnapshot()
{
    // The snapshot came from Clone(), which numbered and calculated it; the
    // view kind it was given takes no part in that.
    // The snapshot was laid out when it was taken: its rows are what the
    // planner had, node rows dragged by hand included, so the layout keeps
    // them instead of deriving them from the works again.
    plan_->RefreshKeepingRows();
}

int Tpertfm::Undo()
{
    if (!plan_) return 0;
    return ShowSnapshot(undo_.Undo(*plan_));
}

int Tpertfm::Redo()
{
    if (!plan_) return 0;
    return ShowSnapshot(undo_.Redo(*plan_));
}

int Tpertfm::ShowSnapshot(std::unique_ptr<Tpertgra> snapshot)
{
    if (!snapshot) return 0;
    // The plan shown until now goes once the snapshot is on the screen.
    undo_.Retire(ReinstallPlan(std::move(snapshot)));
    LayOutSnapshot();
    RedrawDocument(undo_.PositionSerial());
    RepaintPaintBox();
    return 1;
}

// ---- zoom and conversions ----

void Tpertfm::SetZoom(double percent) { zoom_ = std::min(percent, kMaxZoom); }

void Tpertfm::PixelToModel(double& x, double& y) const { PlainContext().DeviceToLogical(x, y); }

void Tpertfm::ModelToPixel(double& x, double& y) const { PlainContext().LogicalToDevice(x, y); }

void Tpertfm::ZoomIn(const TPosition2D& point, double factor)
{
    if (zoom_ >= kMaxZoom && factor > 1) return;
    double qx = point.x, qy = point.y;
    ModelToPixel(qx, qy);
    const int a = TruncateToInt(qx - GetHorzPosition());
    const int b = TruncateToInt(qy - GetVertPosition());
    SetZoom(zoom_ * factor);
    double nx = point.x, ny = point.y;
    ModelToPixel(nx, ny);
    MoveViewBeforeRedraw(TruncateToInt(nx - a), TruncateToInt(ny - b));
    RedrawDocument();
    RepaintPaintBox();
    if (host_) host_->SetOneToOneDown(false);
}

void Tpertfm::ZoomOut(const TPosition2D& point, double factor)
{
    // The whole drawing is visible and not enlarged: nothing to gain.
    const QSize view = scrollBox_->viewport()->size();
    if (paintBox_->width() <= view.width() && paintBox_->height() <= view.height() && zoom_ <= 100.0) return;
    double qx = point.x, qy = point.y;
    ModelToPixel(qx, qy);
    const int a = TruncateToInt(qx - GetHorzPosition());
    const int b = TruncateToInt(qy - GetVertPosition());
    SetZoom(zoom_ / factor);
    double nx = point.x, ny = point.y;
    ModelToPixel(nx, ny);
    MoveViewBeforeRedraw(TruncateToInt(nx - a), TruncateToInt(ny - b));
    RedrawDocument();
    RepaintPaintBox();
    if (host_) host_->SetOneToOneDown(false);
}

void Tpertfm::MoveViewBeforeRedraw(int x, int y)
{
    // The picture is drawn anew right after: following the view on the way
    // would paint it twice.
    drawing_ = true;
    SizePaintBox();
    SetHorzPosition(x);
    SetVertPosition(y);
    drawing_ = false;
}

int Tpertfm::GetHorzPosition() const { return scrollBox_->horizontalScrollBar()->value(); }
int Tpertfm::GetVertPosition() const { return scrollBox_->verticalScrollBar()->value(); }

void Tpertfm::SetHorzPosition(int position)
{
    QScrollBar* bar = scrollBox_->horizontalScrollBar();
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

void Tpertfm::SetVertPosition(int position)
{
    QScrollBar* bar = scrollBox_->verticalScrollBar();
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

// ---- mouse ----

std::int32_t Tpertfm::GetButtonFlags(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    std::int32_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= kMouseShift;
    if (modifiers & Qt::ControlModifier) flags |= kMouseCtrl;
    if (button == Qt::LeftButton) flags |= kMouseLeft;
    if (button == Qt::RightButton) flags |= kMouseRight;
    return flags;
}

std::int32_t Tpertfm::GetMoveFlags(Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    std::int32_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= kMouseShift;
    if (modifiers & Qt::ControlModifier) flags |= kMouseCtrl;
    if (held & Qt::LeftButton) flags |= kMouseLeft;
    return flags;
}

void Tpertfm::PaintBoxMouseDown(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers, int x,
                                int y)
{
    const std::int32_t flags = GetButtonFlags(button, modifiers);
    scrollBox_->setFocus();
    if (!plan_ || plan_->IsResourceView()) return;
    plan_->SetMouseDownPoint(x, y);
    TPertDrawMode mode = MouseContext();
    double px = x, py = y;
    mode.DeviceToLogical(px, py);
    const TPosition2D p(px, py);
    mouseDown_ = {TruncateToInt(px), TruncateToInt(py)};
    // Any press while the middle button is held belongs to the pan.
    if ((held & Qt::MiddleButton) || button == Qt::MiddleButton) {
        SizePaintBox();
        RepaintPaintBox();
        panner_.MouseDown(mode, *scrollPositions_, p);
        return;
    }
    if (hoverCommand_) {
        TakeCommandAnswer(
            RunHoverHandler([&](CPertCommand& hover) { return hover.MouseDown(plan_.get(), flags, p, mode); }));
    } else if (CPertCommand* tool = ToolCommand()) {
        // The tool's press never redraws: only its release and double-click do.
        tool->MouseDown(plan_.get(), flags, p, mode);
        paintBox_->update();
    }
}

void Tpertfm::PaintBoxMouseMove(Qt::MouseButtons held, Qt::KeyboardModifiers modifiers, int x, int y)
{
    const std::int32_t flags = GetMoveFlags(held, modifiers);
    if (!plan_ || plan_->IsResourceView()) return;
    AutoScroll(held, x, y);
    TPertDrawMode mode = MouseContext();
    double px = x, py = y;
    mode.DeviceToLogical(px, py);
    const TPosition2D p(px, py);
    if (held & Qt::MiddleButton) {
        panner_.MouseMove(mode, *scrollPositions_, p);
        return;
    }
    mouseMove_ = {TruncateToInt(px), TruncateToInt(py)};
    hoveredNode_ = plan_->NodeAtPoint(p);
    hoveredWork_ = plan_->WorkAtPoint(p);
    plan_->SetMousePoint(mouseMove_.x, mouseMove_.y);
    UpdateStatusBar(hoveredNode_, hoveredWork_, p);
    if (hoverHandlersRunning_ == 0)
        TSetpertCommand::ChooseHoverCommand(ToolCommand(), plan_.get(), hoverCommand_, flags, mode, p);
    if (hoverCommand_)
        RunHoverHandler([&](CPertCommand& hover) { return hover.MouseMove(plan_.get(), flags, p, mode); });
    else if (CPertCommand* tool = ToolCommand()) tool->MouseMove(plan_.get(), flags, p, mode);
    paintBox_->update();
}

void Tpertfm::PaintBoxMouseUp(Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers modifiers, int x, int y)
{
    if (!plan_ || plan_->IsResourceView()) return;
    const std::int32_t flags = GetButtonFlags(button, modifiers);
    TPertDrawMode mode = MouseContext();
    double px = x, py = y;
    mode.DeviceToLogical(px, py);
    const TPosition2D p(px, py);
    if (button == Qt::MiddleButton) {
        panner_.MouseUp(mode, *scrollPositions_, p);
        SizePaintBox();
        RepaintPaintBox();
        return;
    }
    if (hoverCommand_) {
        TakeCommandAnswer(
            RunHoverHandler([&](CPertCommand& hover) { return hover.MouseUp(plan_.get(), flags, p, mode); }));
    } else if (CPertCommand* tool = ToolCommand()) {
        const std::int32_t r = tool->MouseUp(plan_.get(), flags, p, mode);
        if (r == 1 && plan_->GetViewKind() == 2) {
            // The logical layout is made anew from the whole plan.
            RecomputeAndRedraw();
            return;
        }
        TakeCommandAnswer(r);
    }
}

std::int32_t Tpertfm::RunHoverHandler(const std::function<std::int32_t(CPertCommand&)>& handler)
{
    CPertCommand& command = *hoverCommand_;
    ++hoverHandlersRunning_;
    const std::int32_t result = handler(command);
    if (--hoverHandlersRunning_ == 0) retiredHoverCommands_.clear();
    return result;
}

void Tpertfm::TakeCommandAnswer(std::int32_t answer, TSnapshotTime when)
{
    if (answer == 1) {
        if (when == TSnapshotTime::BeforeRedraw) PushUndo(plan_.get());
        RedrawDocument();
        if (when == TSnapshotTime::AfterRedraw) PushUndo(plan_.get());
    }
    RepaintPaintBox();
}

void Tpertfm::PaintBoxDoubleClick()
{
    if (!plan_ || plan_->IsResourceView()) return;
    TPertDrawMode mode = MouseContext();
    HandleDoubleClick(plan_.get(), mode);
}

void Tpertfm::HandleDoubleClick(Tpertgra* plan, TPertDrawMode& mode)
{
    const TPosition2D p = GetMouseDownPoint();
    CPertCommand* tool = ToolCommand();
    if (hoverCommand_) {
        if (RunHoverHandler([&](CPertCommand& hover) { return hover.DblClick(plan, mode); }) != -1) {
            RecomputeAndRedraw();
            return;
        }
        // The presses before the double-click went to the hover command.
        if (tool) {
            tool->SetStartPoint(p.x, p.y);
            tool->SetCurPoint(p.x, p.y);
        }
    }
    if (plan->HitGroupColumn(p)) {
        // A row is added before the row under the point, or at the end; the
        // plan is renumbered and redrawn whatever the dialog's answer.
        ShowNoteRowDialog(plan, 'a', p);
        RecomputeAndRedraw();
        return;
    }
    if (tool) {
        TakeCommandAnswer(tool->DblClick(plan, mode), TSnapshotTime::BeforeRedraw);
        return;
    }
    if (undo_.Count() > 0 && !undo_.EqualsCurrent(*plan_)) RecomputeAndRedraw();
}

bool Tpertfm::ShowNoteRowDialog(Tpertgra* plan, char mode, const TPosition2D& point)
{
    TFenzushuomingfmCtr noteRow(plan, mode, point);
    TCommandDialogs* dialogs = GetCommandDialogs();
    return dialogs && dialogs->ShowNoteRowDialog(noteRow) && noteRow.IsChanged();
}

void Tpertfm::AutoScroll(Qt::MouseButtons held, int x, int y)
{
    if (!(held & Qt::LeftButton)) return;
    const QSize view = scrollBox_->viewport()->size();
    const int w = view.width();
    const int h = view.height();
    constexpr int kMargin = 40;
    constexpr int kStep = 16;
    if (x > GetHorzPosition() + w - kMargin) SetHorzPosition(GetHorzPosition() + kStep), RepaintPaintBox();
    if (y > GetVertPosition() + h - kMargin) SetVertPosition(GetVertPosition() + kStep), RepaintPaintBox();
    if (x < GetHorzPosition() + kMargin) SetHorzPosition(GetHorzPosition() - kStep), RepaintPaintBox();
    if (y < GetVertPosition() + kMargin) SetVertPosition(GetVertPosition() - kStep), RepaintPaintBox();
}

void Tpertfm::ScrollBoxWheel(int delta, Qt::KeyboardModifiers modifiers)
{
    if (!plan_ || plan_->IsResourceView() || delta == 0) return;
    wheelDeltaSum_ += delta;
    const bool down = delta < 0;
    if (!(modifiers & Qt::ShiftModifier)) {
        SetVertPosition(GetVertPosition() + (down ? 16 : -16));
        return;
    }
    if (std::abs(wheelDeltaSum_) < 240) return;
    wheelDeltaSum_ = 0;
    TPosition2D p = GetMouseMovePoint();
    if (const Tvertex* node = plan_->NodeAtPoint(p)) p = node->GetPosition();
    if (down) ZoomOut(p, 1.1);
    else ZoomIn(p, 1.1);
}

bool Tpertfm::eventFilter(QObject* watched, QEvent* event)
{
    if (treegc_ && watched == treegc_->viewport()) {
        // A double click comes as press, release, double click, release.
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) TreegcMouseDown();
        else if (type == QEvent::MouseButtonRelease) TreegcMouseUp();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == scrollBox_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint d = wheel->angleDelta();
        ScrollBoxWheel(d.y() != 0 ? d.y() : d.x(), wheel->modifiers());
        return true;
    }
    // The viewport takes its new size after the scroll box's own: both are
    // followed, and the paint box keeps to the visible area, so that the
    // scroll bars offer what the drawing needs at every window size.
    if ((watched == scrollBox_ || watched == scrollBox_->viewport()) && event->type() == QEvent::Resize) {
        if (!drawing_) SizePaintBox();
        FollowView();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- status bar ----

void Tpertfm::UpdateStatusBar(const Tvertex*, const Tedge* work, const TPosition2D& point)
{
    if (!host_ || !plan_) return;
    host_->SetStatusText(1, work ? QStringLiteral("当前工作名称：") + ToQString(platform::GbkToUtf16(work->GetName()))
                                 : QString());
    // The date where the pointer stands on the axis (at a node, the node's
    // own date), rest days counted as the axis counts them.
    host_->SetStatusText(0, QStringLiteral("当前时间:") + DateText(plan_->TimeAtPoint(point)));
    ShowProjectSummary();
}

void Tpertfm::ShowProjectSummary()
{
    if (!host_ || !plan_) return;
    host_->SetStatusText(4, QStringLiteral("总工期:") +
                                QString::fromStdString(FormatNumber(plan_->GetProjectEndForDisplay(), 4, 2, false)) +
                                QStringLiteral("天"));
    host_->SetStatusText(2, QStringLiteral("开工时间:") + DateText(plan_->GetProjectStartDate()));
    host_->SetStatusText(3, QStringLiteral("结束时间:") + DateText(plan_->GetProjectFinishDate()));
}

// ---- the window's controller ----

void TpertfmCtr::ShowPropertyDialog(Tpertfm* window, char page)
{
    if (!window || !window->GetPlan()) return;
    bool confirmed = false;
    {
        // Opened from the print preview, which stays on top, it goes over the preview.
        QWidget* modal = QApplication::activeModalWidget();
        Tpertsetfm dialog(modal ? modal : window, page, window->GetPlan());
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    // The dialog stored the settings only; the window renumbers, recomputes,
    // redraws and records the undo step.
    if (confirmed) window->RecomputeAndRedraw();
    window->RepaintPaintBox();
}

void TpertfmCtr::ShowRestDayDialog(Tpertfm* window)
{
    if (!window || !window->GetPlan()) return;
    bool confirmed = false;
    {
        Tfmtimeset dialog(window, window->GetPlan());
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    if (confirmed) window->RecomputeAndRedraw();
}

void TpertfmCtr::ShowRulerScaleDialog(Tpertfm* window)
{
    if (!window || !window->GetPlan()) return;
    bool confirmed = false;
    {
        // Stretch and compress show their scale in the window at once.
        Tfmscalebiliset dialog(window, window->GetPlan(), [window] { window->RecomputeWithoutUndo(); });
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    if (confirmed) window->RecomputeAndRedraw();
    window->RepaintPaintBox();
}

void TpertfmCtr::ShowTimeDataDialog(Tpertfm* window)
{
    if (!window || !window->GetPlan()) return;
    {
        TTimedatasetFm dialog(window, window->GetPlan());
        dialog.exec();
    }
    // Whichever button closed it: Cancel leaves the plan as it was, and the
    // recompute then records nothing.
    window->RecomputeAndRedraw();
}

void TpertfmCtr::ShowProgressLineDialog(Tpertfm* window)
{
    if (!window || !window->GetPlan()) return;
    bool confirmed = false;
    {
        Tvanguardlinesetfm dialog(window, window->GetHeader());
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    if (!confirmed) return;
    window->RelayoutAndRedraw();
    window->RecordUndoIfChanged();
}

void TpertfmCtr::ShowSelectedBarStyleDialog(Tpertfm* window)
{
    Tpertgra* plan = window ? window->GetPlan() : nullptr;
    if (!plan) return;
    const std::vector<Tedge*> works = plan->GetSelectedWorks();
    if (works.empty() || !works.front()->GetWorkdata()) return;
    TGanttgraStyle copy = works.front()->GetWorkdata()->ownBarStyle.Get();
    bool confirmed = false;
    bool own = false;
    {
        TfmGanttStyleSet dialog(window, plan, &copy);
        dialog.setWindowTitle(QStringLiteral("自定义横道图样式"));
        dialog.pgcGanttset->setCurrentIndex(0);
        dialog.chkCusganttstyle->setChecked(true);
        dialog.chkCusganttstyle->show();
        confirmed = dialog.exec() == QDialog::Accepted;
        own = dialog.chkCusganttstyle->isChecked();
    }
    if (!confirmed) return;
    for (Tedge* work : works)
        if (work->GetWorkdata()) work->SetOwnGanttStyle(own, copy);
    window->RecomputeAndRedraw();
}
