#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextGenerator.h"

#include <optional>
#include <string>

namespace engine {

/// Shows a text in the world, flat in its node's xy plane and readable from -z. Lines break only where the text says.
/// Main thread only.
class TextMesh : public Renderer
{
public:
    static void RegisterType();

    const Mesh* MeshFor(const Camera& camera) override;
    Bounds LocalBounds() const override;
    Matrix4x4 MeshToWorld() const override;
    Ptr<Material> FallbackMaterial() const override;
    Texture* MainTexture() const override;

    std::string Text;
    /// Empty for the default font.
    Ptr<Font> TextFont;
    /// In pixels of the glyphs. Ten of them make CharacterSize world units.
    int FontSize = 32;
    float CharacterSize = 1;
    FontStyle Style = FontStyle::Normal;
    Color TextColor = Color::White;
    /// The point of the text that lies at the node.
    TextAnchor Anchor = TextAnchor::UpperLeft;

private:
    struct Source
    {
        std::string Text;
        TextSettings Settings;
        int AtlasVersion;

        bool operator==(const Source&) const = default;
    };

    const Ptr<Font>& UsedFont() const;
    Source CurrentSource() const;
    const Mesh& CurrentMesh() const;

    mutable std::optional<Source> m_Built;
    Ptr<Mesh> m_Mesh = New<Mesh>();
};

} // namespace engine
