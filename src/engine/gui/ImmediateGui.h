#pragma once

#include "base/math/Color.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/object/Ptr.h"
#include "engine/Fwd.h"
#include "engine/text/TextAnchor.h"

#include <functional>
#include <string_view>

namespace engine {

class Texture2D;

/// How one kind of element of the immediate-mode GUI looks. A copy is a new style; changing the skin's own changes
/// every later element of that kind.
struct GuiStyle
{
    float FontSize = 16;
    bool Bold = false;
    Color TextColor = Color::White;
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    bool WordWrap = false;
    /// 0 leaves the size to the layout.
    float FixedWidth = 0;
    float FixedHeight = 0;
    /// Drawn behind the element, tinted by the background colour; none draws the kind's own plain background.
    Ptr<Texture2D> NormalBackground;
    /// False for a style of text alone, as a new style is.
    bool HasBackground = true;
};

/// The styles of every kind of element.
struct GuiSkin
{
    GuiStyle Button{.TextColor = Color(0.95f, 0.95f, 0.95f, 1)};
    GuiStyle Label{.Alignment = TextAnchor::UpperLeft, .WordWrap = true};
    GuiStyle Box{.Alignment = TextAnchor::UpperCenter};
    GuiStyle ScrollView{.Alignment = TextAnchor::UpperLeft};
    GuiStyle VerticalScrollbar{.FixedWidth = 12};
    GuiStyle VerticalScrollbarThumb{.FixedWidth = 12};
};

/// An immediate-mode GUI for developer overlays: each frame, code in the components' GUI pass says what to show, and
/// the next drawing of a frame shows it over everything else. Positions are pixels from the screen's top-left corner.
/// A button answers true in the pass of the frame in which the finger that pressed it lifts. Fingers and the mouse both
/// work it; without a GL context it lays out and answers clicks, and draws nothing. Main thread only.
class ImmediateGui
{
public:
    static GuiSkin& Skin();
    /// Tints everything drawn after, text included.
    static Color& ContentColor();
    /// Tints the backgrounds of buttons and boxes drawn after.
    static Color& BackgroundColor();

    static void Label(Rect rect, std::string_view text, const GuiStyle& style);
    static void Box(Rect rect, std::string_view text, const GuiStyle& style);
    static bool Button(Rect rect, std::string_view text, const GuiStyle& style);

    /// Elements of the layout that follow stack downwards inside the rectangle.
    static void BeginArea(Rect rect);
    static void EndArea();
    /// A scrolling column of the layout's elements; answers the scroll position, which the caller keeps.
    static Vector2 BeginScrollView(Vector2 position, float width, float height, const GuiStyle& style);
    static void EndScrollView();

    /// Layout elements: they take the width of their area or scroll view, unless the style or the call fixes it.
    static bool LayoutButton(std::string_view text, const GuiStyle& style, float minHeight = 0, float width = -1,
                             float height = -1);
    static void LayoutBox(std::string_view text, const GuiStyle& style);

    /// Ends the frame; the frame loop calls it at the end of each. What a frame held is drawn over every later drawing
    /// of a frame, until another frame that holds elements ends.
    static void EndFrame();
    /// Forgets everything, the skin included; for tests.
    static void Reset();
};

} // namespace engine
