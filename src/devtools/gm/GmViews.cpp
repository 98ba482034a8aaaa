/*
 * Draws the GM panel and the key-info strip as elements that are refreshed by index. Each refresh
 * in GmView reuses the column or item at its place if it is of the asked kind; otherwise it takes
 * the old one out and puts a new one there. The click and edit streams of items are kept in maps
 * keyed by column and item index, and those entries must go whenever an item goes. Callers refresh
 * an item first and then ask for its stream by the same two indices.
 */
#include "devtools/gm/GmViews.h"

#include "devtools/uxml/UIElementsExtensions.h"

namespace QEL::Gm::Runtime::GMPanel {

using Uxml::UIElementsExtensions;

namespace {

// Given to plain buttons and toggles; parameter items carry their own class, since their height
// varies.
constexpr const char* kItemClass = "gmItem";

// Returned as the base element type, so callers cast it back to a scroll view with As.
base::Ptr<engine::document::VisualElement> NewColumn()
{
    auto column = base::New<engine::document::ScrollView>("column");
    column->AddToClassList("gmColumn");
    return column;
}

} // namespace

GmItemParaBtn::GmItemParaBtn() : UxmlBaseView("GmItemParaBtn")
{
    // Dressed by the sheet of the view that holds it, or by the pop-up's presenter.
    ClearClassList();
    AddToClassList("paraItem");
    m_Title = Q<engine::document::Label>("m_title");
    // The fields stand in a plain column, as many as the command has, so the item is as tall as they are.
    m_ParaList = Q("m_paraList");
    m_SurBtn = Q<engine::document::Button>("m_surBtn");
}

// Brings the item in line with the names given, reusing fields from earlier calls. Fields and
// their edit streams are parallel lists: index i in one belongs to index i in the other, so both
// grow and shrink together.
void GmItemParaBtn::FreshView(const std::string& title, const std::vector<std::string>& paraNames,
                              const std::vector<std::string>& paraValues)
{
    m_Title->SetText(title);
    // Drops surplus fields from the end: with three fields and one name, the fields at 2 and 1 go
    // and the first keeps its stream.
    while (m_Fields.size() > paraNames.size()) {
        m_ParaList->Remove(m_Fields.back());
        m_Fields.pop_back();
        m_ParaValueObservables.pop_back();
    }
    for (size_t index = 0; index < paraNames.size(); ++index) {
        // Only a field that does not exist yet is made and observed; a reused one keeps the stream
        // it already has.
        if (index == m_Fields.size()) {
            auto field = base::New<engine::document::TextField>("para" + std::to_string(index));
            field->AddToClassList("paraField");
            m_Fields.push_back(field);
            m_ParaValueObservables.push_back(UIElementsExtensions::ValueChangedAsObservable(field));
            m_ParaList->Add(field);
        }
        m_Fields[index]->SetLabel(paraNames[index]);
        // Values may be fewer than names, in which case the remaining fields are emptied. Values
        // beyond the last name are ignored.
        m_Fields[index]->SetValue(index < paraValues.size() ? paraValues[index] : "");
    }
}

engine::Observable<> GmItemParaBtn::SubmitObservable() const
{
    return UIElementsExtensions::ClickAsObservable(m_SurBtn);
}

// After this the item reports no edit streams. Copies handed out earlier are not touched, which is
// why GmView erases its own entry in Forget.
void GmItemParaBtn::Dispose()
{
    UxmlBaseView::Dispose();
    m_ParaValueObservables.clear();
}

GmItemTitleLabel::GmItemTitleLabel() : UxmlBaseView("GmItemTitleLabel")
{
    SetUss("GmItemTitleLabelStyle", "itemTitleLabel");
    m_Title = Q<engine::document::Label>("m_Title");
    m_Text = Q<engine::document::Label>("m_Text");
}

void GmItemTitleLabel::FreshTitle(const std::string& title)
{
    m_Title->SetText(title);
}

void GmItemTitleLabel::FreshText(const std::string& text)
{
    m_Text->SetText(text);
}

void GmItemTitleLabel::Dispose()
{
    UxmlBaseView::Dispose();
}

GmView::GmView() : UxmlBaseView("GmView")
{
    m_Bg = Q("m_bg");
}

// Returns the column at the index as the asked kind: a scroll view for items or a text panel. A
// column of the other kind is replaced in place, so the columns after it keep their indices and
// the stream keys built on them stay right.
template <class Kind>
base::Ptr<Kind> GmView::GetOrCreateElement(int containerIndex)
{
    const auto index = static_cast<size_t>(containerIndex);
    if (index < m_ElemetnList.size()) {
        if (base::Ptr<Kind> column = m_ElemetnList[index].As<Kind>()) {
            return column;
        }
        // The place among the background's children has to be read before the removal, as the
        // column cannot be found there afterwards.
        const int place = m_Bg->IndexOf(m_ElemetnList[index].Get());
        RemoveContainer(containerIndex);
        // Kind is fixed at compile time, but both arms must still compile for it; the casts give
        // them a common type, and only the matching arm runs.
        base::Ptr<Kind> made = std::is_same_v<Kind, engine::document::ScrollView>
                                   ? NewColumn().As<Kind>()
                                   : base::New<GmItemTitleLabel>().As<Kind>();
        m_ElemetnList.insert(m_ElemetnList.begin() + containerIndex, made);
        m_Bg->Insert(place, made);
        return made;
    }
    base::Ptr<Kind> made = std::is_same_v<Kind, engine::document::ScrollView>
                               ? NewColumn().As<Kind>()
                               : base::New<GmItemTitleLabel>().As<Kind>();
    // With one column present and index 3 asked for, this adds lists at 1 and 2, and the new
    // column then lands at 3.
    while (m_ElemetnList.size() < index) {
        // Columns are asked for in order; a gap is filled with an empty list.
        m_ElemetnList.push_back(NewColumn());
        m_Bg->Add(m_ElemetnList.back());
    }
    m_ElemetnList.push_back(made);
    m_Bg->Add(made);
    return made;
}

// Returns the item at the index as the asked kind, making the column too if needed. A new item's
// click stream is stored once, when it is made, and a reused item keeps that entry.
template <class Kind>
base::Ptr<Kind> GmView::GetOrCreateScrollItem(int containerIndex, int itemIndex)
{
    const base::Ptr<engine::document::ScrollView> column =
        GetOrCreateElement<engine::document::ScrollView>(containerIndex);
    engine::document::VisualElement& content = column->ContentContainer();
    const ItemKey key{containerIndex, itemIndex};
    const auto make = [&]() -> base::Ptr<Kind> {
        base::Ptr<Kind> item;
        // A line of one height for a button or a switch; a command with fields is as tall as they are.
        if constexpr (std::is_same_v<Kind, GmItemParaBtn>) {
            item = base::New<GmItemParaBtn>();
            m_ButtonClickObservables[key] = item->SubmitObservable();
        } else if constexpr (std::is_same_v<Kind, engine::document::Toggle>) {
            item = base::New<engine::document::Toggle>("toggle");
            item->AddToClassList(kItemClass);
            // Seen as a plain element, the toggle yields a stream that carries the click, unlike a
            // button's, so it is kept in a separate map.
            m_ClickEventObservables[key] =
                UIElementsExtensions::ClickAsObservable(item.template As<engine::document::VisualElement>());
        } else {
            item = base::New<engine::document::Button>("button");
            item->AddToClassList(kItemClass);
            m_ButtonClickObservables[key] = UIElementsExtensions::ClickAsObservable(item);
        }
        return item;
    };
    if (itemIndex < content.ChildCount()) {
        if (base::Ptr<Kind> item = content.ElementAt(itemIndex).template As<Kind>()) {
            return item;
        }
        // The old item's streams must be erased before make() stores the new one under the same
        // key; in the other order the new stream would be lost.
        RemoveContainerItem(containerIndex, itemIndex);
        base::Ptr<Kind> item = make();
        content.Insert(itemIndex, item);
        return item;
    }
    // The new item goes to the end whatever the index, so items have to be asked for in order: key
    // and position agree only when itemIndex equals the child count.
    base::Ptr<Kind> item = make();
    content.Add(item);
    return item;
}

// Clears the key from all three maps without asking which kind of item stood there; erasing an
// absent key does nothing.
void GmView::Forget(ItemKey key)
{
    m_ButtonClickObservables.erase(key);
    m_ParaValueObservables.erase(key);
    m_ClickEventObservables.erase(key);
}

// Later items move down by one while their keys stay as they were. Callers therefore remove from
// the end or insert a replacement at the same index at once. A column index out of range throws; a
// text column is left alone.
void GmView::RemoveContainerItem(int containerIndex, int itemIndex)
{
    const auto column = m_ElemetnList.at(static_cast<size_t>(containerIndex)).As<engine::document::ScrollView>();
    if (!column) {
        return;
    }
    engine::document::VisualElement& content = column->ContentContainer();
    const base::Ptr<engine::document::VisualElement> item = content.ElementAt(itemIndex);
    if (const auto parameters = item.As<GmItemParaBtn>()) {
        parameters->Dispose();
    }
    content.RemoveAt(itemIndex);
    Forget({containerIndex, itemIndex});
}

void GmView::RemoveContainer(int containerIndex)
{
    const base::Ptr<engine::document::VisualElement> column = m_ElemetnList.at(static_cast<size_t>(containerIndex));
    if (const auto list = column.As<engine::document::ScrollView>()) {
        // Runs from last to first, so the indices still to be visited do not shift.
        for (int item = list->ContentContainer().ChildCount() - 1; item >= 0; --item) {
            RemoveContainerItem(containerIndex, item);
        }
    } else if (const auto text = column.As<GmItemTitleLabel>()) {
        text->Dispose();
    }
    m_Bg->Remove(column);
    m_ElemetnList.erase(m_ElemetnList.begin() + containerIndex);
}

void GmView::FreshButtonByIndex(int containerIndex, int buttonIndex, const std::string& title)
{
    GetOrCreateScrollItem<engine::document::Button>(containerIndex, buttonIndex)->SetText(title);
}

void GmView::FreshParaButtonItemByIndex(int containerIndex, int itemIndex, const std::string& title,
                                        const std::vector<std::string>& paraNames,
                                        const std::vector<std::string>& paraValues)
{
    const base::Ptr<GmItemParaBtn> item = GetOrCreateScrollItem<GmItemParaBtn>(containerIndex, itemIndex);
    item->FreshView(title, paraNames, paraValues);
    // Stored again on each refresh, because the number of fields may have changed; the map holds a
    // copy of the item's list.
    m_ParaValueObservables[{containerIndex, itemIndex}] = item->ParaValueObservables();
}

// The text takes up the whole column, so the item index plays no part, and a list standing there
// is replaced.
void GmView::FreshTextItemByIndex(int containerIndex, int /*itemIndex*/, const std::string& title,
                                  const std::string& value)
{
    const base::Ptr<GmItemTitleLabel> panel = GetOrCreateElement<GmItemTitleLabel>(containerIndex);
    panel->FreshTitle(title);
    panel->FreshText(value);
}

void GmView::FreshToggleByIndex(int containerIndex, int itemIndex, const std::string& title, bool value)
{
    const base::Ptr<engine::document::Toggle> toggle =
        GetOrCreateScrollItem<engine::document::Toggle>(containerIndex, itemIndex);
    toggle->SetLabel(title);
    // Set without notifying, so that a refresh is not reported as a change of the value.
    toggle->SetValueWithoutNotify(value);
}

// Keeps the first containerCount items and removes the rest: with five items and a count of 3,
// items 4 and 3 go, in that order.
void GmView::ClearContainerLeftChild(int containerIndex, int containerCount)
{
    // The cast turns a negative index into a very large number, so this test covers it as well.
    if (static_cast<size_t>(containerIndex) >= m_ElemetnList.size()) {
        return;
    }
    const auto column = m_ElemetnList[static_cast<size_t>(containerIndex)].As<engine::document::ScrollView>();
    // The cast gives null for a text column, and the loop then does not run.
    while (column && column->ContentContainer().ChildCount() > containerCount) {
        RemoveContainerItem(containerIndex, column->ContentContainer().ChildCount() - 1);
    }
}

void GmView::ShowContainerByIndex(int containerIndex, bool isShow)
{
    if (static_cast<size_t>(containerIndex) < m_ElemetnList.size()) {
        m_ElemetnList[static_cast<size_t>(containerIndex)]->SetDisplay(isShow);
    }
}

// An index pair without a button or parameter item gives a default-made stream, not an error.
engine::Observable<> GmView::GetButtonClickObservable(int containerIndex, int buttonIndex)
{
    const auto found = m_ButtonClickObservables.find({containerIndex, buttonIndex});
    return found == m_ButtonClickObservables.end() ? engine::Observable<>() : found->second;
}

std::vector<engine::Observable<std::string>> GmView::GetValueChangeObservables(int containerIndex, int itemIndex)
{
    const auto found = m_ParaValueObservables.find({containerIndex, itemIndex});
    return found == m_ParaValueObservables.end() ? std::vector<engine::Observable<std::string>>() : found->second;
}

engine::Observable<engine::document::ElementClick> GmView::GetClickEventObservable(int containerIndex, int buttonIndex)
{
    const auto found = m_ClickEventObservables.find({containerIndex, buttonIndex});
    return found == m_ClickEventObservables.end() ? engine::Observable<engine::document::ElementClick>()
                                                  : found->second;
}

engine::Observable<engine::document::ElementClick> GmView::BgClickObservable()
{
    return UIElementsExtensions::ClickAsObservable(m_Bg);
}

// Drops the columns and every stored stream, so later lookups find nothing.
void GmView::Dispose()
{
    UxmlBaseView::Dispose();
    m_ElemetnList.clear();
    m_ButtonClickObservables.clear();
    m_ParaValueObservables.clear();
    m_ClickEventObservables.clear();
}

GmKeyInfoView::GmKeyInfoView() : UxmlBaseView("GmKeyInfoView")
{
    // The strip itself ignores the pointer; clicks are observed on the box inside it.
    SetPickingMode(engine::document::PickingMode::Ignore);
    m_keyInfoBox = Q("m_keyInfoBox");
}

// Rewrites the line at the index or, if there is none, adds one at the end. New lines are expected
// in order, as the index does not set their place.
void GmKeyInfoView::FreshKeyInfoByIndex(int index, const std::string& title)
{
    if (m_keyInfoBox->ChildCount() > index) {
        if (const auto label = m_keyInfoBox->ElementAt(index).As<engine::document::Label>()) {
            label->SetText(title);
        }
        return;
    }
    auto label = base::New<engine::document::Label>("keyInfo", title);
    label->AddToClassList("keyInfo");
    // Lines ignore the pointer so that a click on the text counts as one on the box.
    label->SetPickingMode(engine::document::PickingMode::Ignore);
    m_keyInfoBox->Add(label);
}

// The lines after the removed one move down by one index, which callers must follow in their own
// numbering.
void GmKeyInfoView::RemoveKeyInfo(int index)
{
    if (index >= 0 && index < m_keyInfoBox->ChildCount()) {
        m_keyInfoBox->RemoveAt(index);
    }
}

engine::Observable<engine::document::ElementClick> GmKeyInfoView::GmButtonClickObservable()
{
    return UIElementsExtensions::ClickAsObservable(m_keyInfoBox);
}

void GmKeyInfoView::Dispose()
{
    UxmlBaseView::Dispose();
}

} // namespace QEL::Gm::Runtime::GMPanel
