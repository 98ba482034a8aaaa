#pragma once

#include "sdk/mail/MailStruct.h"
#include "sdk/mail/SDKMailImplement.h"

#include <cstdint>
#include <string>

namespace ZUB {

/// The mail service as the game sees it. In the new mechanism, which the game uses, the SDK keeps the mail cache in
/// step with the server and answers boxes, pages and contents from it; the old one asks the server for each list.
/// Every operation answers through its callback. Main thread.
class SDKMail
{
public:
    /// Success, message, and the answer's JSON object (null when none came).
    using SDKMailCallBack = SDKMailImplement::SDKMailImplementCallBack;
    template <class T>
    using SDKMailCallBackOf = OnZubFinish<T>;

    static void Init(const std::string& clientID, const SDKMailCallBack& callBack, const JsonObject& param,
                     bool isNewClient, SDKMailImplement::SDKMailDataListCallBack newMailCallBack,
                     SDKMailImplement::SDKMailSyncBriefCompleteCallBack mailSyncBriefCallback,
                     SDKMailImplement::SDKMailDeleteCallBack mailDeleteCallback);
    static void Deinit();

    static void GetBoxInfo(const SDKMailImplement::BoxInfoCallBack& callBack);
    static void RefreshMailNumber(const SDKMailCallBack& callBack, const JsonObject& param = {});
    static void GetMailList(const std::string& startMailID, const std::string& groupID, bool direction,
                            const std::string& numberOfPage, const std::string& boxID, const SDKMailCallBack& callBack,
                            bool isDetail, const JsonObject& param = {});
    static void GetMailListNew(int64_t startMailID, int32_t numberOfPage, int32_t boxID,
                               const SDKMailImplement::SDKMailDataListCallBack& callBack);
    static void GetMailContent(int64_t mailId, const SDKMailImplement::SDKMailDataCallBack& callBack);
    static void GetMailBoxGroupList(const SDKMailCallBack& callBack, const JsonObject& param = {});
    /// The pieces of `nmidList` that are no id are skipped.
    static void DeleteMail(const std::string& gidList, const std::string& nmidList, const SDKMailCallBack& callBack,
                           bool deleteRelation, const JsonObject& param = {});
    static void DeleteMails(const std::string& gidList, const SDKMailImplement::MailIds& mailIDs,
                            const JsonObject& param, const SDKMailCallBack& callBack, bool deleteRelation);
    static void DeleteBoxMail(const std::string& boxID, bool reserveUnreadOrAttachmentUnfetched,
                              const SDKMailCallBack& callBack, const JsonObject& param = {});
    static void ReadMail(const std::string& mailID, const SDKMailCallBack& callBack, bool markRead,
                         const JsonObject& param = {});
    static void ReadMails(const std::string& mailIds, const SDKMailCallBack& callBack, const JsonObject& param = {});
    static void CollectionMail(const std::string& mailIDs, const std::string& boxID, const SDKMailCallBack& callBack,
                               const JsonObject& param = {});
    static void MoveMail(const std::string& mailIDList, const std::string& boxID, const SDKMailCallBack& callBack,
                         const JsonObject& param, uint64_t resetExpireTime);
    static void SendMail(const std::string& payload, const SDKMailCallBack& callBack, const JsonObject& param = {});
    static void SendMail(const MailStruct& payload, const SDKMailCallBack& callBack, const JsonObject& param = {});
    static void CopyMail(const std::string& fromGameId, const std::string& fromActualType,
                         const std::string& fromActualId, const SDKMailCallBack& callBack,
                         const JsonObject& param = {});
    static void HeartBeat(const SDKMailCallBack& callBack, const JsonObject& param = {});
};

} // namespace ZUB
