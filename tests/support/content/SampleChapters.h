#pragma once

#include <cstdint>

/// The rows of the sample content's chapters that tests play through. The first chapter asks to gather wood (one
/// reward), build a storehouse (two rewards) and raise a home, which waits until the storehouse's reward is drawn;
/// its own reward opens the second chapter and the HUD's food bar.
namespace test::SampleChapters {

inline constexpr std::int32_t kSecondChapter = 2;
inline constexpr std::int32_t kGatherWood = 1001;
inline constexpr std::int32_t kStorehouse = 1002;
inline constexpr std::int32_t kRaiseAHome = 1003;
/// The function that the first chapter's reward opens.
inline constexpr std::int32_t kFoodBar = 1;

} // namespace test::SampleChapters
