/*
 * Keeps the list of tabs and the current one among them. Tabs add and remove themselves through
 * RegisterTab and UnregisterTab as they are enabled and disabled. The current tab is set by
 * TurnTabOn or by a click in QELTab, and Neighbour counts from it in list order.
 */
#include "ui/widgets/tabs/QELTabGroup.h"

#include "engine/reflect/Reflect.h"
#include "engine/tasks/Wait.h"

#include <algorithm>

namespace QEL::UI {

void QELTabGroup::RegisterType()
{
    Reflect<QELTabGroup, ToggleGroup>("QELTabGroup")
        .Field("DefaultTab", &QELTabGroup::m_DefaultTab)
        .Field("TabList", &QELTabGroup::TabList);
}

void QELTabGroup::RegisterTab(QELTab& tab, bool registerToggle)
{
    if (registerToggle) {
        RegisterToggle(tab);
    }
    // Compares by identity, since a tab can be registered by QELPageView as well as by itself.
    // Newcomers go to the end, so a tab that is disabled and enabled again changes its place among
    // the neighbours.
    if (std::ranges::count(TabList, &tab, &Ref<QELTab>::Get) == 0) {
        TabList.emplace_back(&tab);
    }
}

void QELTabGroup::UnregisterTab(QELTab& tab, bool unregisterToggle)
{
    if (unregisterToggle) {
        UnregisterToggle(tab);
    }
    // Drops empty references along the way. CurTab is not touched; while it is out of the list,
    // Neighbour returns nothing.
    std::erase_if(TabList, [&tab](const Ref<QELTab>& member) { return !member || member == &tab; });
}

void QELTabGroup::TurnTabOn(const Ref<QELTab>& tab, Action<> onTurnOn)
{
    // Set before the toggle changes, so that listeners to the change see the new current tab. An
    // empty tab clears it.
    CurTab = tab;
    if (tab) {
        tab->SetIsOn(true);
        NotifyToggleOn(*tab);
    }
    if (onTurnOn) {
        RunNextFrame(std::move(onTurnOn));
    }
}

void QELTabGroup::TurnTabOn(std::string_view tabTag, Action<> onTurnOn)
{
    const Ref<QELTab> tab = GetTab(tabTag);
    TurnTabOn(tab, std::move(onTurnOn));
    if (tab) {
        // Updates the tab's own look at once, where the tab itself would do so a frame later.
        tab->SetSubChild(tab->IsOn());
    }
}

void QELTabGroup::SetDefaultTabOn(std::string_view tabTag)
{
    // An unknown tag leaves the earlier default in place.
    if (const Ref<QELTab> tab = GetTab(tabTag)) {
        m_DefaultTab = tab;
    }
}

Ref<QELTab> QELTabGroup::GetTab(std::string_view tabTag) const
{
    const auto found =
        std::ranges::find_if(TabList, [tabTag](const Ref<QELTab>& tab) { return tab && tab->TabTag == tabTag; });
    return found != TabList.end() ? *found : nullptr;
}

void QELTabGroup::AddSingleTabClickEvent(const Ref<QELTab>& tab, PointerTabFunc handler)
{
    if (tab) {
        tab->AddTabClickEvent(std::move(handler));
    }
}

void QELTabGroup::RemoveSingleTabClickEvent(const Ref<QELTab>& tab, const Object* owner)
{
    if (tab) {
        tab->RemoveTabClickEvent(owner);
    }
}

void QELTabGroup::AddTabsClickEvent(const PointerTabFunc& handler)
{
    for (const Ref<QELTab>& tab : TabList) {
        AddSingleTabClickEvent(tab, handler);
    }
}

void QELTabGroup::RemoveTabsClickEvent(const Object* owner)
{
    for (const Ref<QELTab>& tab : TabList) {
        RemoveSingleTabClickEvent(tab, owner);
    }
}

void QELTabGroup::Start()
{
    ToggleGroup::Start();
    if (m_DefaultTab) {
        // Off first, so that its pages are shown even if it was on already.
        m_DefaultTab->SetIsOn(false);
        TurnTabOn(m_DefaultTab);
    }
}

Ref<QELTab> QELTabGroup::Neighbour(int step) const
{
    const auto current = std::ranges::find(TabList, CurTab.Get(), &Ref<QELTab>::Get);
    // The first test matters if the list holds an empty reference, which an empty CurTab would
    // match.
    if (!CurTab || current == TabList.end()) {
        return nullptr;
    }
    const std::ptrdiff_t count = std::ssize(TabList);
    // Adding the count keeps the sum from going negative: with 4 tabs, one step back from the
    // first is (0 - 1 + 4) % 4 = 3. A lone tab is its own neighbour.
    return *(TabList.begin() + (current - TabList.begin() + step + count) % count);
}

Task<> QELTabGroup::RunNextFrame(Action<> action)
{
    co_await NextFrame();
    // The group may have been destroyed during the wait; the action is then dropped.
    if (!IsDestroyed()) {
        action();
    }
}

} // namespace QEL::UI
