#pragma once

#include "engine/text/TextGenerator.h"
#include "engine/text/TextSettings.h"
#include "engine/ui/graphics/MaskableGraphic.h"
#include "engine/ui/layout/ILayoutElement.h"

#include <string>

namespace engine {

/// Draws a text inside its rectangle, and asks layout for the room that the text needs. Main thread only.
class Text : public MaskableGraphic, public ILayoutElement
{
public:
    static void RegisterType();

    /// What is measured and drawn. A subclass may show something else than what was stored.
    virtual std::string GetText() { return m_Text; }
    virtual void SetText(std::string text);

    /// The text's own font, else the default one.
    const Ptr<Font>& GetFont() const;
    int FontSize() const { return m_FontSize; }
    void SetFontSize(int size) { SetSetting(m_FontSize, size); }
    FontStyle Style() const { return m_Style; }
    TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor alignment) { SetSetting(m_Alignment, alignment); }
    /// A factor on the distance between lines.
    float LineSpacing() const { return m_LineSpacing; }
    HorizontalWrap HorizontalOverflow() const { return m_HorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrap mode) { SetSetting(m_HorizontalOverflow, mode); }
    VerticalWrap VerticalOverflow() const { return m_VerticalOverflow; }
    void SetVerticalOverflow(VerticalWrap mode) { SetSetting(m_VerticalOverflow, mode); }
    bool RichText() const { return m_RichText; }
    void SetRichText(bool richText) { SetSetting(m_RichText, richText); }

    /// Whether the text takes the largest size between the two limits at which it fits its rectangle.
    bool BestFit() const { return m_BestFit; }
    int BestFitMinSize() const { return m_BestFitMinSize; }
    int BestFitMaxSize() const { return m_BestFitMaxSize; }

    /// In canvas units, and valid as soon as the text is set. The height is that at the rectangle's present width.
    virtual float PreferredWidth();
    virtual float PreferredHeight();
    float PreferredSize(int axis) override;

    /// The settings with which this component would lay out a text in a rectangle of that size.
    TextSettings GenerationSettings(Vector2 extents) const;
    /// A generator's results divided by this are in the node's space.
    float PixelsPerUnit() const;
    /// Holds the layout of the last mesh build.
    TextGenerator& Generator() { return m_Generator; }

    Ptr<Texture> MainTexture() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Runs `Generate` and adds the generator's quads in its order: top left, top right, bottom right, bottom left.
    void FillMesh(UiVertexBuffer& buffer) override;
    /// Lays the text out in `Generator()`.
    virtual void Generate();

    /// What was last given to this class's `SetText`, or came with the template.
    const std::string& StoredText() const { return m_Text; }

private:
    template <typename T>
    void SetSetting(T& setting, T value)
    {
        if (Assign(setting, std::move(value))) {
            SetVerticesDirty();
            SetLayoutDirty();
        }
    }

    void WatchAtlas();
    void StopWatchingAtlas();

    std::string m_Text;
    Ptr<Font> m_Font;
    int m_FontSize = 14;
    FontStyle m_Style = FontStyle::Normal;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    float m_LineSpacing = 1;
    HorizontalWrap m_HorizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap m_VerticalOverflow = VerticalWrap::Truncate;
    bool m_RichText = true;
    bool m_BestFit = false;
    int m_BestFitMinSize = 10;
    int m_BestFitMaxSize = 40;

    TextGenerator m_Generator;
    Subscription m_AtlasWatch;
};

} // namespace engine
