#pragma once
// Sets a variable for the guard's lifetime and puts its previous value back
// on every path out, an exception included.

#include <utility>

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, T value) : variable_(variable), previous_(std::move(variable))
    {
        variable_ = std::move(value);
    }
    ~ScopedValue() { variable_ = std::move(previous_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T previous_;
};
