#pragma once

#include "engine/ui/controls/ToggleGroup.h"
#include "ui/widgets/tabs/QELTab.h"

#include <string_view>
#include <vector>

namespace QEL::UI {

/// A row of tabs, of which one is current. Tabs enter `TabList` when they are enabled and leave when they are
/// disabled. Main thread only.
class QELTabGroup : public ToggleGroup
{
public:
    static void RegisterType();

    void RegisterTab(QELTab& tab, bool registerToggle);
    void UnregisterTab(QELTab& tab, bool unregisterToggle);

    /// Raises no click event. `onTurnOn` runs a frame later, when the pages have changed, even if there is no such tab.
    void TurnTabOn(const Ref<QELTab>& tab, Action<> onTurnOn = nullptr);
    void TurnTabOn(std::string_view tabTag, Action<> onTurnOn = nullptr);

    /// The tab that is turned on when the group starts.
    void SetDefaultTabOn(const Ref<QELTab>& tab) { m_DefaultTab = tab; }
    void SetDefaultTabOn(std::string_view tabTag);

    Ref<QELTab> GetTab(std::string_view tabTag) const;
    /// The neighbours of the current tab, round the ends. Empty without a current tab.
    Ref<QELTab> FindNextTab() const { return Neighbour(1); }
    Ref<QELTab> FindPreviousTab() const { return Neighbour(-1); }

    void AddSingleTabClickEvent(const Ref<QELTab>& tab, PointerTabFunc handler);
    void RemoveSingleTabClickEvent(const Ref<QELTab>& tab, const Object* owner);
    /// For every tab that is in the list now.
    void AddTabsClickEvent(const PointerTabFunc& handler);
    void RemoveTabsClickEvent(const Object* owner);

    std::vector<Ref<QELTab>> TabList;
    Ref<QELTab> CurTab;

protected:
    void Start() override;

private:
    Ref<QELTab> Neighbour(int step) const;
    Task<> RunNextFrame(Action<> action);

    Ref<QELTab> m_DefaultTab;
};

} // namespace QEL::UI
