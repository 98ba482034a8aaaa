/*
 * Turns marked-up text into a label and puts sprites, loaded images, click boxes and underlines
 * where the layout left room for them. `Reparse` reads the raw text in `m_BaseText` into
 * `m_Markup`; each mesh build then looks up the tags' character positions in the finished layout.
 * Sprites go as world positions to the manager, whose graphics draw them, while images are
 * children of the text and underlines join its own mesh. Clicks are tested against the boxes of
 * the last mesh build. `GetText` gives the rewritten text, so the raw one is read through
 * `QELText::GetText`.
 */
#include "ui/widgets/richtext/QELRichText.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/events/PointerData.h"
#include "engine/ui/graphics/UiVertexBuffer.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/widgets/richtext/QELTextManager.h"

#include <algorithm>

namespace QEL::UI {

namespace {

constexpr int kCorners = 4;
constexpr int kBottomLeft = 3;
constexpr float kUnderlineShareOfFont = 0.2f;

Rect BoxAround(std::span<const UiVertex> vertices)
{
    // `vertices` must not be empty; `BoxesOf` checks this before it calls.
    Vector2 min = vertices.front().Position.XY();
    Vector2 max = min;
    for (const UiVertex& vertex : vertices) {
        min = Vector2::Min(min, vertex.Position.XY());
        max = Vector2::Max(max, vertex.Position.XY());
    }
    return {min, max - min};
}

/// One box for each line on which some of the link is drawn.
std::vector<Rect> BoxesOf(const HrefInfo& link, const TextGenerator& layout, const UiVertexBuffer& buffer)
{
    const auto vertexAt = [&](int index) {
        // Clamping to the link leaves a line outside it with `first == end`, and so without a box.
        // With one quad per character, all visible, a link from 3 to 10 and lines starting at 0
        // and 6 give the vertex ranges 12 to 24 and 24 to 40.
        const int visible = std::clamp(index, link.StartIndex, link.EndIndex);
        const int quad = layout.Characters()[std::min(visible, layout.VisibleCharacterCount())].Quad;
        return std::min(quad * kCorners, buffer.VertexCount());
    };
    std::vector<Rect> boxes;
    for (int line = 0; line < layout.LineCount(); ++line) {
        const int first = vertexAt(layout.Lines()[line].FirstCharacter);
        const int end =
            vertexAt(line + 1 < layout.LineCount() ? layout.Lines()[line + 1].FirstCharacter : link.EndIndex);
        if (first < end) {
            boxes.push_back(BoxAround(buffer.Vertices().subspan(first, end - first)));
        }
    }
    return boxes;
}

} // namespace

void QELRichText::RegisterType()
{
    Reflect<QELRichText, QELText>("QELRichText")
        .Field("KeepColor", &QELRichText::KeepColor)
        .Field("WithoutUnderLine", &QELRichText::WithoutUnderLine);
}

std::string QELRichText::GetText()
{
    // Catches a raw text that changed without passing through `SetText`.
    if (Assign(m_BaseText, QELText::GetText())) {
        Reparse();
    }
    return m_Markup.Output;
}

void QELRichText::SetText(std::string text)
{
    const std::string shown = QELText::GetText();
    if (text.empty() && shown.empty()) {
        return;
    }
    if (text.empty()) {
        QELText::SetText(std::move(text));
    } else if (text != shown) {
        QELText::SetText(std::move(text));
        SetLayoutDirty();
    }
    m_BaseText = QELText::GetText();
    // An unchanged text is parsed again as well, which takes in a new `KeepColor` and drops the
    // underline colours set on single links.
    Reparse();
    SetVerticesDirty();
}

void QELRichText::SetSingleHrefUnderlineColor(int id, Color underlineColor)
{
    if (const auto link = std::ranges::find(m_Markup.Links, id, &HrefInfo::Id); link != m_Markup.Links.end()) {
        link->UnderlineColor = underlineColor;
        SetVerticesDirty();
    }
}

void QELRichText::ResetAllSingleHrefUnderlineColor()
{
    for (HrefInfo& link : m_Markup.Links) {
        // Clear stands for no colour of its own; `AddUnderlines` then takes the text's.
        link.UnderlineColor = Color::Clear;
    }
    SetVerticesDirty();
}

void QELRichText::OnPointerClick(PointerData& data)
{
    const std::optional<Vector2> point = GetRectTransform().ScreenToLocal(data.Position, data.PressCamera().Get());
    const auto isHit = [&point](const Rect& box) { return point && box.Contains(*point); };
    for (const HrefInfo& link : m_Markup.Links) {
        if (std::ranges::any_of(link.Boxes, isHit)) {
            // A copy of the name, as a handler may set another text.
            OnHrefClick(std::string(link.Name), link.Id, data.Position);
            // The handler may have replaced the links, so the loop must not go on.
            return;
        }
    }
}

void QELRichText::OnEnable()
{
    QELText::OnEnable();
    SetRichText(true);
    Reparse();
}

void QELRichText::OnDisable()
{
    QELText::OnDisable();
    // The sprites are drawn by the manager's graphics and would stay on screen without this
    // withdrawal.
    UpdateSprite({});
}

void QELRichText::OnDestroy()
{
    m_Images.DestroyAll();
}

void QELRichText::Start()
{
    if (!m_inlineManager) {
        // It may have been put under one since it was enabled.
        Reparse();
        SetAllDirty();
    }
}

void QELRichText::FillMesh(UiVertexBuffer& buffer)
{
    // The layout must exist before the tags are placed. Underlines come last: they need the links'
    // boxes, and appending them leaves the earlier vertex numbers as they were.
    QELText::FillMesh(buffer);
    PlaceSprites(buffer);
    PlaceImages(buffer);
    PlaceLinks(buffer);
    if (!WithoutUnderLine && !m_Markup.Links.empty()) {
        AddUnderlines(buffer);
    }
}

void QELRichText::LateUpdate()
{
    // Its sprites are drawn by another node, so they do not move with it by themselves.
    if (!m_lastRenderIndexs.empty() && m_PlacedAtPose != GetNode()->PoseVersion()) {
        SetVerticesDirty();
    }
}

void QELRichText::Reparse()
{
    // Once found, the manager is kept; until then each parse looks for it again.
    if (!m_inlineManager) {
        m_inlineManager = GetNode()->GetComponentInParent<QELTextManager>(true);
    }
    if (m_inlineManager) {
        // This comes before the parse so that `FindGroup` already knows the sheets.
        m_inlineManager->RegisterSheets();
    }
    m_Markup = RichMarkup::Parse(m_BaseText, {.HasSprites = !!m_inlineManager, .KeepColor = KeepColor});
}

std::optional<int> QELRichText::PlaceholderAt(int index, const UiVertexBuffer& buffer)
{
    if (index >= Generator().VisibleCharacterCount()) {
        return std::nullopt;
    }
    // Quad 5 covers vertices 20 to 23, so the buffer must hold at least 24; otherwise the
    // placeholder counts as cut off.
    const int first = Generator().Characters()[index].Quad * kCorners;
    return first + kCorners <= buffer.VertexCount() ? std::optional(first) : std::nullopt;
}

void QELRichText::PlaceSprites(const UiVertexBuffer& buffer)
{
    std::vector<SpriteTagInfo> shown;
    for (SpriteTagInfo sprite : m_Markup.Sprites) {
        if (const std::optional<int> first = PlaceholderAt(sprite.Index, buffer)) {
            for (int corner = 0; corner < kCorners; ++corner) {
                const Vector3 local = buffer.Vertex(*first + corner).Position;
                // The offset is in world units: a scaled or turned text moves its sprites by the same amount.
                sprite.Pos[corner] = GetNode()->TransformPoint(local) + Vector3(sprite.Offset, 0);
            }
            shown.push_back(std::move(sprite));
        }
    }
    m_PlacedAtPose = GetNode()->PoseVersion();
    // Called with an empty list too, which withdraws the sprites of the last build.
    UpdateSprite(shown);
}

void QELRichText::PlaceImages(const UiVertexBuffer& buffer)
{
    m_Images.Show(*this, m_Markup.Images);
    for (std::size_t i = 0; i < m_Markup.Images.size(); ++i) {
        const std::optional<int> first = PlaceholderAt(m_Markup.Images[i].Index, buffer);
        m_Images.Place(i, first ? std::optional(buffer.Vertex(*first + kBottomLeft).Position.XY()) : std::nullopt);
    }
}

void QELRichText::PlaceLinks(const UiVertexBuffer& buffer)
{
    for (HrefInfo& link : m_Markup.Links) {
        link.Boxes = BoxesOf(link, Generator(), buffer);
    }
}

void QELRichText::AddUnderlines(UiVertexBuffer& buffer)
{
    // The line is a stretched underscore, so that it needs no texture but the font's.
    TextSettings settings = GenerationSettings(GetRectTransform().Size());
    // A rectangle too low for a line must not drop the underscore, as its vertices are read below.
    settings.VerticalOverflow = VerticalWrap::Overflow;
    TextGenerator underscore;
    underscore.Populate("_", settings);
    const Vector2 topLeft = underscore.Vertices().at(0).Uv;
    const Vector2 bottomRight = underscore.Vertices().at(2).Uv;
    // Both ends of the quad sample the middle column of the glyph, so its edges are not stretched
    // along with it.
    const float middle = (topLeft.x + bottomRight.x) / 2;

    const float height = kUnderlineShareOfFont * static_cast<float>(FontSize());
    for (const HrefInfo& link : m_Markup.Links) {
        const Color own = link.UnderlineColor == Color::Clear ? GetColor() : link.UnderlineColor;
        const Color32 color = KeepColor ? Color32(own) : RichMarkup::kLinkColor;
        for (const Rect& box : link.Boxes) {
            buffer.AddQuad(box.Min(), box.Min() + Vector2(box.width, height), color, {middle, bottomRight.y},
                           {middle, topLeft.y});
        }
    }
}

void QELRichText::UpdateSprite(std::span<const SpriteTagInfo> sprites)
{
    // Starts from the sheets of the last call: if those were 1 and 2 and the sprites now use just
    // 2, sheet 1 is still updated, with none, and so cleared of this text.
    std::set<int> affected = std::exchange(m_lastRenderIndexs, {});
    if (!m_inlineManager) {
        return;
    }
    for (const SpriteTagInfo& sprite : sprites) {
        m_lastRenderIndexs.insert(sprite.Id);
        affected.insert(sprite.Id);
    }
    for (const int sheetId : affected) {
        m_inlineManager->UpdateTextInfo(*this, sheetId, sprites);
    }
    m_inlineManager->UpdateRenderIndexs();
}

} // namespace QEL::UI
