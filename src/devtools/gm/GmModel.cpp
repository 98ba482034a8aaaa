#include "devtools/gm/GmModel.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "core/log/D.h"
#include "devtools/console/ConsoleRegistry.h"

#include <cstdio>
#include <limits>

namespace QEL::Gm::Runtime::GMPanel {

namespace {

constexpr double kForever = std::numeric_limits<double>::max();

// A period of 0 ticks every frame.
float PeriodOf(float interval)
{
    return interval <= 0 ? 0.0F : interval;
}

// A GM command is also a console command of its own name, whose words are its values.
void RegisterWithConsole(const base::Ptr<base::Object>& object, const std::shared_ptr<const GmMethod>& method)
{
    std::vector<DebugConosle::ConsoleParameter> parameters;
    for (const GmParameter& parameter : method->Parameters) {
        parameters.push_back({parameter.Name, DebugConosle::ConsoleParameterKind::Text});
    }
    DebugConosle::ConsoleRegistry::I().Register(
        method->Name, "", parameters, [object, method](const std::vector<DebugConosle::ConsoleValue>& values) {
            std::vector<std::string> texts;
            for (const DebugConosle::ConsoleValue& value : values) {
                texts.push_back(std::get<std::string>(value));
            }
            GmResult result = method->Invoke(object.Get(), texts);
            const std::string* text = std::get_if<std::string>(&result);
            return text ? *text : std::string();
        });
}

} // namespace

GmModel::GmModel()
{
    auto root = std::make_unique<GmElementData>();
    m_DataDic[m_RootId] = root.get();
    m_Entries.push_back(std::move(root));
    CollectionData();
    D::I().Log("收集常驻数据计数:{0}", m_keyInfoDataList.size());
    D::I().Log("收集Gm数据计数:{0}", m_DataDic.size());
}

std::vector<std::string> GmModel::SplitNames(const std::optional<std::string>& names)
{
    return names ? base::Split(*names, ',') : std::vector<std::string>{};
}

void GmModel::CollectionData()
{
    for (const GmCommandClass& commandClass : GmRegisterAssembly::Classes()) {
        CollectionAttributeByType(commandClass);
    }
}

void GmModel::CollectionAttributeByType(const GmCommandClass& commandClass)
{
    base::Ptr<base::Object> instance;
    const auto shared = [&] {
        if (!instance) {
            instance = commandClass.Create();
        }
        return instance;
    };
    for (const GmMember& member : commandClass.Members) {
        if (member.MemberKind == GmMember::Kind::KeyInfo) {
            CreateKeyInfoData(member.Interval, shared(), member.Method);
        } else if (member.MemberKind == GmMember::Kind::Button) {
            const base::Ptr<base::Object> object = shared();
            CreateButtonData(base::Split(member.Path, '/'), object, member.Method, SplitNames(member.ParaNames),
                             member.IsPop);
            try {
                RegisterWithConsole(object, member.Method);
            } catch (const std::exception& error) {
                std::printf("%s\n", error.what());
            }
        }
    }
    for (const GmMember& member : commandClass.Members) {
        if (member.MemberKind == GmMember::Kind::Toggle) {
            CreateToggleData(base::Split(member.Path, '/'), member.Property, shared(), member.Interval);
        }
    }
}

GmElementData& GmModel::CreateOrGetParentData(const std::vector<std::string>& pathArr)
{
    GmElementData* current = m_DataDic.at(m_RootId);
    for (size_t index = 0; index + 1 < pathArr.size(); ++index) {
        GmElementData* next = nullptr;
        if (current->Children) {
            for (GmElementData* child : *current->Children) {
                if (child->Title == pathArr[index]) {
                    next = child;
                    break;
                }
            }
        }
        if (!next) {
            auto group = std::make_unique<GmButtonData>();
            group->Title = pathArr[index];
            group->Children = std::make_unique<std::vector<GmElementData*>>();
            next = group.get();
            AddChildData(*current, std::move(group));
        }
        current = next;
    }
    return *current;
}

void GmModel::AddChildData(GmElementData& parent, std::unique_ptr<GmElementData> data)
{
    if (!parent.Children) {
        parent.Children = std::make_unique<std::vector<GmElementData*>>();
    }
    parent.Children->push_back(data.get());
    data->Level = parent.Level + 1;
    data->UuId = m_DataIdCount++;
    data->ParentId = parent.UuId;
    m_DataDic[data->UuId] = data.get();
    m_Entries.push_back(std::move(data));
}

void GmModel::CreateButtonData(const std::vector<std::string>& pathArr, base::Ptr<base::Object> instance,
                               std::shared_ptr<const GmMethod> methodInfo, const std::vector<std::string>& paraNames,
                               bool isPop)
{
    GmElementData& parent = CreateOrGetParentData(pathArr);
    const std::string title = pathArr.empty() ? "" : pathArr.back();
    std::unique_ptr<GmButtonData> entry;
    if (!methodInfo || methodInfo->Parameters.empty()) {
        entry = std::make_unique<GmButtonData>();
    } else {
        auto withParameters = std::make_unique<GmParameterButtonData>();
        withParameters->IsPop = isPop;
        withParameters->ParaIsArray = methodInfo->TakesArray;
        const std::vector<GmParameter>& parameters = methodInfo->Parameters;
        const size_t fields = methodInfo->TakesArray ? std::max<size_t>(paraNames.size(), 1) : parameters.size();
        for (size_t index = 0; index < fields; ++index) {
            std::string label = index < paraNames.size() ? paraNames[index] : "";
            if (label.empty() && index < parameters.size()) {
                label = parameters[index].Name;
            }
            withParameters->ParaNames.push_back(label);
            const bool hasDefault = !methodInfo->TakesArray && index < parameters.size() && parameters[index].Default;
            withParameters->ParaValues.push_back(hasDefault ? *parameters[index].Default : "");
        }
        entry = std::move(withParameters);
    }
    entry->Title = title;
    entry->Instance = std::move(instance);
    entry->MethodInfo = std::move(methodInfo);
    const int parentId = parent.UuId;
    AddChildData(parent, std::move(entry));
    m_OnDataChange.OnNext(parentId);
}

void GmModel::RemoveButtonData(const std::vector<std::string>& pathArr, const GmMethod* methodInfo)
{
    GmElementData& parent = CreateOrGetParentData(pathArr);
    if (!parent.Children) {
        return;
    }
    const std::string title = pathArr.empty() ? "" : pathArr.back();
    std::vector<GmElementData*>& children = *parent.Children;
    for (auto child = children.begin(); child != children.end(); ++child) {
        const auto* button = dynamic_cast<GmButtonData*>(*child);
        if (button && button->Title == title && button->MethodInfo.get() == methodInfo) {
            children.erase(child);
            m_OnDataChange.OnNext(parent.UuId);
            return;
        }
    }
}

void GmModel::FreshTextData(int id, const std::string& textInfo)
{
    GmElementData* entry = GetGmDataById(id);
    if (!entry) {
        return;
    }
    if (entry->Children) {
        for (GmElementData* child : *entry->Children) {
            if (auto* text = dynamic_cast<GmTextData*>(child)) {
                text->TextInfo = textInfo;
                m_OnDataChange.OnNext(id);
                return;
            }
        }
    }
    auto text = std::make_unique<GmTextData>();
    text->Title = entry->Title;
    text->TextInfo = textInfo;
    AddChildData(*entry, std::move(text));
    m_OnDataChange.OnNext(id);
}

void GmModel::CreateToggleData(const std::vector<std::string>& pathArr, const GmProperty& property,
                               base::Ptr<base::Object> instance, float interval)
{
    GmElementData& parent = CreateOrGetParentData(pathArr);
    auto toggle = std::make_unique<GmToggleData>();
    toggle->Title = pathArr.empty() ? "" : pathArr.back();
    toggle->Value = property.Get(*instance);
    toggle->Instance = instance;
    toggle->PropertyInfo = property;
    GmToggleData* entry = toggle.get();
    const int parentId = parent.UuId;
    AddChildData(parent, std::move(toggle));
    m_OnDataChange.OnNext(parentId);
    if (interval >= 0) {
        m_ToggleTimers.push_back(TimerManager::Tick(kForever, PeriodOf(interval),
                                                    {this, [this, entry] {
                                                         const bool value = entry->PropertyInfo.Get(*entry->Instance);
                                                         if (value != entry->Value) {
                                                             entry->Value = value;
                                                             m_OnDataChange.OnNext(entry->ParentId);
                                                         }
                                                     }}));
    }
}

void GmModel::FreshToggleData(int id, bool value)
{
    GmElementData* entry = m_DataDic.at(id);
    if (auto* toggle = dynamic_cast<GmToggleData*>(entry)) {
        toggle->PropertyInfo.Set(*toggle->Instance, value);
        toggle->Value = toggle->PropertyInfo.Get(*toggle->Instance);
        m_OnDataChange.OnNext(toggle->ParentId);
    }
}

GmElementData* GmModel::GetGmDataById(int gmDataId) const
{
    const auto found = m_DataDic.find(gmDataId);
    return found == m_DataDic.end() ? nullptr : found->second;
}

int GmModel::GetParentDataIdByPath(const std::vector<std::string>& pathArr) const
{
    const GmElementData* current = m_DataDic.at(m_RootId);
    for (size_t index = 0; index + 1 < pathArr.size(); ++index) {
        if (!current->Children) {
            return -1;
        }
        const GmElementData* next = nullptr;
        for (const GmElementData* child : *current->Children) {
            if (child->Title == pathArr[index]) {
                next = child;
                break;
            }
        }
        if (!next) {
            return -1;
        }
        current = next;
    }
    return current->UuId;
}

void GmModel::CreateKeyInfoData(float interval, base::Ptr<base::Object> instance,
                                std::shared_ptr<const GmMethod> methodInfo)
{
    const size_t index = m_keyInfoDataList.size();
    m_keyInfoDataList.push_back(
        GmKeyInfoData{.MethodInfo = std::move(methodInfo), .Instance = std::move(instance), .Interval = interval});
    FreshKeyInfoData(index);
    if (interval >= 0) {
        StartKeyInfoTimer(index);
    }
}

void GmModel::StartKeyInfoTimer(size_t index)
{
    const float period = PeriodOf(m_keyInfoDataList[index].Interval);
    m_KeyInfoTimers.push_back(TimerManager::Tick(kForever, period, {this, [this, index] { FreshKeyInfoData(index); }}));
}

void GmModel::FreshKeyInfoData(size_t index)
{
    GmKeyInfoData& line = m_keyInfoDataList.at(index);
    std::vector<std::string> none;
    GmResult result = line.MethodInfo->Invoke(line.Instance.Get(), none);
    std::string* text = std::get_if<std::string>(&result);
    if (!text) {
        throw std::invalid_argument("the status line " + line.MethodInfo->Name + " gave no text");
    }
    if (*text == line.KeyInfo) {
        return;
    }
    line.KeyInfo = *text;
    m_OnKeyInfoDataChange.OnNext({static_cast<int>(index), *text});
}

void GmModel::RemoveKeyInfoData(const GmMethod* methodInfo)
{
    size_t removed = m_keyInfoDataList.size();
    for (size_t index = 0; index < m_keyInfoDataList.size(); ++index) {
        if (m_keyInfoDataList[index].MethodInfo.get() == methodInfo) {
            removed = index;
            break;
        }
    }
    if (removed == m_keyInfoDataList.size()) {
        return;
    }
    for (const TimerHandler& timer : m_KeyInfoTimers) {
        timer.Stop();
    }
    m_KeyInfoTimers.clear();
    m_keyInfoDataList.erase(m_keyInfoDataList.begin() + static_cast<std::ptrdiff_t>(removed));
    for (size_t index = 0; index < m_keyInfoDataList.size(); ++index) {
        if (m_keyInfoDataList[index].Interval >= 0) {
            StartKeyInfoTimer(index);
        }
    }
    m_OnKeyInfoDataRemove.OnNext(static_cast<int>(removed));
}

void GmModel::Dispose()
{
    for (const std::vector<TimerHandler>* timers : {&m_KeyInfoTimers, &m_ToggleTimers}) {
        for (const TimerHandler& timer : *timers) {
            timer.Stop();
        }
    }
    m_KeyInfoTimers.clear();
    m_ToggleTimers.clear();
    m_DataDic.clear();
    m_keyInfoDataList.clear();
    m_OnDataChange.Dispose();
    m_OnKeyInfoDataChange.Dispose();
    m_OnKeyInfoDataRemove.Dispose();
}

} // namespace QEL::Gm::Runtime::GMPanel
