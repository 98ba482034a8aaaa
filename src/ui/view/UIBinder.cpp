#include "ui/view/UIBinder.h"

#include "core/log/D.h"
#include "core/values/TypeName.h"
#include "ui/helpers/Nodes.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/pointer/EventTriggerListenerWithoutDrag.h"
#include "ui/window/UIWnd.h"

namespace QEL::UI {
namespace {

/// Members have no names at run time: the warning names the kind of the member.
void WarnNotExist(const Ref<Node>& root, std::string_view member, std::string_view path)
{
    D::I().Warning("[UIBinder] [{0}] Not Exist: {1} -> {2}", root->Name, member, path);
}

bool IsPublic(UIBindable::Access access)
{
    return access == UIBindable::Access::Public;
}

} // namespace

UIClick::UIClick(UIBindable* owner, std::string path, EventTriggerType eventType, UIBindable::Access access)
    : m_Path(std::move(path)), m_EventType(eventType), m_Access(access)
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
    // A tap that cannot be bound is a fault of the template: the button would never answer.
    const Ref<Node> child = UIHelper::GetChild(root, m_Path);
    if (!child ||
        (!child->GetComponent<EventTriggerListener>() && !child->GetComponent<EventTriggerListenerWithoutDrag>())) {
        D::Error("Component {0} not found", SimpleTypeName(typeid(EventTriggerListener)));
        return;
    }
    // The window's form, which also takes a listener without drags.
    const auto forward = [this](const Ref<Node>& node, PointerData& data) { m_Handler(node, data); };
    UIWnd::AddListener(m_EventType, child, {this, forward});
}

void UIBinder::Bind(UIBindable* target, const Ref<Node>& root, bool nonPublic)
{
    BindObject(target, root, nonPublic);
    BindEvent(target, root, nonPublic);
}

void UIBinder::BindObject(UIBindable* target, const Ref<Node>& root, bool nonPublic)
{
    if (!target) {
        return;
    }
    for (const UIBindable::Field& field : target->BoundFields()) {
        if (IsPublic(field.Visibility) == nonPublic) {
            continue;
        }
        if (const Ref<Node> child = UIHelper::GetChild(root, field.Path)) {
            child->SetActive(field.IsActive);
            field.Assign(field.Target, child);
        } else {
            WarnNotExist(root, SimpleTypeName(*field.Kind), field.Path);
        }
    }
}

void UIBinder::BindEvent(UIBindable* target, const Ref<Node>& root, bool nonPublic)
{
    if (!target) {
        return;
    }
    for (UIClick* click : target->BoundClicks()) {
        if (IsPublic(click->Visibility()) != nonPublic) {
            click->Listen(root);
        }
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
        } else if (!child->GetComponent<EventTriggerListener>() &&
                   !child->GetComponent<EventTriggerListenerWithoutDrag>()) {
            faults.push_back(Format("no EventTriggerListener on \"{0}\"", click->Path()));
        }
    }
    return faults;
}

} // namespace QEL::UI
