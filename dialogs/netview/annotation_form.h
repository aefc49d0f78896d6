// The annotation dialog "标注属性": an annotation's text in its typeface (shown
// black), its font, the display and print colours of text and frame, whether
// the frame shows and its width. Each colour button shows the colour it holds
// in its caption. OK writes everything into the annotation; Cancel and the
// close box write nothing.
#pragma once

#include "dialogs/netview/annotation_ctr.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TZkDigitEdit;

class TfmSetBiaoZhu : public QDialog {
    Q_OBJECT
public:
    // The annotation (not owned) is edited in place on OK; the form has no owner
    // unless a parent is given.
    explicit TfmSetBiaoZhu(TBiaoZhu* annotation, QWidget* parent = nullptr);

    QWidget* Palbottom = nullptr;
    QPushButton* btnok = nullptr;
    QPushButton* btncancel = nullptr;
    QWidget* pnlCenter = nullptr;
    QGroupBox* grptextset = nullptr;
    QPlainTextEdit* mmotext = nullptr;
    QPushButton* btnfontset = nullptr;
    QPushButton* btntextdisplacecl = nullptr;
    QPushButton* btntextprintcl = nullptr;
    QGroupBox* grpframeset = nullptr;
    QCheckBox* chkframe = nullptr;
    QLabel* Label1 = nullptr;
    TZkDigitEdit* edtframewidth = nullptr;
    QPushButton* btnframedisplacecl = nullptr;
    QPushButton* btnframeprintcl = nullptr;

    void LoadAnnotation();
    void StoreAnnotation();
    void btnokClick();
    void btncancelClick();
    // One handler for the four colour buttons: the colour dialog starts at the
    // button's colour, and OK there gives the button the chosen colour.
    void btntextdisplaceclClick(QPushButton* button);
    void btnfontsetClick();
    void edtframewidthChange();
    void edtframewidthKeyPress(char16_t& key);

    // The colour a colour button holds.
    TColor ButtonColor(const QPushButton* button) const;

protected:
    // The platform's dialogs, started on the value; true with the value
    // changed when the planner confirms. Tests answer them in place of a user.
    virtual bool ExecuteFontDialog(QFont& font);
    virtual bool ExecuteColorDialog(QColor& color);

private:
    // The working colour a colour button stands for; null for any other button.
    TColor TSetBiaoZhuCtr::*ColorField(const QPushButton* button) const;
    void ShowButtonColor(QPushButton* button);
    void ShowMemoFont();

    TSetBiaoZhuCtr ctr_;
    bool stored_ = false;
};
