/*
 * Turns a bitmap into JPEG bytes and back, working in memory; the file calls only move those bytes
 * to and from disk. A libjpeg error jumps to the setjmp branch of the running call, which destroys
 * the codec object and reports failure. The held picture is replaced only after a complete decode.
 */
#include "platform/jpeg.h"

#include "platform/bitmap.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

// libjpeg reports errors through a call that must not return: jump back out.
struct ErrorManager {
    // Must stay the first member: ErrorExit casts the library's pointer to it back to the whole
    // structure.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(err->jump, 1);
}

// The library's own version would print to the standard error.
void SilentMessage(j_common_ptr) {}

} // namespace

std::string TJPEGImage::Encode() const
{
    const int width = picture_.Width();
    const int height = picture_.Height();
    if (width <= 0 || height <= 0) return {};
    jpeg_compress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = ErrorExit;
    err.base.output_message = SilentMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // 0xFFRRGGBB values lie in memory as blue, green, red and a spare byte.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on the input colour space, so that is set before. They also overwrite
    // colour space, quality and sampling, so those follow.
    jpeg_set_defaults(&info);
    if (Grayscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    jpeg_set_quality(&info, std::clamp(CompressionQuality, 1, 100), TRUE);
    // Full colour resolution: the charts' thin coloured lines keep their colours.
    for (int i = 0; i < info.num_components; ++i) {
        // The library's usual setting stores colour at half resolution in both directions. This
        // comes after jpeg_set_colorspace, which sets the factors anew.
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows without const but only reads them when compressing.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            const_cast<std::uint32_t*>(picture_.ScanLine(static_cast<int>(info.next_scanline))));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Finishing has set buffer and size, so the copy comes after it. The length is given because
    // JPEG data contains zero bytes.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

bool TJPEGImage::SaveToFile(const std::string& path) const
{
    std::string bytes = Encode();
    // Encoding comes before opening, so a failed encode does not truncate an existing file.
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing stands first so that it happens even after a short write; it can also fail itself
    // while flushing.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool TJPEGImage::LoadFromBytes(const std::string& bytes)
{
    if (bytes.empty()) return false;
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = ErrorExit;
    err.base.output_message = SilentMessage;
    // Declared before setjmp, so that a jump back does not skip its destructor.
    TBitmap decoded;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Reading the header picks a default output format, so the choice is made after it and before
    // decompression starts.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    decoded.SetSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = reinterpret_cast<JSAMPROW>(decoded.MutableScanLine(y));
        jpeg_read_scanlines(&info, &row, 1);
        // The spare byte of each pixel is opaque.
        std::uint32_t* pixels = decoded.MutableScanLine(y);
        for (int x = 0; x < decoded.Width(); ++x) pixels[x] |= 0xFF000000u;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    picture_.Assign(decoded);
    return true;
}

bool TJPEGImage::LoadFromFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return LoadFromBytes(bytes);
}
