/*
 * Shows a plan as printed sheets in a modal window: the whole drawing is painted once into
 * picture_, and a repaint only copies parts of it onto white sheets. ctr_ holds the page size,
 * page counts and magnification, and gives the sizes of the picture, the paint box and the sheets.
 * The steps build on each other: page size, page counts, picture, paint box size, repaint.
 * FormCreate runs them all, Rebuild leaves out the page size, and a new magnification leaves out
 * the page counts too.
 */
#include "app/print_preview_form.h"

#include "core/draw_mode.h"
#include "core/zk_printer.h"
#include "netview/plan_paint.h"
#include "plan/pertgra.h"
#include "platform/qt/qt_bitmap.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The empty border around the paint box inside the scroll box.
constexpr int kBorder = 30;
const QColor kGrey(128, 128, 128);

QString FromUtf16(const char16_t* text) { return QString::fromUtf16(text); }

QPushButton* MakeButton(QWidget* parent, const char* caption, const char* hint = nullptr)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    if (hint) b->setToolTip(QString::fromUtf8(hint));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Qt reports the modifiers as of the last input event it handled, which inside a clicked slot is
// the mouse release.
bool ShiftHeld() { return QApplication::keyboardModifiers() & Qt::ShiftModifier; }

} // namespace

// The paint box: every sheet is painted from the preview picture.
class TPreviewPaintBox : public QWidget {
public:
    TPreviewPaintBox(Tpreviewfm* form, QWidget* parent) : QWidget(parent), form_(form)
    {
        // Neither fills itself nor claims to be opaque, so Qt paints the grey canvas underneath
        // first. Otherwise the gaps between the sheets would keep stale pixels.
        setAutoFillBackground(false);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        form_->PaintPages(painter);
    }

private:
    Tpreviewfm* form_;
};

// Rebuild runs as soon as the command returns, so a slot behind an emitted signal must be
// connected directly. A queued one would change the plan only after the picture was drawn.
template <typename Command>
void Tpreviewfm::RunAndRebuild(Command command)
{
    command();
    Rebuild();
}

Tpreviewfm::Tpreviewfm(Tpertgra* plan, const TZkPrinter& printer, QWidget* parent)
    : QDialog(parent), plan_(plan), printer_(printer)
{
    setWindowTitle(QStringLiteral("预览"));
    // Qt::Dialog has to stay among the flags: with a parent and no window type this would become a
    // child widget inside it.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setWindowState(Qt::WindowMaximized);
    setModal(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    toppanel = new QWidget(this);
    toppanel->setFixedHeight(30);
    auto* top = new QHBoxLayout(toppanel);
    top->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, toppanel);
    top->addWidget(Splitter1);

    Panel2 = new QWidget(Splitter1);
    auto* left = new QHBoxLayout(Panel2);
    left->setContentsMargins(4, 2, 4, 2);
    left->setSpacing(4);
    cbbviewbili = new QComboBox(Panel2);
    for (const char16_t* entry : TpreviewfmCtr::kMagnifications) cbbviewbili->addItem(FromUtf16(entry));
    cbbviewbili->setCurrentIndex(0);
    left->addWidget(cbbviewbili);
    SpeedButton6 = MakeButton(Panel2, "放大打印");
    SpeedButton7 = MakeButton(Panel2, "缩小打印");
    left->addWidget(SpeedButton6);
    left->addWidget(SpeedButton7);
    cbbScalestep = new QComboBox(Panel2);
    for (const char16_t* entry : TpreviewfmCtr::kDaysPerStepTexts) cbbScalestep->addItem(FromUtf16(entry));
    cbbScalestep->setCurrentIndex(0);
    left->addWidget(cbbScalestep);
    SpeedButton1 = MakeButton(Panel2, "横向伸长", "(按下Shift键时为粗调)");
    SpeedButton2 = MakeButton(Panel2, "横向压缩", "(按下Shift键时为粗调)");
    SpeedButton3 = MakeButton(Panel2, "纵向伸长");
    SpeedButton4 = MakeButton(Panel2, "纵向压缩");
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) left->addWidget(b);
    left->addStretch(1);

    Panel1 = new QWidget(Splitter1);
    auto* right = new QHBoxLayout(Panel1);
    right->setContentsMargins(4, 2, 4, 2);
    right->setSpacing(4);
    Printadjbut = MakeButton(Panel1, "打印设置");
    printsetupbut = MakeButton(Panel1, "打印机选择", "打印机设置");
    printerbut = MakeButton(Panel1, "打印", "打印");
    closebut = MakeButton(Panel1, "退出", "退出");
    for (QPushButton* b : {Printadjbut, printsetupbut, printerbut, closebut}) right->addWidget(b);
    right->addStretch(1);
    Splitter1->addWidget(Panel2);
    Splitter1->addWidget(Panel1);
    // Index 0 is Panel2, which takes the extra width when the window grows.
    Splitter1->setStretchFactor(0, 1);
    root->addWidget(toppanel);

    scrollimage = new QScrollArea(this);
    scrollimage->setFrameShape(QFrame::NoFrame);
    // SizePaintBox sets the canvas size itself; a resizable widget would be fitted to the viewport
    // instead.
    scrollimage->setWidgetResizable(false);
    QPalette scrollGrey = scrollimage->palette();
    scrollGrey.setColor(QPalette::Window, kGrey);
    scrollimage->setPalette(scrollGrey);
    scrollimage->setBackgroundRole(QPalette::Window);
    // Made without a parent because setWidget below hands it to the scroll area, which then
    // deletes it.
    canvas_ = new QWidget;
    canvas_->setPalette(scrollGrey);
    canvas_->setAutoFillBackground(true);
    previewimage = new TPreviewPaintBox(this, canvas_);
    previewimage->move(kBorder, kBorder);
    scrollimage->setWidget(canvas_);
    // Wheel events the canvas leaves unhandled arrive at the viewport, so the filter sees them
    // before the scroll area scrolls.
    scrollimage->viewport()->installEventFilter(this);
    root->addWidget(scrollimage, 1);

    bottompanel = new QWidget(this);
    bottompanel->setFixedHeight(28);
    root->addWidget(bottompanel);

    // Connected after the selector was filled: adding its first entry already changes the current
    // index and would start a rebuild with no page read yet.
    connect(cbbviewbili, &QComboBox::currentIndexChanged, this, [this] { cbbviewbiliChange(); });
    // Unlike currentIndexChanged, activated also comes when the same entry is picked again, so a
    // step can be applied anew after the stretch buttons.
    connect(cbbScalestep, &QComboBox::activated, this, [this](int index) { cbbScalestepCloseUp(index); });
    // The time-axis buttons act on release over the button, when Shift can be read.
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { RunAndRebuild([this] { emit stretchTimeAxisRequested(ShiftHeld()); }); });
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this] { RunAndRebuild([this] { emit compressTimeAxisRequested(ShiftHeld()); }); });
    connect(SpeedButton3, &QPushButton::clicked, this,
            [this] { RunAndRebuild([this] { emit increaseRowHeightRequested(); }); });
    connect(SpeedButton4, &QPushButton::clicked, this,
            [this] { RunAndRebuild([this] { emit decreaseRowHeightRequested(); }); });
    connect(SpeedButton6, &QPushButton::clicked, this,
            [this] { RunAndRebuild([this] { plan_->IncreasePrintZoom(2); }); });
    connect(SpeedButton7, &QPushButton::clicked, this,
            [this] { RunAndRebuild([this] { plan_->DecreasePrintZoom(2); }); });
    connect(Printadjbut, &QPushButton::clicked, this,
            [this] { RunAndRebuild([this] { emit printSettingsRequested(); }); });
    // The page size is read between the set-up and the rebuild, since Rebuild does not read it. If
    // the reading fails, the rebuild goes on with the old size.
    connect(printsetupbut, &QPushButton::clicked, this, [this] {
        RunAndRebuild([this] {
            emit printerSetupRequested();
            ReadPageSize();
        });
    });
    connect(printerbut, &QPushButton::clicked, this, [this] { emit printRequested(); });
    connect(closebut, &QPushButton::clicked, this, &QDialog::close);
}

Tpreviewfm::~Tpreviewfm() = default;

QImage Tpreviewfm::Picture() { return BitmapImage(picture_); }

// Must succeed before the window is shown. Either failure stops it before anything is drawn,
// whereas Rebuild carries on.
bool Tpreviewfm::FormCreate()
{
    // A page that cannot be read, or one without room between its margins,
    // gives nothing to show (both say so).
    if (!ctr_.ReadPageSize(printer_)) return false;
    if (!ctr_.ReadPlanPages(*plan_, printer_)) return false;
    RebuildBitmap();
    SizePaintBox();
    previewimage->update();
    return true;
}

// The answer of ReadPlanPages is not needed here: on failure the old page counts stay, and the
// plan is drawn again with them.
void Tpreviewfm::Rebuild()
{
    ctr_.ReadPlanPages(*plan_, printer_);
    RebuildBitmap();
    SizePaintBox();
    previewimage->update();
}

void Tpreviewfm::ReadPageSize() { ctr_.ReadPageSize(printer_); }

void Tpreviewfm::RebuildBitmap()
{
    const TSize size = ctr_.PictureSize();
    picture_.SetSize(size.cx, size.cy);
    TCanvas& c = picture_.Canvas();
    // The pen is white as well as the brush, or the rectangle's outline would leave a frame around
    // the picture.
    c.Pen.Color = clWhite;
    c.Brush.Color = clWhite;
    c.Brush.Style = bsSolid;
    c.Rectangle(0, 0, size.cx, size.cy);
    // Clipped to the whole picture, set in its own pixels before the zoom.
    c.SaveDC();
    c.SetClipRect(TRect(0, 0, size.cx, size.cy));
    const TDrawMetrics m = plan_->GetDrawMetrics();
    float sx = 1, sy = 1;
    ctr_.PictureZoom(m.printZoomX, m.printZoomY, sx, sy);
    // The magnification lies in the canvas mapping, so mode.ScaleX below keeps its default for
    // both the layout and the drawing.
    SetZoomMapping(c, sx, sy);
    c.SetViewportOrg(0, 0);
    plan_->UsePrintColors();
    TPertDrawMode mode;
    mode.Canvas = &c;
    mode.OutputKind = kOutputPrintPreview;
    LayoutPlanForOutput(*plan_, mode.ScaleX);
    plan_->Draw(mode);
    c.ClearClip();
    // Brings back the mapping saved before the zoom, so that the next rebuild clears the bitmap in
    // plain pixels again.
    c.RestoreDC();
    picture_.ReleaseCanvas();
}

void Tpreviewfm::SizePaintBox()
{
    // Taken before the resize, which can move the bars, and put back after it. setValue keeps to
    // the new range, so a smaller picture ends at its edge.
    const int h = scrollimage->horizontalScrollBar()->value();
    const int v = scrollimage->verticalScrollBar()->value();
    const TSize size = ctr_.PaintBoxSize();
    previewimage->resize(size.cx, size.cy);
    // The border counts on both sides: an 800 x 1100 paint box needs an 860 x 1160 canvas.
    canvas_->resize(size.cx + 2 * kBorder, size.cy + 2 * kBorder);
    scrollimage->horizontalScrollBar()->setValue(h);
    scrollimage->verticalScrollBar()->setValue(v);
}

// Called from the paint box's paintEvent, so it only reads the finished picture and never draws
// the plan.
void Tpreviewfm::PaintPages(QPainter& painter)
{
    const QImage& image = BitmapImage(picture_);
    // The mitred join keeps the shadow's corner square, and the square caps lengthen both ends by
    // half the width, 2 of 4 pixels.
    QPen shadow(Qt::black, TpreviewfmCtr::kShadowWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    for (const TPreviewSheet& s : ctr_.Sheets()) {
        const QRect sheet(s.Sheet.Left, s.Sheet.Top, s.Sheet.Width(), s.Sheet.Height());
        // White goes down first, so the margins around the copied part stay white.
        painter.fillRect(sheet, Qt::white);
        const QRect source(s.Source.Left, s.Source.Top, s.Source.Width(), s.Source.Height());
        // An empty source has to be skipped: QPainter takes a width or height of zero as the rest
        // of the image.
        if (!image.isNull() && source.width() > 0 && source.height() > 0)
            painter.drawImage(QPoint(s.Dest.x, s.Dest.y), image, source);
        painter.setPen(shadow);
        const QPoint corners[] = {
            {s.ShadowTop.x, s.ShadowTop.y}, {s.ShadowCorner.x, s.ShadowCorner.y}, {s.ShadowLeft.x, s.ShadowLeft.y}};
        painter.drawPolyline(corners, 3);
    }
}

// Runs for a choice in the list and for Shift with the wheel alike. The bars go to 0 before
// SizePaintBox, which saves and restores whatever position it finds.
void Tpreviewfm::cbbviewbiliChange()
{
    ctr_.SelectMagnification(cbbviewbili->currentIndex());
    scrollimage->horizontalScrollBar()->setValue(0);
    scrollimage->verticalScrollBar()->setValue(0);
    RebuildBitmap();
    SizePaintBox();
    previewimage->update();
}

void Tpreviewfm::cbbScalestepCloseUp(int index)
{
    // Guards the table lookup below; index 5, for example, is the entry "10天/格" and sends 10.
    if (index < 0 || index >= static_cast<int>(TpreviewfmCtr::kDaysPerStep.size())) return;
    RunAndRebuild(
        [this, index] { emit daysPerStepChosen(TpreviewfmCtr::kDaysPerStep[static_cast<std::size_t>(index)]); });
}

bool Tpreviewfm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scrollimage->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Shift may turn the wheel's turn into a horizontal one: take whichever moved.
        const QPoint delta = wheel->angleDelta();
        const int turn = delta.y() != 0 ? delta.y() : delta.x();
        // An event without any turn is swallowed too, so it never reaches the scroll area.
        if (turn == 0) return true;
        const bool up = turn > 0;
        if (wheel->modifiers() & Qt::ShiftModifier) {
            // The controller has already moved its index; setting the selector to it fires
            // cbbviewbiliChange, which does the redrawing. At the first or last entry nothing
            // changes and nothing is redrawn.
            if (ctr_.WheelWithShift(up)) cbbviewbili->setCurrentIndex(ctr_.MagnificationIndex);
        } else {
            QScrollBar* bar = scrollimage->verticalScrollBar();
            // One event moves 16 pixels however far the wheel turned. The bar limits the result:
            // from 10, a step up asks for -6 and gives 0.
            bar->setValue(TpreviewfmCtr::WheelScroll(bar->value(), up));
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
