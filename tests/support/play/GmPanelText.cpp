/*
 * Looks up visible labels in the GM panel's document by a recursive walk of its element tree.
 */
#include "support/play/GmPanelText.h"

#include "devtools/gm/GmSystem.h"
#include "devtools/uxml/UxmlUIManager.h"
#include "engine/document/Controls.h"
#include "engine/document/UIDocument.h"
#include "engine/scene/Node.h"

namespace test {

using engine::document::VisualElement;

VisualElement& GmDocument()
{
    return QEL::Gm::Runtime::GmSystem::I().UiManager()->Document()->RootVisualElement();
}

base::Ptr<VisualElement> ShownText(VisualElement& root, const std::string& text)
{
    for (const base::Ptr<VisualElement>& child : root.Children()) {
        const auto label = child.As<engine::document::Label>();
        // The whole text must match, and a hidden label is passed over while the search goes on.
        // Children are searched before the next sibling; `root` itself is not tested.
        if (label && label->GetText() == text && child->GetNode()->ActiveInHierarchy()) {
            return child;
        }
        if (base::Ptr<VisualElement> found = ShownText(*child, text)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace test
