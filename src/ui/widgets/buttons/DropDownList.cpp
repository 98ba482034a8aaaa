/*
 * Wires the open and close buttons to their lists at start, then sends each click through one
 * method that closes the open list before it shows another. The three node lists are read at the
 * same index, so each button needs its partners there, or `at` throws.
 */
#include "ui/widgets/buttons/DropDownList.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Button.h"

namespace QEL::UI {

void DropDownList::RegisterType()
{
    Reflect<DropDownList, Component>("DropDownList")
        .Field("BtnDropDowns", &DropDownList::btnDropDowns)
        .Field("ListViews", &DropDownList::listViews)
        .Field("BtnHideUps", &DropDownList::btnHideUps)
        .Field("DefaultListViewIndex", &DropDownList::defaultListViewIndex);
}

void DropDownList::Start()
{
    for (int i = 0; i < std::ssize(btnDropDowns); ++i) {
        btnDropDowns.at(i)->GetOrAddComponent<Button>()->OnClick.Add(this, [this, i] { Open(i); });
        btnHideUps.at(i)->GetOrAddComponent<Button>()->OnClick.Add(this, [this] { Open(kNone); });
        // Goes to `Show` directly, as `Open` closes only the list it holds as active, and none is
        // yet.
        Show(i, false);
    }
    Open(defaultListViewIndex);
}

void DropDownList::Open(int index)
{
    if (m_CurrentActiveIndex != kNone) {
        Show(m_CurrentActiveIndex, false);
    }
    if (index != kNone) {
        Show(index, true);
    }
    m_CurrentActiveIndex = index;
}

void DropDownList::Show(int index, bool isOpen)
{
    listViews.at(index)->SetActive(isOpen);
    btnDropDowns.at(index)->SetActive(!isOpen);
    btnHideUps.at(index)->SetActive(isOpen);
}

} // namespace QEL::UI
