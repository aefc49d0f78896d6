// Plans name the fonts of the systems they were made on; this one table maps
// those names to the faces installed here, for measuring and drawing alike.
// The stored name never changes: only the face used to show it does.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

// The installed family for a stored font name (compared without regard to the
// case of Latin letters); a name outside the table comes back as it is, for
// fontconfig's best match.
UnicodeString SubstituteFontName(const UnicodeString& name);

// Font files outside fontconfig's folders that the drawing backends add to
// their font database before they first draw text.
std::vector<std::string> ExtraFontFiles();
