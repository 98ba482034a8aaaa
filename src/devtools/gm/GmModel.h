#pragma once

#include "core/frame/TimerManager.h"
#include "devtools/gm/IGmContract.h"
#include "engine/streams/Subject.h"

#include <map>
#include <memory>
#include <vector>

namespace QEL::Gm::Runtime::GMPanel {

/// The tree of GM commands, switches and groups, and the status lines of the key-info strip, with the streams that
/// tell the panel and the strip what changed. Made by scanning the registered command classes; ids are never reused
/// and entries taken out of the tree stay known. Main thread only.
class GmModel final : public base::Object, public IGmContract::IModel, public Uxml::IDisposable
{
public:
    GmModel();

    engine::Observable<int> OnDataChange() const override { return m_OnDataChange; }
    engine::Observable<std::pair<int, std::string>> OnKeyInfoDataChange() const override
    {
        return m_OnKeyInfoDataChange;
    }
    engine::Observable<int> OnKeyInfoDataRemove() const override { return m_OnKeyInfoDataRemove; }

    void CreateButtonData(const std::vector<std::string>& pathArr, base::Ptr<base::Object> instance,
                          std::shared_ptr<const GmMethod> methodInfo, const std::vector<std::string>& paraNames,
                          bool isPop) override;
    void RemoveButtonData(const std::vector<std::string>& pathArr, const GmMethod* methodInfo) override;
    void FreshTextData(int id, const std::string& textInfo) override;
    /// Throws std::out_of_range for an id that the model never gave.
    void FreshToggleData(int id, bool value) override;
    GmElementData* GetGmDataById(int gmDataId) const override;
    const std::vector<GmKeyInfoData>& GetGmKeyInfoDataList() const override { return m_keyInfoDataList; }
    int GetGmDataRootId() const override { return m_RootId; }
    int GetParentDataIdByPath(const std::vector<std::string>& pathArr) const override;
    void CreateKeyInfoData(float interval, base::Ptr<base::Object> instance,
                           std::shared_ptr<const GmMethod> methodInfo) override;
    /// Does nothing for a method that has no line.
    void RemoveKeyInfoData(const GmMethod* methodInfo) override;
    void CreateToggleData(const std::vector<std::string>& pathArr, const GmProperty& property,
                          base::Ptr<base::Object> instance, float interval);

    void Dispose() override;

    /// Turns "a,b" into its names; none for an absent text.
    static std::vector<std::string> SplitNames(const std::optional<std::string>& names);

private:
    void CollectionData();
    void CollectionAttributeByType(const GmCommandClass& commandClass);
    GmElementData& CreateOrGetParentData(const std::vector<std::string>& pathArr);
    void AddChildData(GmElementData& parent, std::unique_ptr<GmElementData> data);
    void FreshKeyInfoData(size_t index);
    void StartKeyInfoTimer(size_t index);

    std::vector<std::unique_ptr<GmElementData>> m_Entries;
    std::map<int, GmElementData*> m_DataDic;
    std::vector<GmKeyInfoData> m_keyInfoDataList;
    const int m_RootId = 0;
    int m_DataIdCount = 1;
    std::vector<TimerHandler> m_KeyInfoTimers;
    std::vector<TimerHandler> m_ToggleTimers;
    engine::Subject<int> m_OnDataChange;
    engine::Subject<std::pair<int, std::string>> m_OnKeyInfoDataChange;
    engine::Subject<int> m_OnKeyInfoDataRemove;
};

} // namespace QEL::Gm::Runtime::GMPanel
