/*
 * Gives the game static entry points that pass their arguments on to the one SDKMailImplement.
 * Init has to come first, as it hands over the client id and the mechanism by which later calls
 * are accepted or refused. Calls that belong to the old mechanism first ask IsRefused, which
 * answers the callback itself in the new one. Id lists given as text and mails given as MailStruct
 * are converted here. A callback may run before the call returns, as it does on a refusal.
 */
#include "sdk/mail/SDKMail.h"

#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

SDKMailImplement& Mail()
{
    return SDKMailImplement::SharedManager();
}

/// Refuses an old-mechanism call in the new mechanism, with its error and its message.
bool IsRefused(const char* error, const char* message, const SDKMail::SDKMailCallBack& callBack)
{
    // True means that callBack has already run, so the caller has to leave without forwarding the
    // call, or the game would be answered twice.
    if (!Mail().IsNewClient) {
        return false;
    }
    SdkError(error);
    callBack(false, message, Json());
    return true;
}

} // namespace

void SDKMail::Init(const std::string& clientID, const SDKMailCallBack& callBack, const JsonObject& param,
                   bool isNewClient, SDKMailImplement::SDKMailDataListCallBack newMailCallBack,
                   SDKMailImplement::SDKMailSyncBriefCompleteCallBack mailSyncBriefCallback,
                   SDKMailImplement::SDKMailDeleteCallBack mailDeleteCallback)
{
    // The client id and the mechanism are handed over before ServerInfo sends its request, because
    // the handling of the answer depends on the mechanism in force. `callBack` belongs to that
    // request alone; the three other callbacks go to the service.
    Mail().ClientID = clientID;
    Mail().Init(isNewClient, std::move(newMailCallBack), std::move(mailSyncBriefCallback),
                std::move(mailDeleteCallback));
    Mail().ServerInfo(param, callBack);
}

void SDKMail::Deinit()
{
    Mail().DeInit();
}

void SDKMail::GetBoxInfo(const SDKMailImplement::BoxInfoCallBack& callBack)
{
    Mail().GetBoxInfo(callBack);
}

void SDKMail::RefreshMailNumber(const SDKMailCallBack& callBack, const JsonObject& param)
{
    if (!IsRefused("邮件新机制不支持外部调用 `SDKMail.RefreshMailNumber` 方法",
                   "`SDKMail.GetBoxInfo` method can't use in isNewClient param is false", callBack)) {
        Mail().UserLogin(param, callBack);
    }
}

void SDKMail::GetMailList(const std::string& startMailID, const std::string& groupID, bool direction,
                          const std::string& numberOfPage, const std::string& boxID, const SDKMailCallBack& callBack,
                          bool isDetail, const JsonObject& param)
{
    // Checked before the choice below, so one refusal covers both the full and the brief list.
    if (IsRefused("邮件新机制不支持外部调用 `SDKMail.GetMailList` 方法，请调用`SDKMail.GetMailList`方法",
                  "`SDKMail.GetMailList` method can't use in isNewClient value is true", callBack)) {
        return;
    }
    // The two forms take the same parameters and differ only in the server path they ask.
    if (isDetail) {
        Mail().GetMailListDetail(startMailID, groupID, direction, numberOfPage, boxID, param, callBack);
    } else {
        Mail().GetMailListBrief(startMailID, groupID, direction, numberOfPage, boxID, param, callBack);
    }
}

void SDKMail::GetMailListNew(int64_t startMailID, int32_t numberOfPage, int32_t boxID,
                             const SDKMailImplement::SDKMailDataListCallBack& callBack)
{
    Mail().GetMailListNew(startMailID, numberOfPage, boxID, callBack);
}

void SDKMail::GetMailContent(int64_t mailId, const SDKMailImplement::SDKMailDataCallBack& callBack)
{
    // Answers at once when the cached mail has its body; otherwise the callback waits for the
    // server.
    Mail().GetMailContent(mailId, callBack);
}

void SDKMail::GetMailBoxGroupList(const SDKMailCallBack& callBack, const JsonObject& param)
{
    if (!IsRefused("邮件新机制不支持外部调用 `SDKMail.GetMailBoxGroupList` 方法",
                   "`SDKMail.GetMailBoxGroupList` method can't use in isNewClient value is true", callBack)) {
        Mail().GetMailBoxGroupList(param, callBack);
    }
}

void SDKMail::DeleteMail(const std::string& gidList, const std::string& nmidList, const SDKMailCallBack& callBack,
                         bool deleteRelation, const JsonObject& param)
{
    // "12,x,7" gives {12, 7}. When no piece is an id the list is empty, and DeleteMails then
    // answers with a failure and sends nothing.
    std::vector<int64_t> ids;
    for (const std::string& piece : Split(nmidList, ',')) {
        if (const std::optional<int64_t> id = TryParse<int64_t>(piece)) {
            ids.push_back(*id);
        }
    }
    DeleteMails(gidList, ids, param, callBack, deleteRelation);
}

void SDKMail::DeleteMails(const std::string& gidList, const SDKMailImplement::MailIds& mailIDs, const JsonObject& param,
                          const SDKMailCallBack& callBack, bool deleteRelation)
{
    Mail().DeleteMails(gidList, mailIDs, param, callBack, deleteRelation);
}

void SDKMail::DeleteBoxMail(const std::string& boxID, bool reserveUnreadOrAttachmentUnfetched,
                            const SDKMailCallBack& callBack, const JsonObject& param)
{
    Mail().DeleteBoxMail(boxID, reserveUnreadOrAttachmentUnfetched, param, callBack);
}

void SDKMail::ReadMail(const std::string& mailID, const SDKMailCallBack& callBack, bool markRead,
                       const JsonObject& param)
{
    Mail().ReadMail(mailID, markRead, param, callBack);
}

void SDKMail::ReadMails(const std::string& mailIds, const SDKMailCallBack& callBack, const JsonObject& param)
{
    Mail().ReadMails(mailIds, param, callBack);
}

void SDKMail::CollectionMail(const std::string& mailIDs, const std::string& boxID, const SDKMailCallBack& callBack,
                             const JsonObject& param)
{
    // The 0 is sent as "reset_expire_after_seconds"; MoveMail is the call to use for another
    // value.
    MoveMail(mailIDs, boxID, callBack, param, 0);
}

void SDKMail::MoveMail(const std::string& mailIDList, const std::string& boxID, const SDKMailCallBack& callBack,
                       const JsonObject& param, uint64_t resetExpireTime)
{
    Mail().MoveMail(mailIDList, boxID, resetExpireTime, param, callBack);
}

void SDKMail::SendMail(const std::string& payload, const SDKMailCallBack& callBack, const JsonObject& param)
{
    Mail().SendMail(payload, param, callBack);
}

void SDKMail::SendMail(const MailStruct& payload, const SDKMailCallBack& callBack, const JsonObject& param)
{
    // Ends in the overload for text, so both forms of SendMail send the same request.
    SendMail(payload.ToJson().Dump(), callBack, param);
}

void SDKMail::CopyMail(const std::string& fromGameId, const std::string& fromActualType,
                       const std::string& fromActualId, const SDKMailCallBack& callBack, const JsonObject& param)
{
    // The 0 is the timestamp and goes out as "from_timestamp". It is set after `param` is copied,
    // so an entry of that name in `param` has no effect.
    Mail().CopyMail(fromGameId, fromActualType, fromActualId, 0, param, callBack);
}

void SDKMail::HeartBeat(const SDKMailCallBack& callBack, const JsonObject& param)
{
    if (!IsRefused("邮件新机制不支持外部调用 `SDKMail.HeartBeat` 方法",
                   "`SDKMail.HeartBeat` method can't use in isNewClient value is true", callBack)) {
        Mail().HeartBeat(param, callBack);
    }
}

} // namespace ZUB
