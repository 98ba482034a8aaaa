#pragma once

#include "base/math/Color.h"
#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "core/Fwd.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Positions in a text count UTF-16 units of `RichMarkup::Output`, as the text generator does.

namespace base {
class Regex;
}

namespace QEL::UI {

/// A picture from a sprite sheet, written "[id#name]".
struct SpriteTagInfo
{
    /// Where its placeholder begins.
    int Index = 0;
    int Id = 0;
    std::string Tag;
    Vector2 Offset;
    /// Top left, top right, bottom right, bottom left. The positions are in the world, and come from the layout.
    std::array<Vector2, 4> UVs;
    std::array<Vector3, 4> Pos;
};

/// A link, written "[-id#name]".
struct HrefInfo
{
    int Id = 0;
    std::string Name;
    int StartIndex = 0;
    int EndIndex = 0;
    /// One for each line that it covers. They come from the layout.
    std::vector<Rect> Boxes;
    /// Transparent black stands for the text's colour.
    Color UnderlineColor;
};

/// A picture that is loaded as an asset, written "<quad name=path size=32 width=1 offsetX=0 offsetY=0>".
struct ImageTagInfo
{
    int Index = 0;
    /// Empty for a tag that makes no sense.
    std::string Path;
    /// 0 for the font's size.
    float Size = 0;
    Vector2 Offset;
};

struct RichMarkupOptions
{
    /// Off, sprite tags stay text.
    bool HasSprites = true;
    /// On, links show their bare name in the text's colour.
    bool KeepColor = false;
};

/// A rich text, rewritten into what the text generator understands, and the things that it holds. Main thread only.
struct RichMarkup
{
    static constexpr Color32 kLinkColor{0x3E, 0x9C, 0x1A};

    /// Matches sprite and link tags; its groups are the id and the name.
    static const Regex& TagPattern();
    /// Never throws over its input: a tag that means nothing stays text, and a faulty image tag is a warning.
    static RichMarkup Parse(std::string_view input, RichMarkupOptions options);

    std::string Output;
    std::vector<SpriteTagInfo> Sprites;
    std::vector<HrefInfo> Links;
    std::vector<ImageTagInfo> Images;
};

} // namespace QEL::UI
