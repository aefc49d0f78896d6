// The program-wide objects, built once when the program starts, before any
// window exists, and living until it ends.
#pragma once

#include "core/cursors.h"
#include "wordbook/yusuan_dbf.h"

extern TPertCurSor PertCursor; // built first: installs the custom cursors
extern TYusuanDbf YusuanDbf;   // built second, with an empty file name
