/*
 * Sends the mail requests to the server and, in the new mechanism, brings the mail cache in step
 * with the answers. Requests leave through Send, which turns an answer for another character into
 * a failure; Forward adds the common test for success and the cache update. DeleteMails and
 * GetMailBrief split long id lists into batches and ask for the next one only when the last has
 * succeeded. Reads of boxes and pages come from the cache and are refused until the first brief
 * sync is over. Two timers hold back lists of new mail ids that arrive during a sync or a fetch.
 */
#include "sdk/mail/SDKMailImplement.h"

#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "sdk/device/Foundation.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/mail/MailAnswers.h"
#include "sdk/mail/MailCacheManager.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

/// The pieces of "a,b,c" as ids; a piece that does not parse is 0 or, with `skipBad`, left out.
std::vector<int64_t> SplitIds(const std::string& text, bool skipBad)
{
    // "7,x,9" gives {7, 0, 9}, or {7, 9} with `skipBad`.
    std::vector<int64_t> ids;
    for (const std::string& piece : Split(text, ',')) {
        const std::optional<int64_t> id = TryParse<int64_t>(piece);
        if (id || !skipBad) {
            ids.push_back(id.value_or(0));
        }
    }
    return ids;
}

// Takes the place of the server's message when Send drops an answer.
constexpr const char* kOtherCharacter = "The answer is of another character than the mail cache's.";

// The key alone counts, even with an empty text. MoveMail, GetMailContent and GetMailBriefLimit
// look at the text instead, so there an empty error is none.
bool HasError(const Json& answer)
{
    return answer.Contains(SDKMailImplement::ErrorMessageKey);
}

} // namespace

// The instance is created on first use and not deleted, so timers and late answers can still reach
// it while the process ends.
SDKMailImplement& SDKMailImplement::SharedManager()
{
    static auto* const instance = new SDKMailImplement();
    return *instance;
}

// The callbacks look up SharedManager() when they run. None may run during this constructor: the
// static in SharedManager is still being initialised then, and entering it again is undefined.
SDKMailImplement::SDKMailImplement()
    : HeartbeatTimer(HeartbeatInterval, [] { SharedManager().PollingOfflineMails(); }),
      m_BriefWait(BriefWaitInterval,
                  [] {
                      SDKMailImplement& mail = SharedManager();
                      if (!mail._isGetBriefComplete) {
                          return;
                      }
                      // Stopped before the lists are handed on, so a start of this timer by the
                      // calls below is not undone.
                      mail.m_BriefWait.Stop();
                      // The exchange empties the member first. A list that is queued again during
                      // the loop lands in the new, empty container and does not disturb the one
                      // being walked.
                      for (const std::vector<int64_t>& ids : std::exchange(mail.m_WaitingForBrief, {})) {
                          mail.OnNewMailDeal(ids);
                      }
                  }),
      m_FetchWait(FetchWaitInterval, [] {
          SDKMailImplement& mail = SharedManager();
          // Of the lists that wait, one starts its fetch at a tick; the others wait for it to end.
          while (mail._isGetNewMailComplete && !mail.m_WaitingForFetch.empty()) {
              // Taken out of the queue before the call, so that OnNewMailDeal may add to the queue
              // without touching the list it works on.
              std::vector<int64_t> ids = std::move(mail.m_WaitingForFetch.front());
              mail.m_WaitingForFetch.pop_front();
              mail.OnNewMailDeal(ids);
          }
          // While lists remain the timer runs on, and the next tick tries again.
          if (mail.m_WaitingForFetch.empty()) {
              mail.m_FetchWait.Stop();
          }
      })
{
    V3SDKManager::Instance().ShuttingDown.Add([] { SharedManager().Shutdown(); });
}

// Zero or less means that no limit is set. The batch loops advance by this number, so
// DEFAULT_LIMIT has to stay positive, or they would ask for the same start again and again.
int SDKMailImplement::Limit() const
{
    return MailBriefPullLimit <= 0 ? DEFAULT_LIMIT : MailBriefPullLimit;
}

// Joins at most `count` ids from `start` on and stops at the end of the list: {4, 5, 6} with start
// 1 and count 5 gives "5,6". A start past the end gives "".
std::string SDKMailImplement::JoinIds(const std::vector<int64_t>& ids, size_t start, size_t count)
{
    std::string text;
    for (size_t i = start; i < start + count && i < ids.size(); ++i) {
        if (!text.empty()) {
            text += ",";
        }
        text += std::to_string(ids[i]);
    }
    return text;
}

// The way out for the requests of this class. The handler gets the transport's success and message
// together with the answer as MailAnswers::AnswerOf reads it; whether the answer holds an error is
// left to the handler.
void SDKMailImplement::Send(const std::string& path, SDKCore::Method method, JsonObject parameters,
                            Handler handler) const
{
    // The answer is of the character named when the request left. In the new mechanism it goes into the cache, which
    // holds one character's mails: one of another character (the SDK names the next one at a log-out before the game
    // starts the service again, and the poll goes on meanwhile) is a failed call, so that nothing of it reaches the
    // game or another character's folder. The next start of the service asks again.
    const std::string character = V3SDKManager::Instance().CharacterInfo.CharacterId;
    // The lambda holds the character by value and no `this`; the mechanism and the loaded
    // character are read anew when the answer comes, as both may have changed since.
    SDKCore::ZUBCharacterRequest(
        ServerName, path, method, std::move(parameters),
        [method, character, handler = std::move(handler)](bool success, const std::string& message,
                                                          const std::string& content) {
            if (SharedManager().IsNewClient && character != MailCacheManager::LoadedCharacter()) {
                SdkLog("[mail] An answer for the character {0} came while the mail cache holds the character {1}'s: "
                       "dropped.",
                       character, MailCacheManager::LoadedCharacter());
                // The handler is still called, as callers rely on it to finish: GetMailContent
                // frees its content id there and MoveMail closes its record.
                handler(false, kOtherCharacter, Json());
                return;
            }
            handler(success, message, MailAnswers::AnswerOf(method, content));
        });
}

// Success here means three things at once: the transport succeeded, the answer is a JSON object,
// and it has no error key. On a failure the callback still gets the answer, so the game can read
// the error from it.
void SDKMailImplement::Forward(const std::string& path, SDKCore::Method method, JsonObject parameters,
                               const SDKMailImplementCallBack& callBack,
                               const std::function<void(const Json&)>& onSuccess)
{
    Send(path, method, std::move(parameters),
         [callBack, onSuccess](bool success, const std::string& message, const Json& answer) {
             const bool isSuccess = success && answer.IsObject() && !HasError(answer);
             // Runs before the callback, so a game that reads boxes or pages from its callback
             // sees the cache already changed. `onSuccess` is empty for calls that do not touch
             // the cache, and the old mechanism skips it.
             if (isSuccess && onSuccess && SharedManager().IsNewClient) {
                 onSuccess(answer);
             }
             callBack(isSuccess, message, answer);
         });
}

void SDKMailImplement::ServerInfo(const JsonObject& param, const SDKMailImplementCallBack& callBack)
{
    Forward("/info", SDKCore::Method::Get, param, callBack);
}

void SDKMailImplement::UserLogin(const JsonObject& param, const SDKMailImplementCallBack& callBack)
{
    // Answers the callback and sends nothing, like the refusal in SDKMail, but also holds for a
    // caller that comes here directly.
    if (IsNewClient) {
        SdkError("邮件新机制不支持 `SDKMail.RefreshMailNumber` 方法调用");
        callBack(false, "SDK Mail Error,set new client can't call `SDKMail.RefreshMailNumber` method", Json());
        return;
    }
    // Goes through Send and not Forward because the error text has to join the message: "ok" with
    // the error "expired" becomes "ok err_msg=expired".
    Send("/login", SDKCore::Method::Get, param,
         [callBack](bool success, const std::string& message, const Json& answer) {
             const bool isSuccess = success && answer.IsObject() && !HasError(answer);
             std::string text = message;
             if (!isSuccess && HasError(answer)) {
                 text += " err_msg=" + answer.Get(ErrorMessageKey).Text();
             }
             callBack(isSuccess, text, answer);
         });
}

void SDKMailImplement::GetMailListDetail(const std::string& startMailID, const std::string& groupID, bool direction,
                                         const std::string& numberOfPage, const std::string& boxID,
                                         const JsonObject& param, const SDKMailImplementCallBack& callBack)
{
    GetMailList("/mail/list/detail", startMailID, groupID, direction, numberOfPage, boxID, param, callBack);
}

void SDKMailImplement::GetMailListBrief(const std::string& startMailID, const std::string& groupID, bool direction,
                                        const std::string& numberOfPage, const std::string& boxID,
                                        const JsonObject& param, const SDKMailImplementCallBack& callBack)
{
    GetMailList("/mail/list/brief", startMailID, groupID, direction, numberOfPage, boxID, param, callBack);
}

// A page of a box's list, in full or in brief; the old mechanism's call, which the new one refuses.
void SDKMailImplement::GetMailList(const std::string& path, const std::string& startMailID, const std::string& groupID,
                                   bool direction, const std::string& numberOfPage, const std::string& boxID,
                                   const JsonObject& param, const SDKMailImplementCallBack& callBack)
{
    // One check for both GetMailListDetail and GetMailListBrief, which end here.
    if (IsNewClient) {
        SdkError("邮件新机制不支持 `SDKMail.GetMailList` 方法调用");
        callBack(false, "SDK Mail Error,set isNewClient true can't call `SDKMail.GetMailList` method", Json());
        return;
    }
    // The caller's parameters are copied first and the fixed ones set after, so an entry of the
    // same name in `param` is overwritten. The other requests here are built in the same way.
    JsonObject parameters = param;
    parameters["start_nmid"] = startMailID;
    parameters["group_id"] = groupID;
    parameters["direction"] = direction ? "true" : "false";
    parameters["page"] = numberOfPage;
    parameters["box_id"] = boxID;
    Forward(path, SDKCore::Method::Get, std::move(parameters), callBack);
}

void SDKMailImplement::GetMailBoxGroupList(const JsonObject& param, const SDKMailImplementCallBack& callBack)
{
    Forward("/mail/group/list", SDKCore::Method::Get, param, callBack);
}

// Deletes in batches, each sent from the answer to the one before. With 250 ids and a limit of
// 100, the starts are 0, 100 and 200 and the sizes 100, 100 and 50; at 200 + 50 nothing is left
// and the callback runs. `result` gathers the ids that the server names and travels along from
// batch to batch. The callback runs once for the whole chain.
void SDKMailImplement::DeleteMails(const std::string& gidList, const MailIds& mailIds, const JsonObject& param,
                                   const SDKMailImplementCallBack& callBack, bool deleteRelation, int startIndex,
                                   MailIds result)
{
    // -1 stands for no list and 0 for an empty one; the message below shows which it was.
    const int count = mailIds ? static_cast<int>(mailIds->size()) : -1;
    if (count <= 0) {
        SdkLog("Fail delete mails while ids empty.");
        callBack(false, "Mail ids empty.mailsCount=" + std::to_string(count), Json());
        return;
    }
    const int start = std::max(startIndex, 0);
    const int size = std::min(count - start, Limit());
    const std::vector<int64_t> batch(mailIds->begin() + start, mailIds->begin() + start + size);
    DeleteMailsDirectly(
        gidList, batch, param,
        [this, gidList, mailIds, param, callBack, deleteRelation, start, size, count,
         result](bool success, const std::string& message, const Json& answer) mutable {
            // A failed batch ends the chain: the batches after it are not sent, and what was
            // deleted before stays deleted.
            if (success) {
                const Json& idList = answer.Get("id_list");
                if (idList.IsArray() && idList.Size() > 0) {
                    // Created on the first id that comes back, so `result` stays unset when no
                    // batch names one, and "id_list" is then null.
                    if (!result) {
                        result.emplace();
                    }
                    for (const int64_t id : MailAnswers::IdsOf(idList).value_or(std::vector<int64_t>())) {
                        result->push_back(id);
                    }
                }
                if (start + size < count) {
                    DeleteMails(gidList, mailIds, param, callBack, deleteRelation, start + size, std::move(result));
                    return;
                }
            }
            // The game gets the last answer with its "id_list" replaced by that of all batches.
            // After a failure the list still names the ids reported by the earlier batches, so the
            // game can tell how far the deletion came.
            Json data = answer.IsObject() ? answer : Json::Object();
            data.Set("id_list", result ? Json::ArrayOf(*result) : Json());
            callBack(success, message, data);
        },
        deleteRelation);
}

// Sends one batch as a single request. The list is not split here, so the caller has to keep it
// within Limit().
void SDKMailImplement::DeleteMailsDirectly(const std::string& gidList, const std::vector<int64_t>& mailIds,
                                           const JsonObject& param, const SDKMailImplementCallBack& callBack,
                                           bool deleteRelation)
{
    if (mailIds.empty()) {
        SdkLog("Fail delete mails while total empty.");
        callBack(false, "Fail delete mails while total empty.", Json());
        return;
    }
    JsonObject parameters = param;
    parameters["del_relation"] = deleteRelation ? "true" : "false";
    parameters["gid_list"] = gidList;
    parameters["nmid_list"] = JoinIds(mailIds, 0, mailIds.size());
    // The cache drops the ids that were asked for, not those in the answer's "id_list". This
    // happens before the callback, and so before DeleteMails sends the next batch.
    Forward("/mail", SDKCore::Method::Delete, std::move(parameters), callBack,
            [mailIds](const Json&) { MailCacheManager::RemoveMail(mailIds); });
}

void SDKMailImplement::DeleteBoxMail(const std::string& boxID, bool reserveUnreadOrAttachmentUnfetched,
                                     const JsonObject& param, const SDKMailImplementCallBack& callBack)
{
    JsonObject parameters = param;
    parameters["box_id"] = boxID;
    // This value goes out as "True" or "False" with a capital, unlike the lower-case flags of the
    // other requests.
    parameters["reserve_unread_or_attachment_unfetched"] = reserveUnreadOrAttachmentUnfetched ? "True" : "False";
    const int32_t box = ParseOr<int32_t>(boxID, 0);
    // The cache gets the same reserve flag as the server, so that both apply the same exception to
    // the box.
    Forward("/mail/box", SDKCore::Method::Delete, std::move(parameters), callBack,
            [box, reserveUnreadOrAttachmentUnfetched](const Json&) {
                MailCacheManager::RemoveMailWithBoxId(box, reserveUnreadOrAttachmentUnfetched);
            });
}

void SDKMailImplement::ReadMail(const std::string& mailID, bool markRead, const JsonObject& param,
                                const SDKMailImplementCallBack& callBack)
{
    JsonObject parameters = param;
    parameters["nmid"] = mailID;
    parameters["mark_read"] = markRead ? "true" : "false";
    const int64_t id = ParseOr<int64_t>(mailID, 0);
    // The cache takes what the server was asked: a mail marked unread there does not pass for read here.
    Forward("/mail/read", SDKCore::Method::Put, std::move(parameters), callBack,
            [id, markRead](const Json&) { MailCacheManager::UpdateIsRead({id}, markRead); });
}

void SDKMailImplement::ReadMails(const std::string& mailIds, const JsonObject& param,
                                 const SDKMailImplementCallBack& callBack)
{
    JsonObject parameters = param;
    parameters["nmid_list"] = mailIds;
    // The server gets the text as it was given, while the cache needs numbers; they are parsed now
    // and kept until the answer comes.
    Forward("/mail/read/mark", SDKCore::Method::Put, std::move(parameters), callBack,
            [ids = SplitIds(mailIds, false)](const Json&) { MailCacheManager::UpdateIsRead(ids, true); });
}

// Moves mails on the server and then in the cache, with a record around it for the case that the
// answer does not come. In the new mechanism the order is RecordMoves, the request,
// MailCacheManager::MoveMail on success, EndMoves, and last the callback. The old mechanism only
// sends the request.
void SDKMailImplement::MoveMail(const std::string& mailIDList, const std::string& boxID, uint64_t resetExpireTime,
                                const JsonObject& param, const SDKMailImplementCallBack& callBack)
{
    JsonObject parameters = param;
    parameters["nmid_list"] = mailIDList;
    parameters["box_id"] = boxID;
    parameters["reset_expire_after_seconds"] = std::to_string(resetExpireTime);
    std::vector<int64_t> ids = SplitIds(mailIDList, false);
    // Fixed once for the whole move, so that a record made by RecordMoves is also ended by
    // EndMoves if the mechanism changes before the answer.
    const bool isCached = IsNewClient;
    // Holds all it needs by value, because RecordMoves may run it after this method has returned.
    // `ids` is copied and not moved, as RecordMoves takes it too.
    auto send = [this, parameters = std::move(parameters), ids, box = ParseOr<int32_t>(boxID, 0), callBack,
                 isCached]() {
        Send("/mail/move", SDKCore::Method::Put, parameters,
             [callBack, ids, box, isCached](bool success, const std::string& message, const Json& answer) {
                 // Without an answer the server may or may not have moved them: the cache's record says so.
                 const bool isAnswered = success && answer.IsObject();
                 const std::string error = isAnswered ? answer.Get(ErrorMessageKey).Text() : std::string();
                 // `isCached` tells how the move began and IsNewClient what holds now; the cache
                 // changes only if both are true.
                 if (isAnswered && error.empty() && isCached && SharedManager().IsNewClient) {
                     MailCacheManager::MoveMail(ids, box);
                 }
                 // After the cache has moved the mails, so the record outlasts the change it
                 // covers. A refusal by the server also counts as answered, since the outcome is
                 // known.
                 if (isCached) {
                     MailCacheManager::EndMoves(ids, isAnswered);
                 }
                 // Three ends: no answer gives the transport's message, a refusal gives the
                 // server's error text, and only an answer without an error text is a success.
                 if (!isAnswered) {
                     callBack(false, message, answer);
                 } else if (!error.empty()) {
                     callBack(false, error, answer);
                 } else {
                     callBack(true, message, answer);
                 }
             });
    };
    if (isCached) {
        // The record reaches the disk before the request leaves, so that no kill comes between them.
        MailCacheManager::RecordMoves(ids, std::move(send));
    } else {
        send();
    }
}

// `payload` is the JSON text of the mail, as MailStruct::ToJson describes it. The cache is not
// touched.
void SDKMailImplement::SendMail(const std::string& payload, const JsonObject& param,
                                const SDKMailImplementCallBack& callBack)
{
    JsonObject parameters = param;
    parameters["payload"] = payload;
    parameters["bundle_id"] = Foundation::BundleIdentifier();
    Forward("/new/mail", SDKCore::Method::Post, std::move(parameters), callBack);
}

void SDKMailImplement::CopyMail(const std::string& fromGameId, const std::string& fromActualType,
                                const std::string& fromActualId, int64_t fromTimestamp, const JsonObject& param,
                                const SDKMailImplementCallBack& callBack)
{
    JsonObject parameters = param;
    parameters["from_game_id"] = fromGameId;
    parameters["from_actual_type"] = fromActualType;
    parameters["from_actual_id"] = fromActualId;
    parameters["from_timestamp"] = std::to_string(fromTimestamp);
    Forward("/mail/copy", SDKCore::Method::Put, std::move(parameters), callBack);
}

// Passes the answer on as it came: unlike Forward, an error key in it does not turn a success into
// a failure, so the caller has to look for one.
void SDKMailImplement::HeartBeat(const JsonObject& param, const SDKMailImplementCallBack& callBack)
{
    Send("/mail/polling", SDKCore::Method::Get, param,
         [callBack](bool success, const std::string& message, const Json& answer) {
             callBack(success, message, answer);
         });
}

void SDKMailImplement::GetBoxInfo(const BoxInfoCallBack& callBack) const
{
    // The order of the tests decides which reason the game hears: first the missing start, then
    // the wrong mechanism, then the unfinished sync. Each failure has code -1 and no boxes;
    // success has code 0.
    if (!_isInit) {
        SdkError("邮件SDK必须先初始化才能调用 `SDKMail.GetBoxInfo` 方法");
        callBack(false, -1, "`SDKMail.GetBoxInfo` call method while must init first", std::nullopt);
    } else if (!IsNewClient) {
        SdkError("邮件老机制不支持 `SDKMail.GetBoxInfo` 方法调用");
        callBack(false, -1, "`SDKMail.GetBoxInfo` method can't use in isNewClient param is false", std::nullopt);
    } else if (!_isGetBriefComplete) {
        // The game's client asks at every start, before the first sync can be over: this is no fault.
        SdkWarning("`SDKMail.GetBoxInfo` method must wait sync mail brief complete");
        callBack(false, -1, "`SDKMail.GetBoxInfo` method must wait sync mail brief complete", std::nullopt);
    } else {
        callBack(true, 0, "success", MailCacheManager::GetBoxInfo());
    }
}

void SDKMailImplement::GetMailListNew(int64_t startMailID, int32_t numberOfPage, int32_t boxID,
                                      const SDKMailDataListCallBack& callBack)
{
    if (!IsNewClient) {
        SdkError("邮件老机制不支持 `SDKMail.GetMailListNew` 方法调用");
        callBack(false, "SDK Mail Error,set isNewClient false can't call `SDKMail.GetMailListNew` method",
                 std::nullopt);
        return;
    }
    if (!_isGetBriefComplete) {
        SdkWarning("`SDKMail.GetMailListNew` method must wait sync mail brief complete");
        // Gives an empty list, where the wrong mechanism above gives none at all, so a caller can
        // tell "not yet" from "not here".
        callBack(false, "GetMailListNew Failed,Get Brief Not Complete.", std::vector<Ptr<MailData>>());
        return;
    }
    // Writes the default back when no limit was set, so the tests below compare with a usable
    // number.
    MailBriefPullLimit = Limit();
    // A page size outside 1 to the limit becomes the limit. With a limit of 100, both 0 and 500
    // give 100, while 20 stays.
    if (numberOfPage < 1 || numberOfPage > MailBriefPullLimit) {
        numberOfPage = MailBriefPullLimit;
        SdkLog("Get mail list new,Use configured number of page." + std::to_string(MailBriefPullLimit));
    }
    callBack(true, "success", MailCacheManager::LoadMails(boxID, startMailID, numberOfPage));
}

// Answers from the cache when the body is there, and otherwise fetches the content and fills it
// into the cached mail.
void SDKMailImplement::GetMailContent(int64_t mailId, const SDKMailDataCallBack& callBack)
{
    if (!IsNewClient) {
        SdkError("邮件老机制不支持 `SDKMail.GetMailContent` 方法调用");
        callBack(false, "SDK Mail Error,set isNewClient false can't call `SDKMail.GetMailContent` method", nullptr);
        return;
    }
    const int32_t box = MailCacheManager::GetBoxID(mailId);
    const std::vector<Ptr<MailData>> mails = MailCacheManager::LoadMailsPublic({mailId}, box);
    if (mails.empty()) {
        callBack(false, Format("Get mail content is failed.mail local data not found,mailid: {0}", mailId), nullptr);
        return;
    }
    const Ptr<MailData> mail = mails.front();
    // A body that is not empty is the sign that the content was fetched before; no request is
    // needed then.
    if (!mail->Body.empty()) {
        callBack(true, "success", mail);
        return;
    }
    const int64_t contentId = mail->MailContentId;
    // One request at a time for each content id. A second call meanwhile is answered with a
    // failure; it does not wait for the first.
    if (_contentIdDictionary.contains(contentId)) {
        callBack(false, "Get mail content is failed.last http request not finish.", nullptr);
        return;
    }
    // Entered before the request leaves, so that the answer finds the id to erase however soon it
    // comes.
    _contentIdDictionary.insert(contentId);
    JsonObject parameters;
    parameters["nmid"] = std::to_string(mail->MailId());
    parameters["mail_content_id"] = std::to_string(contentId);
    Send("/mail/content", SDKCore::Method::Get, std::move(parameters),
         [this, mail, contentId, callBack](bool success, const std::string& message, const Json& answer) {
             const std::string error = answer.Get(ErrorMessageKey).Text();
             if (success && answer.IsObject() && IsBlank(error)) {
                 // `mail` is the object that the cache handed out, so these lines change the
                 // cached mail itself; SaveMail below passes the change on to storage.
                 mail->Body = answer.Get("body").Text();
                 mail->Attachment = answer.Get("attr").Text();
                 mail->Extdata = answer.Get("extdata").Text();
                 callBack(true, "success", mail);
                 // A mail deleted while its content was on the way stays deleted.
                 if (MailCacheManager::GetBoxID(mail->MailId()) != MailCacheManager::BoxIdNotFound) {
                     MailCacheManager::SaveMail(mail);
                 }
             } else {
                 // When the transport succeeded, the reason lies in the answer's error text;
                 // otherwise it is the transport's message.
                 callBack(false, success ? error : message, nullptr);
             }
             // Erased after the callback in both branches. A callback that asks for the same
             // content again right after a failure is therefore still refused; it has to ask
             // later.
             _contentIdDictionary.erase(contentId);
         });
}

// Fetches briefs in batches, each from the answer to the one before, and gathers the mails in
// `result`. Each end of the chain calls GetBriefComplete first and then the callback, once for the
// whole list and not for each batch. `isFirstSync` is only carried along to GetBriefComplete.
void SDKMailImplement::GetMailBrief(const MailIds& mailIds, const SDKMailDataListCallBack& callBack, int startIndex,
                                    MailList result, bool isFirstSync)
{
    const int count = mailIds ? static_cast<int>(mailIds->size()) : -1;
    if (count <= 0) {
        // An empty list is a failure for the callback, yet the sync is still reported as complete,
        // so that an account without new mails does not wait for good.
        GetBriefComplete(isFirstSync);
        callBack(false, "Mail ids empty.mailsCount=" + std::to_string(count), std::nullopt);
        return;
    }
    const int start = std::max(startIndex, 0);
    const int size = std::min(count - start, Limit());
    const std::vector<int64_t> batch(mailIds->begin() + start, mailIds->begin() + start + size);
    GetMailBriefLimit(
        batch,
        [this, mailIds, callBack, start, size, count, result, isFirstSync](bool success, const std::string& message,
                                                                           const MailList& mails) mutable {
            if (success) {
                // Set on the first success even if no mail came back, so the callback gets an
                // empty list and not a missing one.
                if (!result) {
                    result.emplace();
                }
                if (mails) {
                    result->insert(result->end(), mails->begin(), mails->end());
                }
                if (start + size < count) {
                    GetMailBrief(mailIds, callBack, start + size, std::move(result), isFirstSync);
                    return;
                }
            }
            // Reached after the last batch and after a failed one. On a failure `result` holds the
            // mails of the earlier batches, which are already in the cache, or nothing when the
            // first batch failed.
            GetBriefComplete(isFirstSync);
            callBack(success, message, result);
        },
        1);
}

// Fetches one batch, with `count` as the number of the attempt, starting at 1. Attempts 1 and 2
// try again on failure and attempt 3 gives up, so a batch is asked for three times at most. The
// caller hears only the final outcome.
void SDKMailImplement::GetMailBriefLimit(const MailIds& mailIds, const SDKMailDataListCallBack& callBack, int count)
{
    if (!mailIds || mailIds->empty()) {
        callBack(false, "Mail ids empty.mailsCount=" + std::to_string(mailIds ? 0 : -1), std::nullopt);
        return;
    }
    JsonObject parameters;
    parameters["nmids"] = JoinIds(*mailIds, 0, mailIds->size());
    Send("/mail/brief", SDKCore::Method::Get, std::move(parameters),
         [this, mailIds, callBack, count](bool success, const std::string& message, const Json& answer) {
             // Captures by reference, which holds only because it is called within this handler
             // and not kept. A new attempt starts at once, without a pause.
             const auto failed = [&](const std::string& why) {
                 SdkLog("Failed get mail brief,message: {0},data:{1}", why, answer.Dump());
                 if (count <= 2) {
                     GetMailBriefLimit(mailIds, callBack, count + 1);
                 } else {
                     callBack(false, why, std::nullopt);
                 }
             };
             // An answer without its list tells nothing of the mails, so it cannot count as "all are gone".
             const std::string error = answer.Get(ErrorMessageKey).Text();
             if (!success || !IsBlank(error)) {
                 failed(success ? error : message);
                 return;
             }
             // No list at all is a failure and is tried again; an empty list is a valid answer.
             const std::optional<std::vector<Ptr<MailData>>> briefs = MailAnswers::BriefsOf(answer);
             if (!briefs) {
                 failed("the answer has no mail list");
                 return;
             }
             const std::vector<Ptr<MailData>>& mails = *briefs;
             for (const Ptr<MailData>& mail : mails) {
                 MailCacheManager::SaveMail(mail);
             }
             // Fewer mails than asked for means that some are no longer on the server. Asked for
             // {1, 2, 3} and given 1 and 3, the sizes 3 and 2 differ, and the two lists together
             // show that 2 is gone.
             if (mails.size() != mailIds->size()) {
                 MailCacheManager::CheckMailIsDeleteInServer(*mailIds, mails);
             }
             // Once for the batch, after mails were saved and missing ones checked, so the box
             // lists are stored in their final state before the callback runs.
             MailCacheManager::SaveBoxMailIDList();
             callBack(true, "success", mails);
         });
}

} // namespace ZUB
