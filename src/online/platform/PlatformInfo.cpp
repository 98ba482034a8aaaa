/*
 * Copies the server's notice of service addresses and credentials into public fields, announces it
 * as an event, and composes the device id for the anonymous log-in. Init subscribes to the notice;
 * DeInit unsubscribes and blanks what it brought. The id is put together on the first request and
 * kept in m_Udid until a setter or DeInit clears it.
 */
#include "online/platform/PlatformInfo.h"

#include "base/log/Log.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/platform/Preferences.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/login.h"
#include "sdk/device/VXOpenUDID.h"

namespace QEL {

void PlatformInfo::Init()
{
    MessageMgr::RegisterMsg(this, &PlatformInfo::OnPlatformNtf);
}

void PlatformInfo::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    // The next start composes the device's id afresh and hears the server's addresses again.
    m_Udid.clear();
    for (std::string* field :
         {&ChatAccount, &ChatPassword, &ChatUrl, &ClientID, &GameID, &PayToken, &PayUrl, &TransUrl, &FileUrl}) {
        field->clear();
    }
}

void PlatformInfo::OnPlatformNtf(const Ptr<cspb::PlatformNtf>& ntf)
{
    ChatAccount = ntf->chatAccount;
    ChatPassword = ntf->chatPassword;
    ChatUrl = ntf->chatURL;
    ClientID = ntf->clientID;
    GameID = ntf->gameID;
    PayToken = ntf->payToken;
    PayUrl = ntf->payURL;
    TransUrl = ntf->transURL;
    FileUrl = ntf->FileURL;
    // Fired last, so that a listener that reads the fields instead of Data finds the new values.
    EventMgr::I().FireEvent(this, TEventPlatformNtf{.Data = ntf});
}

std::string PlatformInfo::GetUDID()
{
    if (!m_Udid.empty()) {
        return m_Udid;
    }
    // A device without advertising id is no fault once the SDK has looked for one.
    if (ZUB::VXOpenUDID::GetADID().empty() && ZUB::VXOpenUDID::Status() != ZUB::UdidStatus::Finish) {
        D::Error("Google 广告ID还未正确初始化");
    }
    // With the device id "abc" and the universal part "7" this gives "abc@7@0077"; without a
    // universal part, "abc@0077".
    m_Udid = ZUB::VXOpenUDID::GetUDID() + GetUniversalUDID() + std::string(UdidTail);
    // The anonymous log-in's account.
    HideInLogs(m_Udid);
    return m_Udid;
}

std::string PlatformInfo::GetUniversalUDID()
{
    const std::string universal = Preferences::GetString(UniversalUdidKey);
    return universal.empty() ? std::string() : "@" + universal;
}

void PlatformInfo::SetUniversalUdid(const std::string& udid)
{
    Preferences::SetString(UniversalUdidKey, udid);
    Preferences::Save();
    // Without this, GetUDID would go on returning the id with the old universal part. An empty
    // udid drops the part together with its "@".
    m_Udid.clear();
}

std::string PlatformInfo::GetUdidSuffix()
{
    return Preferences::GetString(UdidSuffixKey);
}

void PlatformInfo::CreateNewUDIDSuffix(const std::string& suffix)
{
    Preferences::SetString(UdidSuffixKey, suffix);
    Preferences::Save();
    m_Udid.clear();
}

std::string PlatformInfo::GetAndroidID()
{
    return ZUB::VXOpenUDID::GetAndroidID();
}

std::string PlatformInfo::GetGUID()
{
    return ZUB::VXOpenUDID::GetGUID();
}

std::string PlatformInfo::GetADID()
{
    return ZUB::VXOpenUDID::GetADID();
}

std::string PlatformInfo::GetGoogleAID()
{
    return ZUB::VXOpenUDID::GetGAID();
}

} // namespace QEL
