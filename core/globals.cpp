#include "core/globals.h"

// One translation unit keeps the order: the cursor set first, then the importer.
TPertCurSor PertCursor;
TYusuanDbf YusuanDbf;
