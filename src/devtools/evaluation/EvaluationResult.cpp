#include "devtools/evaluation/EvaluationResult.h"

namespace Xpron {

std::string EvaluationResult::ToString() const
{
    if (Value.IsNull()) {
        return "null";
    }
    if (const std::string* text = Value.TryGet<std::string>()) {
        return "\"" + *text + "\"";
    }
    return Value.ToString();
}

} // namespace Xpron
