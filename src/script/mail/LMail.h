#pragma once

#include "base/containers/OrderedMap.h"
#include "core/module/ModuleEvents.h"
#include "core/singleton/Singleton.h"
#include "engine/tasks/Task.h"
#include "script/mail/LMailHelper.h"
#include "script/mail/LMailStruct.h"
#include "sdk/mail/SDKMailImplement.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QEL {
struct TEventReconnectSuccess;
}

namespace ZUB::SDK::Mail {

class MailBoxCacheController;

/// The names of the SDK hub's events by which the client tells its box caches and the mail screens.
struct ZUBMailEventKey
{
    static constexpr const char* OnMailRefresh = "ZUB_OnMailRefresh";
    static constexpr const char* MailHeadListNtf = "ZUB_MailHeadListNtf";
    static constexpr const char* MailBriefSyncComplete = "ZUB_MailBriefSyncComplete";
};

struct SDKMailEvent
{
    static constexpr const char* RefreshMailUI = "ZUBRefreshMailUI";
};

/// The game's own mail client over the SDK's mail service: a box cache per mail box, the box that the player looked at
/// last, and the requests of the mail screens. It tells its box caches and the screens through events of the SDK hub.
/// Main thread.
class LMail : public QEL::Singleton<LMail>
{
public:
    /// Success, message, and the SDK's answer: a mail list, a box list or a JSON object.
    using MailGetCallback = base::Action<bool, const std::string&, const std::any&>;
    /// Success, reason, and the answer as text.
    using CollectionMailCallback = base::Action<bool, const std::string&, const std::string&>;

    static inline const std::vector<MailBoxType> s_AllMailBox{
        MailBoxType::MailBoxTypeCollect, MailBoxType::MailBoxTypePersonal, MailBoxType::MailBoxTypeSent,
        MailBoxType::MailBoxTypeSystem,  MailBoxType::MailBoxTypeReport,   MailBoxType::MailBoxTypeUnion};
    // The host sets these; nothing in the client does.
    static inline int32_t PlayerID = -1;
    static inline std::string ServerID = "1";
    static inline std::string CharacterID = "1";
    static inline std::string GameID = "n1";

    /// A new mail came and no box cache has taken it in yet.
    bool IsNewMail = false;

    void Init();
    void DeInit();
    void InitLMailNet();
    /// Each box cache whose first sync is over sends its next request.
    void update();
    bool IsInited() const { return m_Inited; }

    static void RefreshMailBox(const MailGetCallback& cb);
    void MailBoxListReq(const std::string& startMailID, const std::string& numberOfPage, const std::string& boxID,
                        const MailGetCallback& cb);
    /// The mail with its content, or none; waits as long as the answer takes.
    static engine::Task<Ptr<ZUB::MailData>> MailGetContent(int64_t mailId);
    void ReadMail(int64_t mailId, const MailGetCallback& cb);
    void ReadMails(const std::optional<std::vector<int64_t>>& mailIds, const MailGetCallback& cb);
    void DelMailReq(const std::vector<int64_t>& mailIds, const MailGetCallback& cb);
    void DelBoxMailReq(MailBoxType boxID, const MailGetCallback& cb);
    void CollectionMail(const std::vector<int64_t>& mailIds, const CollectionMailCallback& collectionMailCallback);
    /// Two sends: to the alliances, and a copy to the Sent box; `cb` hears each answer.
    void SendMailUnionReq(const std::vector<int32_t>& targetIDs, const std::string& subhead, const std::string& content,
                          const MailGetCallback& cb);
    void SendMailUnionReq(const std::vector<int32_t>& /*targetIDs*/, const std::string& /*subhead*/,
                          const std::string& /*content*/)
    {}
    void SendMailHordeFilterReq(const std::vector<int32_t>& /*targetIDs*/, const std::string& /*subhead*/,
                                const std::string& /*content*/)
    {}
    void DeInitLMailNet() {}
    void DeInitNet() {}
    void RegisterEvent() {}
    void UnRegisterEvent() {}

    int32_t NumUnreadMail() const;
    MailBoxType CurrentMailBoxType() const;
    void SetCurrentMailBoxType(MailBoxType type);
    MailBoxCacheController* CurrentMailBoxCacheCtrl() const;
    MailBoxCacheController* GetMailBoxCacheController(MailBoxType type) const;
    Ptr<ZUBMailStruct> GetZUBMailWithMailId(int64_t mailId) const;
    Ptr<ZUBMailStruct> GetAttachmentSuccess(int64_t mailId) const;

    void OnApplicationResume(const QEL::TEventReconnectSuccess& args);
    void OnNewMail(bool success, const std::string& message, const SDKMailImplement::MailList& mailList);
    void OnSyncBriefComplete();
    void OnMailsDeleted(bool requestSucceed, int errorCode, const std::string& errMsg,
                        const SDKMailImplement::MailIds& deletedMailIds);

private:
    static void RespondsRefreshMail(const std::vector<BoxInfo>& boxInfos);

    bool m_Inited = false;
    std::optional<base::OrderedMap<MailBoxType, Ptr<MailBoxCacheController>>> mMialControllerDict;
    std::optional<MailSetting> m_MailSetting;
};

/// For other code: a cached mail, and the report of a collected attachment.
struct SDKMailClientCallSDK
{
    static Ptr<ZUBMailStruct> GetZUBMailWithMailId(int64_t mailId);
    static std::optional<MailData> GetMailDataWithMailId(int64_t mailId);
    static Ptr<ZUBMailStruct> GetAttachmentSuccess(int64_t mailId);
    static std::optional<MailData> GetAttachmentSuccessWithMailData(int64_t mailId);
};

} // namespace ZUB::SDK::Mail

namespace Q7::ScriptCore {

/// Starts the game's mail client after each successful log-in, and the purchase glue with it. No module list holds
/// it: a host that wants game mail calls it.
class LZubSdk : public QEL::Singleton<LZubSdk>, public QEL::ILoginEvent
{
public:
    void OnLoginSucceed() override;
    void DeInitLogin();
    void InitLogin() {}
};

} // namespace Q7::ScriptCore
