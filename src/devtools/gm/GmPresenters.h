#pragma once

#include "devtools/gm/IGmContract.h"
#include "devtools/uxml/UxmlBasePanel.h"
#include "devtools/uxml/UxmlUIManager.h"
#include "engine/streams/CompositeDisposable.h"

#include <map>
#include <vector>

namespace QEL::Gm::Runtime::GMPanel {

class GmItemParaBtn;

/// The GM panel: the command tree as columns, column c holding the children of an entry of level c. Choosing a group
/// opens or collapses its column; choosing a command runs it and shows what it gave or added; Escape and a click on
/// the background close one column, or the panel.
class GmPresenter final : public Uxml::UxmlBasePanel
{
public:
    GmPresenter(base::Ptr<IGmContract::IView> view, base::Ptr<IGmContract::IModel> model,
                base::Ptr<Uxml::UxmlUIManager> manager);

    void OnOpen();
    /// Runs or opens the entry; the task ends when the command's own task does.
    engine::Task<> OnClickBtn(int gmDataId);
    void OnClickToggle(int gmDataId);
    void CloseOneLayer();

protected:
    void OnDispose() override;
    void RegisterListener() override;
    void UnRegisterListener() override;
    void OnClose() override;

private:
    void FreshViewByDataId(int id);
    void FreshItemEvent(int dataUuid, int column, int index);
    void HideViewByLevel(int level);
    void HideViewByDataId(int id);
    void OnInputValueChange(int dataUuid, int index, const std::string& text);
    void OnDataChanged(int id);

    base::Ptr<IGmContract::IView> m_View;
    base::Ptr<IGmContract::IModel> m_Model;
    base::Ptr<Uxml::UxmlUIManager> m_UxmlMgr;
    engine::CompositeDisposable m_Disposables;
    std::vector<int> m_displayedListIds;
    std::map<int, engine::CompositeDisposable> m_levelDisposables;
};

/// The pop-up that takes the values of a parameter command and runs it.
class GmParaBtnPresenter final : public Uxml::UxmlBasePanel
{
public:
    GmParaBtnPresenter(base::Ptr<GmItemParaBtn> view, base::Ptr<IGmContract::IModel> model,
                       base::Ptr<Uxml::UxmlUIManager> manager);

    void OnOpen(int gmDataId);
    void OnClickBtn();

protected:
    void OnDispose() override;
    void OnInit() override;
    void RegisterListener() override;
    void UnRegisterListener() override;

private:
    base::Ptr<GmItemParaBtn> m_ParaView;
    base::Ptr<IGmContract::IModel> m_Model;
    base::Ptr<Uxml::UxmlUIManager> m_UxmlMgr;
    engine::CompositeDisposable m_Disposables;
    engine::CompositeDisposable m_FieldDisposables;
    int m_gmDataId = -1;
};

/// The strip of status lines, always on screen while the GM tools are on; a click opens or closes the panel.
class GmKeyInfoPresenter final : public Uxml::UxmlBasePanel
{
public:
    GmKeyInfoPresenter(base::Ptr<IGmContract::IKeyInfoView> view, base::Ptr<IGmContract::IModel> model,
                       base::Ptr<Uxml::UxmlUIManager> manager);

    void OnOpen();

protected:
    void OnDispose() override;
    void RegisterListener() override;
    void UnRegisterListener() override;

private:
    base::Ptr<IGmContract::IKeyInfoView> m_View;
    base::Ptr<IGmContract::IModel> m_Model;
    base::Ptr<Uxml::UxmlUIManager> m_UxmlMgr;
    engine::CompositeDisposable m_Disposables;
};

} // namespace QEL::Gm::Runtime::GMPanel
