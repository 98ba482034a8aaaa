/*
 * Runs a layer of floating texts, each a clone of one hidden template with its own end time. The
 * static entry points get the layer through Provide, which opens it if needed, and then add one
 * text to m_Running. A screen text is positioned once, while a world text is projected through the
 * main camera again on each Update, so it stays on its point as the camera moves. Update also
 * removes and destroys the texts whose time is up.
 */
#include "game/storm/UIStormGameFloatText.h"

#include "engine/render/Camera.h"
#include "engine/scene/Destroy.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "net/time/GameTime.h"
#include "ui/helpers/Clones.h"
#include "ui/helpers/Geometry.h"
#include "ui/root/UICamera.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

UIStormGameFloatText::UIStormGameFloatText()
{
    // Provide checks that the layer is loaded straight after Show, so the load must finish within
    // that call or the text that opened the layer would be dropped.
    SyncLoad = true;
}

Ptr<UIStormGameFloatText> UIStormGameFloatText::Provide()
{
    Ptr<UIStormGameFloatText> layer = WndMgr::Get<UIStormGameFloatText>();
    if (!layer || !layer->IsLogicShown()) {
        layer = WndMgr::Show<UIStormGameFloatText>();
    }
    return layer && layer->IsLoaded() && layer->V ? layer : nullptr;
}

void UIStormGameFloatText::FloatTextWorldPos(const std::string& text, Vector3 worldPos, std::optional<TextStyle> style)
{
    if (const Ptr<UIStormGameFloatText> layer = Provide()) {
        layer->AddWorldText(text, worldPos, style);
    }
}

void UIStormGameFloatText::FloatTextScreenPos(const std::string& text, Vector2 screenPos,
                                              std::optional<TextStyle> style)
{
    if (const Ptr<UIStormGameFloatText> layer = Provide()) {
        layer->AddScreenText(text, screenPos, style);
    }
}

std::vector<Ref<Node>> UIStormGameFloatText::RunningTexts() const
{
    std::vector<Ref<Node>> texts;
    for (const auto& [node, data] : m_Running) {
        texts.push_back(node);
    }
    return texts;
}

void UIStormGameFloatText::OnLoad()
{
    V->GoTemplate->SetActive(false);
    m_Running.clear();
    m_Expired.clear();
    UpdateEnable = true;
}

Ref<Node> UIStormGameFloatText::StartText(const std::string& text, const std::optional<TextStyle>& style)
{
    const Ref<Node> clone = UIHelper::Clone(V->GoTemplate);
    clone->SetActive(true);
    const Ref<Node> label = clone->Find("Text");
    if (const Ref<Text> textComp = label ? label->GetComponent<Text>() : nullptr) {
        textComp->SetText(text);
        if (style) {
            textComp->SetFontSize(style->Size);
        }
    }
    return clone;
}

void UIStormGameFloatText::AddWorldText(const std::string& text, Vector3 worldPos,
                                        const std::optional<TextStyle>& style)
{
    const Ref<Node> clone = StartText(text, style);
    // The end time is on the game clock, the same one Update compares it with.
    const FloatData data{.IsWorld = true, .WorldPos = worldPos, .EndTime = GameTime::I().Time() + FloatDuration};
    m_Running.insert_or_assign(clone, data);
    // Placed at once, so that the text does not wait at the template's position for the next
    // Update.
    Place(clone, data);
}

void UIStormGameFloatText::AddScreenText(const std::string& text, Vector2 screenPos,
                                         const std::optional<TextStyle>& style)
{
    const Ref<Node> clone = StartText(text, style);
    const Vector2 scale = UIHelper::GetCanvasScreenScale(*this);
    if (RectTransform* rect = RectTransform::Of(*clone)) {
        // Screen pixels are scaled to canvas units: with a scale of 0.5, the point (200, 100)
        // becomes (100, 50).
        rect->SetAnchoredPosition({screenPos.x * scale.x, screenPos.y * scale.y});
    }
    m_Running.insert_or_assign(clone, FloatData{.IsWorld = false, .EndTime = GameTime::I().Time() + FloatDuration});
}

bool UIStormGameFloatText::Place(const Ref<Node>& text, const FloatData& data) const
{
    if (!data.IsWorld) {
        return true;
    }
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        return false;
    }
    const Vector3 screen = camera->WorldToScreenPoint(data.WorldPos);
    const RectTransform* parent = text->Parent() ? RectTransform::Of(*text->Parent()) : nullptr;
    const Ref<Camera> uiCamera = UICamera::Instance();
    const std::optional<Vector2> local =
        parent ? parent->ScreenToLocal({screen.x, screen.y}, uiCamera.Get()) : std::nullopt;
    // Without a parent rect or a converted point the text keeps its last position and still counts
    // as placed, so it lives until its end time.
    if (local) {
        text->SetLocalPosition({local->x, local->y, 0});
    }
    return true;
}

void UIStormGameFloatText::Update(float /*deltaTime*/)
{
    const std::int64_t now = GameTime::I().Time();
    for (const auto& [node, data] : m_Running) {
        // A node destroyed elsewhere is tested first, since Place dereferences it. A text started
        // at 10000 ends at 13000 and is removed by the first Update after that moment.
        if (!node || data.EndTime < now || !Place(node, data)) {
            m_Expired.push_back(node);
        }
    }
    // Removal waits for a second pass because erasing from m_Running while iterating over it could
    // invalidate the loop.
    for (const Ref<Node>& node : m_Expired) {
        m_Running.erase(node);
        if (node) {
            engine::Destroy(node);
        }
    }
    m_Expired.clear();
}

} // namespace Q7::ScriptGame
