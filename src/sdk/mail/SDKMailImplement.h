#pragma once

#include "base/json/Json.h"
#include "sdk/chat/RepeatingTimer.h"
#include "sdk/hub/V3EventType.h"
#include "sdk/mail/MailData.h"
#include "sdk/request/Results.h"
#include "sdk/request/SDKCore.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ZUB {

/// The worker of the mail service: it sends the mail server's requests and reads their answers, and in the new
/// mechanism keeps the mail cache in step with the server by itself: a first sync at each start, a poll every 30
/// seconds, and the mail announcements that the chat delivers. What the game is told goes through the SDK's
/// main-thread queue. Main thread: the requests answer there, and the timers and the chat's events run there too.
class SDKMailImplement
{
public:
    using SDKMailImplementCallBack = Action<bool, const std::string&, const Json&>;
    using SDKMailDataCallBack = Action<bool, const std::string&, const Ptr<MailData>&>;
    /// None where there is no list at all, which differs from an empty one.
    using MailList = std::optional<std::vector<Ptr<MailData>>>;
    using SDKMailDataListCallBack = Action<bool, const std::string&, const MailList&>;
    using SDKMailSyncBriefCompleteCallBack = Action<>;
    using MailIds = std::optional<std::vector<int64_t>>;
    using SDKMailDeleteCallBack = OnZubFinish<MailIds>;
    using BoxInfoCallBack = OnZubFinish<std::optional<std::vector<BoxInfo>>>;

    static constexpr int DEFAULT_LIMIT = 100;
    static constexpr const char* ErrorMessageKey = "error_msg";
    static constexpr double HeartbeatInterval = 30.0;
    static constexpr double BriefWaitInterval = 0.1;
    static constexpr double FetchWaitInterval = 1.0;

    static SDKMailImplement& SharedManager();

    void Init(bool isNewClient, SDKMailDataListCallBack newMailCallback,
              SDKMailSyncBriefCompleteCallBack mailSyncBriefCallback, SDKMailDeleteCallBack mailDeleteCallback);
    void DeInit();

    void ServerInfo(const JsonObject& param, const SDKMailImplementCallBack& callBack);
    void UserLogin(const JsonObject& param, const SDKMailImplementCallBack& callBack);
    void GetMailListDetail(const std::string& startMailID, const std::string& groupID, bool direction,
                           const std::string& numberOfPage, const std::string& boxID, const JsonObject& param,
                           const SDKMailImplementCallBack& callBack);
    void GetMailListBrief(const std::string& startMailID, const std::string& groupID, bool direction,
                          const std::string& numberOfPage, const std::string& boxID, const JsonObject& param,
                          const SDKMailImplementCallBack& callBack);
    void GetMailBoxGroupList(const JsonObject& param, const SDKMailImplementCallBack& callBack);
    void DeleteMails(const std::string& gidList, const MailIds& mailIds, const JsonObject& param,
                     const SDKMailImplementCallBack& callBack, bool deleteRelation, int startIndex = 0,
                     MailIds result = std::nullopt);
    void DeleteMailsDirectly(const std::string& gidList, const std::vector<int64_t>& mailIds, const JsonObject& param,
                             const SDKMailImplementCallBack& callBack, bool deleteRelation);
    void DeleteBoxMail(const std::string& boxID, bool reserveUnreadOrAttachmentUnfetched, const JsonObject& param,
                       const SDKMailImplementCallBack& callBack);
    void ReadMail(const std::string& mailID, bool markRead, const JsonObject& param,
                  const SDKMailImplementCallBack& callBack);
    void ReadMails(const std::string& mailIds, const JsonObject& param, const SDKMailImplementCallBack& callBack);
    void MoveMail(const std::string& mailIDList, const std::string& boxID, uint64_t resetExpireTime,
                  const JsonObject& param, const SDKMailImplementCallBack& callBack);
    void SendMail(const std::string& payload, const JsonObject& param, const SDKMailImplementCallBack& callBack);
    void CopyMail(const std::string& fromGameId, const std::string& fromActualType, const std::string& fromActualId,
                  int64_t fromTimestamp, const JsonObject& param, const SDKMailImplementCallBack& callBack);
    void HeartBeat(const JsonObject& param, const SDKMailImplementCallBack& callBack);

    /// Answered from the cache, before the call returns.
    void GetBoxInfo(const BoxInfoCallBack& callBack) const;
    void GetMailListNew(int64_t startMailID, int32_t numberOfPage, int32_t boxID,
                        const SDKMailDataListCallBack& callBack);
    void GetMailContent(int64_t mailId, const SDKMailDataCallBack& callBack);

    /// Fetches the briefs in batches into the cache; the callback gets all that came.
    void GetMailBrief(const MailIds& mailIds, const SDKMailDataListCallBack& callBack, int startIndex, MailList result,
                      bool isFirstSync);
    /// One brief request; `count` is the attempt, of three at most.
    void GetMailBriefLimit(const MailIds& mailIds, const SDKMailDataListCallBack& callBack, int count);

    void GetMailIDList(int count);
    /// The status of the unread mails, in batches over the ids as they were at the call.
    void SyncMailStatus(int startIndex);
    void GetBriefComplete(bool isFirst);
    void StartHeartBeat();
    void StopHeartBeat();
    void PollingOfflineMails();
    void NewMail(const MailIds& newMailIds);
    void OnNewMailDeal(const std::vector<int64_t>& mailIds);
    void DeleteLostMail(const MailIds& lostMails);

    // The chat's announcements.
    void NewMail(const EventArgs& obj);
    void MailStatusChange(const EventArgs& obj);
    void NewMailToGroup(const EventArgs& obj);
    void GroupMemberAdd(const EventArgs& obj);
    void ChatOnLogin(const EventArgs& obj);

    bool IsNewClient = false;
    int MailBriefPullLimit = 0;
    std::string ClientID;
    Names::ServerName ServerName = Names::ServerName::Mailserver;

    bool IsInit() const { return _isInit; }
    const MailGroupList& GroupList() const { return _groupList; }

private:
    using Handler = std::function<void(bool success, const std::string& message, const Json& answer)>;

    SDKMailImplement();

    void Send(const std::string& path, SDKCore::Method method, JsonObject parameters, Handler handler) const;
    /// Success when the transport succeeded, an object came, and it holds no "error_msg".
    void GetMailList(const std::string& path, const std::string& startMailID, const std::string& groupID,
                     bool direction, const std::string& numberOfPage, const std::string& boxID, const JsonObject& param,
                     const SDKMailImplementCallBack& callBack);
    void Forward(const std::string& path, SDKCore::Method method, JsonObject parameters,
                 const SDKMailImplementCallBack& callBack, const std::function<void(const Json&)>& onSuccess = {});
    int Limit() const;
    /// The ids from `start` on, at most `count` of them, as the services take them: "a,b,c".
    static std::string JoinIds(const std::vector<int64_t>& ids, size_t start, size_t count);
    void SyncMailStatus(std::vector<int64_t> ids, int startIndex);
    void OnMailIDList(bool success, const std::string& message, const Json& answer, int count);
    /// `serverListsNone`: the answer was an empty list.
    void RetryMailIDList(int count, bool serverListsNone);
    /// Asks for the briefs of the mails in batches of the limit, and puts each mail where the server has it; `done`
    /// follows the last batch, or the first that fails.
    void CheckBoxes(std::vector<int64_t> ids, int startIndex, std::function<void()> done);
    /// Asks where the mails of moves in doubt are, unless that is under way.
    void SettleMoves(std::function<void()> done);
    void WaitForBrief(std::vector<int64_t> mailIds);
    void WaitForFetch(std::vector<int64_t> mailIds);
    void Shutdown();

    MailGroupList _groupList;
    bool _isInit = false;
    bool _isGetBriefComplete = false;
    bool _isGetNewMailComplete = true;
    bool m_IsSettlingMoves = false;
    /// Counts the starts and ends of the service, so that the answer of an earlier one goes no further.
    int m_SyncRound = 0;
    std::set<int64_t> _contentIdDictionary;
    SDKMailDataListCallBack _newMailcallBack;
    SDKMailSyncBriefCompleteCallBack _mailSyncBriefCallback;
    SDKMailDeleteCallBack _mailDeleteCallback;
    Chat::RepeatingTimer HeartbeatTimer;
    std::deque<std::vector<int64_t>> m_WaitingForBrief;
    std::deque<std::vector<int64_t>> m_WaitingForFetch;
    Chat::RepeatingTimer m_BriefWait;
    Chat::RepeatingTimer m_FetchWait;
};

} // namespace ZUB
