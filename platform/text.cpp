#include "platform/text.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// iconv descriptors are not thread-safe, so each thread keeps its own pair.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert text");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts [in, in+len); on a sequence it cannot convert it calls onBad,
    // which appends a replacement and returns how many input bytes to skip.
    template <typename OnBad>
    std::string Run(const char* in, std::size_t len, OnBad onBad)
    {
        std::string out;
        out.reserve(len * 2 + 8);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        std::size_t left = len;
        // A buffer on the stack: most texts are short, and a heap buffer per
        // call costs more than the conversion.
        char chunk[1024];
        while (left > 0) {
            char* dst = chunk;
            std::size_t room = sizeof chunk;
            std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(chunk, static_cast<std::size_t>(dst - chunk));
            if (r == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) continue;
                std::size_t skip = onBad(out, src, left);
                if (skip > left) skip = left;
                src += skip;
                left -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

Converter& ToGbk()
{
    thread_local Converter c("CP936", "UTF-16LE");
    return c;
}
Converter& FromGbk()
{
    thread_local Converter c("UTF-16LE", "CP936");
    return c;
}

// Texts read from plans must come back byte for byte when they are saved, also
// where the converter of the C library does not know a code:
// - the three user-defined areas of the code page, which it leaves out, map to
//   the private-use characters U+E000 to U+E765 as the code page defines them;
// - any other byte it cannot decode is kept as the lone low surrogate
//   U+DC80 to U+DCFF (never produced by decoding otherwise) and written back
//   as that byte.
constexpr unsigned kKeptByteBase = 0xDC00;

struct UserArea {
    unsigned firstLead, lastLead, firstTrail, lastTrail, firstCharacter;
    unsigned TrailsPerLead() const { return lastTrail - firstTrail + 1 - (firstTrail <= 0x7F && lastTrail >= 0x7F); }
};
constexpr UserArea kUserAreas[] = {
    {0xAA, 0xAF, 0xA1, 0xFE, 0xE000},
    {0xF8, 0xFE, 0xA1, 0xFE, 0xE234},
    {0xA1, 0xA7, 0x40, 0xA0, 0xE4C6}, // trail byte 0x7F is not used
};

// The private-use character of a two-byte code of a user-defined area, else 0.
unsigned UserAreaCharacter(unsigned lead, unsigned trail)
{
    for (const UserArea& a : kUserAreas) {
        if (lead < a.firstLead || lead > a.lastLead || trail < a.firstTrail || trail > a.lastTrail || trail == 0x7F)
            continue;
        const unsigned column = trail - a.firstTrail - (a.firstTrail < 0x7F && trail > 0x7F);
        return a.firstCharacter + (lead - a.firstLead) * a.TrailsPerLead() + column;
    }
    return 0;
}

// The two-byte code (lead << 8 | trail) of a private-use character of a user-defined area, else 0.
int UserAreaCode(unsigned character)
{
    for (const UserArea& a : kUserAreas) {
        const unsigned count = (a.lastLead - a.firstLead + 1) * a.TrailsPerLead();
        if (character < a.firstCharacter || character >= a.firstCharacter + count) continue;
        const unsigned index = character - a.firstCharacter;
        const unsigned lead = a.firstLead + index / a.TrailsPerLead();
        unsigned trail = a.firstTrail + index % a.TrailsPerLead();
        if (a.firstTrail < 0x7F && trail >= 0x7F) ++trail;
        return static_cast<int>(lead << 8 | trail);
    }
    return 0;
}

std::string U16Bytes(const UnicodeString& text)
{
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

UnicodeString FromU16Bytes(const std::string& bytes)
{
    UnicodeString text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return text;
}

} // namespace

std::string Utf16ToGbk(const UnicodeString& text)
{
    if (text.empty()) return {};
    std::string in = U16Bytes(text);
    return ToGbk().Run(in.data(), in.size(), [](std::string& out, const char* src, std::size_t left) -> std::size_t {
        const unsigned unit = static_cast<unsigned char>(src[0]) | (static_cast<unsigned char>(src[1]) << 8);
        if (unit >= kKeptByteBase + 0x80 && unit <= kKeptByteBase + 0xFF) {
            out.push_back(static_cast<char>(unit - kKeptByteBase));
            return 2;
        }
        if (const int code = UserAreaCode(unit); code != 0) {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
            return 2;
        }
        out.push_back('?');
        // Skip the whole character: a surrogate pair is two units.
        if (left >= 4 && unit >= 0xD800 && unit <= 0xDBFF) return 4;
        return 2;
    });
}

UnicodeString GbkToUtf16(const std::string& bytes)
{
    if (bytes.empty()) return {};
    std::string out = FromGbk().Run(bytes.data(), bytes.size(), [](std::string& o, const char* src, std::size_t left) {
        const unsigned lead = static_cast<unsigned char>(src[0]);
        unsigned unit = kKeptByteBase + lead;
        std::size_t taken = 1;
        if (left >= 2) {
            if (const unsigned pua = UserAreaCharacter(lead, static_cast<unsigned char>(src[1])); pua != 0) {
                unit = pua;
                taken = 2;
            }
        }
        o.push_back(static_cast<char>(unit & 0xFF));
        o.push_back(static_cast<char>(unit >> 8));
        return taken;
    });
    return FromU16Bytes(out);
}

std::string Utf16ToUtf8(const UnicodeString& text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

UnicodeString Utf8ToUtf16(const std::string& text)
{
    UnicodeString out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        std::uint32_t c = 0xFFFD;
        std::size_t n = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4;
        }
        if (n > 1) {
            if (i + n > text.size()) {
                n = 1;
            } else {
                c = b & (0xFF >> (n + 1));
                for (std::size_t k = 1; k < n; ++k) {
                    unsigned char cb = static_cast<unsigned char>(text[i + k]);
                    if ((cb & 0xC0) != 0x80) {
                        c = 0xFFFD;
                        n = 1;
                        break;
                    }
                    c = (c << 6) | (cb & 0x3F);
                }
            }
        }
        i += n;
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string Utf8ToGbk(const std::string& utf8) { return Utf16ToGbk(Utf8ToUtf16(utf8)); }
std::string GbkToUtf8(const std::string& gbk) { return Utf16ToUtf8(GbkToUtf16(gbk)); }

UnicodeString Trim(const UnicodeString& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] <= u' ') ++first;
    while (last > first && text[last - 1] <= u' ') --last;
    return text.substr(first, last - first);
}

} // namespace platform
