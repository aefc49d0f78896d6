// A value that most of its holders keep as they got it: holders share one
// immutable instance, and a holder copies it only when it is about to change
// it. Copying a holder copies a pointer; reading never copies.
//
// Plans hold several sets of Gantt settings with nine row styles and column
// tables of two dozen items each, nearly always the defaults: sharing one
// default instance keeps a new plan, a child plan read from a file and a copy
// of a plan small.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

template <typename T>
class TCopyOnWrite {
public:
    // An empty value, shared until changed.
    TCopyOnWrite() : value_(Empty()) {}
    // Shares the instance, which nobody changes from now on.
    explicit TCopyOnWrite(std::shared_ptr<T> shared) : value_(std::move(shared)) {}

    const T& Get() const { return *value_; }
    operator const T&() const { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }

    // The holder's own instance to change, copied first while it is shared. Use
    // the reference within one statement: once the holder is copied (a clone, a
    // snapshot) the instance is shared again, and a change through a reference
    // kept from before would show in the copy too. A change of several steps
    // copies the value out, changes it and hands it back with Set.
    T& Edit()
    {
        if (value_.use_count() != 1) value_ = std::make_shared<T>(*value_);
        // A holder that let go of the instance in another thread read it before
        // it let go; those reads come before the changes made here.
        else std::atomic_thread_fence(std::memory_order_acquire);
        return *value_;
    }
    // Takes the value as the holder's own.
    void Set(T value)
    {
        if (value_.use_count() == 1) *value_ = std::move(value);
        else value_ = std::make_shared<T>(std::move(value));
    }
    // Shares the instance, which nobody changes from now on.
    void Share(std::shared_ptr<T> shared) { value_ = std::move(shared); }
    bool IsSharedWith(const std::shared_ptr<T>& shared) const { return value_ == shared; }

    // Read access in the manner of the container it holds.
    auto size() const { return value_->size(); }
    bool empty() const { return value_->empty(); }
    auto begin() const { return std::as_const(*value_).begin(); }
    auto end() const { return std::as_const(*value_).end(); }
    decltype(auto) operator[](std::size_t i) const { return std::as_const(*value_)[i]; }

private:
    static const std::shared_ptr<T>& Empty()
    {
        static const std::shared_ptr<T> empty = std::make_shared<T>();
        return empty;
    }

    std::shared_ptr<T> value_; // never null
};
