// The settings block that plan files below program version 1.2 keep after
// their nodes and works: three fonts, a run of eight numbers, four fonts and a
// run of 64 bytes. The block is read into the property dialog's state over the
// plan being read and stored by the dialog's OK stores, so every setting the
// block does not carry goes back as the plan holds it. No dialog is shown and
// no message box is asked while a file is read.
#include "dialogs/settings/pert_set_pages.h"

#include "core/font_brush.h"
#include "core/record_io.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <cstdint>
#include <string>

namespace {

// Messages of the stores are answered by their default button, unseen.
class TSilentMessages {
public:
    TSilentMessages()
        : previous_(SetMessageBoxHandler([](const UnicodeString&, const UnicodeString&, unsigned flags) {
              return DefaultMessageBoxAnswer(flags);
          }))
    {
    }
    ~TSilentMessages() { SetMessageBoxHandler(previous_); }
    TSilentMessages(const TSilentMessages&) = delete;
    TSilentMessages& operator=(const TSilentMessages&) = delete;

private:
    TMessageBoxHandler previous_;
};

bool ReadByteFlag(int handle)
{
    std::uint8_t value = 0;
    ReadField(handle, value);
    return value != 0;
}

// The last of count int32 values; the others are passed over.
std::int32_t LastOf(int handle, int count)
{
    std::int32_t value = 0;
    for (int i = 0; i < count; ++i) value = ReadInt32(handle);
    return value;
}

} // namespace

void TPertSetPages::LoadFromOldDocument(int handle)
{
    TPertSetState& s = state_;
    ReadFontRecordV2(handle, s.vertexFont.GetFont());
    ReadFontRecordV2(handle, s.rulerScaleFont.GetFont());
    ReadFontRecordV2(handle, s.rulerTitleFont.GetFont());

    for (const TNumberField field : {nfTopFrame, nfRightFrame, nfBottomFrame, nfRulerTitleWidth, nfTopInterval,
                                     nfLeftInterval, nfRulerHeight, nfFrameLine})
        SetNumber(field, ReadInt32(handle));

    ReadFontRecordV2(handle, s.ganttTitleFont.GetFont());
    ReadFontRecordV2(handle, s.ganttWorkFont.GetFont());
    for (int i = 0; i < 2; ++i) {
        TFont dropped;
        ReadFontRecordV2(handle, dropped);
    }

    SetNumber(nfGanttTopInterval, LastOf(handle, 6));
    SetNumber(nfGanttLeftInterval, ReadInt32(handle));
    SetNumber(nfGanttRightFrame, LastOf(handle, 4));

    ReadByteFlag(handle);
    // Project month, project week, project day, year, month and day above the
    // chart; the weekday ruler is not in the block.
    for (const int box : {0, 1, 2, 3, 4, 6}) s.upperRulers[static_cast<std::size_t>(box)] = ReadByteFlag(handle);
    for (int i = 0; i < 7; ++i) ReadByteFlag(handle);

    // A step the list lacks selects the last item, "15".
    SelectStepItem(std::to_string(ReadInt32(handle)));
    // The block's step is an edit: the item chosen is stored, not the step the plan held.
    s.loadedStepItem = -1;
    s.resourcesInNetwork = ReadByteFlag(handle);
    s.resourcesInGantt = ReadByteFlag(handle);
}

bool Tpertgra::LoadOldDialogSettings(int handle)
{
    const TSilentMessages silent;
    TPertSetPages pages('n', this);
    pages.SetFileReading(true);
    pages.FormCreate();
    pages.LoadFromOldDocument(handle);
    // A short block changes nothing: the open fails as damaged.
    if (FileIsDamaged(handle)) return false;
    pages.StoreAll();
    return true;
}
