/*
 * Turns the GM model into columns, a pop-up for command values and a strip of status lines, and
 * feeds clicks and typed text back to it. A click carries an entry's id; the entry is looked up
 * again at that moment, run or switched, and its children are then drawn one column further on.
 * m_displayedListIds holds the entries whose columns are open, and m_levelDisposables holds the
 * item subscriptions of each column, so a redraw replaces both. OnDispose sets the pointers to
 * null, which is why code that resumes after a wait tests m_Model first.
 */
#include "devtools/gm/GmPresenters.h"

#include "core/frame/TimerManager.h"
#include "devtools/gm/GmViews.h"
#include "devtools/uxml/UIElementsExtensions.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <limits>

namespace QEL::Gm::Runtime::GMPanel {

namespace {

// An interval of 0 and the largest double as duration make the timer tick each frame with no
// practical end; disposing the returned handle is what stops it.
engine::Disposable EveryFrame(const base::Object& owner, std::function<void()> tick)
{
    const TimerHandler timer =
        TimerManager::Tick(std::numeric_limits<double>::max(), 0, {&owner, [tick = std::move(tick)] { tick(); }});
    return engine::Disposable([timer] { timer.Stop(); });
}

} // namespace

GmPresenter::GmPresenter(base::Ptr<IGmContract::IView> view, base::Ptr<IGmContract::IModel> model,
                         base::Ptr<Uxml::UxmlUIManager> manager)
    : UxmlBasePanel(view), m_View(view), m_Model(std::move(model)), m_UxmlMgr(std::move(manager))
{}

void GmPresenter::RegisterListener()
{
    // The Escape poll sits in m_Disposables like the streams, so it ends with the other listeners.
    m_Disposables.Add(EveryFrame(*this, [this] {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            CloseOneLayer();
        }
    }));
    m_Disposables.Add(m_Model->OnDataChange().Subscribe(this, [this](const int& id) { OnDataChanged(id); }));
    m_Disposables.Add(m_View->BgClickObservable().Subscribe(this, [this](const engine::document::ElementClick& click) {
        // Target differs from CurrentTarget when the click began on a child and bubbled up.
        // Without this test a click on a button would also close a column.
        if (click.Target == click.CurrentTarget) {
            CloseOneLayer();
        }
    }));
}

// Redraws the column of a displayed entry, or hides it once the entry has no children left.
// Entries that are not displayed are skipped, so a change elsewhere in the tree opens nothing.
void GmPresenter::OnDataChanged(int id)
{
    if (std::ranges::find(m_displayedListIds, id) == m_displayedListIds.end()) {
        return;
    }
    const GmElementData* entry = m_Model->GetGmDataById(id);
    if (entry && entry->HasChildren()) {
        FreshViewByDataId(id);
    } else {
        HideViewByDataId(id);
    }
}

void GmPresenter::OnOpen()
{
    FreshViewByDataId(m_Model->GetGmDataRootId());
}

// Drops the panel's own listeners as well as the item subscriptions that FreshItemEvent made for
// each column.
void GmPresenter::UnRegisterListener()
{
    m_Disposables.Clear();
    for (auto& [level, disposables] : m_levelDisposables) {
        disposables.Clear();
    }
    m_levelDisposables.clear();
}

void GmPresenter::OnClose()
{
    // Hiding an entry erases it and the deeper ones from m_displayedListIds, so the loop walks a
    // copy. Later ids in the copy may already be hidden, and hiding them again changes nothing.
    for (const int id : std::vector(m_displayedListIds)) {
        HideViewByDataId(id);
    }
}

void GmPresenter::OnDispose()
{
    // Subscriptions end before the pointers become null, because their handlers use the view, the
    // model and the manager.
    m_Disposables.Clear();
    m_displayedListIds.clear();
    for (auto& [level, disposables] : m_levelDisposables) {
        disposables.Clear();
    }
    m_levelDisposables.clear();
    m_View = nullptr;
    m_Model = nullptr;
    m_UxmlMgr = nullptr;
}

// Draws the children of an entry in the column numbered by the entry's level and marks the entry
// as displayed. An unknown or childless entry leaves the screen as it is.
void GmPresenter::FreshViewByDataId(int id)
{
    const GmElementData* entry = m_Model->GetGmDataById(id);
    if (!entry || !entry->HasChildren()) {
        return;
    }
    const int column = entry->Level;
    // A copy of the list, so the loop keeps its own snapshot of the children.
    const std::vector<GmElementData*> children = *entry->Children;
    m_View->ClearContainerLeftChild(column, static_cast<int>(children.size()));
    // Handlers of the column's former items must go before new ones are added, or a click at an
    // index could still act on the entry drawn there before.
    m_levelDisposables[column].Clear();
    for (size_t index = 0; index < children.size(); ++index) {
        const GmElementData* child = children[index];
        // A null child is skipped but still uses up its index, so positions in the column keep
        // matching positions in Children.
        if (!child) {
            continue;
        }
        const int at = static_cast<int>(index);
        // The parameter test comes before the plain button test. A command with IsPop fails it and
        // is drawn as an ordinary button, since its fields appear in the pop-up instead.
        if (const auto* parameters = dynamic_cast<const GmParameterButtonData*>(child);
            parameters && !parameters->IsPop) {
            m_View->FreshParaButtonItemByIndex(column, at, parameters->Title, parameters->ParaNames,
                                               parameters->ParaValues);
            FreshItemEvent(child->UuId, column, at);
        } else if (dynamic_cast<const GmButtonData*>(child)) {
            m_View->FreshButtonByIndex(column, at, child->Title);
            FreshItemEvent(child->UuId, column, at);
        } else if (const auto* text = dynamic_cast<const GmTextData*>(child)) {
            m_View->FreshTextItemByIndex(column, at, text->Title, text->TextInfo);
        } else if (const auto* toggle = dynamic_cast<const GmToggleData*>(child)) {
            m_View->FreshToggleByIndex(column, at, toggle->Title, toggle->Value);
            FreshItemEvent(child->UuId, column, at);
        }
    }
    // This hides the column itself along with the deeper ones, so it must run before the column is
    // shown. It also erases the id, which keeps the push below from storing it twice. With 0, 4
    // and 9 displayed at levels 0, 1 and 2, redrawing 4 leaves 0 and 4.
    HideViewByLevel(column);
    m_View->ShowContainerByIndex(column, true);
    m_displayedListIds.push_back(id);
}

// Subscribes to whatever controls the item at this position has. The handlers keep the id, not a
// pointer to the entry, and the click handlers check the entry's type themselves.
void GmPresenter::FreshItemEvent(int dataUuid, int column, int index)
{
    engine::CompositeDisposable& disposables = m_levelDisposables[column];
    // An item without such a control gives a stream that never fires.
    disposables.Add(
        m_View->GetButtonClickObservable(column, index).Subscribe(this, [this, dataUuid] { OnClickBtn(dataUuid); }));
    disposables.Add(
        m_View->GetClickEventObservable(column, index)
            .Subscribe(this, [this, dataUuid](const engine::document::ElementClick&) { OnClickToggle(dataUuid); }));
    const std::vector<engine::Observable<std::string>> values = m_View->GetValueChangeObservables(column, index);
    for (size_t field = 0; field < values.size(); ++field) {
        disposables.Add(values[field].Subscribe(this, [this, dataUuid, field](const std::string& text) {
            OnInputValueChange(dataUuid, static_cast<int>(field), text);
        }));
    }
}

void GmPresenter::OnInputValueChange(int dataUuid, int index, const std::string& text)
{
    if (auto* parameters = dynamic_cast<GmParameterButtonData*>(m_Model->GetGmDataById(dataUuid))) {
        // A field without a matching value is ignored: with two values, index 2 writes nothing.
        if (static_cast<size_t>(index) < parameters->ParaValues.size()) {
            parameters->ParaValues[static_cast<size_t>(index)] = text;
        }
    }
}

// Hides the columns at this level and beyond, keeping those before it. The loop runs over a copy
// because it erases from the list.
void GmPresenter::HideViewByLevel(int level)
{
    for (const int id : std::vector(m_displayedListIds)) {
        const GmElementData* entry = m_Model->GetGmDataById(id);
        if (entry && entry->Level >= level) {
            m_View->ShowContainerByIndex(entry->Level, false);
            std::erase(m_displayedListIds, id);
        }
    }
}

void GmPresenter::HideViewByDataId(int id)
{
    if (const GmElementData* entry = m_Model->GetGmDataById(id)) {
        HideViewByLevel(entry->Level);
    }
}

// With 0 and 4 displayed, the first call hides the column of 4 and the second, with one id left,
// closes the panel.
void GmPresenter::CloseOneLayer()
{
    if (m_displayedListIds.size() > 1) {
        HideViewByDataId(m_displayedListIds.back());
    } else if (m_UxmlMgr) {
        m_UxmlMgr->Close<GmPresenter>(false);
    }
}

engine::Task<> GmPresenter::OnClickBtn(int gmDataId)
{
    auto* entry = dynamic_cast<GmButtonData*>(m_Model->GetGmDataById(gmDataId));
    if (!entry) {
        co_return;
    }
    // A click on an entry whose column is open only collapses it and what lies beyond; the command
    // does not run again.
    if (std::ranges::find(m_displayedListIds, gmDataId) != m_displayedListIds.end()) {
        HideViewByLevel(entry->Level);
        co_return;
    }
    if (const auto* parameters = dynamic_cast<const GmParameterButtonData*>(entry); parameters && parameters->IsPop) {
        m_UxmlMgr->Open<GmParaBtnPresenter>(gmDataId);
        co_return;
    }
    // Text becomes data under the entry, and an unfinished task is awaited before its column is
    // drawn.
    GmResult result = entry->Invoke();
    if (const std::string* text = std::get_if<std::string>(&result)) {
        m_Model->FreshTextData(gmDataId, *text);
    } else if (engine::Task<>* task = std::get_if<engine::Task<>>(&result)) {
        if (!task->IsCompleted()) {
            co_await std::move(*task);
        }
    }
    // OnDispose may have run during the wait and set m_Model to null. The explicit draw is needed
    // because OnDataChanged skips entries that are not yet displayed; it does nothing if the
    // command left no children.
    if (m_Model) {
        FreshViewByDataId(gmDataId);
    }
}

void GmPresenter::OnClickToggle(int gmDataId)
{
    // Only the model is told the opposite value; nothing is drawn here.
    if (const auto* toggle = dynamic_cast<const GmToggleData*>(m_Model->GetGmDataById(gmDataId))) {
        m_Model->FreshToggleData(gmDataId, !toggle->Value);
    }
}

GmParaBtnPresenter::GmParaBtnPresenter(base::Ptr<GmItemParaBtn> view, base::Ptr<IGmContract::IModel> model,
                                       base::Ptr<Uxml::UxmlUIManager> manager)
    : UxmlBasePanel(view), m_ParaView(view), m_Model(std::move(model)), m_UxmlMgr(std::move(manager))
{}

void GmParaBtnPresenter::OnInit()
{
    m_ParaView->SetUss("PanelStyle", "paraBtnPop");
}

void GmParaBtnPresenter::RegisterListener()
{
    m_Disposables.Add(m_ParaView->SubmitObservable().Subscribe(this, [this] { OnClickBtn(); }));
    m_Disposables.Add(Uxml::UIElementsExtensions::ClickAsObservable(m_ParaView.As<engine::document::VisualElement>())
                          .Subscribe(this, [this](const engine::document::ElementClick& click) {
                              // Closes only when the click hit the pop-up's root element itself,
                              // not one of the controls inside it.
                              if (click.Target == m_ParaView.Get()) {
                                  m_UxmlMgr->Close<GmParaBtnPresenter>(false);
                              }
                          }));
}

void GmParaBtnPresenter::UnRegisterListener()
{
    m_Disposables.Clear();
    // OnOpen makes these subscriptions, not RegisterListener, but they end here with the rest.
    m_FieldDisposables.Clear();
}

void GmParaBtnPresenter::OnOpen(int gmDataId)
{
    m_gmDataId = gmDataId;
    if (const auto* parameters = dynamic_cast<const GmParameterButtonData*>(m_Model->GetGmDataById(gmDataId))) {
        m_ParaView->FreshView(parameters->Title, parameters->ParaNames, parameters->ParaValues);
    }
    // Read after FreshView has filled the view for this command.
    const std::vector<engine::Observable<std::string>>& values = m_ParaView->ParaValueObservables();
    for (size_t field = 0; field < values.size(); ++field) {
        m_FieldDisposables.Add(values[field].Subscribe(this, [this, field](const std::string& text) {
            // The entry is looked up at each edit through m_gmDataId, so no pointer to it is held
            // between edits.
            if (auto* parameters = dynamic_cast<GmParameterButtonData*>(m_Model->GetGmDataById(m_gmDataId))) {
                if (field < parameters->ParaValues.size()) {
                    parameters->ParaValues[field] = text;
                }
            }
        }));
    }
}

void GmParaBtnPresenter::OnClickBtn()
{
    // Edits were stored in ParaValues as they were typed, so nothing is gathered from the fields
    // here.
    if (auto* parameters = dynamic_cast<GmParameterButtonData*>(m_Model->GetGmDataById(m_gmDataId))) {
        parameters->Invoke();
    }
}

void GmParaBtnPresenter::OnDispose()
{
    m_Disposables.Clear();
    m_FieldDisposables.Clear();
    m_ParaView = nullptr;
    m_Model = nullptr;
    m_UxmlMgr = nullptr;
}

GmKeyInfoPresenter::GmKeyInfoPresenter(base::Ptr<IGmContract::IKeyInfoView> view, base::Ptr<IGmContract::IModel> model,
                                       base::Ptr<Uxml::UxmlUIManager> manager)
    : UxmlBasePanel(view), m_View(view), m_Model(std::move(model)), m_UxmlMgr(std::move(manager))
{}

void GmKeyInfoPresenter::RegisterListener()
{
    m_Disposables.Add(m_Model->OnKeyInfoDataChange().Subscribe(this, [this](const std::pair<int, std::string>& line) {
        m_View->FreshKeyInfoByIndex(line.first, line.second);
    }));
    m_Disposables.Add(
        m_Model->OnKeyInfoDataRemove().Subscribe(this, [this](const int& index) { m_View->RemoveKeyInfo(index); }));
    m_Disposables.Add(m_View->GmButtonClickObservable().Subscribe(this, [this](const engine::document::ElementClick&) {
        if (m_UxmlMgr->IsOpened<GmPresenter>()) {
            m_UxmlMgr->Close<GmPresenter>(false);
        } else {
            m_UxmlMgr->Open<GmPresenter>();
            // Opening the panel could leave it above the strip, so the strip is raised again and
            // its button stays within reach to close the panel.
            m_UxmlMgr->SetOrderIndexToTop<GmKeyInfoPresenter>();
        }
    }));
}

void GmKeyInfoPresenter::UnRegisterListener()
{
    m_Disposables.Clear();
}

void GmKeyInfoPresenter::OnOpen()
{
    // Lines made before the strip subscribed sent their changes unheard, so the current list is
    // drawn once here.
    const std::vector<GmKeyInfoData>& lines = m_Model->GetGmKeyInfoDataList();
    for (size_t index = 0; index < lines.size(); ++index) {
        m_View->FreshKeyInfoByIndex(static_cast<int>(index), lines[index].KeyInfo);
    }
}

void GmKeyInfoPresenter::OnDispose()
{
    m_Disposables.Clear();
    m_View = nullptr;
    m_Model = nullptr;
    m_UxmlMgr = nullptr;
}

} // namespace QEL::Gm::Runtime::GMPanel
