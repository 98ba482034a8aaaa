#pragma once

#include "core/Fwd.h"
#include "engine/tasks/Task.h"
#include "engine/ui/controls/Toggle.h"

#include <string>
#include <vector>

namespace QEL::UI {

class QELTab;
class QELTabGroup;

using PointerTabFunc = Action<QELTab&, PointerData&>;

/// A toggle that shows its pages while it is on. The pages follow one frame after a change, when the group has
/// settled. Enabling it drops the run-time listeners of `OnValueChanged`: listen to its clicks. Main thread only.
class QELTab : public Toggle
{
public:
    static void RegisterType();

    /// The handler hears taps only, not changes made by code.
    void AddTabClickEvent(PointerTabFunc handler) { onTabClick.Add(std::move(handler)); }
    void RemoveTabClickEvent(const Object* owner) { onTabClick.RemoveAll(owner); }

    /// Shows `Activate` and hides `DeActivate`, or the other way round.
    void SetSubChild(bool active);

    void OnPointerClick(PointerData& data) override;

    /// The node's name, unless another is given.
    std::string TabTag;
    std::vector<Ref<Node>> TabPage;
    std::vector<Ref<Node>> Activate;
    std::vector<Ref<Node>> DeActivate;
    /// The toggle's group, from the time when the tab is first enabled.
    Ref<QELTabGroup> Group;
    CallbackList<QELTab&, PointerData&> onTabClick;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Task<> ShowStateNextFrame(bool isOn);
};

} // namespace QEL::UI
