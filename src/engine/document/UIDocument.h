#pragma once

#include "engine/document/VisualElement.h"

namespace engine {
class Canvas;
} // namespace engine

namespace engine::document {

/// How a document is scaled: its elements are measured in points of a reference screen that the scaler fits to the
/// real one.
struct PanelSettings
{
    enum class ScaleMode
    {
        ConstantPixelSize,
        ConstantPhysicalSize,
    };

    ScaleMode Mode = ScaleMode::ConstantPhysicalSize;
    /// Points per inch of the reference; with the screen's own density each point is one pixel.
    float ReferenceDpi = 96;
    int SortingOrder = 30000;

    /// Reads {"scaleMode": "ConstantPhysicalSize", "referenceDpi": 72, "sortingOrder": 30000}; missing keys keep
    /// their defaults. Throws base::FormatError.
    static PanelSettings Parse(std::string_view json);
};

/// One document on the screen: a root element over everything else, on a canvas of its own that outlasts scene
/// loads. Main thread only.
class UIDocument final : public base::Object
{
public:
    /// The density of a screen of the game's design size; the host reports none of its own.
    static constexpr float kScreenDpi = 96;

    explicit UIDocument(const PanelSettings& settings);
    ~UIDocument() override;

    VisualElement& RootVisualElement() const { return *m_Root; }
    const base::Ref<Node>& GetNode() const { return m_Node; }
    const PanelSettings& Settings() const { return m_Settings; }

private:
    PanelSettings m_Settings;
    base::Ref<Node> m_Node;
    base::Ptr<VisualElement> m_Root;
};

} // namespace engine::document
