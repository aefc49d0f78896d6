// A value that nearly every owner leaves at one default shared by all of them.
// While it is unchanged it takes one pointer and reads give the shared default;
// the first change gives the owner its own copy. Copies and comparisons go
// through the value, so whether an owner holds a copy never shows.
//
// Big plans hold a hundred thousand works and an undo history of copies of
// them: per-work values that are almost always the default are kept this way.
// Unlike TCopyOnWrite (core/copy_on_write.h), which suits a few big values that
// many copies share, a changed value here is never shared: the holder is one
// pointer, and copying a work touches no reference count.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

template <typename T, const T& (*Default)(), bool (*IsSame)(const T&, const T&)>
class TDefaultHolder {
public:
    TDefaultHolder() = default;
    TDefaultHolder(const TDefaultHolder& other) : own_(other.own_ ? std::make_unique<T>(*other.own_) : nullptr) {}
    TDefaultHolder& operator=(const TDefaultHolder& other)
    {
        if (this == &other) return *this;
        if (!other.own_) own_.reset();
        else if (own_) *own_ = *other.own_;
        else own_ = std::make_unique<T>(*other.own_);
        return *this;
    }
    TDefaultHolder(TDefaultHolder&&) noexcept = default;
    TDefaultHolder& operator=(TDefaultHolder&&) noexcept = default;

    // The value: the own copy, else the default.
    const T& Get() const { return own_ ? *own_ : Default(); }
    // The value to change; an owner without a copy gets one made from the default.
    T& Edit()
    {
        if (!own_) own_ = std::make_unique<T>(Default());
        return *own_;
    }
    // Back to the default.
    void Reset() { own_.reset(); }
    // Gives up the own copy when it holds exactly the default again.
    void Settle()
    {
        if (own_ && IsSame(*own_, Default())) own_.reset();
    }
    bool HoldsCopy() const { return own_ != nullptr; }

private:
    std::unique_ptr<T> own_;
};

// A text that nearly every owner leaves empty: while empty it takes one pointer.
// It reads and compares as a std::string.
class TRareText {
public:
    TRareText() = default;
    TRareText& operator=(std::string text)
    {
        if (text.empty()) holder_.Reset();
        else holder_.Edit() = std::move(text);
        return *this;
    }
    operator const std::string&() const { return holder_.Get(); }
    const std::string& str() const { return holder_.Get(); }
    bool empty() const { return !holder_.HoldsCopy(); }
    void clear() { holder_.Reset(); }
    friend bool operator==(const TRareText& a, const TRareText& b) { return a.str() == b.str(); }
    friend bool operator==(const TRareText& a, std::string_view b) { return a.str() == b; }

private:
    static const std::string& Empty()
    {
        static const std::string empty;
        return empty;
    }
    static bool IsSame(const std::string& a, const std::string& b) { return a == b; }
    TDefaultHolder<std::string, &Empty, &IsSame> holder_;
};
