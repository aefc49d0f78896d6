/*
 * Holds a working copy of one annotation between load and store, and converts where the two sides
 * differ: line breaks, text encoding, font colour and the width, which is edited as text.
 * LoadAnnotation has to run first, since StoreAnnotation writes all working values back, untouched
 * defaults included. The width is checked twice, loosely as decimal text on a change and strictly
 * as a whole number on store.
 */
#include "dialogs/netview/annotation_ctr.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "dialogs/settings/whole_number.h"
#include "plan/biaozhu.h"
#include "platform/messagebox.h"

#include <string>

namespace {

// Drops a CR only where an LF follows, so CR LF between two lines becomes one LF while a lone CR
// stays.
UnicodeString WithLineFeeds(const UnicodeString& text)
{
    UnicodeString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

// Normalizes first, so a break that already is CR LF does not end up with two CRs.
UnicodeString WithCrLf(const UnicodeString& text)
{
    UnicodeString out;
    out.reserve(text.size() + text.size() / 8);
    for (const char16_t c : WithLineFeeds(text)) {
        if (c == u'\n') out.push_back(u'\r');
        out.push_back(c);
    }
    return out;
}

// Cuts each unit to one byte, which keeps the value only for ASCII; CheckFrameWidth tests for that
// before it calls.
std::string Narrow(const UnicodeString& text) { return std::string(text.begin(), text.end()); }

} // namespace

TSetBiaoZhuCtr::TSetBiaoZhuCtr(TBiaoZhu* annotation) : annotation_(annotation) {}

void TSetBiaoZhuCtr::LoadAnnotation()
{
    if (!annotation_) return;
    Text = WithLineFeeds(ConvertToUnicodeString(annotation_->GetText()));
    Font = annotation_->GetFont().GetFont();
    Font.Color = clBlack;
    TextDisplayColor = annotation_->textDisplayColor;
    TextPrintColor = annotation_->textPrintColor;
    FrameDisplayColor = annotation_->frameDisplayColor;
    FramePrintColor = annotation_->framePrintColor;
    FrameShown = annotation_->frameShown;
    const std::string width = FormatGeneralNumber(annotation_->frameWidth, 15);
    FrameWidthText.assign(width.begin(), width.end());
    CheckFrameWidth(FrameWidthText);
}

bool TSetBiaoZhuCtr::StoreAnnotation()
{
    if (!annotation_) return false;
    // Parsing comes before the first write, which is what keeps a refusal from leaving a
    // half-stored annotation.
    std::int32_t width = 0;
    if (!ParseWholeNumber(FrameWidthText, width)) {
        MessageBox(msg::EnterOneInteger, msg::CaptionHint, MB_OK | MB_ICONWARNING);
        return false;
    }
    annotation_->SetText(ConvertToStdString(WithCrLf(Text)));
    TZkFont font;
    font.GetFont() = Font;
    font.GetFont().Color = clBlack;
    annotation_->SetFont(font);
    annotation_->textPrintColor = TextPrintColor;
    annotation_->textDisplayColor = TextDisplayColor;
    annotation_->frameDisplayColor = FrameDisplayColor;
    annotation_->framePrintColor = FramePrintColor;
    annotation_->frameWidth = width;
    annotation_->frameShown = FrameShown;
    return true;
}

// The range test must precede the cast: U+0130 cut to one byte would be 0x30, the digit 0.
bool TSetBiaoZhuCtr::IsFrameWidthKey(char16_t key) { return key < 0x80 && IsDigitOrBackspace(static_cast<char>(key)); }

TSetBiaoZhuCtr::TWidthCheck TSetBiaoZhuCtr::CheckFrameWidth(UnicodeString& text)
{
    TWidthCheck result = TWidthCheck::Kept;
    if (text.empty()) {
        text = u"0";
        result = TWidthCheck::Zeroed;
    }
    // Only ASCII text can be a number; the rest is checked byte by byte.
    bool ascii = true;
    for (const char16_t c : text) ascii = ascii && c < 0x80;
    if (!ascii || !IsDecimalText(Narrow(text))) {
        MessageBox(msg::EnterOneNumberMark, msg::CaptionHint, MB_OK | MB_ICONWARNING);
        text = u"1";
        result = TWidthCheck::Refused;
    }
    return result;
}
