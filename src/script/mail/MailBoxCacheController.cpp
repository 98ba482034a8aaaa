/*
 * Keeps the local list of one mail box, newest id first, and fills it page by page from the
 * server. Box notices and the window position queue requests, `Update` sends them one at a time
 * once the briefs are synced, and `OnMailHeadListNtf` takes in the replies. Mails of certain kinds
 * are merged there into one gathered entry. `mZUBMailIdMap` holds the list index of each id, so a
 * change to the order or length of the list must be followed by `MapZUBMailStructList`. `Init`
 * must run before events can arrive, and `Destroy` removes the registrations.
 */
#include "script/mail/MailBoxCacheController.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "script/mail/LMail.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/mail/MailData.h"

#include <algorithm>

namespace ZUB::SDK::Mail {
namespace {

using QEL::D;

/// The "items" of a body, none when it holds no array.
std::optional<std::vector<Json>> ItemsOf(const std::optional<std::string>& body)
{
    // A missing body, bad JSON and a missing array all end as none, which the merge below treats
    // as an empty list.
    const std::optional<Json> parsed = body ? Json::TryParse(*body) : std::nullopt;
    if (!parsed || !parsed->Get("items").IsArray()) {
        return std::nullopt;
    }
    return parsed->Get("items").AsArray();
}

} // namespace

const GetMailActionHandler GetMailActionHandler::InvalidHandler{};

GetMailActionHandler GetMailActionHandler::Get(int64_t mailID, base::Action<const MailData*> onContentFetched)
{
    GetMailActionHandler handler;
    // A new number per call keeps two requests for the same mail apart.
    handler.m_Id = NextID++;
    handler.m_MailID = mailID;
    handler.m_OnContentFetched = std::move(onContentFetched);
    return handler;
}

std::string GetMailActionHandler::ToString() const
{
    return base::Format("GetMailActionHandler_{0}, mailID: {1}", m_Id, m_MailID);
}

// Drops the cached mails, the queue and the gathered kinds before listening, so a new box does not
// start with another box's entries.
void MailBoxCacheController::Init(MailBoxType mailType, int32_t numMailHeaderPerRequest, int32_t windowSize)
{
    m_MailType = mailType;
    m_NumMailHeaderPerRequest = numMailHeaderPerRequest;
    m_WindowSize = windowSize;
    mZUBMailStructList.clear();
    mZUBMailIdMap.clear();
    m_Data = MailBoxData(mailType);
    m_ReqList.clear();
    m_GetMailHandlerSet.clear();
    mGatherMailStruct.clear();
    m_CurrentReq.reset();
    V3SDKManager& hub = V3SDKManager::Instance();
    const base::Ref<MailBoxCacheController> self(this);
    // `this` is passed along as the owner of each registration; `Destroy` uses the same pointer to
    // remove them. An event added here needs its name in the list there as well.
    hub.RegisterEvent(ZUBMailEventKey::OnMailRefresh,
                      EventCallback(self, [this](const EventArgs& args) { OnMailBoxesNtf(args); }), this);
    hub.RegisterEvent(ZUBMailEventKey::MailHeadListNtf,
                      EventCallback(self, [this](const EventArgs& args) { OnMailHeadListNtf(args); }), this);
    hub.RegisterEvent(ZUBMailEventKey::MailBriefSyncComplete,
                      EventCallback(self, [this](const EventArgs& args) { OnMailBriefSyncComplete(args); }), this);
}

void MailBoxCacheController::Destroy()
{
    QEL::EventMgr::I().UnregisterEvent(this);
    V3SDKManager& hub = V3SDKManager::Instance();
    for (const char* name :
         {ZUBMailEventKey::OnMailRefresh, ZUBMailEventKey::MailHeadListNtf, ZUBMailEventKey::MailBriefSyncComplete}) {
        hub.UnregisterEvent(name, this);
    }
}

void MailBoxCacheController::Update()
{
    // Requests queued before the brief sync has ended simply wait in `m_ReqList`.
    if (m_zubSyncMailBriefComplete) {
        SendRequest();
    }
}

// Sends at most one request per call. While a reply is due, each call only counts up. With a limit
// of 3, three calls wait and the fourth gives up on the reply and sends the next request; the old
// one is not queued again. A reply clears `m_CurrentReq`, which ends the waiting early.
void MailBoxCacheController::SendRequest()
{
    if (m_ReqFailCount < m_MaxReqFailCont && m_CurrentReq) {
        ++m_ReqFailCount;
        return;
    }
    if (m_ReqList.empty()) {
        return;
    }
    m_CurrentReq = m_ReqList.front();
    m_ReqList.pop_front();
    // `startID` holds a marker, and it becomes a mail id only at sending time. Requests queued
    // together can thus follow one another, each starting where the reply before it ended. With an
    // empty list there is no id to start from, so 0 is used.
    int64_t start = mZUBMailStructList.empty() ? 0 : m_CurrentReq->startID;
    switch (static_cast<MailStartID>(start)) {
    case MailStartID::CurrentWindowPosMail:
        start = mZUBMailStructList.at(static_cast<size_t>(m_CurrentWindowPos))->MailId();
        break;
    case MailStartID::LastRequestLatestMail:
        start = m_LastRequestLatestMailID;
        break;
    case MailStartID::EarliestMailInCache:
        // The last entry has the lowest id because the list is sorted downwards.
        start = mZUBMailStructList.back()->MailId();
        break;
    default:
        break;
    }
    LMail::I().MailBoxListReq(std::to_string(start), "15", std::to_string(static_cast<int32_t>(m_MailType)), nullptr);
    m_ReqFailCount = 0;
}

MailBoxCacheController::MailHeadListReq MailBoxCacheController::CreateRequest(int32_t numMailHead,
                                                                              int64_t startID) const
{
    return {.boxID = m_MailType, .startID = startID, .direction = false, .num = numMailHead};
}

void MailBoxCacheController::Queue(int32_t count, MailStartID start)
{
    m_ReqList.push_back(CreateRequest(count, static_cast<int64_t>(start)));
}

// Queues what is missing up to two windows past the current position. It does nothing while
// requests wait, so repeated calls do not queue the same gap twice.
void MailBoxCacheController::CreateRequestByCurrentWindowPos()
{
    if (m_CurrentWindowPos < 0 || !m_ReqList.empty()) {
        return;
    }
    // The target is an index, hence `total - 1` as its upper end and the + 1 in the loop below. At
    // position 20 with a window of 10 and 100 mails, it is 40.
    const int32_t target = std::min(m_CurrentWindowPos + 2 * m_WindowSize, m_Data.stat.total - 1);
    const auto count = static_cast<int32_t>(mZUBMailStructList.size());
    if (count >= target) {
        return;
    }
    // With 30 mails held and a target of 40, `left` starts at 11, and a page size of 5 queues 5, 5
    // and 1. The page size must be above zero, or `left` would not shrink and the loop would not
    // end.
    for (int32_t left = target - count + 1; left > 0; left -= std::min(left, m_NumMailHeaderPerRequest)) {
        Queue(std::min(left, m_NumMailHeaderPerRequest), MailStartID::EarliestMailInCache);
    }
}

void MailBoxCacheController::OnMailBoxesNtf(const EventArgs& args)
{
    // The pointer form of `any_cast` gives null for another type instead of throwing. The empty
    // iterator below is a mere placeholder, as `!boxes` is tested before it is compared.
    const auto* boxes = args.empty() ? nullptr : std::any_cast<std::vector<BoxInfo>>(&args.front());
    const auto found = boxes ? std::ranges::find(*boxes, static_cast<int32_t>(m_MailType), &BoxInfo::BoxId)
                             : std::vector<BoxInfo>::const_iterator();
    if (!boxes || found == boxes->end() || found->TotalNum < 0 || found->UnReadNum < 0) {
        if (m_Data.stat.unread != 0 || m_Data.stat.total != 0) {
            m_Data.stat.unread = 0;
            m_Data.stat.total = 0;
        }
        return;
    }
    const int32_t total = found->TotalNum;
    const int32_t unread = found->UnReadNum;
    MailBoxStat& stat = m_Data.stat;
    // An empty box that stays empty needs nothing. An unchanged box with mails goes on, since a
    // new mail may still have to be fetched.
    if (total == stat.total && total <= 0 && unread == stat.unread) {
        return;
    }
    // From 10 to 45 mails with a page size of 15, 35 are missing: 15 are asked from the newest
    // mail, then 15 and 5 from where the page before ended. This loop too needs a page size above
    // zero.
    if (total > stat.total) {
        int32_t missing = total - stat.total;
        int32_t count = std::min(missing, m_NumMailHeaderPerRequest);
        Queue(count, MailStartID::LatestMail);
        for (missing -= count; missing > 0; missing -= count) {
            count = std::min(missing, m_NumMailHeaderPerRequest);
            Queue(count, MailStartID::LastRequestLatestMail);
        }
    } else if (total != stat.total || LMail::I().IsNewMail) {
        // Covers a total that fell, and one that stayed equal although a mail came in, as when
        // another was deleted at the same time.
        Queue(1, MailStartID::LatestMail);
    }
    stat.unread = m_MailType == MailBoxType::MailBoxTypeSent ? 0 : unread;
    // Set last, because the comparisons above need the old total through `stat`.
    stat.total = total;
}

// `args` is taken by value so that it lives in the coroutine's frame: the pointers below point
// into it, and a caller's reference could be gone after the first `co_await`.
engine::Task<> MailBoxCacheController::OnMailHeadListNtf(EventArgs args)
{
    try {
        const auto* boxText = args.empty() ? nullptr : std::any_cast<std::string>(&args.front());
        if (!boxText || base::ParseOr<int32_t>(*boxText, -1) != static_cast<int32_t>(m_MailType)) {
            co_return;
        }
        // Done before looking at the records, so an empty page also frees `SendRequest` to go on.
        m_CurrentReq.reset();
        const auto* records = args.size() < 2 ? nullptr : std::any_cast<std::vector<Ptr<ZUB::MailData>>>(&args.at(1));
        if (!records || records->empty()) {
            co_return;
        }
        std::vector<Ptr<ZUBMailStruct>> page;
        for (const Ptr<ZUB::MailData>& record : *records) {
            page.push_back(base::New<ZUBMailStruct>(record));
        }
        std::ranges::stable_sort(page, &MailBoxCacheController::ZUBMailStructSorter);
        // After the downward sort the last mail has the lowest id: 12, 30, 21 becomes 30, 21, 12
        // and 12 is kept. The next request marked `LastRequestLatestMail` starts there.
        m_LastRequestLatestMailID = page.back()->MailId();
        const size_t countBefore = mZUBMailStructList.size();
        bool changeGather = false;
        bool newMail = false;
        for (const Ptr<ZUBMailStruct>& entry : page) {
            // The config id in the brief decides how the mail is treated; an unreadable brief
            // gives 0.
            MailTitle title;
            title.DeSerialize(entry->originBriefJson);
            const int32_t kind = title.mailCfgID;
            // The lookup has three outcomes. No key means an ordinary mail, a key with null means
            // a gathered kind without a group yet, and a key with an entry means a group to merge
            // into.
            const Ptr<ZUBMailStruct>* gathered = mGatherMailStruct.Find(kind);
            if (!gathered) {
                if (const int32_t* index = mZUBMailIdMap.Find(entry->MailId())) {
                    // A known mail is replaced in place, so its index and the sort order still
                    // hold.
                    mZUBMailStructList.at(static_cast<size_t>(*index)) = entry;
                } else {
                    mZUBMailStructList.push_back(entry);
                    newMail = true;
                }
                AfterEntry(*entry);
                continue;
            }
            if (!*gathered) {
                mZUBMailStructList.push_back(entry);
                // The entry lists its own id, which marks it as gathered and lets the duplicate
                // check below recognise it.
                entry->containMailID.push_back(entry->MailId());
                mGatherMailStruct[kind] = entry;
                AfterEntry(*entry);
                continue;
            }
            // Copied out of the map, since `gathered` points into it and may dangle once other
            // code has run during a `co_await`.
            Ptr<ZUBMailStruct> group = *gathered;
            if (std::ranges::find(group->containMailID, entry->MailId()) != group->containMailID.end()) {
                continue;
            }
            // Kept from before the merge: taking over a newer base changes what `group->MailId()`
            // returns, while the map still knows the group by this id.
            const int64_t groupId = group->MailId();
            if (!group->IsBodyFetched()) {
                const Ptr<ZUB::MailData> fetched = co_await LMail::MailGetContent(groupId);
                if (!fetched) {
                    D::Error("get mail Content fail,data is null!  mailID = {0}", groupId);
                    // The mail is left out of the group. Its id is not recorded there either, so a
                    // later page that holds it tries again.
                    continue;
                }
                group = base::New<ZUBMailStruct>(fetched);
            }
            std::vector<Json> items = ItemsOf(group->originBody).value_or(std::vector<Json>());
            Ptr<ZUBMailStruct> merged = entry;
            if (!entry->IsBodyFetched()) {
                const Ptr<ZUB::MailData> fetched = co_await LMail::MailGetContent(entry->MailId());
                if (!fetched) {
                    D::Error("get mail Content fail2,data is null!  mailID = {0}", groupId);
                    continue;
                }
                merged = base::New<ZUBMailStruct>(fetched);
            }
            std::vector<Json> newItems = ItemsOf(merged->originBody).value_or(std::vector<Json>());
            // For this kind the new items are turned round before joining, so [a, b] is added as
            // [b, a]; items already in the group keep their order.
            if (kind == 17111301) {
                std::ranges::reverse(newItems);
            }
            // A later mail lends the group its base and brief and puts its items in front. An
            // older one, or one of the same time, or a side without a base, adds its items at the
            // end.
            if (group->mailBase && merged->mailBase && group->mailBase->createTime < merged->mailBase->createTime) {
                group->mailBase = merged->mailBase;
                group->originJson = merged->originJson;
                group->originBriefJson = merged->originBriefJson;
                items.insert(items.begin(), newItems.begin(), newItems.end());
            } else {
                items.insert(items.end(), newItems.begin(), newItems.end());
            }
            // Written in the form `MailModules::DeSerialize` reads, so a gathered body is shown
            // like any other.
            group->originBody = Json::Object({{"items", Json(items)}}).Dump();
            group->containMailID.push_back(entry->MailId());
            // The list may have changed while the contents were fetched, so the place is looked up only now.
            if (const int32_t* index = mZUBMailIdMap.Find(groupId)) {
                mZUBMailStructList.at(static_cast<size_t>(*index)) = group;
            }
            changeGather = true;
            mGatherMailStruct[kind] = group;
            AfterEntry(*entry);
        }
        // Appended mails stand at the end and a merged group may have a higher id, so the order is
        // restored first and the indexes rebuilt after it. A page that only replaced known mails
        // needs neither.
        if (newMail || mZUBMailStructList.size() != countBefore || changeGather) {
            std::ranges::stable_sort(mZUBMailStructList, &MailBoxCacheController::ZUBMailStructSorter);
            MapZUBMailStructList();
            if (!mZUBMailStructList.empty() && LMail::I().IsNewMail) {
                LMail::I().IsNewMail = false;
            }
        }
    } catch (const std::exception& error) {
        D::Error("a page of mail heads could not be taken in: {0}", error.what());
    }
}

void MailBoxCacheController::AfterEntry(ZUBMailStruct& entry)
{
    // In these two boxes flags below 1 are raised to 1, which the views take as read. Higher flags
    // stay as they are.
    if ((m_MailType == MailBoxType::MailBoxTypeCollect || m_MailType == MailBoxType::MailBoxTypeSent) &&
        entry.mailBase && entry.mailBase->flags < 1) {
        entry.mailBase->flags = 1;
    }
    // Runs after every entry, because the next one in the page looks its id up in the map.
    MapZUBMailStructList();
}

void MailBoxCacheController::OnMailBriefSyncComplete(const EventArgs&)
{
    m_zubSyncMailBriefComplete = true;
}

// Searches the list and not the map, whose indexes are out of date after the first erase; the map
// is rebuilt once at the end. Unknown ids are skipped.
void MailBoxCacheController::RemoveMails(const std::vector<int64_t>& mailIDs)
{
    const size_t before = mZUBMailStructList.size();
    for (const int64_t id : mailIDs) {
        const auto found = std::ranges::find_if(
            mZUBMailStructList, [id](const Ptr<ZUBMailStruct>& entry) { return entry->MailId() == id; });
        if (found == mZUBMailStructList.end()) {
            continue;
        }
        // Holds the entry beyond the erase, which makes `found` invalid.
        const Ptr<ZUBMailStruct> entry = *found;
        mZUBMailStructList.erase(found);
        if (entry->IsSpecialGatherMailData()) {
            MailTitle title;
            title.DeSerialize(entry->originBriefJson);
            // Without this the next mail of the kind would be merged into the removed group
            // instead of starting a new one.
            ResetGatherCache(title.mailCfgID);
        }
    }
    if (mZUBMailStructList.size() != before) {
        MapZUBMailStructList();
    }
}

Ptr<ZUBMailStruct> MailBoxCacheController::GetZUBMailStructWithMailId(int64_t mailId) const
{
    const int32_t* index = mZUBMailIdMap.Find(mailId);
    return index ? mZUBMailStructList.at(static_cast<size_t>(*index)) : nullptr;
}

// A gathered entry gives just its own id, not those of the mails merged into it.
std::vector<int64_t> MailBoxCacheController::LocalMailIDs() const
{
    std::vector<int64_t> ids;
    for (const Ptr<ZUBMailStruct>& entry : mZUBMailStructList) {
        ids.push_back(entry->MailId());
    }
    return ids;
}

bool MailBoxCacheController::LocalMailHaveAttachmentOrUnRead() const
{
    return std::ranges::any_of(mZUBMailStructList, [](const Ptr<ZUBMailStruct>& entry) {
        const int32_t flags = entry->mailBase ? entry->mailBase->flags : 0;
        // Flags 0 match with or without an attachment, flags 3 only with one, and flags 8 not at
        // all. An entry without a base counts as flags 0 and so matches.
        return flags <= 7 && (flags == 0 || entry->hasAttachment);
    });
}

// Counts a mail ahead of the box notice. If the total goes from 10 to 11 here, a notice of 11
// shows no growth and queues a request only when `IsNewMail` is set.
void MailBoxCacheController::UpdateMailNumber()
{
    ++m_Data.stat.unread;
    ++m_Data.stat.total;
}

// The list is taken over in the order given. It should already run from the highest id to the
// lowest, because `SendRequest` reads the earliest mail from its end.
void MailBoxCacheController::RefershData(std::vector<Ptr<ZUBMailStruct>> list)
{
    mZUBMailStructList = std::move(list);
    MapZUBMailStructList();
    m_Data.stat.total = static_cast<int32_t>(mZUBMailStructList.size());
}

void MailBoxCacheController::ResetGatherCache(int32_t cfgID)
{
    // Empties a slot that exists but does not add one: the key itself marks a kind as gathered, so
    // creating it here would make an ordinary kind gather.
    if (Ptr<ZUBMailStruct>* gathered = mGatherMailStruct.Find(cfgID)) {
        *gathered = nullptr;
    }
}

// The integer width picks the overload: 64 bits mean a mail id, 32 bits a list index. An unknown
// id returns `InvalidHandler` without running the callback.
GetMailActionHandler MailBoxCacheController::GetMail(int64_t mailID, base::Action<const MailData*> onGetContent)
{
    const int32_t* index = mZUBMailIdMap.Find(mailID);
    return index ? GetMail(*index, std::move(onGetContent)) : GetMailActionHandler::InvalidHandler;
}

GetMailActionHandler MailBoxCacheController::GetMail(int32_t index, base::Action<const MailData*> onGetContent)
{
    if (!onGetContent) {
        return GetMailActionHandler::InvalidHandler;
    }
    const Ptr<ZUBMailStruct> entry =
        index >= 0 && static_cast<size_t>(index) < mZUBMailStructList.size() ? mZUBMailStructList[index] : nullptr;
    if (!entry) {
        // For an index outside the list the callback runs at once with null, before this method
        // returns. Otherwise it moves into the stored handler and is not run here.
        onGetContent(nullptr);
        return GetMailActionHandler::InvalidHandler;
    }
    GetMailActionHandler handler = GetMailActionHandler::Get(entry->MailId(), std::move(onGetContent));
    m_GetMailHandlerSet.insert(handler);
    return handler;
}

void MailBoxCacheController::CancelGetMailAction(const GetMailActionHandler& handler)
{
    // Erasing a handler that is not in the set does nothing, so cancelling twice is harmless.
    m_GetMailHandlerSet.erase(handler);
}

void MailBoxCacheController::MapZUBMailStructList()
{
    mZUBMailIdMap.clear();
    for (size_t i = 0; i < mZUBMailStructList.size(); ++i) {
        const int64_t id = mZUBMailStructList[i]->MailId();
        // The first entry with an id wins: 9, 7, 7 maps 9 to 0 and 7 to 1, and the third is logged
        // and cannot be found by id. Entries without a base share the id -1 and so collide here.
        if (mZUBMailIdMap.contains(id)) {
            D::Error("Find mailHeads with same mailID. mailID = {0}", id);
            continue;
        }
        mZUBMailIdMap[id] = static_cast<int32_t>(i);
    }
}

bool MailBoxCacheController::ZUBMailStructSorter(const Ptr<ZUBMailStruct>& a, const Ptr<ZUBMailStruct>& b)
{
    // Strictly greater, as sorting needs: equal ids must compare false both ways, and the stable
    // sorts then keep their order.
    return a->MailId() > b->MailId();
}

} // namespace ZUB::SDK::Mail
