// State that readers keep for the time of one open of a file.
//
// Some readers remember what they read last (core/record_memo.h). That memory
// belongs to one open: the open makes a context, which attaches itself to the
// handle it reads, and drops it when the open ends, so the memory goes back and
// no two opens share any of it. Readers deep in the records find the context
// through the handle; on a handle without one they read everything field by
// field and give the same values.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class TFileReadContext {
public:
    // Attaches the context to the handle until the context is destroyed or the
    // handle closed, whichever comes first.
    explicit TFileReadContext(int handle);
    ~TFileReadContext();
    TFileReadContext(const TFileReadContext&) = delete;
    TFileReadContext& operator=(const TFileReadContext&) = delete;

    // The state of type T of this open, made by T() at its first use. Each
    // reader keeps its state under a type of its own.
    template <typename T>
    T& Get()
    {
        const std::size_t kind = KindOf<T>();
        if (kind >= slots_.size()) slots_.resize(kind + 1);
        if (!slots_[kind]) slots_[kind] = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*slots_[kind]).value;
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <typename T>
    struct Holder final : Slot {
        T value{};
    };
    // A small number for each type of state, handed out in the order of first use.
    static std::size_t NewKind();
    template <typename T>
    static std::size_t KindOf()
    {
        static const std::size_t kind = NewKind();
        return kind;
    }

    int handle_;
    std::vector<std::unique_ptr<Slot>> slots_;
};

// The context attached to the handle; null when there is none.
TFileReadContext* FileReadContext(int handle);
