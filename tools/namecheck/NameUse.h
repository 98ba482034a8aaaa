#pragma once

#include <array>
#include <string>
#include <string_view>

namespace namecheck {

/// What a name stands for, and so where it must be found.
enum class NameKind
{
    Window,     ///< a window class in the window registry
    Template,   ///< a window's or view's template among the baked assets
    Text,       ///< a key of the language files
    Asset,      ///< the path of a baked asset
    Clip,       ///< an animation clip, or a state or parameter of an animator, by its name
    Sound,      ///< an audio event, by the name of its sound in a sound bank
    Table,      ///< a table or a constant set with its baked file
    Row,        ///< a row of a baked table: "Table:id", or "Table.Field=value" for one whose field has the value
    DisplayKey, ///< a number of the display-key map, or "number:Kind" for one that must have an asset of that kind
    Type,       ///< a class of the type registry
};

inline constexpr std::array<NameKind, 10> kAllKinds{
    NameKind::Window, NameKind::Template, NameKind::Text, NameKind::Asset,      NameKind::Clip,
    NameKind::Sound,  NameKind::Table,    NameKind::Row,  NameKind::DisplayKey, NameKind::Type};

/// The word for a kind in the list of names missing on purpose and in the report.
std::string_view KindWord(NameKind kind);
/// False for a word that is no kind.
bool KindOfWord(std::string_view word, NameKind& kind);

/// One place that looks a name up.
struct NameUse
{
    NameKind Kind = NameKind::Text;
    std::string Name;
    /// "src/game/Thing.cpp:12", or the baked asset that holds the name.
    std::string Where;
};

} // namespace namecheck
