/*
 * Creates a metafile and a canvas bound to it; the same flag picks EMF or WMF for both, so they
 * agree.
 */
#include "core/metafile_canvas.h"

std::unique_ptr<TMetafile> CreateMetafileCanvas(std::unique_ptr<TMetafileCanvas>& canvas, double width, double height,
                                                bool enhanced)
{
    auto metafile = std::make_unique<TMetafile>(static_cast<int>(width), static_cast<int>(height), enhanced);
    canvas = enhanced ? CreateEmfCanvas(*metafile) : CreateWmfCanvas(*metafile);
    return metafile;
}
