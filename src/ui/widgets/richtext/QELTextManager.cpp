/*
 * Collects the sprite quads of many rich texts and merges them into one mesh for each sheet. A
 * text reports through `UpdateTextInfo`, which stores its quads under the sheet and the text's id
 * and marks the sheet; `UpdateRenderIndexs` then merges the marked sheets and passes them on, so
 * it must follow the updates. Separately, all managers share one index of pictures, filled by
 * `RegisterSheets` and read by `FindGroup`.
 */
#include "ui/widgets/richtext/QELTextManager.h"

#include "base/object/Immortal.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/widgets/richtext/QELRichText.h"
#include "ui/widgets/richtext/QELSpriteAsset.h"

namespace QEL::UI {

namespace {

using Sheets = std::map<int, std::map<std::string, SpriteInforGroup>>;

Sheets& IndexSpriteInfo()
{
    return Immortal<Sheets>();
}

/// A sprite fades with its text, but is not tinted by it.
std::array<UiVertex, 4> QuadOf(const SpriteTagInfo& sprite, const Node& drawer, float alpha)
{
    std::array<UiVertex, 4> quad;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        // Positions arrive in world space, as the text and the drawer are different nodes, and are
        // brought into the drawer's space here.
        quad[i] = {drawer.InverseTransformPoint(sprite.Pos[i]), Color::White.WithAlpha(alpha), sprite.UVs[i]};
    }
    return quad;
}

} // namespace

void QELTextManager::RegisterType()
{
    Reflect<QELTextManager, Component>("QELTextManager").Field("SpriteGraphics", &QELTextManager::m_spriteGraphics);
}

const SpriteInforGroup* QELTextManager::FindGroup(int sheetId, const std::string& tag)
{
    // Looked up with `find`, as `[]` would add an empty sheet and make `RegisterSheets` skip the
    // real one.
    const auto sheet = IndexSpriteInfo().find(sheetId);
    return sheet != IndexSpriteInfo().end() && sheet->second.contains(tag) ? &sheet->second.at(tag) : nullptr;
}

void QELTextManager::RegisterSheets() const
{
    IterateAllSpriteGrahpic([](const QELSpriteGraphic& graphic) {
        const Ptr<QELSpriteAsset>& sheet = graphic.MQELSpriteAsset;
        if (!sheet || IndexSpriteInfo().contains(sheet->Id)) {
            return;
        }
        auto& groups = IndexSpriteInfo()[sheet->Id];
        for (const SpriteInforGroup& group : sheet->ListSpriteGroup) {
            // A picture without frames stays unknown, so a group from `FindGroup` has at least
            // one.
            if (!group.ListSpriteInfor.empty()) {
                // Stores a copy that is not erased later, so pointers from `FindGroup` stay valid.
                groups.emplace(group.Tag, group);
            }
        }
    });
}

void QELTextManager::IterateAllSpriteGrahpic(const std::function<void(QELSpriteGraphic&)>& visit) const
{
    for (const Ref<QELSpriteGraphic>& graphic : m_spriteGraphics) {
        if (graphic && visit) {
            visit(*graphic);
        }
    }
}

void QELTextManager::UpdateTextInfo(const QELRichText& text, int sheetId, std::span<const SpriteTagInfo> sprites)
{
    // A sheet without a graphic records nothing, but a withdrawal still goes, and the sheet is merged anew.
    const Ref<QELSpriteGraphic> graphic = GraphicOf(sheetId);
    MeshInfo quads;
    for (const SpriteTagInfo& sprite : sprites) {
        if (graphic && sprite.Id == sheetId) {
            quads.push_back(QuadOf(sprite, *graphic->GetNode(), text.GetColor().a));
        }
    }
    if (quads.empty()) {
        m_graphicMeshInfo[sheetId].erase(text.InstanceId());
    } else {
        m_graphicMeshInfo[sheetId][text.InstanceId()] = std::move(quads);
    }
    m_renderIndexs.insert(sheetId);
}

void QELTextManager::UpdateRenderIndexs()
{
    for (const int sheetId : std::exchange(m_renderIndexs, {})) {
        MeshInfo merged;
        // The mesh is merged from the stored quads of all texts: with 2 from one text and 3 from
        // another it has 5, and 3 after the first withdraws.
        for (const auto& [text, quads] : m_graphicMeshInfo[sheetId]) {
            merged.insert(merged.end(), quads.begin(), quads.end());
        }
        if (const Ref<QELSpriteGraphic> graphic = GraphicOf(sheetId)) {
            graphic->SetMeshInfo(std::move(merged));
        }
    }
}

Ref<QELSpriteGraphic> QELTextManager::GraphicOf(int sheetId) const
{
    const auto found = std::ranges::find_if(m_spriteGraphics, [sheetId](const Ref<QELSpriteGraphic>& graphic) {
        // If two graphics carry the same sheet id, the first in the list gets the quads.
        return graphic && graphic->MQELSpriteAsset && graphic->MQELSpriteAsset->Id == sheetId;
    });
    return found != m_spriteGraphics.end() ? *found : nullptr;
}

} // namespace QEL::UI
