#pragma once

#include "devtools/uxml/UxmlBasePanel.h"
#include "engine/document/Controls.h"

namespace engine::document {
class TemplateDocument;
}

namespace QEL::Uxml {

/// A view that fills itself from the template "Uxml/<name>" of the built-in resources and wears the base style
/// "Uss/PanelStyle" with the class "absolutePos"; a view of its own look applies another sheet in its constructor.
class UxmlBaseView : public engine::document::VisualElement, public IUxmlUIContract::IView, public IDisposable
{
public:
    static constexpr const char* kUxmlFolder = "Uxml";
    static constexpr const char* kUssFolder = "Uss";

    explicit UxmlBaseView(const std::string& viewName);

    engine::document::VisualElement& Element() override { return *this; }
    /// Attaches the sheet "Uss/<ussName>" once and last, and makes `className` the element's only class.
    void SetUss(const std::string& ussName, const std::string& className);
    void Dispose() override;

    /// A sheet of the resources, read once; empty and logged when missing or malformed.
    static base::Ptr<engine::document::StyleSheet> LoadStyleSheet(const std::string& ussName);

private:
    base::Ptr<engine::document::TemplateDocument> m_Template;
};

} // namespace QEL::Uxml
