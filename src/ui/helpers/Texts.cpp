#include "ui/helpers/Texts.h"

#include "base/text/Strings.h"
#include "base/text/Utf.h"
#include "core/log/D.h"
#include "engine/text/Font.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/helpers/Nodes.h"

namespace QEL::UI::UIHelper {
namespace {

int AdvanceOf(const Text& label, char32_t code)
{
    return label.GetFont()->Advance(code, label.FontSize(), label.Style());
}

/// The longest head of `text` that is narrower than `width`.
std::u32string_view HeadNarrowerThan(const Text& label, std::u32string_view text, int width)
{
    int sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        sum += AdvanceOf(label, text[i]);
        if (sum >= width) {
            return text.substr(0, i);
        }
    }
    return text;
}

} // namespace

void SetText(const Ref<Node>& node, std::string_view childPath, std::string content)
{
    if (const Ref<Text> label = GetComponent<Text>(node, childPath)) {
        label->SetText(std::move(content));
    } else {
        D::Error("[UIHelper] Text component on {0} not found", childPath);
    }
}

void SetButtonText(const Ref<Node>& button, const std::string& text)
{
    for (const char* path : {"txt1", "txt2", "txt3"}) {
        if (const Ref<Text> label = GetComponent<Text>(button, path)) {
            label->SetText(text);
        }
    }
}

std::string ColorText(std::string_view text, std::string_view color)
{
    return Concat("<color=#", color, ">", text, "</color>");
}

std::string GetColorText(std::string_view colorType, std::string_view text)
{
    return Format(colorType, text);
}

std::string ReplaceSpace(std::string_view raw)
{
    return Replace(raw, " ", "\u00A0");
}

std::string ErrCodeToLocalizationKey(int errCode)
{
    return Format("LC_ERRCODE_{0}", errCode);
}

int CalculateLengthOfText(const Ref<Text>& label, std::string_view content)
{
    int width = 0;
    for (const char32_t code : ToUtf32(content)) {
        width += AdvanceOf(*label, code);
    }
    return width;
}

bool SetTextWithEllipsis(const Ref<Text>& label, std::string_view value)
{
    const int width = static_cast<int>(label->GetRectTransform().Size().x);
    if (value.empty() || CalculateLengthOfText(label, value) < width) {
        label->SetText(std::string(value));
        return false;
    }
    label->SetText(ToUtf8(HeadNarrowerThan(*label, ToUtf32(value), width - AdvanceOf(*label, U'…'))) + "…");
    return true;
}

std::string StripTextWithEllipsis(const Ref<Text>& label, std::string_view input)
{
    const float width = label->GetRectTransform().SizeDelta().x;
    if (width >= static_cast<float>(CalculateLengthOfText(label, input))) {
        return std::string(input);
    }
    return StripText(label, input, static_cast<int>(width) - CalculateLengthOfText(label, "...")) + "...";
}

std::string StripText(const Ref<Text>& label, std::string_view input, int maxWidth)
{
    const std::u32string codes = ToUtf32(input);
    int gap = maxWidth;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int advance = label->GetFont()->Advance(codes[i], label->FontSize());
        if (advance > gap) {
            const bool isNearerWithIt = advance - gap <= gap;
            return ToUtf8(codes.substr(0, isNearerWithIt ? i + 1 : i));
        }
        gap -= advance;
    }
    return std::string(input);
}

} // namespace QEL::UI::UIHelper
