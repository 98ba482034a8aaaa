/*
 * Runs the mail client on top of the mail SDK: requests go out through SDKMail, and their answers
 * come back as callbacks, as events for the UI and as changes to one cache controller per mail
 * box. Init must come first, since it builds those controllers and hooks up the SDK's
 * notifications; until then the lookups find nothing. Deletions and moves first take the mails out
 * of the caches and then refresh the box information, which is announced by an event. DeInit drops
 * the controllers and the settings, so answers that arrive later have to check that the map still
 * exists. The login functions at the end start and stop all this.
 */
#include "script/mail/LMail.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/events/ConnectionEvents.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/tasks/Wait.h"
#include "online/pay/LPay.h"
#include "script/mail/MailBoxCacheController.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/mail/MailCacheManager.h"
#include "sdk/mail/SDKMail.h"

#include <memory>

namespace ZUB::SDK::Mail {
namespace {

using QEL::D;

QEL::Logger Log()
{
    return D::G("MAIL");
}

// Gives the comma-separated form that the SDK's read and move requests take: {12, 34} becomes
// "12,34", and no ids give an empty text.
std::string JoinIds(const std::vector<int64_t>& ids)
{
    std::vector<std::string> texts;
    for (const int64_t id : ids) {
        texts.push_back(std::to_string(id));
    }
    return base::Join(",", texts);
}

// Passed to RefreshMailBox where only its event matters and no caller waits for the answer.
LMail::MailGetCallback Quiet()
{
    return nullptr;
}

} // namespace

// Repeated calls do nothing until DeInit has run. The controllers exist before the SDK is hooked
// up, because its notifications may reach for them, and the closing call of OnApplicationResume
// requests the box information at once instead of waiting for a reconnect.
void LMail::Init()
{
    if (m_Inited) {
        return;
    }
    // The controllers and the setting are created together and dropped together in DeInit, so the
    // map's presence answers for both.
    if (!mMialControllerDict) {
        mMialControllerDict.emplace();
        for (const MailBoxType box : s_AllMailBox) {
            Ptr<MailBoxCacheController> controller = base::New<MailBoxCacheController>();
            controller->Init(box, 15, 15);
            (*mMialControllerDict)[box] = controller;
        }
        m_MailSetting = LMailHelper::LoadSetting();
    }
    InitLMailNet();
    QEL::EventMgr::I().RegisterEvent(this, &LMail::OnApplicationResume);
    OnApplicationResume({});
    m_Inited = true;
}

// The callbacks capture nothing and go through `I()`, so the SDK holds no pointer to this object.
// New mails, the end of the brief sync and deletions each lead to their own handler here; the
// answer to the initialisation itself is only logged.
void LMail::InitLMailNet()
{
    SDKMail::Init(
        V3SDKManager::Instance().ClientID,
        [](bool success, const std::string& message, const Json& data) {
            Log().Log("Init success = {0}, message = {1}, data = {2}", success, message, data.Dump());
        },
        {}, true,
        [](bool success, const std::string& message, const SDKMailImplement::MailList& mails) {
            I().OnNewMail(success, message, mails);
        },
        [] { I().OnSyncBriefComplete(); },
        [](bool succeed, int code, const std::string& message, const SDKMailImplement::MailIds& ids) {
            I().OnMailsDeleted(succeed, code, message, ids);
        });
}

// The flag falls first, so GetMailBoxCacheController already answers null while the controllers
// are being destroyed. Each controller is told to end before the map lets go of it. With the map
// and the setting gone, the next Init builds the boxes anew and loads the setting again.
void LMail::DeInit()
{
    m_Inited = false;
    if (mMialControllerDict) {
        for (const auto& [box, controller] : *mMialControllerDict) {
            controller->Destroy();
        }
    }
    mMialControllerDict.reset();
    m_MailSetting.reset();
    QEL::EventMgr::I().UnregisterEvent(this);
    V3SDKManager::Instance().UnregisterListener(this);
}

void LMail::update()
{
    if (!mMialControllerDict) {
        return;
    }
    // A request may end the client, which empties the map.
    const std::vector<Ptr<MailBoxCacheController>> controllers = mMialControllerDict->Values();
    for (const Ptr<MailBoxCacheController>& controller : controllers) {
        // A box still syncing is passed over now and looked at again in the next call.
        if (controller->IsSyncComplete()) {
            controller->SendRequest();
        }
    }
}

void LMail::RespondsRefreshMail(const std::vector<BoxInfo>& boxInfos)
{
    V3SDKManager::Instance().FireEvent(ZUBMailEventKey::OnMailRefresh, {boxInfos});
}

// On success the event goes out before the callback, so the listeners have heard of the new state
// when the caller continues. The callback runs on failure too, and a missing list reaches it as an
// empty vector, so the type inside the answer is the same in both cases.
void LMail::RefreshMailBox(const MailGetCallback& cb)
{
    SDKMail::GetBoxInfo(
        [cb](bool success, int, const std::string& msg, const std::optional<std::vector<BoxInfo>>& boxInfos) {
            if (success) {
                RespondsRefreshMail(boxInfos.value_or(std::vector<BoxInfo>()));
            }
            cb(success, msg, boxInfos.value_or(std::vector<BoxInfo>()));
        });
}

// The completion event waits for the box information, so after a successful refresh its listeners
// come after those of OnMailRefresh. It is fired even when that refresh fails, so that nobody
// waits for it in vain.
void LMail::OnSyncBriefComplete()
{
    RefreshMailBox([](bool, const std::string&, const std::any&) {
        V3SDKManager::Instance().FireEvent(ZUBMailEventKey::MailBriefSyncComplete);
    });
}

// The success flag is not consulted: a missing or empty list is what ends the call early.
void LMail::OnNewMail(bool, const std::string&, const SDKMailImplement::MailList& mailList)
{
    if (!mailList || mailList->empty()) {
        return;
    }
    IsNewMail = true;
    // One event for each mail, since the event names a single box and the mails of one batch may
    // belong to different ones. Three new mails give three events, each with a list of one, in the
    // same form that MailBoxListReq uses for a whole page.
    for (const Ptr<ZUB::MailData>& mail : *mailList) {
        V3SDKManager::Instance().FireEvent(ZUBMailEventKey::MailHeadListNtf,
                                           {std::to_string(mail->BoxId()), std::vector<Ptr<ZUB::MailData>>{mail}});
    }
}

// Serves both the SDK's notification and DelMailReq. The ids do not say which box they were in, so
// every controller is asked to remove them.
void LMail::OnMailsDeleted(bool, int, const std::string&, const SDKMailImplement::MailIds& deletedMailIds)
{
    if (!deletedMailIds || deletedMailIds->empty() || !mMialControllerDict) {
        return;
    }
    for (const auto& [box, controller] : *mMialControllerDict) {
        controller->RemoveMails(*deletedMailIds);
    }
}

void LMail::OnApplicationResume(const QEL::TEventReconnectSuccess&)
{
    RefreshMailBox(Quiet());
}

// The numbers arrive as text, and one that cannot be parsed counts as 0. The event carries the box
// as the caller wrote it: with "abc" the request asks for box 0 while the event still says "abc".
// The callback hears every answer, a failed one with whatever list came or an empty one; the event
// follows only a success.
void LMail::MailBoxListReq(const std::string& startMailID, const std::string& numberOfPage, const std::string& boxID,
                           const MailGetCallback& cb)
{
    SDKMail::GetMailListNew(base::ParseOr<int64_t>(startMailID, 0), base::ParseOr<int32_t>(numberOfPage, 0),
                            base::ParseOr<int32_t>(boxID, 0),
                            [cb, boxID](bool success, const std::string& msg, const SDKMailImplement::MailList& mails) {
                                const std::vector<Ptr<ZUB::MailData>> list =
                                    mails.value_or(std::vector<Ptr<ZUB::MailData>>());
                                cb(success, msg, list);
                                if (!success) {
                                    D::Error("mail: error," + msg);
                                    return;
                                }
                                V3SDKManager::Instance().FireEvent(ZUBMailEventKey::MailHeadListNtf, {boxID, list});
                            });
}

// Turns the SDK's callback into something to await. A failed request yields null, so the caller
// has to test the result.
engine::Task<Ptr<ZUB::MailData>> LMail::MailGetContent(int64_t mailId)
{
    struct Answer
    {
        bool IsComplete = false;
        Ptr<ZUB::MailData> Mail;
    };
    // Shared with the callback, because the answer may come after the coroutine's frame is gone; a
    // local captured by reference would then dangle.
    const auto answer = std::make_shared<Answer>();
    SDKMail::GetMailContent(mailId, [answer](bool success, const std::string&, const Ptr<ZUB::MailData>& mail) {
        answer->Mail = success ? mail : nullptr;
        // Set last, since it is what releases the waiting coroutine, which then reads `Mail`.
        answer->IsComplete = true;
    });
    co_await engine::WaitUntil([answer] { return answer->IsComplete; });
    co_return answer->Mail;
}

void LMail::ReadMail(int64_t mailId, const MailGetCallback& cb)
{
    SDKMail::ReadMail(
        std::to_string(mailId),
        [mailId, cb](bool success, const std::string& msg, const Json& data) {
            if (!success) {
                D::Error("LMail.ReadMail mailIds = {0}, msg = {1}, data = {2}", mailId, msg, data.Dump());
            }
            cb(success, msg, data);
        },
        true);
}

void LMail::ReadMails(const std::optional<std::vector<int64_t>>& mailIds, const MailGetCallback& cb)
{
    // Joined once, for the request and for the log in the callback. Absent ids and an empty list
    // give the same empty text.
    const std::string joined = mailIds ? JoinIds(*mailIds) : std::string();
    SDKMail::ReadMails(joined, [joined, cb](bool success, const std::string& msg, const Json& data) {
        if (!success) {
            D::Error("LMail.ReadMail mailIds = " + joined + ", msg = " + msg + ", data = " + data.Dump());
        }
        cb(success, msg, data);
    });
}

// The ids are captured by value, since the answer may come after the caller's vector is gone. The
// callback runs before the caches change, so a caller that looks up a mail inside it can still
// find it there. The 2000 passed on to OnMailsDeleted has no effect, as that handler reads neither
// the flag nor the code.
void LMail::DelMailReq(const std::vector<int64_t>& mailIds, const MailGetCallback& cb)
{
    SDKMail::DeleteMails(
        "", mailIds, {},
        [mailIds, cb](bool success, const std::string& msg, const Json& data) {
            cb(success, msg, data);
            if (success) {
                // The box caches drop the mails now; the counts alone would leave them listed until a rebuild.
                I().OnMailsDeleted(true, 2000, "", mailIds);
                RefreshMailBox(Quiet());
            }
        },
        true);
}

// The answer does not list the deleted mails, so they are worked out by comparing the controller's
// ids with the SDK's cache.
void LMail::DelBoxMailReq(MailBoxType boxID, const MailGetCallback& cb)
{
    SDKMail::DeleteBoxMail(std::to_string(static_cast<int32_t>(boxID)), true,
                           [boxID, cb](bool success, const std::string& msg, const Json& data) {
                               cb(success, msg, data);
                               if (!success) {
                                   return;
                               }
                               // Null when the client has ended since the request or the box has
                               // no controller; the refresh below is still made.
                               if (MailBoxCacheController* controller = I().GetMailBoxCacheController(boxID)) {
                                   // The mails that the service kept stay listed.
                                   std::vector<int64_t> gone;
                                   // The ids are gathered first and removed in one go, so the list
                                   // being walked is not changed on the way. If the controller
                                   // lists 5, 6 and 7 and the SDK's cache still files 6 under this
                                   // box, then 5 and 7 are removed.
                                   for (const int64_t id : controller->LocalMailIDs()) {
                                       if (MailCacheManager::GetBoxID(id) != static_cast<int32_t>(boxID)) {
                                           gone.push_back(id);
                                       }
                                   }
                                   controller->RemoveMails(gone);
                               }
                               RefreshMailBox(Quiet());
                           });
}

// Moves mails to the collection box. The callback runs once for each answer: with false when the
// request failed, with false when the answer lacks its fields, and otherwise with the service's
// own verdict and reason. The request can therefore succeed while the move is refused.
void LMail::CollectionMail(const std::vector<int64_t>& mailIds, const CollectionMailCallback& collectionMailCallback)
{
    SDKMail::MoveMail(
        JoinIds(mailIds), std::to_string(static_cast<int32_t>(MailBoxType::MailBoxTypeCollect)),
        [mailIds, collectionMailCallback](bool success, const std::string& msg, const Json& data) {
            const std::string text = data.Dump();
            if (!success) {
                collectionMailCallback(false, msg, text);
                return;
            }
            // The types are checked before AsBool and AsString read the fields, so a malformed
            // answer becomes an ordinary failure for the caller.
            if (!data.Get("success").IsBool() || !data.Get("reason").IsString()) {
                collectionMailCallback(false, "the answer of the move has no success or reason", text);
                return;
            }
            const bool ok = data.Get("success").AsBool();
            collectionMailCallback(ok, data.Get("reason").AsString(), text);
            if (ok && I().mMialControllerDict) {
                // The ids do not tell where the mails came from, so each box except their new one
                // drops them.
                for (const auto& [box, controller] : *I().mMialControllerDict) {
                    if (box != MailBoxType::MailBoxTypeCollect) {
                        controller->RemoveMails(mailIds);
                    }
                }
                RefreshMailBox(Quiet());
            }
        },
        {}, 0);
}

// Sends one mail to the alliances and a copy to the sender's own sent box. These are two separate
// requests and `cb` hears the answer to each, so a caller must be ready for two calls; when the
// input is rejected there is one call, with false, and nothing is sent.
void LMail::SendMailUnionReq(const std::vector<int32_t>& targetIDs, const std::string& subhead,
                             const std::string& content, const MailGetCallback& cb)
{
    // The id is parsed as 64 bits and then checked against 32, because `userID` below is an
    // int32_t. "3000000000" parses but exceeds 2147483647, so it is rejected here rather than
    // changed by the cast.
    const std::optional<int64_t> sender = base::TryParse<int64_t>(CharacterID);
    if (!sender || *sender < INT32_MIN || *sender > INT32_MAX || targetIDs.empty()) {
        D::Error("LMail.SendMailReq targetIDs.Count = {0}, subhead = {1}, content = {2}", targetIDs.size(), subhead,
                 content);
        cb(false, "the sender or the alliances are missing", Json());
        return;
    }
    MailTitle title;
    title.icon.iconType = cspb::MailIconType::MailIconMail;
    title.icon.cfgID = 17131001;
    title.subhead.fallbackText = subhead;
    title.mailCfgID = 17111201;
    MailModules body;
    MailModule& module = body.items.emplace_back();
    module.mailModuleCfgID = 17131001;
    module.text.emplace().fallbackText = content;

    MailAddr to;
    to.typ = MailAddressType::MailAddrUnion;
    // The header has room for one address, so it names the first alliance; the full list of
    // receivers is filled in below. The check above guarantees that there is a first one.
    to.id = targetIDs.front();
    MailAddr from;
    from.typ = MailAddressType::MailAddrPlayer;
    from.id = *sender;

    MailStruct mail;
    // Title, body and both addresses travel as JSON text inside string fields, so they must be
    // complete before they are dumped here.
    mail.mailInfo.Title = title.Serialize().Dump();
    mail.mailInfo.Body = body.Serialize().Dump();
    mail.mailInfo.Base.Header = {.From = from.Serialize().Dump(), .To = to.Serialize().Dump(), .Subject = subhead};
    mail.mailInfo.Base.Type = 1;
    mail.mailInfo.Base.BoxID = static_cast<int32_t>(MailBoxType::MailBoxTypeCommunity);
    mail.mailInfo.ExtensionData = "extension";
    mail.mailInfo.Expire = 86400;
    mail.mailInfo.NlpMessage = subhead + " " + content;
    for (const int32_t target : targetIDs) {
        mail.receivrInfoList.push_back({.userID = target, .userType = 2, .gameID = GameID, .serverID = ServerID});
    }
    // The player as a mail user: the sender of both mails and the receiver of the copy. He carries
    // userType 1, where the alliances above carry 2.
    const MailUserInfo self{
        .userID = static_cast<int32_t>(*sender), .userType = 1, .gameID = GameID, .serverID = ServerID};
    mail.senderInfo = self;
    SDKMail::SendMail(mail,
                      [cb, targetIDs, subhead, content](bool success, const std::string& message, const Json& data) {
                          cb(success, message, data);
                          if (!success) {
                              D::Error("LMail.SendMailReq targetIDs.Count = {0}, subhead = {1}, content = {2}",
                                       targetIDs.size(), subhead, content);
                          }
                      });

    // Copied only once the mail is complete, so that title, body and header are the same in both.
    // Only the receiver and the box differ. The request goes out without waiting for the first
    // answer, so the two answers may come in either order.
    MailStruct copy = mail;
    copy.receivrInfoList = {self};
    copy.mailInfo.Base.BoxID = static_cast<int32_t>(MailBoxType::MailBoxTypeSent);
    SDKMail::SendMail(copy, [cb, subhead, content](bool success, const std::string& message, const Json& data) {
        cb(success, message, data);
        if (!success) {
            D::Error("添加邮件到发件箱失败, subhead = " + subhead + ", content = " + content);
        }
    });
}

// Adds up all boxes, not just the selected one; without controllers the sum is 0.
int32_t LMail::NumUnreadMail() const
{
    int32_t unread = 0;
    if (mMialControllerDict) {
        for (const auto& [box, controller] : *mMialControllerDict) {
            unread += controller->NumUnreadMail();
        }
    }
    return unread;
}

// The stored page is cast without a check that such a box exists. For a value with no controller,
// GetMailBoxCacheController finds nothing and returns null.
MailBoxType LMail::CurrentMailBoxType() const
{
    return m_Inited && m_MailSetting ? static_cast<MailBoxType>(m_MailSetting->LastSelectPage)
                                     : MailBoxType::MailBoxTypeErr;
}

void LMail::SetCurrentMailBoxType(MailBoxType type)
{
    // Choosing the page that is already stored ends here too, so the setting is saved only when it
    // changes.
    if (!m_Inited || !m_MailSetting || m_MailSetting->LastSelectPage == static_cast<int32_t>(type)) {
        return;
    }
    m_MailSetting->LastSelectPage = static_cast<int32_t>(type);
    LMailHelper::SaveSetting(m_MailSetting);
}

MailBoxCacheController* LMail::CurrentMailBoxCacheCtrl() const
{
    return m_Inited ? GetMailBoxCacheController(CurrentMailBoxType()) : nullptr;
}

// The map keeps ownership. The pointer is good only until DeInit, so it should be fetched again
// rather than stored.
MailBoxCacheController* LMail::GetMailBoxCacheController(MailBoxType type) const
{
    if (!m_Inited || !mMialControllerDict) {
        return nullptr;
    }
    const Ptr<MailBoxCacheController>* found = mMialControllerDict->Find(type);
    return found ? found->Get() : nullptr;
}

// Looks in the selected box first and then in the others, skipping the one already searched.
// Before Init has finished there is no selected box, so whatever controllers exist are all
// searched. Null means that no cache holds the mail; nothing is requested from the service.
Ptr<ZUBMailStruct> LMail::GetZUBMailWithMailId(int64_t mailId) const
{
    const MailBoxCacheController* current = CurrentMailBoxCacheCtrl();
    if (current) {
        if (Ptr<ZUBMailStruct> entry = current->GetZUBMailStructWithMailId(mailId)) {
            return entry;
        }
    }
    if (mMialControllerDict) {
        for (const auto& [box, controller] : *mMialControllerDict) {
            if (controller.Get() == current) {
                continue;
            }
            if (Ptr<ZUBMailStruct> entry = controller->GetZUBMailStructWithMailId(mailId)) {
                return entry;
            }
        }
    }
    return nullptr;
}

// Marks the cached mail after its attachments were received. The method is const, yet it changes
// the entry that the cache shares with other holders.
Ptr<ZUBMailStruct> LMail::GetAttachmentSuccess(int64_t mailId) const
{
    Ptr<ZUBMailStruct> entry = GetZUBMailWithMailId(mailId);
    if (!entry || !entry->mailBase) {
        return entry;
    }
    // Replaces the whole value; earlier flags are not merged in.
    entry->mailBase->flags = 9;
    // The UI is told only if the mail lies in the selected box, as a change in another box is not
    // on display.
    if (entry->mailBase->boxId == static_cast<int32_t>(CurrentMailBoxType())) {
        V3SDKManager::Instance().FireEvent(SDKMailEvent::RefreshMailUI);
    }
    return entry;
}

Ptr<ZUBMailStruct> SDKMailClientCallSDK::GetZUBMailWithMailId(int64_t mailId)
{
    return LMail::I().GetZUBMailWithMailId(mailId);
}

std::optional<MailData> SDKMailClientCallSDK::GetMailDataWithMailId(int64_t mailId)
{
    const Ptr<ZUBMailStruct> entry = GetZUBMailWithMailId(mailId);
    // MailData is built only from an entry that has both its base and its head; anything less
    // gives nullopt, just like an unknown id.
    return entry && entry->mailBase && entry->mailBase->head ? std::optional(MailData(*entry)) : std::nullopt;
}

Ptr<ZUBMailStruct> SDKMailClientCallSDK::GetAttachmentSuccess(int64_t mailId)
{
    return LMail::I().GetAttachmentSuccess(mailId);
}

std::optional<MailData> SDKMailClientCallSDK::GetAttachmentSuccessWithMailData(int64_t mailId)
{
    // The marking happens before the check, so a mail without a head is marked as well although
    // the caller gets nullopt.
    const Ptr<ZUBMailStruct> entry = GetAttachmentSuccess(mailId);
    return entry && entry->mailBase && entry->mailBase->head ? std::optional(MailData(*entry)) : std::nullopt;
}

} // namespace ZUB::SDK::Mail

namespace Q7::ScriptCore {

// A further login without DeInitLogin in between leaves the mail client as it is, since Init
// returns early; the payment call is made each time.
void LZubSdk::OnLoginSucceed()
{
    ZUB::SDK::Mail::LMail::I().Init();
    QEL::LPay::I().DoInitSDK();
}

void LZubSdk::DeInitLogin()
{
    ZUB::SDK::Mail::LMail::I().DeInit();
}

} // namespace Q7::ScriptCore
