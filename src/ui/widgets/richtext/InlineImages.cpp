/*
 * Keeps a pool of child images in step with the image tags of a text. `Show` grows the pool, sizes
 * the images and loads their pictures; `Place` then positions them from the layout, so `Show` has
 * to run first. Entries remember their path, which keeps an unchanged picture from being loaded
 * again at every rebuild.
 */
#include "ui/widgets/richtext/InlineImages.h"

#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/helpers/Images.h"

namespace QEL::UI {

void InlineImages::Show(const Text& owner, std::span<const ImageTagInfo> tags)
{
    Provide(owner.GetNode(), tags.size());
    for (std::size_t i = 0; i < m_ImagesPool.size(); ++i) {
        ImageStructData& entry = m_ImagesPool[i];
        const ImageTagInfo tag = i < tags.size() ? tags[i] : ImageTagInfo{};
        // A spare's path is emptied here too, so a picture that comes back later is loaded anew.
        const bool isNewPicture = std::exchange(entry.Path, tag.Path) != tag.Path;
        if (tag.Path.empty()) {
            entry.Image->SetEnabled(false);
            continue;
        }
        const float size = tag.Size > 0 ? tag.Size : static_cast<float>(owner.FontSize());
        entry.Image->GetRectTransform().SetFixedSize({size, size});
        entry.Offset = tag.Offset;
        if (isNewPicture) {
            UIHelper::SetImage(entry.Image, tag.Path);
        }
    }
}

void InlineImages::Place(std::size_t index, std::optional<Vector2> bottomLeft)
{
    const ImageStructData& entry = m_ImagesPool.at(index);
    entry.Image->SetEnabled(bottomLeft && !entry.Path.empty());
    if (bottomLeft) {
        // `corner` is measured from the pivot: a 20 by 20 image with a centred pivot has (-10,
        // -10), so the point (5, 0) gives the position (15, 10), plus the offset.
        const Vector2 corner = entry.Image->GetRectTransform().LocalRect().Min();
        entry.Image->GetNode()->SetLocalPosition(Vector3(*bottomLeft - corner + entry.Offset));
    }
}

void InlineImages::DestroyAll()
{
    for (const ImageStructData& entry : std::exchange(m_ImagesPool, {})) {
        Destroy(entry.Image);
    }
}

void InlineImages::Provide(const Ref<Node>& owner, std::size_t count)
{
    std::erase_if(m_ImagesPool, [](const ImageStructData& entry) { return !entry.Image; });
    if (m_ImagesPool.empty() && count > 0) {
        // A copy of a text comes with the images of its original.
        for (const Ref<Image>& image : owner->GetComponentsInChildren<Image>()) {
            // The new entry's path is empty, so `Show` takes its tag's picture as a new one and
            // loads it.
            m_ImagesPool.push_back({image});
        }
    }
    while (m_ImagesPool.size() < count) {
        const Ref<Node> child = Node::Create("Image", owner);
        child->SetLayer(owner->Layer());
        m_ImagesPool.push_back({child->AddComponent<Image>()});
    }
}

} // namespace QEL::UI
