#include "ui/view/UIBinder.h"

#include "core/log/D.h"
#include "core/values/TypeName.h"
#include "ui/helpers/Listeners.h"
#include "ui/helpers/Nodes.h"
#include "ui/pointer/EventTriggerListener.h"

namespace QEL::UI {

UIClick::UIClick(UIBindable* owner, std::string path, EventTriggerType eventType)
    : m_Path(std::move(path)), m_EventType(eventType)
{
    owner->m_Clicks.push_back(this);
}

UIClick& UIClick::operator=(PointerHandler handler)
{
    m_Handler = std::move(handler);
    return *this;
}

void UIClick::Listen(const Ref<Node>& root)
{
    const auto forward = [this](const Ref<Node>& node, PointerData& data) { m_Handler(node, data); };
    UIHelper::AddListener(root, m_EventType, m_Path, {this, forward});
}

void UIBinder::Bind(UIBindable* target, const Ref<Node>& root)
{
    if (!target) {
        return;
    }
    for (const UIBindable::Field& field : target->BoundFields()) {
        if (const Ref<Node> child = UIHelper::GetChild(root, field.Path)) {
            child->SetActive(field.IsActive);
            field.Assign(field.Target, child);
        } else {
            D::I().Warning("[UIBinder] [{0}] Not Exist: {1} -> {2}", root->Name, SimpleTypeName(*field.Kind),
                           field.Path);
        }
    }
    for (UIClick* click : target->BoundClicks()) {
        click->Listen(root);
    }
}

std::vector<std::string> UIBinder::FindFaults(UIBindable& target, const Ref<Node>& root)
{
    std::vector<std::string> faults;
    for (const UIBindable::Field& field : target.BoundFields()) {
        const Ref<Node> child = UIHelper::GetChild(root, field.Path);
        if (!child) {
            faults.push_back(Format("no node \"{0}\"", field.Path));
        } else if (!field.Assign(field.Target, child)) {
            faults.push_back(Format("no {0} on \"{1}\"", SimpleTypeName(*field.Kind), field.Path));
        }
    }
    for (const UIClick* click : target.BoundClicks()) {
        const Ref<Node> child = UIHelper::GetChild(root, click->Path());
        if (!child) {
            faults.push_back(Format("no node \"{0}\"", click->Path()));
        } else if (!child->GetComponent<EventTriggerListener>()) {
            faults.push_back(Format("no EventTriggerListener on \"{0}\"", click->Path()));
        }
    }
    return faults;
}

} // namespace QEL::UI
