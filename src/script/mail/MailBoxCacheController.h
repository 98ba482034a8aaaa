#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Callback.h"
#include "engine/tasks/Task.h"
#include "script/mail/LMailHelper.h"
#include "script/mail/LMailStruct.h"
#include "sdk/hub/V3EventType.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace ZUB::SDK::Mail {

/// One pending content request of the mail view.
class GetMailActionHandler
{
public:
    static inline int32_t NextID = 1;
    static const GetMailActionHandler InvalidHandler;

    static GetMailActionHandler Get(int64_t mailID, base::Action<const MailData*> onContentFetched);
    void Inovke(const MailData* mail) const { m_OnContentFetched(mail); }
    bool IsDealWithMail(int64_t mailID) const { return m_MailID == mailID; }
    std::string ToString() const;

    bool operator==(const GetMailActionHandler& other) const { return m_Id == other.m_Id; }
    bool operator<(const GetMailActionHandler& other) const { return m_Id < other.m_Id; }

    int32_t m_Id = 0;
    int64_t m_MailID = -1;
    base::Action<const MailData*> m_OnContentFetched;
};

/// The mail entries of one box as the mail screens show them, newest first, with the box's counts. The game's mail
/// client makes one per box and ticks it; the counts and the pages come as events of the SDK hub. When the counts say
/// that mails are missing it queues page requests, and sends them one at a time once the SDK's first sync is over.
/// Mails of a gathered kind merge into one entry, whose body collects every such mail's items. Main thread.
class MailBoxCacheController : public base::Object
{
public:
    /// The markers of a request's start, resolved when it is sent.
    enum class MailStartID : int32_t
    {
        CurrentWindowPosMail = -3,
        LastRequestLatestMail = -2,
        EarliestMailInCache = -1,
        LatestMail = 0,
    };

    struct MailHeadListReq
    {
        MailBoxType boxID = MailBoxType::MailBoxTypeErr;
        int64_t startID = 0;
        bool direction = false;
        int32_t num = 0;
    };

    void Init(MailBoxType mailType, int32_t numMailHeaderPerRequest, int32_t windowSize);
    void Destroy();
    void Update();

    void SendRequest();
    MailHeadListReq CreateRequest(int32_t numMailHead, int64_t startID) const;
    void CreateRequestByCurrentWindowPos();

    void OnMailBoxesNtf(const EventArgs& args);
    engine::Task<> OnMailHeadListNtf(EventArgs args);
    void OnMailBriefSyncComplete(const EventArgs& args);
    void OnMailContentNtf(const EventArgs& /*args*/) {}
    void Save() {}

    void RemoveMails(const std::vector<int64_t>& mailIDs);
    Ptr<ZUBMailStruct> GetZUBMailStructWithMailId(int64_t mailId) const;
    std::vector<Ptr<ZUBMailStruct>> GetZUBMailStructList() const { return mZUBMailStructList; }
    const base::OrderedMap<int64_t, int32_t>& GetZUBMailIdMap() const { return mZUBMailIdMap; }
    int32_t NumUnreadMail() const { return m_Data.stat.unread; }
    int32_t NumLocalMail() const { return static_cast<int32_t>(mZUBMailStructList.size()); }
    std::vector<int64_t> LocalMailIDs() const;
    bool LocalMailHaveAttachmentOrUnRead() const;
    void UpdateMailNumber();
    void RefershData(std::vector<Ptr<ZUBMailStruct>> list);
    void ResetGatherCache(int32_t cfgID);
    /// Makes a kind of mail gathered into one entry.
    void GatherKind(int32_t cfgID) { mGatherMailStruct[cfgID] = nullptr; }

    GetMailActionHandler GetMail(int64_t mailID, base::Action<const MailData*> onGetContent);
    GetMailActionHandler GetMail(int32_t index, base::Action<const MailData*> onGetContent);
    void CancelGetMailAction(const GetMailActionHandler& handler);

    void MapZUBMailStructList();
    static bool ZUBMailStructSorter(const Ptr<ZUBMailStruct>& a, const Ptr<ZUBMailStruct>& b);
    static bool MailHeadSorter(const MailHead& a, const MailHead& b) { return a.mailID > b.mailID; }

    MailBoxType MailType() const { return m_MailType; }
    const MailBoxData& Data() const { return m_Data; }
    const std::deque<MailHeadListReq>& Requests() const { return m_ReqList; }
    const std::optional<MailHeadListReq>& CurrentRequest() const { return m_CurrentReq; }
    int64_t LastRequestLatestMailID() const { return m_LastRequestLatestMailID; }
    bool IsSyncComplete() const { return m_zubSyncMailBriefComplete; }
    /// The view's window moves it as the list scrolls.
    int32_t m_CurrentWindowPos = 0;

private:
    void Queue(int32_t count, MailStartID start);
    void AfterEntry(ZUBMailStruct& entry);

    int32_t m_WindowSize = 100;
    int32_t m_NumMailHeaderPerRequest = 100;
    MailBoxType m_MailType = MailBoxType::MailBoxTypeErr;
    MailBoxData m_Data;
    std::vector<Ptr<ZUBMailStruct>> mZUBMailStructList;
    base::OrderedMap<int64_t, int32_t> mZUBMailIdMap;
    base::OrderedMap<int32_t, Ptr<ZUBMailStruct>> mGatherMailStruct;
    std::deque<MailHeadListReq> m_ReqList;
    std::optional<MailHeadListReq> m_CurrentReq;
    int64_t m_LastRequestLatestMailID = -1;
    std::set<GetMailActionHandler> m_GetMailHandlerSet;
    bool m_zubSyncMailBriefComplete = false;
    int32_t m_ReqFailCount = 0;
    int32_t m_MaxReqFailCont = 10;
};

} // namespace ZUB::SDK::Mail
