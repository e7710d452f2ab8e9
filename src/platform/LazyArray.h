#pragma once
// A fixed-size table of N values that takes its memory when first used: until then it holds nothing
// and reads as N copies of its start value. Large tables of things that may never be used (the
// side tables of a file slot no file was loaded into) cost a pointer until then.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

template <class T, std::size_t N> class LazyArray {
public:
    explicit LazyArray(T start = T()) : start_(std::move(start)) {}
    LazyArray(const LazyArray&) = delete;
    LazyArray& operator=(const LazyArray&) = delete;
    LazyArray& operator=(const std::array<T, N>& values) {
        table() = values;
        return *this;
    }

    static constexpr std::size_t size() { return N; }
    // Whether the table has its memory (before, every value is the start value).
    bool made() const { return values_ != nullptr; }

    // Any access makes the table, a reading one too: a reference stays valid for the table's life.
    T& operator[](std::size_t k) { return table()[k]; }
    const T& operator[](std::size_t k) const { return table()[k]; }
    T* data() { return table().data(); }
    const T* data() const { return table().data(); }
    T* begin() { return table().data(); }
    T* end() { return table().data() + N; }
    const T* begin() const { return table().data(); }
    const T* end() const { return table().data() + N; }
    void fill(const T& v) { table().fill(v); }

private:
    std::array<T, N>& table() const {
        if (!values_) {
            values_ = std::make_unique<std::array<T, N>>();
            values_->fill(start_);
        }
        return *values_;
    }
    T start_;
    mutable std::unique_ptr<std::array<T, N>> values_;
};
