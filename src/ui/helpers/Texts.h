#pragma once

#include "base/object/Ref.h"
#include "ui/Fwd.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
} // namespace engine

/// Formats that colour a text; see `UIHelper::GetColorText`.
namespace QEL::UI::EColorType {

inline constexpr std::string_view OLDRED = "<color=#F10000FF>{0}</color>";
inline constexpr std::string_view OLDGREEN = "<color=#07FF37FF>{0}</color>";
inline constexpr std::string_view OLDDEEPGREEN = "<color=#0ecc2eFF>{0}</color>";
inline constexpr std::string_view GREEN = "<color=#19CB43>{0}</color>";
inline constexpr std::string_view DEEPGREEN = "<color=#0A7E03>{0}</color>";
inline constexpr std::string_view RED = "<color=#FF6040>{0}</color>";
inline constexpr std::string_view DEEPRED = "<color=#EB3F1D>{0}</color>";
inline constexpr std::string_view WHITE = "<color=#FFFFFFFF>{0}</color>";
inline constexpr std::string_view YELLOW = "<color=#FFDC61FF>{0}</color>";
inline constexpr std::string_view GREY = "<color=#808080FF>{0}</color>";
inline constexpr std::string_view DARK_GREEN = "<color=#067B00>{0}</color>";
inline constexpr std::string_view PINK = "<color=#FF6767FF>{0}</color>";
inline constexpr std::string_view BLUE = "<color=#14A9C9FF>{0}</color>";
inline constexpr std::string_view DARK_BLUE = "<color=#31464F>{0}</color>";
inline constexpr std::string_view LIGHT_RED = "<color=#FF5354FF>{0}</color>";

} // namespace QEL::UI::EColorType

namespace QEL::UI::UIHelper {

/// A missing text is a logged error.
void SetText(const Ref<Node>& node, std::string_view childPath, std::string content);
/// Of those children "txt1" to "txt3" that exist.
void SetButtonText(const Ref<Node>& button, const std::string& text);

/// The colour is hexadecimal digits, without "#".
std::string ColorText(std::string_view text, std::string_view color);
std::string GetColorText(std::string_view colorType, std::string_view text);
/// Makes every space one at which no line breaks.
std::string ReplaceSpace(std::string_view raw);

std::string ErrCodeToLocalizationKey(int errCode);

/// The width of one line in the label's font, size and style.
int CalculateLengthOfText(const Ref<Text>& label, std::string_view content);
/// Shows as much as fits the label's width, ending in "…" if that is not all. Returns whether it cut.
bool SetTextWithEllipsis(const Ref<Text>& label, std::string_view value);
/// The input, or as much of it as fits the label's size delta together with "...".
std::string StripTextWithEllipsis(const Ref<Text>& label, std::string_view input);
/// The head of the input whose width is nearest to `maxWidth`.
std::string StripText(const Ref<Text>& label, std::string_view input, int maxWidth);

} // namespace QEL::UI::UIHelper
