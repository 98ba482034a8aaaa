/*
 * Sets the interfaces through which the presenters, views and model of the GM panel reach each
 * other without knowing the concrete classes. The model announces changes as streams and is read
 * back by id, while views are addressed by column and item index. A view hands user input back as
 * streams, asked for with the indices used to refresh the item.
 */
#pragma once

#include "devtools/gm/GmElementData.h"
#include "devtools/uxml/IDisposable.h"
#include "devtools/uxml/UxmlBasePanel.h"
#include "engine/document/VisualElement.h"
#include "engine/streams/Observable.h"

#include <utility>
#include <vector>

namespace QEL::Gm::Runtime::GMPanel {

/// The contracts between the GM panel's presenters, their views and the model.
class IGmContract
{
public:
    class IModel
    {
    public:
        virtual ~IModel() = default;
        virtual engine::Observable<int> OnDataChange() const = 0;
        virtual engine::Observable<std::pair<int, std::string>> OnKeyInfoDataChange() const = 0;
        virtual engine::Observable<int> OnKeyInfoDataRemove() const = 0;
        // The method comes in shared ownership here, while removal takes a plain pointer that
        // passes no ownership.
        virtual void CreateButtonData(const std::vector<std::string>& pathArr, base::Ptr<base::Object> instance,
                                      std::shared_ptr<const GmMethod> methodInfo,
                                      const std::vector<std::string>& paraNames, bool isPop) = 0;
        virtual void RemoveButtonData(const std::vector<std::string>& pathArr, const GmMethod* methodInfo) = 0;
        virtual void FreshTextData(int id, const std::string& textInfo) = 0;
        virtual void FreshToggleData(int id, bool value) = 0;
        // The plain pointer passes no ownership to the caller.
        virtual GmElementData* GetGmDataById(int gmDataId) const = 0;
        virtual const std::vector<GmKeyInfoData>& GetGmKeyInfoDataList() const = 0;
        virtual int GetGmDataRootId() const = 0;
        virtual int GetParentDataIdByPath(const std::vector<std::string>& pathArr) const = 0;
        virtual void CreateKeyInfoData(float interval, base::Ptr<base::Object> instance,
                                       std::shared_ptr<const GmMethod> methodInfo) = 0;
        virtual void RemoveKeyInfoData(const GmMethod* methodInfo) = 0;
    };

    // GmView implements this. Refreshing an index again updates what stands there, and replaces it
    // if the kind differs.
    class IView : public Uxml::IUxmlUIContract::IView
    {
    public:
        virtual void FreshButtonByIndex(int containerIndex, int buttonIndex, const std::string& title) = 0;
        virtual void FreshParaButtonItemByIndex(int containerIndex, int itemIndex, const std::string& title,
                                                const std::vector<std::string>& paraNames,
                                                const std::vector<std::string>& paraValues) = 0;
        // GmView shows the text across the whole column and ignores itemIndex.
        virtual void FreshTextItemByIndex(int containerIndex, int itemIndex, const std::string& title,
                                          const std::string& value) = 0;
        virtual void FreshToggleByIndex(int containerIndex, int itemIndex, const std::string& title, bool value) = 0;
        // containerCount is the number of items to keep, counted from the first.
        virtual void ClearContainerLeftChild(int containerIndex, int containerCount) = 0;
        virtual void ShowContainerByIndex(int containerIndex, bool isShow) = 0;
        // Serves plain buttons and parameter items. Ask again after an item is replaced by another
        // kind, since its stream is then a new one.
        virtual engine::Observable<> GetButtonClickObservable(int containerIndex, int buttonIndex) = 0;
        // One stream per field, in the order of the parameter names.
        virtual std::vector<engine::Observable<std::string>> GetValueChangeObservables(int containerIndex,
                                                                                       int itemIndex) = 0;
        // Serves toggles, whose clicks GmView keeps apart from those of buttons.
        virtual engine::Observable<engine::document::ElementClick> GetClickEventObservable(int containerIndex,
                                                                                           int buttonIndex) = 0;
        virtual engine::Observable<engine::document::ElementClick> BgClickObservable() = 0;
    };

    class IKeyInfoView : public Uxml::IUxmlUIContract::IView
    {
    public:
        // An index past the last line adds a line at the end.
        virtual void FreshKeyInfoByIndex(int index, const std::string& title) = 0;
        virtual void RemoveKeyInfo(int index) = 0;
        virtual engine::Observable<engine::document::ElementClick> GmButtonClickObservable() = 0;
    };
};

} // namespace QEL::Gm::Runtime::GMPanel
