// The metafile a chart is recorded into for picture export.
#pragma once

#include "platform/metafile.h"

#include <memory>

// A new metafile of the size (truncated toward zero), EMF when enhanced and WMF
// otherwise, and through canvas a new canvas recording into it, measuring text
// as the screen does. Destroying the canvas completes the metafile.
std::unique_ptr<TMetafile> CreateMetafileCanvas(std::unique_ptr<TMetafileCanvas>& canvas, double width, double height,
                                                bool enhanced);
