#pragma once

#include "base/math/Vector2.h"
#include "core/Fwd.h"

#include <optional>
#include <string_view>

namespace QEL {

/// What is known about phones that do not report their notch. A model is the maker, a blank and the model's name, in
/// any letter case. For any thread.
class AndroidDeviceStorage
{
public:
    /// A model on neither list is taken to have a notch when its screen is longer than this.
    static constexpr float GuessNotchScreenAspectRatio = 2.05f;

    /// Whether the model has a notch. Its size is not known for any, so that of the status bar has to do.
    static bool IsInBlackList(std::string_view modelName);
    /// Whether the model is known to have none.
    static bool IsInWhiteList(std::string_view modelName);
    /// What must be added to the size of the safe area that the model reports.
    static std::optional<Vector2> IsInMannualAdjustAndroidDeviceList(std::string_view modelName);
};

} // namespace QEL
