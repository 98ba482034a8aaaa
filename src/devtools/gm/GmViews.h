#pragma once

#include "devtools/gm/IGmContract.h"
#include "devtools/uxml/UxmlBaseView.h"

#include <map>
#include <utility>
#include <vector>

namespace QEL::Gm::Runtime::GMPanel {

/// A parameter command: its title, one field per parameter and a button that runs it. Also the pop-up's view.
class GmItemParaBtn final : public Uxml::UxmlBaseView
{
public:
    GmItemParaBtn();

    void FreshView(const std::string& title, const std::vector<std::string>& paraNames,
                   const std::vector<std::string>& paraValues);
    engine::Observable<> SubmitObservable() const;
    const std::vector<engine::Observable<std::string>>& ParaValueObservables() const { return m_ParaValueObservables; }
    void Dispose() override;

private:
    base::Ptr<engine::document::Label> m_Title;
    base::Ptr<engine::document::VisualElement> m_ParaList;
    base::Ptr<engine::document::Button> m_SurBtn;
    std::vector<base::Ptr<engine::document::TextField>> m_Fields;
    std::vector<engine::Observable<std::string>> m_ParaValueObservables;
};

/// A column that shows a text under a title.
class GmItemTitleLabel final : public Uxml::UxmlBaseView
{
public:
    GmItemTitleLabel();
    void FreshTitle(const std::string& title);
    void FreshText(const std::string& text);
    void Dispose() override;

private:
    base::Ptr<engine::document::Label> m_Title;
    base::Ptr<engine::document::Label> m_Text;
};

/// The GM panel's columns side by side on its background: lists of buttons, toggles and parameter items, or a text.
class GmView final : public Uxml::UxmlBaseView, public IGmContract::IView
{
public:
    GmView();

    engine::document::VisualElement& Element() override { return *this; }
    void FreshButtonByIndex(int containerIndex, int buttonIndex, const std::string& title) override;
    void FreshParaButtonItemByIndex(int containerIndex, int itemIndex, const std::string& title,
                                    const std::vector<std::string>& paraNames,
                                    const std::vector<std::string>& paraValues) override;
    void FreshTextItemByIndex(int containerIndex, int itemIndex, const std::string& title,
                              const std::string& value) override;
    void FreshToggleByIndex(int containerIndex, int itemIndex, const std::string& title, bool value) override;
    void ClearContainerLeftChild(int containerIndex, int containerCount) override;
    /// Does nothing for a column that does not exist.
    void ShowContainerByIndex(int containerIndex, bool isShow) override;
    engine::Observable<> GetButtonClickObservable(int containerIndex, int buttonIndex) override;
    std::vector<engine::Observable<std::string>> GetValueChangeObservables(int containerIndex, int itemIndex) override;
    engine::Observable<engine::document::ElementClick> GetClickEventObservable(int containerIndex,
                                                                               int buttonIndex) override;
    engine::Observable<engine::document::ElementClick> BgClickObservable() override;
    void Dispose() override;

    /// The columns, for tests: each is a scroll view or a text panel.
    const std::vector<base::Ptr<engine::document::VisualElement>>& Columns() const { return m_ElemetnList; }

private:
    using ItemKey = std::pair<int, int>;

    template <class Kind>
    base::Ptr<Kind> GetOrCreateElement(int containerIndex);
    template <class Kind>
    base::Ptr<Kind> GetOrCreateScrollItem(int containerIndex, int itemIndex);
    void RemoveContainerItem(int containerIndex, int itemIndex);
    void RemoveContainer(int containerIndex);
    void Forget(ItemKey key);

    base::Ptr<engine::document::VisualElement> m_Bg;
    std::vector<base::Ptr<engine::document::VisualElement>> m_ElemetnList;
    std::map<ItemKey, engine::Observable<>> m_ButtonClickObservables;
    std::map<ItemKey, std::vector<engine::Observable<std::string>>> m_ParaValueObservables;
    std::map<ItemKey, engine::Observable<engine::document::ElementClick>> m_ClickEventObservables;
};

/// The key-info strip: a box of status lines, which opens and closes the panel when clicked.
class GmKeyInfoView final : public Uxml::UxmlBaseView, public IGmContract::IKeyInfoView
{
public:
    GmKeyInfoView();

    engine::document::VisualElement& Element() override { return *this; }
    void FreshKeyInfoByIndex(int index, const std::string& title) override;
    /// Does nothing for an index without a line.
    void RemoveKeyInfo(int index) override;
    engine::Observable<engine::document::ElementClick> GmButtonClickObservable() override;
    void Dispose() override;

private:
    base::Ptr<engine::document::VisualElement> m_keyInfoBox;
};

} // namespace QEL::Gm::Runtime::GMPanel
