// Every text the program shows in a message box, in one table, named after its
// meaning. The texts are the program's own, byte for byte at each place (some
// messages are spelled differently at different places: each spelling has its
// own constant). Captions are here too.
#pragma once

namespace msg {

// Captions.
inline constexpr char16_t CaptionWarning[] = u"警告";
inline constexpr char16_t CaptionExit[] = u"退出";

// Plan files.
inline constexpr char16_t DamagedFile[] = u"文件格式不对或已被破坏！";

// Project calendar and time axis.
inline constexpr char16_t IndexOutOfRange[] = u"超过数组范围 ";
// Resources.
inline constexpr char16_t ResourceNumberNotDigits[] = u"的资源编号必须为数字！"; // after "number:name"

} // namespace msg
