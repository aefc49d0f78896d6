/*
 * Remembers measured text widths per font under two levels of locking: one mutex guards the list
 * of fonts, and each font guards its own widths with another. A caller gets its font from ForFont,
 * then looks up and stores through that handle without touching the list. The two locks are never
 * held together.
 */
#include "platform/text_widths.h"

#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

class TTextWidthTable::Font {
public:
    explicit Font(TTextWidthFont key) : key_(std::move(key)) {}
    const TTextWidthFont& Key() const { return key_; }

    int Find(const UnicodeString& text) const
    {
        std::lock_guard lock(mutex_);
        const auto it = widths_.find(text);
        return it == widths_.end() ? -1 : it->second;
    }
    void Store(const UnicodeString& text, int width)
    {
        std::lock_guard lock(mutex_);
        // The check comes before the insert, so with 65536 texts held, storing one more leaves
        // just that one.
        if (widths_.size() >= kTextsPerFont) widths_.clear();
        widths_.insert_or_assign(text, width);
    }

private:
    const TTextWidthFont key_;
    mutable std::mutex mutex_;
    std::unordered_map<UnicodeString, int> widths_;
};

namespace {

struct Fonts {
    std::mutex mutex;
    std::vector<std::shared_ptr<TTextWidthTable::Font>> fonts;
};

Fonts& TheFonts()
{
    static Fonts* fonts = new Fonts; // never destroyed: canvases may measure while the program ends
    return *fonts;
}

} // namespace

std::shared_ptr<TTextWidthTable::Font> TTextWidthTable::ForFont(const TTextWidthFont& font)
{
    Fonts& all = TheFonts();
    std::lock_guard lock(all.mutex);
    for (const auto& f : all.fonts)
        if (f->Key() == font) return f;
    // Handles given out earlier keep their widths; asking for such a font again starts a new,
    // empty one.
    if (all.fonts.size() >= kFonts) all.fonts.clear();
    all.fonts.push_back(std::make_shared<Font>(font));
    return all.fonts.back();
}

int TTextWidthTable::Find(Font& font, const UnicodeString& text) { return font.Find(text); }

void TTextWidthTable::Store(Font& font, const UnicodeString& text, int width) { font.Store(text, width); }

void TTextWidthTable::Clear()
{
    Fonts& all = TheFonts();
    std::lock_guard lock(all.mutex);
    all.fonts.clear();
}

std::size_t TTextWidthTable::FontCount()
{
    Fonts& all = TheFonts();
    std::lock_guard lock(all.mutex);
    return all.fonts.size();
}
