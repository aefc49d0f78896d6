// The print preview "预览": the plan of the active document window cut into
// the pages printing needs, each shown as a white sheet with its margins and a
// shadow. What it decides lives in TpreviewfmCtr; the buttons that run
// main-window commands are signals the main window connects, and the preview
// rebuilds its picture when each has run.
#pragma once

#include "app/print_preview_controller.h"
#include "platform/bitmap.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QScrollArea;
class QSplitter;
class QWidget;
class Tpertgra;
class TZkPrinter;

class Tpreviewfm : public QDialog {
    Q_OBJECT
public:
    // The plan and the printer are not owned and must outlive the preview.
    Tpreviewfm(Tpertgra* plan, const TZkPrinter& printer, QWidget* parent = nullptr);
    ~Tpreviewfm() override;

    // Reads the printer's page and the pages the drawing needs, draws the
    // picture and sizes the sheets. False, after saying why, when there is no
    // page to show: the caller does not show the preview then.
    bool FormCreate();
    // After a change of the plan: the picture drawn again, the sheets sized
    // and painted.
    void Rebuild();

    const TpreviewfmCtr& Controller() const { return ctr_; }
    QImage Picture();

    // Controls, named as the form's layout names them.
    QWidget* toppanel;
    QWidget* Panel1;
    QWidget* Panel2;
    QSplitter* Splitter1;
    QComboBox* cbbviewbili;
    QPushButton* SpeedButton6; // 放大打印
    QPushButton* SpeedButton7; // 缩小打印
    QComboBox* cbbScalestep;
    QPushButton* SpeedButton1; // 横向伸长
    QPushButton* SpeedButton2; // 横向压缩
    QPushButton* SpeedButton3; // 纵向伸长
    QPushButton* SpeedButton4; // 纵向压缩
    QPushButton* Printadjbut;
    QPushButton* printsetupbut;
    QPushButton* printerbut;
    QPushButton* closebut;
    QScrollArea* scrollimage;
    QWidget* previewimage; // the paint box
    QWidget* bottompanel;

signals:
    // Main-window commands the preview runs on the active document window;
    // coarse: Shift was held when the button was released.
    void stretchTimeAxisRequested(bool coarse);
    void compressTimeAxisRequested(bool coarse);
    void increaseRowHeightRequested();
    void decreaseRowHeightRequested();
    void daysPerStepChosen(int days);
    // The property dialog on its print page.
    void printSettingsRequested();
    void printerSetupRequested();
    void printRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TPreviewPaintBox;
    void ReadPageSize();
    void RebuildBitmap();
    void SizePaintBox();
    void PaintPages(QPainter& painter);
    void cbbviewbiliChange();
    void cbbScalestepCloseUp(int index);
    // Runs a command that changes the plan or the printer, then rebuilds.
    template <typename Command>
    void RunAndRebuild(Command command);

    Tpertgra* plan_;
    const TZkPrinter& printer_;
    TpreviewfmCtr ctr_;
    TBitmap picture_; // the whole drawing at preview size
    QWidget* canvas_; // the paint box with its 30-pixel borders
};
