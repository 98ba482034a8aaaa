/*
 * Sizes an input field to its text and reports that size to the layout system. Each text change
 * leads to `Resize`, which fits the axes through `FitAxis`; the layout system in turn asks
 * `MinSize` and `PreferredSize`. `Awake` must run first, as it stores the field, the scroll view
 * and the starting size and position that the later steps build on.
 */
#include "ui/widgets/controls/QELInputFieldScaler.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/layout/LayoutSizes.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "engine/ui/text/Text.h"

namespace QEL::UI {

void QELInputFieldScaler::RegisterType()
{
    Reflect<QELInputFieldScaler, UiComponent>("QELInputFieldScaler")
        .Field("FontSize", &QELInputFieldScaler::fontSize)
        .Field("FixedWidth", &QELInputFieldScaler::fixedWidth)
        .Field("KeepInitWidthSize", &QELInputFieldScaler::keepInitWidthSize)
        .Field("Priority", &QELInputFieldScaler::priority)
        .Requires<InputField>();
}

float QELInputFieldScaler::MinSize(int axis)
{
    // The width has no minimum of its own; the height's is that of the scroll view.
    if (axis == 0) {
        return kUnset;
    }
    return m_ScrollView ? m_ScrollView->Size().y : 0;
}

void QELInputFieldScaler::Awake()
{
    m_InputField = GetNode()->GetComponent<InputField>();
    m_InitLocalPosition = GetNode()->LocalPosition();
    // Taken before the first fit, since it serves as the fixed or the smallest width later.
    m_OriginalSize = GetRectTransform().SizeDelta();
    // Looked up once, so a later move to another scroll view goes unnoticed.
    if (const Ref<ScrollRect> view = GetNode()->GetComponentInParent<ScrollRect>()) {
        m_ScrollView = &view->GetRectTransform();
    }

    m_InputField->TextComponent->SetFontSize(fontSize);
    if (const Ref<Text> hint = m_InputField->Placeholder.As<Text>()) {
        hint->SetFontSize(fontSize);
    }
    m_InputField->SetLineType(fixedWidth ? LineType::MultiLineNewline : LineType::SingleLine);
}

void QELInputFieldScaler::OnEnable()
{
    UiComponent::OnEnable();
    m_InputField->OnValueChanged.Add(this, [this](const std::string&) { Resize(); });
    // Only the height is fitted here; a field that grows sideways gets its width at the first text
    // change.
    FitAxis(1);
}

void QELInputFieldScaler::OnDisable()
{
    if (m_InputField) {
        // Removes by the owner given in `OnEnable`, so that enabling again does not leave two
        // handlers.
        m_InputField->OnValueChanged.RemoveAll(this);
    }
    UiComponent::OnDisable();
}

float QELInputFieldScaler::PreferredWidth()
{
    if (fixedWidth) {
        return m_OriginalSize.x;
    }
    const Text& label = *m_InputField->TextComponent;
    if (m_Margins.x == 0) {
        const Rect outer = GetRectTransform().LocalRect();
        const Rect inner = label.GetRectTransform().LocalRect();
        // A field from -100 to 100 around a label from -90 to 85 has margins of 10 + 15 = 25.
        m_Margins.x = std::abs(outer.XMin() - inner.XMin()) + std::abs(outer.XMax() - inner.XMax());
    }
    const float pixels = TextGenerator::PreferredWidth(m_InputField->GetText(), label.GenerationSettings({}));
    // The generator measures in pixels: 300 at 2 pixels per unit, with margins of 25, make 175.
    // With an original width of 200, `keepInitWidthSize` gives 200.
    const float width = pixels / label.PixelsPerUnit() + m_Margins.x;
    return keepInitWidthSize ? std::max(width, m_OriginalSize.x) : width;
}

float QELInputFieldScaler::PreferredHeight()
{
    if (m_Margins.y == 0) {
        m_Margins.y = TextHeightAt(0);
    }
    return TextHeightAt(m_InputField->TextComponent->PixelSnappedRect().width) + m_Margins.y;
}

float QELInputFieldScaler::TextHeightAt(float width) const
{
    const Text& label = *m_InputField->TextComponent;
    return TextGenerator::PreferredHeight(m_InputField->GetText(), label.GenerationSettings({width, 0})) /
           label.PixelsPerUnit();
}

void QELInputFieldScaler::Resize()
{
    // The width goes first, because the height depends on where the label's width breaks the
    // lines.
    if (!fixedWidth) {
        FitAxis(0);
    }
    FitAxis(1);
    if (m_ScrollView) {
        const RectTransform& rect = GetRectTransform();
        // Keeps the bottom edge in place as the field grows. A field of 500 in a view of 300 moves
        // up by 200 with its pivot at the top, by 100 with it in the middle, and not at all at the
        // bottom. The shift is added to the initial position, so repeated changes do not add up.
        const float overhang = (rect.Size().y - m_ScrollView->Size().y) * rect.Pivot().y;
        GetNode()->SetLocalPosition({GetNode()->LocalPosition().x, m_InitLocalPosition.y + overhang, 0});
    }
}

void QELInputFieldScaler::FitAxis(int axis)
{
    GetRectTransform().SetSize(axis, LayoutSizes::Of(GetRectTransform(), axis).Preferred);
}

} // namespace QEL::UI
