#pragma once

#include "base/math/Color.h"
#include "base/object/Object.h"
#include "base/object/Ptr.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::document {

/// What a class of a style sheet sets on an element. Unset values leave the element as it is.
struct ElementStyle
{
    std::optional<float> Width;   ///< Fixed width; without it the element takes what its content asks.
    std::optional<float> Height;  ///< Fixed height.
    std::optional<float> Grow;    ///< Share of the free room along the parent's direction.
    std::optional<bool> Row;      ///< Lays the children out left to right instead of top to bottom.
    std::optional<bool> Absolute; ///< Placed by Left, Top, Right and Bottom in its parent, outside its layout.
    std::optional<float> Left, Top, Right, Bottom;
    std::optional<float> Padding;
    std::optional<float> Spacing;
    std::optional<base::Color> Background;
    std::optional<base::Color> TextColor;
    std::optional<int> FontSize;

    /// Takes every value that `other` sets.
    void Merge(const ElementStyle& other);
};

/// Style classes by name, read from a JSON text: {"class": {"width": 300, "background": "#10203080", ...}}.
/// Throws base::FormatError for a value of the wrong kind, naming the class and the key.
class StyleSheet final : public base::Object
{
public:
    static base::Ptr<StyleSheet> Parse(const std::string& name, std::string_view json);

    const std::string& Name() const { return m_Name; }
    const ElementStyle* Find(std::string_view className) const;

private:
    std::string m_Name;
    std::vector<std::pair<std::string, ElementStyle>> m_Classes;
};

} // namespace engine::document
