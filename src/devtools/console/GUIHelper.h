#pragma once

#include "base/math/Color.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/object/Ptr.h"

#include <functional>
#include <string>

namespace engine {
class Texture2D;
} // namespace engine

namespace DebugConosle {

/// Drawing for the console's overlays, sized in fractions of the screen: W and H are its width and height in pixels
/// at the moment of the call, and rectangles start at its top-left corner. Main thread, in the GUI pass.
class GUIHelper
{
public:
    /// (x·W, y·H, widget·W, heiht·H).
    static base::Rect RatioRect(float x, float y, float widget, float heiht);
    /// The cell `index` of a grid filled row by row, cells 5 pixels apart; a count per row below 1 counts as 1.
    static base::Rect LayoutIndexRect(int index, int countPerRow, float itemRWidget, float itemRHeight, float startRX,
                                      float startRY);
    /// White text over its black shadow, 1.5 pixels right and down.
    static void PrintShadowedText(const std::string& text, base::Rect rect, float fontSize = 16);
    /// A word-wrapped text on black that scrolls; the skin's vertical scrollbar styles are as before afterwards.
    static void PrintScrollText(const std::string& text, base::Rect rect, base::Vector2& scrollPosition);
    /// A layout button in a background colour; `onClick` runs on a click, before the colour is put back.
    static void DrawButton(const std::string& label, const std::function<void()>& onClick, base::Color color,
                           float width = -1, float height = -1);
    /// A new texture of one colour.
    static base::Ptr<engine::Texture2D> MakeTex(int width, int height, base::Color col);
    /// Opaque black, of the screen's size at its first use; made once.
    static const base::Ptr<engine::Texture2D>& FullScreenBlackTex();
};

} // namespace DebugConosle
