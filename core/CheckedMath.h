#pragma once
// Integer arithmetic on values that come from files, timers and typing:
// checked rather than allowed to overflow (signed overflow is undefined).
// Each routine raises EIntOverflow when the result does not fit.

#include <cstdint>

#include "core/Exceptions.h"

inline int64_t CheckedAdd(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw EIntOverflow("Integer overflow");
    return r;
}

inline int64_t CheckedSub(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        throw EIntOverflow("Integer overflow");
    return r;
}

inline int64_t CheckedMul(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw EIntOverflow("Integer overflow");
    return r;
}
