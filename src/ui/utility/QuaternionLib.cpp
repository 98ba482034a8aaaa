#include "ui/utility/QuaternionLib.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace QEL::UI::QuaternionLib {
namespace {

constexpr int BakeCount = 361;

std::array<Quaternion, BakeCount> BakeQuaternionY()
{
    std::array<Quaternion, BakeCount> table;
    for (int degrees = 0; degrees < BakeCount; ++degrees) {
        table[degrees] = Quaternion::Euler({0, static_cast<float>(degrees), 0});
    }
    return table;
}

} // namespace

Quaternion GetAxisY(float angle)
{
    static const std::array<Quaternion, BakeCount> table = BakeQuaternionY();
    const float wrapped = std::isfinite(angle) ? angle - std::floor(angle / 360) * 360 : 0;
    return table[std::lrint(std::clamp(wrapped, 0.0f, 360.0f))];
}

} // namespace QEL::UI::QuaternionLib
