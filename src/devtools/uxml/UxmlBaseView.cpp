/*
 * Builds a view by cloning a named template into the element itself and then dressing it with a
 * style sheet. Parsed templates and sheets stay in static maps inside the loading functions, so
 * views of one name share one parsed source for as long as the program runs. A derived constructor
 * that calls SetUss again replaces the class, while the base sheet stays attached underneath.
 */
#include "devtools/uxml/UxmlBaseView.h"

#include "base/log/Log.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/document/TemplateDocument.h"

#include <map>

namespace QEL::Uxml {

namespace {

base::Ptr<engine::document::TemplateDocument> LoadTemplate(const std::string& viewName)
{
    static std::map<std::string, base::Ptr<engine::document::TemplateDocument>> loaded;
    // Only parsed templates are remembered. A name whose resource is missing is looked up again by
    // the next view that asks for it.
    if (const auto found = loaded.find(viewName); found != loaded.end()) {
        return found->second;
    }
    const base::Ptr<engine::TextAsset> text =
        engine::Resources::Load<engine::TextAsset>(std::string(UxmlBaseView::kUxmlFolder) + "/" + viewName);
    if (!text) {
        return nullptr;
    }
    base::Ptr<engine::document::TemplateDocument> document =
        engine::document::TemplateDocument::Parse(viewName, text->Text);
    loaded[viewName] = document;
    return document;
}

} // namespace

UxmlBaseView::UxmlBaseView(const std::string& viewName) : engine::document::VisualElement(viewName)
{
    m_Template = LoadTemplate(viewName);
    if (!m_Template) {
        base::LogWarning(viewName + "：UXml加载路径错误");
        // The view remains an empty element here, without the base style.
        return;
    }
    m_Template->CloneTree(*this);
    SetUss("PanelStyle", "absolutePos");
}

base::Ptr<engine::document::StyleSheet> UxmlBaseView::LoadStyleSheet(const std::string& ussName)
{
    static std::map<std::string, base::Ptr<engine::document::StyleSheet>> loaded;
    if (const auto found = loaded.find(ussName); found != loaded.end()) {
        return found->second;
    }
    const base::Ptr<engine::TextAsset> text =
        engine::Resources::Load<engine::TextAsset>(std::string(kUssFolder) + "/" + ussName);
    base::Ptr<engine::document::StyleSheet> sheet;
    if (!text) {
        base::LogWarning("the style sheet " + ussName + " is missing");
    } else {
        base::Guarded([&] { sheet = engine::document::StyleSheet::Parse(ussName, text->Text); });
    }
    // An empty result is stored too, so a missing or malformed sheet is read and logged once, not
    // for each view.
    loaded[ussName] = sheet;
    return sheet;
}

void UxmlBaseView::SetUss(const std::string& ussName, const std::string& className)
{
    const base::Ptr<engine::document::StyleSheet> sheet = LoadStyleSheet(ussName);
    // Removing the sheet first keeps it from being listed twice and moves it behind the sheets
    // added since.
    RemoveStyleSheet(sheet);
    AddStyleSheet(sheet);
    ClearClassList();
    AddToClassList(className);
}

void UxmlBaseView::Dispose()
{
    m_Template = nullptr;
}

} // namespace QEL::Uxml
