#include "ui/widgets/tabs/QELTab.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/graphics/Graphic.h"
#include "ui/widgets/NodeLists.h"
#include "ui/widgets/tabs/QELTabGroup.h"

namespace QEL::UI {

void QELTab::RegisterType()
{
    Reflect<QELTab, Toggle>("QELTab")
        .Field("TabPage", &QELTab::TabPage)
        .Field("TabTag", &QELTab::TabTag)
        .Field("Activate", &QELTab::Activate)
        .Field("DeActivate", &QELTab::DeActivate);
}

void QELTab::SetSubChild(bool active)
{
    SetAllActive(Activate, active);
    SetAllActive(DeActivate, !active);
}

void QELTab::OnPointerClick(PointerData& data)
{
    // Only a click that the tab takes makes it current: one on a tab that takes no taps, or of another button, left
    // it current while another tab stayed on, and the next and previous tabs were counted from the wrong one.
    if (Group && Accepts(data)) {
        Group->CurTab = this;
    }
    Toggle::OnPointerClick(data);
    onTabClick(*this, data);
}

void QELTab::OnEnable()
{
    Toggle::OnEnable();
    if (TabTag.empty()) {
        TabTag = GetNode()->Name;
    }
    OnValueChanged.Clear();
    OnValueChanged.Add(this, [this](bool isOn) { ShowStateNextFrame(isOn); });
    Group = GetGroup().As<QELTabGroup>();
    if (Group) {
        Group->RegisterTab(*this, true);
    }
    SetSubChild(IsOn());
}

void QELTab::OnDisable()
{
    Toggle::OnDisable();
    OnValueChanged.RemoveAll(this);
    if (Group) {
        Group->UnregisterTab(*this, true);
    }
}

Task<> QELTab::ShowStateNextFrame(bool isOn)
{
    co_await NextFrame();
    if (IsDestroyed()) {
        co_return;
    }
    SetAllActive(TabPage, isOn);
    if (TargetGraphic()) {
        TargetGraphic()->GetCanvasRenderer().SetCulled(isOn);
    }
    SetSubChild(isOn);
}

} // namespace QEL::UI
