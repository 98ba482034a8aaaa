#include "sdk/device/Foundation.h"

#include "base/object/Immortal.h"
#include "engine/platform/Links.h"
#include "sdk/device/DeviceIdForms.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/device/VXOpenUDID.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/util/LogUtil.h"

#include <optional>

namespace ZUB {
namespace {

/// An id that an outside service tells later, to one request at a time.
class RequestedId
{
public:
    const std::optional<std::string>& Known() const { return m_Id; }

    bool Begin(Action<const std::string&> response)
    {
        if (!response || m_Waiting) {
            return false;
        }
        m_Waiting = std::move(response);
        return true;
    }

    void Answer(const std::string& id)
    {
        m_Id = id;
        if (const auto response = std::exchange(m_Waiting, std::nullopt)) {
            (*response)(id);
        }
    }

    /// For any thread.
    void AnswerLater(const std::string& id)
    {
        ThreadManager::RunInMainThread([this, id] { Answer(id); });
    }

private:
    std::optional<std::string> m_Id;
    std::optional<Action<const std::string&>> m_Waiting;
};

struct State
{
    RequestedId Advertising;
    RequestedId Installation;
    bool MayAskPlayServices = true;
};

void Ignore(const std::string& /*id*/) {}

} // namespace

void Foundation::Init(bool judgetADID, bool useAndroidID, const Action<bool>& callback)
{
    VXOpenUDID::Init(judgetADID, useAndroidID, callback);
}

std::string Foundation::GetUDID()
{
    return VXOpenUDID::GetUDID();
}

void Foundation::SetUdidExceptionEnable(bool enable)
{
    VXOpenUDID::SetUdidExceptionEnable(enable);
}

std::string Foundation::PlatformName()
{
    switch (Platform()) {
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsEditor:
        return EnumName(Platform());
    case RuntimePlatform::IPhonePlayer:
        return "IOS";
    case RuntimePlatform::Android:
        return "ANDROID";
    default:
        return {};
    }
}

std::string Foundation::OSVersion()
{
    const std::string system = GetOperatingSystem();
    const size_t nameEnd = system.find(' ');
    return nameEnd == std::string::npos ? "" : system.substr(nameEnd + 1);
}

std::string Foundation::AndroidID()
{
    return Device::UniqueId();
}

std::string Foundation::GetURLScheme()
{
    return Links::LaunchUrl();
}

std::string Foundation::LocaleLanguageCode()
{
    const std::string_view code = LanguageCodeOf(Device::Profile().Language);
    return std::string(code.empty() ? "en" : code);
}

std::string Foundation::CurrentNetworkName()
{
    switch (CurrentNetworkReachability()) {
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "wifi";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "wwan";
    default:
        return {};
    }
}

std::string Foundation::GetNetworkState()
{
    switch (CurrentNetworkReachability()) {
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "WIFI";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return ToString(DeviceServices::Current().CarrierNetworkType().value_or(-1));
    default:
        return "NoNetwork";
    }
}

std::string Foundation::GoogleAdvertisingID()
{
    const RequestedId& id = Immortal<State>().Advertising;
    if (!id.Known()) {
        RequestGoogleAdvertisingIDAsync(&Ignore);
    }
    return id.Known().value_or("");
}

bool Foundation::RequestGoogleAdvertisingIDAsync(GoogleAdvertisingIDResponse response)
{
    RequestedId& id = Immortal<State>().Advertising;
    if (!id.Begin(std::move(response))) {
        return false;
    }
    const auto onAnswer = [&id](const AdvertisingIdentifier& answer) { id.AnswerLater(answer.Id); };
    if (!DeviceServices::Current().RequestAdvertisingIdentifier(onAnswer)) {
        id.Answer("");
    }
    return true;
}

std::string Foundation::PushInstanceID()
{
    const RequestedId& id = Immortal<State>().Installation;
    if (!id.Known()) {
        RequestPushInstanceIDAsync(&Ignore);
    }
    return id.Known().value_or("");
}

bool Foundation::RequestPushInstanceIDAsync(PushInstanceResponse response)
{
    RequestedId& id = Immortal<State>().Installation;
    if (!id.Begin(std::move(response))) {
        return false;
    }
    if (!DeviceServices::Current().RequestInstallationId(
            [&id](const std::string& answer) { id.AnswerLater(answer); })) {
        SdkLog("Not installed google service framework?");
        id.Answer("");
        return false;
    }
    return true;
}

void Foundation::Reset()
{
    Immortal<State>() = {};
}

bool Foundation::IsPlayServicesAvailable()
{
    return Immortal<State>().MayAskPlayServices &&
           DeviceServices::Current().PlayServicesState() == DeviceServices::kPlayServicesReady;
}

void Foundation::ProhibitGooglePlay(bool flag)
{
    Immortal<State>().MayAskPlayServices = !flag;
}

std::vector<std::string> Foundation::OpenUUIDs()
{
    return {Device::UniqueId().substr(0, DeviceIdForms::kAndroidIdLength)};
}

bool Foundation::RequestOpenUUIDs(const OpenUUIDsResponse& response)
{
    response({""});
    return true;
}

} // namespace ZUB
