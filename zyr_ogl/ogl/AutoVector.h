#pragma once

#include "zyr_core/Exception.h"
#include "zyr_core/Memory.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace ZYR::OGL {

// A vector of pointers that owns what they point to: every element was made
// with the core library's tagged new and is destroyed with its delete.
// Not copyable: two owners of one element would delete it twice.
template <class T>
class AutoVector {
    using Storage = std::vector<T*, ZYRAllocator<T*>>;

public:
    using size_type = typename Storage::size_type;
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;

    AutoVector() = default;
    AutoVector(AutoVector const&) = delete;
    AutoVector& operator=(AutoVector const&) = delete;
    ~AutoVector() { clear(); }

    // Deletes every element that is set, then empties the vector.
    void clear()
    {
        for (T* element : elements_)
            ZYR::destroy(element, kUnit, __LINE__);
        elements_.clear();
    }

    // Grows only: shrinking would have to decide which elements to delete.
    void resize(size_type n, T* value = nullptr)
    {
        if (n < elements_.size())
            throw InternalException(kUnit, __LINE__, "!\"Resize to smaller size is not supported!\"");
        elements_.resize(n, value);
    }

    // Exchanges contents; nothing is deleted.
    void swap(AutoVector& other) noexcept { elements_.swap(other.elements_); }

    void reserve(size_type n) { elements_.reserve(n); }
    void push_back(T* element) { elements_.push_back(element); }

    size_type size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }
    T*& operator[](size_type i) { return elements_[i]; }
    T* const& operator[](size_type i) const { return elements_[i]; }
    T*& at(size_type i) { return elements_.at(i); }
    T* const& at(size_type i) const { return elements_.at(i); }

    iterator begin() { return elements_.begin(); }
    iterator end() { return elements_.end(); }
    const_iterator begin() const { return elements_.begin(); }
    const_iterator end() const { return elements_.end(); }

private:
    // Failures and deletions name this source unit.
    static constexpr char const* kUnit = "zyr_ogl/ogl/AutoVector";

    Storage elements_;
};

} // namespace ZYR::OGL
