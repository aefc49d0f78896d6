#include "platform/jpeg.h"

#include "platform/bitmap.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

// libjpeg reports errors through a call that must not return: jump back out.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(err->jump, 1);
}

void SilentMessage(j_common_ptr) {}

} // namespace

void TJPEGImage::Assign(TBitmap& bitmap)
{
    width_ = bitmap.Width();
    height_ = bitmap.Height();
    rgb_.resize(static_cast<std::size_t>(width_) * height_ * 3);
    std::uint8_t* out = rgb_.data();
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width_; ++x) {
            std::uint32_t p = row[x];
            *out++ = static_cast<std::uint8_t>((p >> 16) & 0xFF);
            *out++ = static_cast<std::uint8_t>((p >> 8) & 0xFF);
            *out++ = static_cast<std::uint8_t>(p & 0xFF);
        }
    }
}

std::string TJPEGImage::Encode() const
{
    if (width_ <= 0 || height_ <= 0) return {};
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
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    if (Grayscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    jpeg_set_quality(&info, std::clamp(CompressionQuality, 1, 100), TRUE);
    // Full colour resolution: the charts' thin coloured lines keep their colours.
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width_) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb_.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

bool TJPEGImage::SaveToFile(const std::string& path) const
{
    std::string bytes = Encode();
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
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
    std::vector<std::uint8_t> pixels;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    width_ = static_cast<int>(info.output_width);
    height_ = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    rgb_ = std::move(pixels);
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

void TJPEGImage::AssignTo(TBitmap& bitmap) const
{
    bitmap.SetSize(width_, height_);
    for (int y = 0; y < height_; ++y) {
        std::uint32_t* row = bitmap.MutableScanLine(y);
        const std::uint8_t* p = rgb_.data() + static_cast<std::size_t>(y) * width_ * 3;
        for (int x = 0; x < width_; ++x, p += 3) row[x] = 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
    }
}
