/*
 * Keeps two records of panels: a map of known presenters by name, and a list of the names that are
 * open. The header's Open fills the map and ends in Attach, which puts the view under the document
 * root and lists the name; Close undoes that. A presenter closed without `dispose` stays in the
 * map, and the next Open uses it again without another Init.
 */
#include "devtools/uxml/UxmlUIManager.h"

#include "base/log/Log.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"

#include <algorithm>

namespace QEL::Uxml {

namespace {

engine::document::PanelSettings LoadPanelSettings()
{
    engine::document::PanelSettings settings;
    if (const auto text = engine::Resources::Load<engine::TextAsset>("PanelSettings")) {
        base::Guarded([&] { settings = engine::document::PanelSettings::Parse(text->Text); });
    }
    // These two are set after parsing, so they hold whatever the resource says, and also when it
    // is absent or malformed.
    settings.Mode = engine::document::PanelSettings::ScaleMode::ConstantPhysicalSize;
    settings.ReferenceDpi = 0.75F * engine::document::UIDocument::kScreenDpi;
    return settings;
}

} // namespace

UxmlUIManager::UxmlUIManager(base::Ptr<Container> container)
    : m_Container(container), m_Document(base::New<engine::document::UIDocument>(LoadPanelSettings()))
{}

bool UxmlUIManager::IsOpened(const std::string& panelName) const
{
    return std::ranges::find(m_OpenedPanelNames, panelName) != m_OpenedPanelNames.end();
}

void UxmlUIManager::Attach(const std::string& name, UxmlBasePanel& presenter)
{
    if (m_Document && presenter.View) {
        const base::Ptr<engine::document::VisualElement> view = &presenter.View->Element();
        m_Document->RootVisualElement().Add(view);
    }
    // The name is listed even when there is no view to show, since Close ignores panels that are
    // not listed.
    m_OpenedPanelNames.push_back(name);
}

void UxmlUIManager::Close(const std::string& panelName, bool dispose)
{
    const auto found = m_PanelDict.find(panelName);
    if (found == m_PanelDict.end() || !IsOpened(panelName)) {
        return;
    }
    // The copy keeps the steps below independent of the map entry while the presenter's own
    // closing code runs.
    const base::Ptr<UxmlBasePanel> presenter = found->second;
    presenter->Close();
    if (presenter->View) {
        presenter->View->Element().RemoveFromHierarchy();
    }
    std::erase(m_OpenedPanelNames, panelName);
    // This only forgets the presenter. The next Open asks the container again and runs Init on
    // what it gets.
    if (dispose) {
        m_PanelDict.erase(panelName);
    }
}

void UxmlUIManager::CloseAll(bool dispose)
{
    // Close erases from the list of opened names, so the loop walks a copy.
    for (const std::string& name : std::vector(m_OpenedPanelNames)) {
        Close(name, dispose);
    }
}

void UxmlUIManager::SetOrderIndexToTop(const std::string& panelName)
{
    const auto found = m_PanelDict.find(panelName);
    if (found == m_PanelDict.end() || !found->second->View || !m_Document) {
        return;
    }
    engine::document::VisualElement& root = m_Document->RootVisualElement();
    const base::Ptr<engine::document::VisualElement> view = &found->second->View->Element();
    // The count includes the view itself: with three children the index is 2, the last place.
    root.Insert(root.ChildCount() - 1, view);
}

void UxmlUIManager::Dispose()
{
    m_Container = nullptr;
    m_OpenedPanelNames.clear();
    m_PanelDict.clear();
    m_Document = nullptr;
}

} // namespace QEL::Uxml
