/*
 * Reads colours from HTML text or HSV and writes them back as text. A leading '#' sends the text
 * to the hex reader, anything else to the table of names. Both work in bytes, which Color32 then
 * turns into floats. Text that neither can read gives no colour.
 */
#include "base/math/Color.h"

#include "base/text/Strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace base {
namespace {

// As in CSS, "green" has about half the strength of Color::Green; the full one is "lime".
constexpr std::pair<std::string_view, Color32> kNamedColors[] = {
    {"black", {0, 0, 0}},       {"blue", {0, 0, 255}},     {"brown", {165, 42, 42}},  {"cyan", {0, 255, 255}},
    {"gray", {128, 128, 128}},  {"green", {0, 128, 0}},    {"grey", {128, 128, 128}}, {"lime", {0, 255, 0}},
    {"magenta", {255, 0, 255}}, {"orange", {255, 165, 0}}, {"purple", {128, 0, 128}}, {"red", {255, 0, 0}},
    {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
};

std::optional<Color> FromName(std::string_view text)
{
    for (const auto& [name, color] : kNamedColors) {
        if (EqualsIgnoreCase(text, name)) {
            return color;
        }
    }
    return std::nullopt;
}

std::optional<Color> FromHexDigits(std::string_view digits)
{
    // Up to four digits mean one per channel. Five or seven digits fail below: 5 / 2 gives only
    // two channels, 7 / 2 leaves a digit over.
    const size_t width = digits.size() <= 4 ? 1 : 2;
    const size_t count = digits.size() / width;
    if (count < 3 || count > 4 || digits.size() % width != 0) {
        return std::nullopt;
    }
    std::array<uint8_t, 4> bytes{0, 0, 0, 255};
    for (size_t i = 0; i < count; ++i) {
        const char* first = digits.data() + i * width;
        // Parsing that stops early has met a character that is no hex digit.
        if (std::from_chars(first, first + width, bytes[i], 16).ptr != first + width) {
            return std::nullopt;
        }
        // Doubles a single digit: 8 becomes 0x88.
        bytes[i] *= width == 1 ? 0x11 : 1;
    }
    return Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

float ToLinear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

} // namespace

std::optional<Color> Color::FromHtml(std::string_view text)
{
    return text.starts_with('#') ? FromHexDigits(text.substr(1)) : FromName(text);
}

Color Color::FromHsv(float hue, float saturation, float value)
{
    // A hue of 1 is a full turn. At hue 0, k is 5, 3 and 1: red keeps `value`, green and blue get
    // value * (1 - saturation).
    const auto channel = [&](float offset) {
        const float k = Repeat(offset + hue * 6, 6);
        return value * (1 - saturation * Clamp01(std::min(k, 4 - k)));
    };
    return {channel(5), channel(3), channel(1)};
}

std::string Color::ToHtmlRgb() const
{
    return ToHtmlRgba().substr(0, 6);
}

std::string Color::ToHtmlRgba() const
{
    const Color32 bytes = *this;
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b, bytes.a);
}

std::string Color::ToString() const
{
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", r, g, b, a);
}

Color Color::Linear() const
{
    return {ToLinear(r), ToLinear(g), ToLinear(b), a};
}

} // namespace base
