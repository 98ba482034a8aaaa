#pragma once

#include "ui/widgets/richtext/RichMarkup.h"

#include <optional>
#include <span>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace QEL::UI {

/// The child images of a rich text; the i-th one serves the i-th image tag. Spare ones are kept, disabled.
/// Main thread only.
class InlineImages
{
public:
    /// Makes the images that are missing, sizes them, and loads the pictures that changed.
    void Show(const Text& owner, std::span<const ImageTagInfo> tags);
    /// Stands an image on a point of the text's space. Without a point its tag was cut off, and it is hidden.
    void Place(std::size_t index, std::optional<Vector2> bottomLeft);
    void DestroyAll();

private:
    struct ImageStructData
    {
        Ref<engine::Image> Image;
        Vector2 Offset;
        std::string Path;
    };

    void Provide(const Ref<Node>& owner, std::size_t count);

    std::vector<ImageStructData> m_ImagesPool;
};

} // namespace QEL::UI
