#pragma once

#include "base/object/Ref.h"
#include "ui/Fwd.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
} // namespace engine

namespace QEL::UI::UIHelper {

/// Counts a label from one number to another in steps of 0.1 s. While it counts, a further call only moves the target.
/// With `showDiffNum` what is left to count follows the number, or goes into `diffText`.
void AddNum(const Ref<Text>& text, std::int64_t originNum, std::int64_t targetNum, float time = 0.5f,
            bool needThousandFormat = true, bool showDiffNum = false, const Ref<Text>& diffText = {}, float delay = 0);

/// The name under which a label counts.
std::string AddNumName(const Text& text);
/// Stops the count of that name at its next step, and leaves the label as it is.
void RemoveAddNumEffectTargets(const std::string& name);

} // namespace QEL::UI::UIHelper
