#pragma once

#include "base/containers/OrderedMap.h"
#include "base/containers/OrderedSet.h"
#include "engine/scene/Component.h"
#include "ui/widgets/richtext/QELSpriteGraphic.h"

#include <functional>
#include <map>
#include <span>
#include <string>

namespace QEL::UI {

class QELRichText;
struct SpriteInforGroup;
struct SpriteTagInfo;

/// Sits above the rich texts of a window and gathers their sprites, sheet by sheet, for its sprite graphics to draw.
/// Main thread only.
class QELTextManager : public Component
{
public:
    static void RegisterType();

    /// A picture of any sheet that a manager has ever brought, or null. The first sheet with an id, and the first
    /// picture with a name, hold for the life of the process.
    static const SpriteInforGroup* FindGroup(int sheetId, const std::string& tag);

    /// Makes its sheets known to `FindGroup`. Enabling it does so too.
    void RegisterSheets() const;
    void IterateAllSpriteGrahpic(const std::function<void(QELSpriteGraphic&)>& visit) const;

    /// Replaces what a text shows from one sheet by those of `sprites` that belong to it, which may be none.
    void UpdateTextInfo(const QELRichText& text, int sheetId, std::span<const SpriteTagInfo> sprites);
    /// Hands the sheets that were updated to their graphics.
    void UpdateRenderIndexs();

protected:
    void OnEnable() override { RegisterSheets(); }

private:
    Ref<QELSpriteGraphic> GraphicOf(int sheetId) const;

    std::vector<Ref<QELSpriteGraphic>> m_spriteGraphics;
    /// By sheet, then by the instance id of the text.
    std::map<int, OrderedMap<int, MeshInfo>> m_graphicMeshInfo;
    OrderedSet<int> m_renderIndexs;
};

} // namespace QEL::UI
