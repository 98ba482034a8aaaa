#pragma once

#include "engine/ui/events/EventHandlers.h"
#include "ui/widgets/richtext/InlineImages.h"
#include "ui/widgets/richtext/RichMarkup.h"
#include "ui/widgets/text/QELText.h"

#include <cstdint>
#include <optional>
#include <set>

namespace QEL::UI {

class QELTextManager;

/// Raised with the link's name, its id and the screen position of the tap.
using HrefClickEvent = CallbackList<const std::string&, int, Vector2>;

/// A label that mixes words with sprites, emoji, loaded images and links; docs/widgets.md has the markup. Sprites and
/// emoji need a `QELTextManager` on its node or above. Main thread only.
class QELRichText : public QELText, public IPointerClickHandler
{
public:
    static void RegisterType();
    static const Regex& InputRegx() { return RichMarkup::TagPattern(); }

    /// The text as it is laid out, with its tags rewritten.
    std::string GetText() override;
    void SetText(std::string text) override;

    /// These colours are used while `KeepColor` is on, and last until the text changes.
    void SetSingleHrefUnderlineColor(int id, Color underlineColor);
    void ResetAllSingleHrefUnderlineColor();

    void OnPointerClick(PointerData& data) override;

    bool WithoutUnderLine = false;
    /// Links keep the text's colour, and show no brackets.
    bool KeepColor = false;
    HrefClickEvent OnHrefClick;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void FillMesh(UiVertexBuffer& buffer) override;

private:
    void LateUpdate() override;

    void Reparse();
    /// The first vertex of the placeholder at a position of the text; none if the layout cut it off.
    std::optional<int> PlaceholderAt(int index, const UiVertexBuffer& buffer);
    void PlaceSprites(const UiVertexBuffer& buffer);
    void PlaceImages(const UiVertexBuffer& buffer);
    void PlaceLinks(const UiVertexBuffer& buffer);
    void AddUnderlines(UiVertexBuffer& buffer);
    void UpdateSprite(std::span<const SpriteTagInfo> sprites);

    std::string m_BaseText;
    RichMarkup m_Markup;
    InlineImages m_Images;
    Ref<QELTextManager> m_inlineManager;
    /// The sheets from which the manager draws sprites for it.
    std::set<int> m_lastRenderIndexs;
    std::uint32_t m_PlacedAtPose = 0;
};

} // namespace QEL::UI
