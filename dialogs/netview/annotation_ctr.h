// What the annotation dialog "标注属性" decides: working values of one
// annotation's text, font, four colours, frame flag and frame width while the
// dialog is open, the checks of the frame-width text, and the store on OK.
// Nothing reaches the annotation before the store.
#pragma once

#include "platform/canvas.h"
#include "platform/types.h"

class TBiaoZhu;

class TSetBiaoZhuCtr {
public:
    // The annotation (not owned) outlives the controller.
    explicit TSetBiaoZhuCtr(TBiaoZhu* annotation);

    // Every working value from the annotation; the text's CR LF line breaks
    // become single line feeds, as an edit of several lines holds them.
    void LoadAnnotation();
    // Every working value into the annotation: the text with CR LF between its
    // lines, the font (black), the four colours, the frame width and the frame
    // flag. False, with "请输入一个整数" and nothing written, when the frame
    // width text is no whole number (a pasted "1.5" passes the change check).
    bool StoreAnnotation();

    // Only digits and backspace go into the frame-width text.
    static bool IsFrameWidthKey(char16_t key);
    enum class TWidthCheck { Kept, Zeroed, Refused };
    // The check after every change of the frame-width text: an empty text
    // becomes "0" (Zeroed: the form selects it whole, so the next digit
    // replaces it); a text that is then no decimal number gets
    // "请输入一个数字！" and becomes "1" (Refused).
    static TWidthCheck CheckFrameWidth(UnicodeString& text);

    UnicodeString Text; // lines separated by single line feeds
    // The font the text is edited in: the annotation's attributes, always black.
    TFont Font;
    TColor TextDisplayColor = 0;
    TColor TextPrintColor = 0;
    TColor FrameDisplayColor = 0;
    TColor FramePrintColor = 0;
    bool FrameShown = true;
    UnicodeString FrameWidthText;

private:
    TBiaoZhu* annotation_;
};
