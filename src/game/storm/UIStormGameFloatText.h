#pragma once

#include "base/containers/OrderedMap.h"
#include "game/Fwd.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Q7::ScriptGame {

struct UIStormGameFloatTextView : UIView
{
    UIStormGameFloatTextView() : UIView("StormGame/UIStormGameFloatText") {}

    /// A text object with a child "Text"; each floating text is a copy of it.
    UIBind<Node> GoTemplate{this, "Template", false};
};

/// A layer of short floating texts at a world or a screen position, each gone after three seconds of game time. Any
/// motion within them comes from the template. Main thread only.
///
///     UIStormGameFloatText::FloatTextWorldPos("<color=#4adc96>+8</color>", canteen + Vector3(0, 2.5F, 0));
class UIStormGameFloatText final : public UIWndOf<UIStormGameFloatTextView>
{
public:
    static constexpr std::int64_t FloatDuration = 3000;

    struct FloatData
    {
        bool IsWorld = false;
        Vector3 WorldPos;
        std::int64_t EndTime = 0;
    };

    struct TextStyle
    {
        int Size = 0;
    };

    UIStormGameFloatText();

    /// Open the layer, or take the open one, and start one text; nothing when the layer cannot be opened.
    static void FloatTextWorldPos(const std::string& text, Vector3 worldPos, std::optional<TextStyle> style = {});
    static void FloatTextScreenPos(const std::string& text, Vector2 screenPos, std::optional<TextStyle> style = {});

    std::vector<Ref<Node>> RunningTexts() const;

private:
    static Ptr<UIStormGameFloatText> Provide();
    void OnLoad() override;
    void Update(float deltaTime) override;
    Ref<Node> StartText(const std::string& text, const std::optional<TextStyle>& style);
    void AddWorldText(const std::string& text, Vector3 worldPos, const std::optional<TextStyle>& style);
    void AddScreenText(const std::string& text, Vector2 screenPos, const std::optional<TextStyle>& style);
    /// False for a world text without a main camera.
    bool Place(const Ref<Node>& text, const FloatData& data) const;

    OrderedMap<Ref<Node>, FloatData> m_Running;
    std::vector<Ref<Node>> m_Expired;
};

} // namespace Q7::ScriptGame
