/*
 * Brings the mail cache in step with the server and tells the game what changed. With IsNewClient
 * set, Init settles moves in doubt, then compares the server's id list with the cache, fetches the
 * missing briefs and removes mails the server no longer lists. Later ids come by poll or chat
 * event: new ones meet in NewMail, which holds them back until the first sync is complete, lost
 * ones in DeleteLostMail. Two flags steer this, one for the finished first sync and one for a
 * running fetch of new mails. Init has to come first, since it opens the cache and registers the
 * events that DeInit takes back.
 */
#include "base/text/Strings.h"
#include "sdk/chat/ChatClient.h"
#include "sdk/chat/InternalChatHandler.h"
#include "sdk/chat/xmpp/Address.h"
#include "sdk/dispatch/ZubThreadMgr.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/mail/MailAnswers.h"
#include "sdk/mail/MailCacheManager.h"
#include "sdk/mail/SDKMailImplement.h"
#include "sdk/util/LogUtil.h"

// The new mechanism's side of the mail service: the first sync, the poll and the chat's announcements.

namespace ZUB {
namespace {

using Chat::InternalChatHandler;

/// The mail announcement of the event's first argument, or none.
Ptr<Chat::MailAnnouncePayloadValue> AnnouncementOf(const EventArgs& obj)
{
    if (obj.empty()) {
        return nullptr;
    }
    // The pointer form of any_cast gives null for an argument of another type instead of throwing,
    // so a foreign event ends up as none.
    const auto* payload = std::any_cast<Ptr<Chat::Payload>>(&obj.front());
    return payload && *payload ? (*payload)->mailAnnouncePayloadValue : nullptr;
}

// None stays none and does not become an empty list, because DeleteLostMail treats the two
// differently.
SDKMailImplement::MailIds NmidsOf(const std::optional<std::vector<LostMail>>& mails)
{
    if (!mails) {
        return std::nullopt;
    }
    std::vector<int64_t> ids;
    for (const LostMail& mail : *mails) {
        ids.push_back(mail.nmid);
    }
    return ids;
}

} // namespace

// Stores the callbacks and registers the events under `this`, the same owner that DeInit passes to
// take them back. The login and group events are registered for both kinds of client; the cache,
// the first sync and the heartbeat belong to the new client alone.
void SDKMailImplement::Init(bool isNewClient, SDKMailDataListCallBack newMailCallback,
                            SDKMailSyncBriefCompleteCallBack mailSyncBriefCallback,
                            SDKMailDeleteCallBack mailDeleteCallback)
{
    IsNewClient = isNewClient;
    _newMailcallBack = std::move(newMailCallback);
    _mailSyncBriefCallback = std::move(mailSyncBriefCallback);
    _mailDeleteCallback = std::move(mailDeleteCallback);

    V3SDKManager& hub = V3SDKManager::Instance();
    const auto onLogin = [](const EventArgs& args) { SharedManager().ChatOnLogin(args); };
    hub.RegisterEvent(InternalChatHandler::ChatHandlerOnLogin, onLogin, this);
    hub.RegisterEvent(InternalChatHandler::ChatHandlerOnReLogin, onLogin, this);
    hub.RegisterEvent(
        V3EventType::NewMailToGroup, [](const EventArgs& args) { SharedManager().NewMailToGroup(args); }, this);
    hub.RegisterEvent(
        V3EventType::GroupMemberAdd, [](const EventArgs& args) { SharedManager().GroupMemberAdd(args); }, this);

    // Counted up before SettleMoves below captures the number, so that the capture belongs to this
    // start.
    ++m_SyncRound;
    if (IsNewClient) {
        // Announcements that come before the sync is complete must wait, so the flag goes down and
        // the lists left from an earlier start are dropped before the events are registered.
        _isGetBriefComplete = false;
        _isGetNewMailComplete = true;
        m_WaitingForBrief.clear();
        m_WaitingForFetch.clear();
        MailCacheManager::UseCurrentCharacter();
        MailCacheManager::Init();
        // Boxes that a move may have changed on the server are asked for first, so that the sync and the game
        // see the server's boxes.
        if (MailCacheManager::UnsettledMoves().empty()) {
            GetMailIDList(1);
        } else {
            // If the service ends or starts again before the boxes are known, the number no longer
            // matches: a callback that holds 1 does nothing once DeInit has made it 2.
            SettleMoves([this, round = m_SyncRound] {
                if (round == m_SyncRound) {
                    GetMailIDList(1);
                }
            });
        }
        hub.RegisterEvent(V3EventType::RefreshMail, [](const EventArgs& args) { SharedManager().NewMail(args); }, this);
        hub.RegisterEvent(
            V3EventType::MailStatusChange, [](const EventArgs& args) { SharedManager().MailStatusChange(args); }, this);
        StartHeartBeat();
    }
    _isInit = true;
}

// Undoes Init. The callbacks go first: work already queued for the main thread reads them again
// when it runs, finds them empty and tells the game nothing.
void SDKMailImplement::DeInit()
{
    _newMailcallBack = nullptr;
    _mailSyncBriefCallback = nullptr;
    _mailDeleteCallback = nullptr;
    ++m_SyncRound;
    V3SDKManager& hub = V3SDKManager::Instance();
    hub.UnregisterEvent(InternalChatHandler::ChatHandlerOnLogin, this);
    hub.UnregisterEvent(InternalChatHandler::ChatHandlerOnReLogin, this);
    for (const V3EventType type : {V3EventType::NewMailToGroup, V3EventType::GroupMemberAdd, V3EventType::RefreshMail,
                                   V3EventType::MailStatusChange}) {
        hub.UnregisterEvent(type, this);
    }
    if (IsNewClient) {
        MailCacheManager::DeInit();
        StopHeartBeat();
        m_BriefWait.Stop();
        m_FetchWait.Stop();
    }
    _isInit = false;
    SdkLog("DeInitialed zub sdk mail.");
}

// Goes further than DeInit and also forgets the cache's state, the rooms and the limit.
// m_SyncRound is left alone, since starting it over could make a late callback match a new start.
void SDKMailImplement::Shutdown()
{
    if (_isInit) {
        DeInit();
    }
    MailCacheManager::Reset();
    _contentIdDictionary.clear();
    _groupList = {};
    MailBriefPullLimit = 0;
    _isGetBriefComplete = false;
    _isGetNewMailComplete = true;
    m_IsSettlingMoves = false;
}

// `count` is the number of this attempt, starting at 1; RetryMailIDList decides whether another
// follows.
void SDKMailImplement::GetMailIDList(int count)
{
    Send("/mail/nmid", SDKCore::Method::Get, {},
         [this, count](bool success, const std::string& message, const Json& answer) {
             OnMailIDList(success, message, answer, count);
         });
}

// Judges the answer by its form and ignores the success flag. A list with ids is compared with the
// cache; anything else goes to RetryMailIDList.
void SDKMailImplement::OnMailIDList(bool, const std::string& message, const Json& answer, int count)
{
    if (!answer.IsObject()) {
        SdkError("Exception get mail id list。message: {0},data:{1}", message, answer.Dump());
        RetryMailIDList(count, false);
        return;
    }
    const Json& list = answer.Get("nmids");
    if (!list.IsArray() || list.Size() == 0) {
        SdkLog("Failed get mail id list,id list is null or empty。message: {0},data:{1}", message, answer.Dump());
        // True for an empty array, false where "nmids" is no array at all. Just the first is a
        // statement by the server that there are no mails.
        RetryMailIDList(count, list.IsArray());
        return;
    }
    const std::vector<int64_t> server = MailAnswers::IdsOf(list).value_or(std::vector<int64_t>());
    // Takes its ids from the cache at once, before the fresh briefs are asked for, so it covers
    // the mails that were already there.
    SyncMailStatus(0);
    const std::vector<int64_t> local = MailCacheManager::LoadAllBoxMailIDList();
    // With server ids 1, 2, 3 and local ids 2, 3, 4, `fresh` is 1 and `stale` below is 4. `local`
    // is a copy, so both comparisons see the same state.
    const std::vector<int64_t> fresh = MailTool::GetArrayNewValue(server, local);
    if (fresh.empty()) {
        GetBriefComplete(true);
    } else {
        GetMailBrief(
            fresh,
            [server](bool, const std::string&, const MailList& mails) {
                // The server's list is saved if at least one brief came. After a fetch that
                // brought nothing, the saved list stays as it was.
                if (mails && !mails->empty()) {
                    MailCacheManager::SaveMailIDList(server);
                }
            },
            0, std::nullopt, true);
    }
    const std::vector<int64_t> stale = MailTool::GetArrayNewValue(local, server);
    if (!stale.empty()) {
        MailCacheManager::RemoveMail(stale);
    }
}

// Attempts 1 and 2 are followed at once by another; the third ends the retries. The first sync is
// then declared complete on the cache as it is, as otherwise the game would get no signal and new
// mails would go on waiting.
void SDKMailImplement::RetryMailIDList(int count, bool serverListsNone)
{
    if (count < 3) {
        GetMailIDList(count + 1);
        return;
    }
    const std::vector<int64_t> local = MailCacheManager::LoadAllBoxMailIDList();
    if (!serverListsNone || local.empty()) {
        GetBriefComplete(true);
        return;
    }
    // An empty list alone removes nothing; the briefs of the cached mails tell which of them the server still has.
    CheckBoxes(local, 0, [this] { GetBriefComplete(true); });
}

// Works through the ids one request at a time, each answer starting the next batch. With 250 ids
// and a limit of 100 the batches start at 0, 100 and 200, the last holding 50; the call with start
// 250 then runs `done`. Limit() has to be at least 1, or the start would not advance.
void SDKMailImplement::CheckBoxes(std::vector<int64_t> ids, int startIndex, std::function<void()> done)
{
    const int count = static_cast<int>(ids.size());
    const int start = std::max(startIndex, 0);
    if (start >= count) {
        if (done) {
            done();
        }
        return;
    }
    const int size = std::min(count - start, Limit());
    // The id text is built before the handler below takes over `ids` by move.
    JsonObject parameters;
    parameters["nmids"] = JoinIds(ids, static_cast<size_t>(start), static_cast<size_t>(size));
    Send("/mail/brief", SDKCore::Method::Get, std::move(parameters),
         [this, ids = std::move(ids), start, size, done = std::move(done)](bool success, const std::string& message,
                                                                           const Json& answer) mutable {
             // A request can succeed in transport and still carry an error text. Such an answer
             // must not be read as a list without mails.
             const bool isRefused = !IsBlank(answer.Get(ErrorMessageKey).Text());
             const std::optional<std::vector<Ptr<MailData>>> mails =
                 success && !isRefused ? MailAnswers::BriefsOf(answer) : std::nullopt;
             if (!mails) {
                 // They stay in doubt; the next poll or start asks again.
                 SdkLog("Failed to ask for the boxes of mails,message: {0},data:{1}", message, answer.Dump());
                 if (done) {
                     done();
                 }
                 return;
             }
             const auto first = ids.begin() + start;
             // Gets the ids asked for as well as the mails that came, so that ids without a mail
             // in the answer can be told apart. The batch is copied out before `ids` is moved on
             // to the next call.
             MailCacheManager::SettleBoxes(std::vector<int64_t>(first, first + size), *mails);
             CheckBoxes(std::move(ids), start + size, std::move(done));
         });
}

// `done` means that the caller may go on, not that the moves are settled: it also runs at once
// when another round is under way, and after a failed batch.
void SDKMailImplement::SettleMoves(std::function<void()> done)
{
    std::vector<int64_t> ids = MailCacheManager::UnsettledMoves();
    if (ids.empty() || m_IsSettlingMoves) {
        if (done) {
            done();
        }
        return;
    }
    SdkLog("Ask for the boxes of mails whose move got no answer.count=" + std::to_string(ids.size()));
    m_IsSettlingMoves = true;
    CheckBoxes(std::move(ids), 0, [this, done = std::move(done)] {
        // CheckBoxes runs this after the last batch and after a failure alike, so the flag does
        // not stay set. It is cleared before `done`, which may then start a new round.
        m_IsSettlingMoves = false;
        if (done) {
            done();
        }
    });
}

void SDKMailImplement::SyncMailStatus(int startIndex)
{
    // The ids are read once and handed from batch to batch. Reading them anew would shift the
    // start index whenever an answer changes which mails need an update.
    SyncMailStatus(MailCacheManager::GetMailIdsWithNeedUpdateStatus(), startIndex);
}

void SDKMailImplement::SyncMailStatus(std::vector<int64_t> ids, int startIndex)
{
    const int count = static_cast<int>(ids.size());
    const int start = std::max(startIndex, 0);
    if (start >= count) {
        return;
    }
    const int size = std::min(count - start, Limit());
    JsonObject parameters;
    parameters["nmids"] = JoinIds(ids, static_cast<size_t>(start), static_cast<size_t>(size));
    Send("/mail/status", SDKCore::Method::Get, std::move(parameters),
         [this, ids = std::move(ids), start, size](bool success, const std::string&, const Json& answer) mutable {
             // A failed request ends the run; the remaining batches are not asked for.
             if (!success) {
                 return;
             }
             // The next batch is sent before this answer is read, so an exception while reading
             // costs this batch and not the ones after it.
             if (start + size < static_cast<int>(ids.size())) {
                 SyncMailStatus(std::move(ids), start + size);
             }
             try {
                 if (const auto changes = MailAnswers::StatusOf(answer)) {
                     MailCacheManager::UpdateFlags(*changes);
                 }
             } catch (const std::exception& error) {
                 SdkWarning(std::string("SyncMailStatus Failed,") + error.what());
             }
         });
}

// Opens the direct way for new mails in NewMail, even if no callback is set, and queues the game's
// signal. With `isFirst` false it does nothing.
void SDKMailImplement::GetBriefComplete(bool isFirst)
{
    if (!isFirst) {
        return;
    }
    _isGetBriefComplete = true;
    if (_mailSyncBriefCallback) {
        ZubThreadMgr::RunInMainThread([] {
            // Read again when the queue gets here, as DeInit may have cleared it meanwhile. The
            // local copy keeps the function alive even if it calls DeInit itself.
            if (const SDKMailSyncBriefCompleteCallBack callback = SharedManager()._mailSyncBriefCallback) {
                callback();
            }
        });
    }
}

void SDKMailImplement::StartHeartBeat()
{
    if (!HeartbeatTimer.IsRunning()) {
        HeartbeatTimer.Start();
        SdkLog("Started zub mail sdk heartbeat.");
    }
}

void SDKMailImplement::StopHeartBeat()
{
    if (HeartbeatTimer.IsRunning()) {
        HeartbeatTimer.Stop();
        SdkLog("Stop zub mail sdk heartbeat.");
    }
}

// Asks for what changed since the newest cached mail. Runs after a chat login too, to catch up on
// what came while the chat was away.
void SDKMailImplement::PollingOfflineMails()
{
    // A move whose answer was lost meanwhile is settled beside the poll.
    if (_isGetBriefComplete && IsNewClient) {
        SettleMoves({});
    }
    JsonObject parameters;
    // Zero stands for no known mail, and the parameter is then left out.
    if (const int64_t biggest = MailCacheManager::GetBiggestMailID(); biggest != 0) {
        parameters["latest_nmid"] = std::to_string(biggest);
    }
    HeartBeat(parameters, [this](bool success, const std::string&, const Json& answer) {
        if (!success || !answer.IsObject()) {
            return;
        }
        const MailAnswers::Poll poll = MailAnswers::PollOf(answer);
        if (!poll.Fresh.empty()) {
            NewMail(poll.Fresh);
        }
        DeleteLostMail(poll.Lost);
        // An answer without a limit keeps the one from an earlier poll.
        if (poll.PullLimit) {
            MailBriefPullLimit = *poll.PullLimit;
        }
    });
}

// Ids go straight on once the first sync is complete. Before that the new client queues them, and
// without IsNewClient they are dropped.
void SDKMailImplement::NewMail(const MailIds& newMailIds)
{
    if (!newMailIds || newMailIds->empty()) {
        return;
    }
    if (_isGetBriefComplete) {
        OnNewMailDeal(*newMailIds);
    } else if (IsNewClient) {
        WaitForBrief(*newMailIds);
    }
}

void SDKMailImplement::WaitForBrief(std::vector<int64_t> mailIds)
{
    m_WaitingForBrief.push_back(std::move(mailIds));
    m_BriefWait.Start();
}

void SDKMailImplement::WaitForFetch(std::vector<int64_t> mailIds)
{
    m_WaitingForFetch.push_back(std::move(mailIds));
    m_FetchWait.Start();
}

// Fetches the briefs of new mails, one fetch at a time.
void SDKMailImplement::OnNewMailDeal(const std::vector<int64_t>& mailIds)
{
    if (mailIds.empty()) {
        return;
    }
    // Checked before the ids are filtered: the running fetch may bring some of them, so waiting
    // ids have to be compared with the cache later.
    if (!_isGetNewMailComplete) {
        WaitForFetch(mailIds);
        return;
    }
    std::vector<int64_t> fresh;
    for (const int64_t id : mailIds) {
        // Keeps ids that have no box in the cache, each once: from 7, 7, 9 with 9 already cached,
        // 7 remains.
        if (MailCacheManager::GetBoxID(id) == MailCacheManager::BoxIdNotFound &&
            std::ranges::find(fresh, id) == fresh.end()) {
            fresh.push_back(id);
        }
    }
    if (fresh.empty()) {
        return;
    }
    // A reference to the cache's own list, so the ids added below are known there before their
    // briefs arrive.
    std::vector<int64_t>& known = MailCacheManager::LoadMailIDList();
    for (const int64_t id : fresh) {
        if (std::ranges::find(known, id) == known.end()) {
            known.push_back(id);
        }
    }
    // Set before the request and lifted in its callback whatever the result; if a failure left it
    // down, later ids would wait for good.
    _isGetNewMailComplete = false;
    GetMailBrief(
        fresh,
        [this](bool success, const std::string& message, const MailList& mails) {
            _isGetNewMailComplete = true;
            if (_newMailcallBack) {
                ZubThreadMgr::RunInMainThread([success, message, mails] {
                    if (const SDKMailDataListCallBack callback = SharedManager()._newMailcallBack) {
                        callback(success, message, mails);
                    }
                });
            }
        },
        0, std::nullopt, false);
}

// An empty list ends here, while none is passed on to the game as none. The removal shares one
// queued step with the callback, so the game finds the mails already gone when it is told, and it
// happens even without a callback.
void SDKMailImplement::DeleteLostMail(const MailIds& lostMails)
{
    if (lostMails && lostMails->empty()) {
        return;
    }
    SdkLog("Delete lost mail.count=" + (lostMails ? std::to_string(lostMails->size()) : std::string()));
    ZubThreadMgr::RunInMainThread([lostMails] {
        if (lostMails) {
            MailCacheManager::RemoveMail(*lostMails);
        }
        if (const SDKMailDeleteCallBack callback = SharedManager()._mailDeleteCallback) {
            callback(true, 2000, "", lostMails);
        }
    });
}

void SDKMailImplement::NewMail(const EventArgs& obj)
{
    const Ptr<Chat::MailAnnouncePayloadValue> mail = AnnouncementOf(obj);
    if (!mail) {
        return;
    }
    NewMail(NmidsOf(mail->new_mails));
    DeleteLostMail(NmidsOf(mail->lost_mails));
}

// Flags change at once, whereas lost mails are removed in a queued step. The signal of a completed
// sync is used again here to tell the game that the cache has changed.
void SDKMailImplement::MailStatusChange(const EventArgs& obj)
{
    const Ptr<Chat::MailAnnouncePayloadValue> mail = AnnouncementOf(obj);
    if (!mail) {
        return;
    }
    if (mail->status_change_mails) {
        MailCacheManager::UpdateFlags(*mail->status_change_mails);
    }
    DeleteLostMail(NmidsOf(mail->lost_mails));
    GetBriefComplete(true);
}

void SDKMailImplement::NewMailToGroup(const EventArgs& obj)
{
    if (obj.empty()) {
        return;
    }
    std::string fromActualId;
    std::string fromActualType;
    // The first value is the id and the second the type: 42, 3 gives "42" and "3", while 42 alone
    // leaves the type empty.
    if (const auto* values = std::any_cast<std::vector<int64_t>>(&obj.front()); values && !values->empty()) {
        fromActualId = std::to_string(values->at(0));
        if (values->size() > 1) {
            fromActualType = std::to_string(values->at(1));
        }
    }
    const std::optional<SDKAppInfo>& info = V3SDKManager::Instance().appInfo;
    // No callback is passed, so the outcome of the copy is not reported to the game from here.
    CopyMail(info ? info->GameId : "", fromActualType, fromActualId, 0, {}, nullptr);
}

// Notes the room in the list if it is new, and enters it in either case.
void SDKMailImplement::GroupMemberAdd(const EventArgs& obj)
{
    const Ptr<Chat::MailAnnouncePayloadValue> mail = AnnouncementOf(obj);
    if (!mail || IsBlank(mail->present_mail_group_jid)) {
        SdkLog("收到 V3SDKManager.V3EventType.GroupMemberAdd事件 转换出来的values == null");
        return;
    }
    // The same room in another spelling of its address is the one room.
    const std::string& room = mail->present_mail_group_jid;
    if (!Xmpp::HoldsAddress(_groupList.List, room)) {
        _groupList.List.push_back(room);
    }
    Chat::ChatClient::EnterRoom(room, std::string());
}

// Serves first logins and reconnects alike. The poll at the end does not wait for the room list,
// so a failed list request does not hold up the mails.
void SDKMailImplement::ChatOnLogin(const EventArgs&)
{
    GetMailBoxGroupList({}, [this](bool success, const std::string&, const Json& answer) {
        // On failure the earlier room list is kept and no room is entered.
        if (!success) {
            return;
        }
        _groupList = MailGroupList(answer);
        // Each room once, whatever spellings of its address the list holds.
        std::vector<std::string> entered;
        for (const std::string& room : _groupList.List) {
            if (!Xmpp::HoldsAddress(entered, room)) {
                entered.push_back(room);
                Chat::ChatClient::EnterRoom(room, std::string());
            }
        }
    });
    PollingOfflineMails();
}

} // namespace ZUB
