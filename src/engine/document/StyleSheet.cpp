/*
 * Reads style classes from JSON and lets styles be laid over one another. `Parse` checks the outer
 * shape and hands each class to `StyleOf`, which turns its keys into optional values; a key that
 * is absent stays unset, and `Merge` relies on that. An error anywhere throws before the sheet is
 * returned, so a caller never gets half a sheet.
 */
#include "engine/document/StyleSheet.h"

#include "base/json/Json.h"
#include "base/object/Ptr.h"
#include "base/text/FormatError.h"

namespace engine::document {

namespace {

// `where` opens the message, as in "style .title width must be a number".
float Number(const base::Json& value, const std::string& where)
{
    if (!value.IsNumber()) {
        throw base::FormatError(where + " must be a number");
    }
    return static_cast<float>(value.AsDouble());
}

base::Color ColorOf(const base::Json& value, const std::string& where)
{
    if (!value.IsString()) {
        throw base::FormatError(where + " must be a colour such as \"#20304080\"");
    }
    const std::optional<base::Color> color = base::Color::FromHtml(value.AsString());
    if (!color) {
        throw base::FormatError(where + " is no colour: " + value.AsString());
    }
    return *color;
}

// Starts with everything unset and fills in what the class names. An unknown key is an error, so
// that a misspelt one does not go unnoticed.
ElementStyle StyleOf(const base::Json& rules, const std::string& className)
{
    ElementStyle style;
    for (const auto& [key, value] : rules.Members()) {
        const std::string where = "style ." + className + " " + key;
        // Keys that hold a plain number share one path: this points at the field to fill, or is
        // null for the keys handled one by one below.
        std::optional<float>* number = key == "width"     ? &style.Width
                                       : key == "height"  ? &style.Height
                                       : key == "grow"    ? &style.Grow
                                       : key == "left"    ? &style.Left
                                       : key == "top"     ? &style.Top
                                       : key == "right"   ? &style.Right
                                       : key == "bottom"  ? &style.Bottom
                                       : key == "padding" ? &style.Padding
                                       : key == "spacing" ? &style.Spacing
                                                          : nullptr;
        if (number) {
            *number = Number(value, where);
        } else if (key == "direction") {
            // Any value but "row" stores false, which is not the same as unset: "column" overrides
            // a row from an earlier style.
            style.Row = value.IsString() && value.AsString() == "row";
        } else if (key == "position") {
            style.Absolute = value.IsString() && value.AsString() == "absolute";
        } else if (key == "background") {
            style.Background = ColorOf(value, where);
        } else if (key == "color") {
            style.TextColor = ColorOf(value, where);
        } else if (key == "fontSize") {
            // The fraction is cut off, not rounded: 18.9 becomes 18.
            style.FontSize = static_cast<int>(Number(value, where));
        } else {
            throw base::FormatError("unknown " + where);
        }
    }
    return style;
}

} // namespace

// Whatever `other` sets wins, so the order of merging decides: merge the stronger style last. A
// new field of `ElementStyle` needs its own line here, or merging would lose it.
void ElementStyle::Merge(const ElementStyle& other)
{
    const auto take = [](auto& mine, const auto& theirs) {
        // Asks whether a value is present, not what it is, so a width of 0 or a `Row` of false is
        // taken over too.
        if (theirs) {
            mine = theirs;
        }
    };
    take(Width, other.Width);
    take(Height, other.Height);
    take(Grow, other.Grow);
    take(Row, other.Row);
    take(Absolute, other.Absolute);
    take(Left, other.Left);
    take(Top, other.Top);
    take(Right, other.Right);
    take(Bottom, other.Bottom);
    take(Padding, other.Padding);
    take(Spacing, other.Spacing);
    take(Background, other.Background);
    take(TextColor, other.TextColor);
    take(FontSize, other.FontSize);
}

base::Ptr<StyleSheet> StyleSheet::Parse(const std::string& name, std::string_view json)
{
    const base::Json document = base::Json::Parse(json);
    if (!document.IsObject()) {
        throw base::FormatError("the style sheet " + name + " must hold an object of classes");
    }
    base::Ptr<StyleSheet> sheet = base::New<StyleSheet>();
    sheet->m_Name = name;
    for (const auto& [className, rules] : document.Members()) {
        if (!rules.IsObject()) {
            throw base::FormatError("the style class ." + className + " of " + name + " must be an object");
        }
        // The name is kept as written in the JSON; the dot appears only in messages, so `Find`
        // expects "title" and not ".title".
        sheet->m_Classes.emplace_back(className, StyleOf(rules, className));
    }
    return sheet;
}

// Compares names exactly and returns null for an unknown class. The result points into the sheet,
// so it must not outlive it.
const ElementStyle* StyleSheet::Find(std::string_view className) const
{
    for (const auto& [name, style] : m_Classes) {
        if (name == className) {
            return &style;
        }
    }
    return nullptr;
}

} // namespace engine::document
