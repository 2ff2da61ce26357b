#include "core/Defaults.h"

#include <memory>

namespace {
std::unique_ptr<DefaultsType>& defaultsPtr()
{
    static std::unique_ptr<DefaultsType> d = std::make_unique<DefaultsType>();
    return d;
}
}  // namespace

DefaultsType& Defaults() { return *defaultsPtr(); }

void ResetDefaults() { defaultsPtr() = std::make_unique<DefaultsType>(); }
