/*
 * Answers questions about phone models from tables compiled into the program. SafeAreaRule asks
 * them when the screen's own report shows no inset. The two lists share one linear, case-blind
 * search, and a separate test covers the single model whose reported size needs a correction.
 * Nothing here changes at run time, so no initialisation has to come first.
 */
#include "ui/safearea/AndroidDeviceStorage.h"

#include "base/text/Strings.h"

#include <algorithm>
#include <array>
#include <span>

namespace QEL {

namespace {

// Built in rather than filled at start-up, so that a look-up made before that fill does not take a notched phone for
// one without a notch.
// clang-format off
constexpr auto NotchDeviceID_array = std::to_array<std::string_view>({
    "Google Pixel 3 XL", "HUAWEI AMN-LX9", "HUAWEI ANE-LX1", "HUAWEI ANE-LX2", "HUAWEI CLT-L09", "HUAWEI CLT-L29",
    "HUAWEI DUB-LX1", "HUAWEI DUB-LX2", "HUAWEI ELE-L09", "HUAWEI ELE-L29", "HUAWEI EML-L09", "HUAWEI EML-L29",
    "HUAWEI HMA-L29", "HUAWEI INE-LX2", "HUAWEI INE-LX2r", "HUAWEI JKM-LX2", "HUAWEI LYA-L09", "HUAWEI LYA-L29",
    "HUAWEI MAR-LX1A", "HUAWEI MAR-LX2", "HUAWEI MRD-LX1", "HUAWEI MRD-LX2", "HUAWEI POT-LX1", "HUAWEI SNE-LX1",
    "HUAWEI VOG-L09", "HUAWEI VOG-L29", "HUAWEI YAL-L21", "motorola moto g(7)", "motorola moto g(7) play",
    "motorola moto g(7) power", "motorola moto z4", "motorola motorola one vision", "OnePlus GM1900",
    "OnePlus HD1900", "OnePlus HD1903", "OPPO CPH1803", "OPPO CPH1819", "OPPO CPH1821", "OPPO CPH1823",
    "OPPO CPH1825", "OPPO CPH1831", "OPPO CPH1851", "OPPO CPH1853", "OPPO CPH1859", "OPPO CPH1901", "OPPO CPH1903",
    "OPPO CPH1905", "OPPO CPH1909", "OPPO CPH1911", "OPPO CPH1912", "OPPO CPH1920", "OPPO CPH1931", "OPPO CPH1933",
    "OPPO CPH1937", "OPPO CPH1941", "OPPO CPH1979", "OPPO PBAM00", "OPPO PBEM00", "Realme RMX1851", "realme RMX1911",
    "realme RMX1921", "realme RMX1931", "Realme RMX1941", "realme RMX1971", "realme RMX2030", "samsung SM-A102U",
    "samsung SM-A105F", "samsung SM-A105FN", "samsung SM-A105G", "samsung SM-A107F", "samsung SM-A202F",
    "samsung SM-A205F", "samsung SM-A205GN", "samsung SM-A205U", "samsung SM-A205W", "samsung SM-A205YN",
    "samsung SM-A207F", "samsung SM-A305F", "samsung SM-A305GN", "samsung SM-A305YN", "samsung SM-A307FN",
    "samsung SM-A307GN", "samsung SM-A505F", "samsung SM-A505FN", "samsung SM-A505GN", "samsung SM-A505U",
    "samsung SM-A505W", "samsung SM-A505YN", "samsung SM-A507FN", "samsung SM-A705F", "samsung SM-A705FN",
    "samsung SM-A705MN", "samsung SM-A705W", "samsung SM-A705YN", "samsung SM-A908B", "samsung SM-G970F",
    "samsung SM-G970U", "samsung SM-G970W", "samsung SM-G973F", "samsung SM-G973U", "samsung SM-G973U1",
    "samsung SM-G973W", "samsung SM-G975F", "samsung SM-G975U", "samsung SM-G975U1", "samsung SM-G975W",
    "samsung SM-G977B", "samsung SM-M105G", "samsung SM-M205FN", "samsung SM-M205G", "samsung SM-M307FN",
    "samsung SM-N970F", "samsung SM-N970U", "samsung SM-N975F", "samsung SM-N975U", "samsung SM-N975U1",
    "samsung SM-N975W", "samsung SM-N976B", "samsung SM-N976U", "samsung SM-N976V", "vivo V1818A", "WIKO W_C800",
    "Xiaomi MI 8", "Xiaomi MI 8 Lite", "Xiaomi MI 8 Pro", "Xiaomi MI 8 SE", "Xiaomi MI 9", "Xiaomi Mi 9 Lite",
    "Xiaomi Mi A2 Lite", "Xiaomi Mi A3", "Xiaomi Mi Note 10", "Xiaomi Mi Note 10 Pro", "Xiaomi POCOPHONE F1",
    "Xiaomi Redmi 6 Pro", "Xiaomi Redmi 7", "Xiaomi Redmi 8", "Xiaomi Redmi 8A", "Xiaomi Redmi Note 6 Pro",
    "Xiaomi Redmi Note 7", "Xiaomi Redmi Note 7 Pro", "Xiaomi Redmi Note 8", "Xiaomi Redmi Note 8 Pro",
    "Xiaomi Redmi Note 8T",
});
// clang-format on

constexpr std::array<std::string_view, 0> FullDeviceID_array{};

// Compares whole names, so a variant needs its own entry: "samsung SM-G973U" does not cover
// "samsung SM-G973U1". The search is linear and can run once a frame for every safe area
// component.
bool IsListed(std::span<const std::string_view> models, std::string_view modelName)
{
    return std::ranges::any_of(models, [&](std::string_view model) { return EqualsIgnoreCase(model, modelName); });
}

} // namespace

// A hit decides the matter whatever the screen's shape, because the rule asks this before it looks
// at the aspect ratio.
bool AndroidDeviceStorage::IsInBlackList(std::string_view modelName)
{
    return IsListed(NotchDeviceID_array, modelName);
}

// The list has no entries, so this is false for every model and a long screen alone is enough for
// a notch to be assumed. An entry added here would exempt a model from that guess, but not from
// the list of notched phones.
bool AndroidDeviceStorage::IsInWhiteList(std::string_view modelName)
{
    return IsListed(FullDeviceID_array, modelName);
}

// Empty for all models but one, which the caller turns into a zero offset.
std::optional<Vector2> AndroidDeviceStorage::IsInMannualAdjustAndroidDeviceList(std::string_view modelName)
{
    // The offset goes to the size and leaves the position alone. A reported width of 2560 becomes
    // 2520, so the 40 pixels are lost on the right.
    return EqualsIgnoreCase(modelName, "HUAWEI MRX-W29") ? std::optional(Vector2(-40, 0)) : std::nullopt;
}

} // namespace QEL
