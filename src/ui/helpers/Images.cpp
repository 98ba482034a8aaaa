/*
 * Loads sprites into images and switches images and buttons between normal and grey. Loads may
 * arrive in another order than they were asked for, so each request draws a ticket from a shared
 * table, and on arrival only the holder of the image's latest ticket may show its sprite. The
 * callback and the awaitable forms of SetImage use the same table and therefore overtake each
 * other correctly.
 */
#include "ui/helpers/Images.h"

#include "base/object/Immortal.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/Sprite.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/helpers/Nodes.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/widgets/images/QELImage.h"

#include <unordered_map>

namespace QEL::UI::UIHelper {
namespace {

/// Knows, for each image with a load under way, which load was asked for last.
class PendingLoads
{
public:
    using Ticket = std::uint64_t;

    // The newer ticket replaces the older one. If load 1 arrives while 2 is awaited, it is refused
    // and the entry stays; if 2 arrives first, the entry is gone and 1 finds nothing.
    Ticket Begin(const Ref<Image>& image) { return m_Latest[image] = ++m_LastTicket; }
    void Abandon(const Ref<Image>& image) { m_Latest.erase(image); }

    /// Whether the load that has ended is still the one that the image waits for.
    bool End(const Ref<Image>& image, Ticket ticket)
    {
        const auto found = m_Latest.find(image);
        if (found == m_Latest.end() || found->second != ticket) {
            return false;
        }
        m_Latest.erase(found);
        // The image may have been destroyed during the load; its entry is removed all the same.
        return static_cast<bool>(image);
    }

private:
    std::unordered_map<Ref<Image>, Ticket> m_Latest;
    // One counter serves all images, so a number is not given out again after its entry is erased.
    Ticket m_LastTicket = 0;
};

PendingLoads& Loads()
{
    return Immortal<PendingLoads>();
}

void ShowSprite(const Ref<Image>& image, const Ptr<Sprite>& sprite)
{
    // A null sprite goes the plain way even for a QELImage, so SetValidSprite is only given a
    // sprite.
    if (const Ref<QELImage> extended = image.As<QELImage>(); extended && sprite) {
        extended->SetValidSprite(sprite);
    } else {
        image->SetSprite(sprite);
    }
}

Ref<Image> ImageAt(const Ref<Node>& node, std::string_view childPath)
{
    Ref<Image> image = GetComponent<Image>(node, childPath);
    if (!image) {
        D::Error("[UIHelper] Text component on {0} not found", childPath);
    }
    return image;
}

std::string QuadTag(std::string_view name, int size, float width, Vector2 offset)
{
    return Format("<quad name={0} size={1} width={2} offsetX={3} offsetY={4}>", name, size, width, offset.x, offset.y);
}

} // namespace

void SetImage(const Ref<Image>& image, const std::string& assetPath, bool async)
{
    if (image && assetPath.empty()) {
        // Without this, a load still under way would put its sprite into the image just cleared.
        Loads().Abandon(image);
        image->SetSprite(nullptr);
    }
    SetImage(image, assetPath, ImageCallback(), async);
}

void SetImage(const Ref<Image>& image, int displayKey, bool async)
{
    SetImage(image, ToDisplayKeyAssetPath(displayKey), async);
}

void SetImage(const Ref<Image>& image, const std::string& assetPath, const ImageCallback& callback, bool async)
{
    // Unlike the overload without a callback, an empty path here leaves the sprite and any pending
    // load alone, and the callback is not called.
    if (!image || assetPath.empty()) {
        return;
    }
    // The ticket is drawn before the load starts, so that a sprite arriving within the call
    // already finds its entry.
    const auto onArrival = [image, callback, ticket = Loads().Begin(image)](const Ptr<Sprite>& sprite) {
        if (Loads().End(image, ticket)) {
            ShowSprite(image, sprite);
        }
        // Called for overtaken loads too, so the callback cannot take it that its own sprite is
        // showing, or that the image still exists.
        callback(image);
    };
    ResourceMgr::LoadSprite(assetPath, onArrival, async);
}

void SetImage(const Ref<Node>& node, std::string_view childPath, const std::string& assetPath)
{
    SetImage(ImageAt(node, childPath), assetPath);
}

void SetImage(const Ref<Node>& node, std::string_view childPath, const std::string& assetPath,
              const ImageCallback& callback, bool async)
{
    SetImage(ImageAt(node, childPath), assetPath, callback, async);
}

// The arguments are held by value, since the task goes on after the caller's own may be gone. An
// empty path skips the load and clears the image through the same ticket check.
Task<> SetImage(Ref<Image> image, std::string assetPath, CancellationToken token)
{
    const PendingLoads::Ticket ticket = Loads().Begin(image);
    Ptr<Sprite> sprite;
    if (!assetPath.empty()) {
        sprite = co_await ResourceMgr::LoadResourceAsync<Sprite>(assetPath);
    }
    // End comes first, so that a cancelled load also removes its entry.
    if (Loads().End(image, ticket) && !token.IsCancelled()) {
        ShowSprite(image, sprite);
    }
}

Task<> SetImage(const Ref<Image>& image, int displayKey, const CancellationToken& token)
{
    return SetImage(image, ToDisplayKeyAssetPath(displayKey), token);
}

void SetRawImage(const Ref<RawImage>& image, const std::string& assetPath, bool async)
{
    ResourceMgr::LoadImage(image, assetPath, async);
}

void SetImageNativeSize(const Ref<Image>& image, float scaleRatio)
{
    // Does nothing until a sprite is there, so after an asynchronous load it belongs in the
    // callback. A sprite of 200 by 100 pixels with 2 pixels per unit and a ratio of 1.5 becomes
    // 150 by 75.
    if (image && image->ActiveSprite()) {
        image->GetRectTransform().SetFixedSize(image->ActiveSprite()->Area.Size() / image->PixelsPerUnit() *
                                               scaleRatio);
        image->SetAllDirty();
    }
}

std::string GetImageInTextString(std::string_view path, int size, float width)
{
    return QuadTag(path, size, width, Vector2::Zero);
}

std::string GetImageInTextString(int displayKey, int size, float width)
{
    return GetImageInTextString(displayKey, size, Vector2::Zero, width);
}

std::string GetImageInTextString(int displayKey, int size, Vector2 picOffset, float width)
{
    return QuadTag(std::to_string(displayKey), size, width, picOffset);
}

void SetButtonEnabled(const Ref<Selectable>& button, bool enabled)
{
    button->SetEnabled(enabled);
    // The listener is a component with a switch of its own, and it is set along with the button's.
    if (const auto listener = button->GetNode()->GetComponent<EventTriggerListener>()) {
        listener->SetEnabled(enabled);
    }
    // A target graphic that is not an Image keeps its look.
    if (const Ref<Image> image = button->TargetGraphic().As<Image>()) {
        (enabled ? SetSpriteNormal : SetSpriteGrey)(image);
    }
}

void SetSpriteNormal(const Ref<Image>& image)
{
    if (const Ref<QELImage> extended = image.As<QELImage>()) {
        extended->SetGrey(false);
    } else {
        // A plain Image has no grey state of its own, so the static helper of QELImage handles it.
        QELImage::SetSpriteNormal(image);
    }
}

void SetSpriteGrey(const Ref<Image>& image)
{
    if (const Ref<QELImage> extended = image.As<QELImage>()) {
        extended->SetGrey(true);
    } else {
        QELImage::SetSpriteGrey(image);
    }
}

void SetItemGrey(const Ref<Node>& item, bool grey)
{
    // Reaches QELImage components only; plain images below the node are left as they are.
    for (const Ref<QELImage>& image : item->GetComponentsInChildren<QELImage>()) {
        image->SetGrey(grey);
    }
}

void SetGameObjectGrey(const Ref<Node>& node, bool grey)
{
    // Accepts a null node, which SetItemGrey does not.
    if (node) {
        SetItemGrey(node, grey);
    }
}

} // namespace QEL::UI::UIHelper
