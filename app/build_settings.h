// Settings fixed when the program is built: the built-in product name and
// contact line, the program's version, and the addresses of the maker's web
// page, of the installation package and of the update server. An empty address
// means there is none: its link is not shown and, for the update server, no
// update check runs.
#pragma once

namespace buildsettings {

// UTF-8 texts; the model's GBK forms come from the functions of soft_name.h.
inline constexpr char kSoftName[] = "pertplan 网络计划";
inline constexpr char kSoftTel[] = "";
inline constexpr char kProgramVersion[] = "1.0.0";
inline constexpr char kMakerWebAddress[] = "";
inline constexpr char kDownloadAddress[] = "";
// Must be an https address ending with a slash; the version file's name is appended.
inline constexpr char kUpdateServerBase[] = "";

} // namespace buildsettings
