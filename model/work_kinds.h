// The type texts of the work kinds (GBK bytes), compared whole and byte for byte.
// Any other type text is an ordinary work.
#pragma once

namespace workkind {

inline constexpr char Real[] = "\xca\xb5\xb9\xa4\xd7\xf7";              // 实工作
inline constexpr char Dummy[] = "\xd0\xe9\xb9\xa4\xd7\xf7";             // 虚工作
inline constexpr char Milestone[] = "\xc0\xef\xb3\xcc\xb1\xae";         // 里程碑
inline constexpr char Auxiliary[] = "\xb8\xa8\xd6\xfa\xb9\xa4\xd7\xf7"; // 辅助工作
inline constexpr char Suspended[] = "\xb9\xd2\xc6\xf0\xb9\xa4\xd7\xf7"; // 挂起工作
inline constexpr char WorkGap[] = "\xb9\xa4\xd7\xf7\xbc\xe4\xcf\xb6";   // 工作间隙
inline constexpr char Other[] = "\xc6\xe4\xcb\xfc\xb9\xa4\xd7\xf7";     // 其它工作

} // namespace workkind
