#pragma once
// A fixed-size array numbered from 1, as the race records number their arrays.
// Every index is checked: a wrong one throws ERangeError, which the routine's
// boundary catches and logs, so nothing is ever read or written out of bounds.

#include <array>
#include <cstddef>

#include "core/Exceptions.h"

template <typename T, std::size_t N>
class FixedArray {
public:
    using value_type = T;

    T& operator[](long long i)
    {
        check(i);
        return data_[static_cast<std::size_t>(i - 1)];
    }
    const T& operator[](long long i) const
    {
        check(i);
        return data_[static_cast<std::size_t>(i - 1)];
    }

    static constexpr long long Low() { return 1; }
    static constexpr long long High() { return static_cast<long long>(N); }
    static constexpr std::size_t size() { return N; }
    static constexpr bool InRange(long long i) { return i >= 1 && i <= static_cast<long long>(N); }

    T* begin() { return data_.data(); }
    T* end() { return data_.data() + N; }
    const T* begin() const { return data_.data(); }
    const T* end() const { return data_.data() + N; }

    void Fill(const T& v) { data_.fill(v); }

    bool operator==(const FixedArray&) const = default;

private:
    static void check(long long i)
    {
        if (i < 1 || i > static_cast<long long>(N))
            throw ERangeError("Range check error");
    }
    std::array<T, N> data_{};
};
