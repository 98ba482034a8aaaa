#pragma once

#include "devtools/reflection/Value.h"

#include <string>

namespace Xpron {

/// What a line or a part of it gave: whether it produced a value, and the value.
struct EvaluationResult
{
    bool WithReturn = false;
    Xpron::Value Value;

    static EvaluationResult Void() { return {}; }
    static EvaluationResult Of(Xpron::Value value) { return {true, std::move(value)}; }

    /// "null" for a null value, a string in double quotes, anything else as its own string form.
    std::string ToString() const;
};

} // namespace Xpron
