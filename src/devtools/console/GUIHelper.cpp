#include "devtools/console/GUIHelper.h"

#include "engine/gui/ImmediateGui.h"
#include "engine/host/Screen.h"
#include "engine/render/Texture2D.h"

#include <cmath>

namespace DebugConosle {

using base::Rect;
using engine::GuiStyle;
using engine::ImmediateGui;

namespace {

float Width()
{
    return static_cast<float>(engine::Screen::Width());
}

float Height()
{
    return static_cast<float>(engine::Screen::Height());
}

} // namespace

Rect GUIHelper::RatioRect(float x, float y, float widget, float heiht)
{
    return {x * Width(), y * Height(), widget * Width(), heiht * Height()};
}

Rect GUIHelper::LayoutIndexRect(int index, int countPerRow, float itemRWidget, float itemRHeight, float startRX,
                                float startRY)
{
    const int perRow = std::max(countPerRow, 1);
    const float width = std::trunc(Width() * itemRWidget);
    const float height = std::trunc(Height() * itemRHeight);
    const float left = std::trunc(Width() * startRX);
    const float top = std::trunc(Height() * startRY);
    const auto column = static_cast<float>(index % perRow);
    const auto row = static_cast<float>(index / perRow);
    return {left + (width + 5) * column, top + (height + 5) * row, width, height};
}

void GUIHelper::PrintShadowedText(const std::string& text, Rect rect, float fontSize)
{
    GuiStyle style = ImmediateGui::Skin().Label;
    style.FontSize = fontSize;
    ImmediateGui::ContentColor() = base::Color::White;
    style.TextColor = base::Color::Black;
    ImmediateGui::Label({rect.x + 1.5f, rect.y + 1.5f, rect.width, rect.height}, text, style);
    style.TextColor = base::Color::White;
    ImmediateGui::Label(rect, text, style);
}

void GUIHelper::PrintScrollText(const std::string& text, Rect rect, base::Vector2& scrollPosition)
{
    engine::GuiSkin& skin = ImmediateGui::Skin();
    ImmediateGui::BeginArea(rect);
    GuiStyle view = skin.ScrollView;
    view.Alignment = engine::TextAnchor::UpperLeft;
    GuiStyle box = skin.Box;
    box.WordWrap = true;
    box.Alignment = engine::TextAnchor::MiddleLeft;
    box.FontSize = 23;
    box.NormalBackground = FullScreenBlackTex();
    const GuiStyle bar = skin.VerticalScrollbar;
    const GuiStyle thumb = skin.VerticalScrollbarThumb;
    skin.VerticalScrollbar.FixedWidth = 0.05f * Width();
    skin.VerticalScrollbarThumb.FixedWidth = 0.05f * Width();
    scrollPosition = ImmediateGui::BeginScrollView(scrollPosition, rect.width, rect.height, view);
    ImmediateGui::LayoutBox(text, box);
    ImmediateGui::EndScrollView();
    ImmediateGui::EndArea();
    skin.VerticalScrollbar = bar;
    skin.VerticalScrollbarThumb = thumb;
}

void GUIHelper::DrawButton(const std::string& label, const std::function<void()>& onClick, base::Color color,
                           float width, float height)
{
    base::Color& background = ImmediateGui::BackgroundColor();
    const base::Color kept = background;
    background = color;
    if (ImmediateGui::LayoutButton(label, ImmediateGui::Skin().Button, 0, width, height) && onClick) {
        onClick();
    }
    background = kept;
}

base::Ptr<engine::Texture2D> GUIHelper::MakeTex(int width, int height, base::Color col)
{
    const auto texture = base::New<engine::Texture2D>(std::max(width, 1), std::max(height, 1));
    texture->Fill(base::Color32(col));
    return texture;
}

const base::Ptr<engine::Texture2D>& GUIHelper::FullScreenBlackTex()
{
    // Kept to the end of the process, like the screen it covers.
    static const auto& black = *new base::Ptr<engine::Texture2D>(
        MakeTex(engine::Screen::Width(), engine::Screen::Height(), base::Color::Black));
    return black;
}

} // namespace DebugConosle
