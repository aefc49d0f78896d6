/*
 * Moves one notes row between the plan and the dialog's fields. The constructor fills cell_ and
 * Load copies it into the public fields; after the dialog has set them, Ok checks the height,
 * writes the fields back into cell_ and stores that in the plan.
 */
#include "dialogs/work/note_row_ctr.h"

#include "core/messages.h"
#include "core/record_io.h"
#include "dialogs/settings/whole_number.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <charconv>

namespace {

// The shortest text that reads back as the same double ("100", "12.5").
UnicodeString ShortestText(double value)
{
    // The shortest form of any double needs at most 24 characters, so 32 always suffice and the
    // error code is not checked.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return ConvertToUnicodeString(std::string(buffer, end));
}

} // namespace

TFenzushuomingfmCtr::TFenzushuomingfmCtr(Tpertgra* plan, char mode, const TPosition2D& point)
    : plan_(plan), mode_(mode), point_(point)
{
    cell_.printColor = 0;
    if (mode_ == 'e' && plan_) {
        const int index = plan_->GroupCellAt(point_);
        if (index != -1) cell_.Assign(plan_->GetGroupCell(index));
    }
    Load();
}

UnicodeString TFenzushuomingfmCtr::GetCaption() const
{
    return mode_ == 'e' ? UnicodeString(u"修改工作说明") : UnicodeString(u"增加工作说明");
}

void TFenzushuomingfmCtr::Load()
{
    Text = ConvertToUnicodeString(cell_.text);
    HeightText = ShortestText(cell_.height);
    Font = cell_.font;
    PrintColor = cell_.printColor;
    LineShown = cell_.lineShown;
}

bool TFenzushuomingfmCtr::Ok()
{
    // The height is parsed before any field is copied, so a refusal leaves cell_ as it was.
    std::int32_t height = 0;
    if (!ParseWholeNumber(HeightText, height)) {
        MessageBox(msg::EnterOneInteger, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    cell_.text = ConvertToStdString(Text);
    cell_.height = static_cast<double>(height);
    cell_.font = Font;
    cell_.printColor = PrintColor;
    cell_.lineShown = LineShown;
    if (!plan_) return true;
    // The row is looked up anew; -1 means none lies under the point, so mode 'a' appends and mode
    // 'e' stores nothing.
    const int index = plan_->GroupCellAt(point_);
    if (mode_ == 'a') {
        if (index == -1) plan_->AddGroupCell(cell_);
        else plan_->InsertGroupCell(index, cell_);
    } else if (mode_ == 'e' && index != -1) {
        // A row left as it was is no change: nothing is stored or laid out anew.
        if (plan_->GetGroupCell(index).IsEqual(cell_)) return true;
        plan_->SetGroupCell(index, cell_);
    }
    changed_ = mode_ == 'a' || index != -1;
    plan_->RecalculateAndRefresh(TPertDrawMode());
    return true;
}
