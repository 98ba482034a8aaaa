/*
 * Reads and writes one property of a node as a Vector4, whichever component holds it. ReadProperty
 * and WriteProperty pick the accessor by property, and the helpers above them look for the
 * component on each call, so nothing is cached. Reading and writing choose components in the same
 * order, so a value that was read goes back to where it came from. A new property needs a case in
 * both switches, and in ChannelCount unless it has three channels.
 */
#include "engine/animation/NodeProperty.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {
namespace {

constexpr std::string_view kColorName = "_Color";

Color ColorOf(const Node& node)
{
    if (const Ref<Graphic> graphic = node.GetComponent<Graphic>()) {
        return graphic->GetColor();
    }
    // The renderer's own property block comes before the material, because SetColor writes there.
    // White stands in when neither has a colour.
    const Ref<Renderer> renderer = node.GetComponent<Renderer>();
    if (renderer && renderer->GetPropertyBlock().HasProperty(kColorName)) {
        return renderer->GetPropertyBlock().GetColor(kColorName);
    }
    return renderer && renderer->SharedMaterial() ? renderer->SharedMaterial()->MainColor() : Color::White;
}

void SetColor(Node& node, Color color)
{
    if (const Ref<Graphic> graphic = node.GetComponent<Graphic>()) {
        graphic->SetColor(color);
    } else if (const Ref<Renderer> renderer = node.GetComponent<Renderer>()) {
        // Setting the colour in the property block leaves the shared material, and so the other
        // renderers that use it, unchanged.
        renderer->EditPropertyBlock().SetColor(kColorName, color);
    }
}

float AlphaOf(const Node& node)
{
    // A canvas group hides the colour's alpha: with a group at 0.5 and a graphic at 0.8 this gives
    // 0.5, and SetAlpha changes only the group.
    const Ref<CanvasGroup> group = node.GetComponent<CanvasGroup>();
    return group ? group->Alpha() : ColorOf(node).a;
}

void SetAlpha(Node& node, float alpha)
{
    if (const Ref<CanvasGroup> group = node.GetComponent<CanvasGroup>()) {
        group->SetAlpha(alpha);
    } else {
        // The colour is read first so that red, green and blue stay as they are. For a renderer
        // without a colour in its block, this copies the material's colour into the block.
        SetColor(node, ColorOf(node).WithAlpha(alpha));
    }
}

// The getter comes in as a member pointer, so one null check serves both rectangle properties.
Vector4 ReadRect(const Node& node, Vector2 (RectTransform::*get)() const)
{
    const RectTransform* rect = RectTransform::Of(node);
    return rect ? Vector4(Vector3((rect->*get)())) : Vector4::Zero;
}

void WriteRect(Node& node, void (RectTransform::*set)(Vector2), Vector4 value)
{
    if (RectTransform* rect = RectTransform::Of(node)) {
        (rect->*set)(value.XY());
    }
}

} // namespace

// KeyedCurve::FindFault holds keys to this count: a Color key has five numbers, the time and four
// channels, unless it gives one value for all.
int ChannelCount(NodeProperty property)
{
    switch (property) {
    case NodeProperty::Alpha:
    case NodeProperty::Active:
        return 1;
    case NodeProperty::AnchoredPosition:
    case NodeProperty::SizeDelta:
        return 2;
    case NodeProperty::Color:
        return 4;
    default:
        return 3;
    }
}

Vector4 ReadProperty(const Node& node, NodeProperty property)
{
    switch (property) {
    case NodeProperty::Position:
        return Vector4(node.LocalPosition());
    case NodeProperty::Rotation:
        return Vector4(node.LocalRotation().EulerAngles());
    case NodeProperty::Scale:
        return Vector4(node.LocalScale());
    case NodeProperty::WorldPosition:
        return Vector4(node.Position());
    case NodeProperty::AnchoredPosition:
        return ReadRect(node, &RectTransform::AnchoredPosition);
    case NodeProperty::SizeDelta:
        return ReadRect(node, &RectTransform::SizeDelta);
    case NodeProperty::Color:
        return ColorOf(node).ToVector4();
    case NodeProperty::Alpha:
        return {AlphaOf(node), 0, 0, 0};
    case NodeProperty::Active:
        return {node.ActiveSelf() ? 1.0f : 0.0f, 0, 0, 0};
    }
    // Reached only by a number that is not one of the enumerators.
    return Vector4::Zero;
}

void WriteProperty(Node& node, NodeProperty property, Vector4 value)
{
    switch (property) {
    case NodeProperty::Position:
        return node.SetLocalPosition(value.XYZ());
    case NodeProperty::Rotation:
        // Channels hold Euler degrees, so the quaternion is built anew on each write.
        return node.SetLocalRotation(Quaternion::Euler(value.XYZ()));
    case NodeProperty::Scale:
        return node.SetLocalScale(value.XYZ());
    case NodeProperty::WorldPosition:
        return node.SetPosition(value.XYZ());
    case NodeProperty::AnchoredPosition:
        return WriteRect(node, &RectTransform::SetAnchoredPosition, value);
    case NodeProperty::SizeDelta:
        return WriteRect(node, &RectTransform::SetSizeDelta, value);
    case NodeProperty::Color:
        return SetColor(node, Color(value));
    case NodeProperty::Alpha:
        return SetAlpha(node, value.x);
    case NodeProperty::Active:
        return node.SetActive(value.x >= 0.5f);
    }
}

} // namespace engine
