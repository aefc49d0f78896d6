// The program-wide objects of this folder, built once when the program starts,
// before any window exists, and living until it ends. The budget importer, the
// other program-wide object, lives with the dictionaries (wordbook/yusuan_dbf.h).
#pragma once

#include "core/cursors.h"

extern TPertCurSor PertCursor; // installs the custom cursors
