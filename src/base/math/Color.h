#pragma once

#include "base/math/Vector4.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

/// A colour with channels that usually lie in [0, 1]. Transparent black by default.
struct Color
{
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static const Color Clear, White, Black, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr explicit Color(Vector4 v) : Color(v.x, v.y, v.z, v.w) {}

    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common name such as "red".
    static std::optional<Color> FromHtml(std::string_view text);
    static Color FromHsv(float hue, float saturation, float value);

    /// "RRGGBB" and "RRGGBBAA", without a '#'.
    std::string ToHtmlRgb() const;
    std::string ToHtmlRgba() const;
    std::string ToString() const;
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    /// From sRGB to linear light. Alpha stays.
    Color Linear() const;

    friend constexpr Color operator+(Color x, Color y) { return Color(x.ToVector4() + y.ToVector4()); }
    friend constexpr Color operator-(Color x, Color y) { return Color(x.ToVector4() - y.ToVector4()); }
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator*(Color x, float s) { return Color(x.ToVector4() * s); }
    friend constexpr Color operator*(float s, Color x) { return x * s; }
    friend constexpr Color operator/(Color x, float s) { return Color(x.ToVector4() / s); }
    friend constexpr bool operator==(Color x, Color y) { return x.ToVector4() == y.ToVector4(); }
    constexpr Color& operator*=(Color other) { return *this = *this * other; }

    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Clamp01(t)); }
};

inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::White{1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::Red{1, 0, 0};
inline constexpr Color Color::Green{0, 1, 0};
inline constexpr Color Color::Blue{0, 0, 1};
inline constexpr Color Color::Yellow{1, 1, 0};
inline constexpr Color Color::Cyan{0, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1};

/// A colour in four bytes, as vertices and pixels hold it. Converts to and from Color implicitly.
struct Color32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    constexpr Color32(Color color) : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

    constexpr operator Color() const { return {ToUnit(r), ToUnit(g), ToUnit(b), ToUnit(a)}; }
    constexpr bool operator==(const Color32&) const = default;

private:
    static constexpr uint8_t ToByte(float unit)
    {
        // A float of this size has no fraction, so adding it rounds half to even, in a constant expression too.
        constexpr float kWhole = 1 << 23;
        return unit > 0 ? static_cast<uint8_t>(Clamp01(unit) * 255 + kWhole - kWhole) : 0;
    }
    static constexpr float ToUnit(uint8_t byte) { return static_cast<float>(byte) / 255; }
};

} // namespace base
