/*
 * Holds the single definition behind the header's extern cursor object.
 */
#include "core/globals.h"

// Initialisation order against other files' dynamically initialised globals is not guaranteed.
TPertCurSor PertCursor;
