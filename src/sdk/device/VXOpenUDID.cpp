/*
 * Gives the device a lasting id and keeps the parts it is made from in the preferences. Init
 * fetches or makes the parts and starts the search for the advertising id, whose end sets the
 * status that BuildUdid checks. GetUDID takes the first id it finds: the one in the preferences or
 * the shared storage, then that of the last anonymous log-in, and only then one built from the
 * parts. The result is saved, so a part that arrives later no longer changes it. Stored texts
 * count only when they have the expected form.
 */
#include "sdk/device/VXOpenUDID.h"

#include "base/crypto/SecureRandom.h"
#include "base/files/File.h"
#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/platform/Preferences.h"
#include "engine/tasks/Wait.h"
#include "sdk/android/GoogleAdvertisingId.h"
#include "sdk/device/DeviceIdForms.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GameFileUtilAndroid.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/login/Platform.h"
#include "sdk/users/SdkUserTable.h"

#include <memory>
#include <stdexcept>

namespace ZUB {
namespace {

// Stored ids lie under these names: with a changed name the old value is no longer found, and
// another is made or asked for.
constexpr const char* KEY_ANDROID_ID = "player_android_id";
constexpr const char* KEY_GUID = "player_guid";
constexpr const char* KEY_DUID = "device_id";
constexpr const char* KEY_ADID = "player_adid";
constexpr const char* KEY_GAID = "google_aid";
constexpr const char* K8Z_UDID = "k8z_udid_new";

constexpr const char* kSharedFolder = "/LUMBRIX-VX-STORAGE/";
constexpr const char* kSharedFile = "LUMBRIX-VX-NEWUDIDs";
constexpr double kPatienceSeconds = 3;

// There is one, in Immortal<State>. With ThrowsUntilFinished off, BuildUdid works with the parts
// it has, whatever the status.
struct State
{
    UdidStatus Status = UdidStatus::Undo;
    bool UsesAndroidId = true;
    bool ThrowsUntilFinished = false;
};

/// One search for the advertising id: first at the device, then at the Android side. When neither has answered
/// within its patience it reports that there is none; an answer that comes later is stored and reported as well.
class AdvertisingIdSearch : public Object
{
public:
    explicit AdvertisingIdSearch(Action<bool> callback) : m_Callback(std::move(callback)) {}

    void Start()
    {
        SdkLog("Verify advertising id.");
        // One wait covers both searches: when the device fails after 2 seconds, the Android side
        // has 1 left before false is reported.
        GiveUpLater();
        // The answer is copied and handed to the main thread, where the ids and the state are
        // used. The Ptr keeps the search alive until then.
        const auto onAnswer = [self = Ptr(this)](const AdvertisingIdentifier& answer) {
            ThreadManager::RunInMainThread([self, answer] { self->OnDeviceAnswer(answer); });
        };
        if (!DeviceServices::Current().RequestAdvertisingIdentifier(onAnswer)) {
            SdkLog("Device not support advertising identifier.");
            AskAndroidSide();
        }
    }

    // Can run twice, with none after 3 seconds and again when an id still comes, so the callback
    // has to bear both calls. An id of the wrong form counts as none.
    void Finish(std::string id)
    {
        if (!IsBlank(id) && !DeviceIdForms::IsAdvertisingId(id)) {
            LogWarning("The advertising id that the device gave is not of its form; the device id is made without it");
            id.clear();
        }
        if (!IsBlank(id)) {
            Preferences::SetString(KEY_ADID, id);
        }
        m_Patience.Cancel();
        Immortal<State>().Status = UdidStatus::Finish;
        // Called last, with the id stored and the status set, so that a callback which has the
        // device id built gets it with the advertising id and without an exception.
        m_Callback(!IsBlank(id));
    }

private:
    void OnDeviceAnswer(const AdvertisingIdentifier& answer)
    {
        SdkLog("advertisingId = {0}, trackingEnabled = {1}, error = {2}", answer.Id, answer.TrackingEnabled,
               answer.Error);
        if (IsBlank(answer.Error) && !IsBlank(answer.Id)) {
            Finish(answer.Id);
        } else {
            AskAndroidSide();
        }
    }

    void AskAndroidSide()
    {
        Immortal<State>().Status = UdidStatus::Finish;
        GoogleAdvertisingId::LoadAdvertisingId([self = Ptr(this)](const std::string& id) { self->Finish(id); });
    }

    Task<> GiveUpLater()
    {
        co_await DelayRealTime(kPatienceSeconds, m_Patience.Token());
        SdkLog("current device requestAdvertisingIdentifierAsync unknown error occur, directly callback false");
        Finish("");
    }

    Action<bool> m_Callback;
    CancellationSource m_Patience{V3SDKManager::Instance().Running()};
};

// Independent of the search above and its callback: this id has its own key and is no part of the
// device id.
void VerifyGoogleAidAsync()
{
    if (VXOpenUDID::GetGAID().empty()) {
        Foundation::RequestGoogleAdvertisingIDAsync([](const std::string& id) {
            if (DeviceIdForms::IsAdvertisingId(id)) {
                Preferences::SetString(KEY_GAID, id);
            }
        });
    }
}

void VerifyAdvertisingID(const Action<bool>& callback)
{
    const Ptr<AdvertisingIdSearch> search = New<AdvertisingIdSearch>(callback);
    if (const std::string stored = VXOpenUDID::GetADID(); !IsBlank(stored)) {
        // Finished, not left searching: an init that answered success would otherwise leave the id refused for good.
        search->Finish(stored);
        return;
    }
    if (!Foundation::IsPlayServicesAvailable()) {
        GameFileUtilAndroid::RequestExternal();
    }
    search->Start();
}

using Form = bool (*)(std::string_view);

/// The id that the preferences keep under the key, when it has its form; one that has not is dropped with a warning,
/// so that it is made or asked for again.
std::string StoredInForm(const char* key, Form inForm)
{
    std::string id = Preferences::GetString(key);
    if (!id.empty() && !inForm(id)) {
        LogWarning(Format("The preferences keep a {0} that is not of its form; it is dropped", key));
        Preferences::SetString(key, "");
        id.clear();
    }
    return id;
}

template <class Make>
std::string StoredOrMade(const char* key, Form inForm, Make make)
{
    if (StoredInForm(key, inForm).empty()) {
        // What is made is stored without a look at its form; the next call checks it. An empty
        // text leaves nothing stored, so the next call makes it again.
        Preferences::SetString(key, make());
    }
    std::string id = Preferences::GetString(key);
    // Each is a part of the device's id, which logs the device in.
    HideInLogs(id);
    return id;
}

std::function<std::string()>& AccountSuffix()
{
    static std::function<std::string()> suffix;
    return suffix;
}

/// The device id of the newest anonymous log-in that the user table keeps, or "": its account is the id and the game's
/// suffix.
std::string UdidOfLastAnonymousLogIn()
{
    if (!AccountSuffix() || !SdkUserTable::HasTable()) {
        return {};
    }
    const std::string suffix = AccountSuffix()();
    const std::optional<std::vector<SDKAuthChannelUserInfo>> entries = SdkUserTable::Ins().GetInfo();
    // The first entry that fits wins, so this is the newest log-in as long as GetInfo lists the
    // newest first.
    for (const SDKAuthChannelUserInfo& entry : entries.value_or(std::vector<SDKAuthChannelUserInfo>())) {
        if (entry.LoginType != static_cast<int>(Login::Platform::Anonymous) || entry.UserId.size() <= suffix.size() ||
            !entry.UserId.ends_with(suffix)) {
            continue;
        }
        // An account "id-1" with the suffix "-1" gives "id". The size test above has made sure
        // that something remains.
        std::string udid = entry.UserId.substr(0, entry.UserId.size() - suffix.size());
        if (DeviceIdForms::IsUdid(udid)) {
            return udid;
        }
        LogWarning("The user table keeps an anonymous log-in whose device id is not of its form; it is passed over");
    }
    return {};
}

/// A text of a file without the line ends before and after it.
std::string WithoutLineEnds(std::string_view text)
{
    // Needed since WriteFile ends its text with a line end. In "\r\nab\n" the first other
    // character is at 2 and the last at 3, which gives 3 - 2 + 1 = 2 characters, "ab".
    const size_t first = text.find_first_not_of("\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of("\r\n") - first + 1));
}

/// The device id that the shared storage keeps, which apps other than this game may write too: taken only in its
/// form, and only while the user table knows no other anonymous log-in of this game.
std::string UdidInSharedStorage()
{
    const std::string path = VXOpenUDID::GetUDidPath();
    if (!File::Exists(path)) {
        return {};
    }
    std::string udid = WithoutLineEnds(GameFileUtilAndroid::ReadFile(path));
    HideInLogs(udid);
    if (!DeviceIdForms::IsUdid(udid)) {
        LogWarning("The device id in the shared storage is not of its form; it is ignored");
        return {};
    }
    // When the two differ the known one wins, and ReadUDID then writes it over the one in the
    // file.
    if (std::string known = UdidOfLastAnonymousLogIn(); !known.empty() && known != udid) {
        LogWarning("The device id in the shared storage is not that of the last anonymous log-in, which the user table "
                   "keeps; that one holds");
        return known;
    }
    return udid;
}

std::string BuildUdid()
{
    const State& state = Immortal<State>();
    // Thrown before anything is saved, so a later call can still build the id with the advertising
    // id. An id that does without the Android id is never held back.
    if (state.UsesAndroidId && state.ThrowsUntilFinished && state.Status != UdidStatus::Finish) {
        throw std::logic_error("getUdid Exception: udid init not finish, please try again later");
    }
    const std::string advertisingId = VXOpenUDID::GetADID();
    if (advertisingId.empty()) {
        // For Android id A, GUID G and advertising id D the result is A$G without D, A@D with it,
        // and D alone when the Android id is not used.
        return VXOpenUDID::GetAndroidID() + "$" + VXOpenUDID::GetGUID();
    }
    return state.UsesAndroidId ? VXOpenUDID::GetAndroidID() + "@" + advertisingId : advertisingId;
}

} // namespace

void VXOpenUDID::Init(bool /*judgetADID*/, bool useAndroidID, const Action<bool>& callback)
{
    State& state = Immortal<State>();
    // Set before the search starts: with a stored advertising id the search finishes within this
    // method, and Doing set afterwards would overwrite Finish.
    state.Status = UdidStatus::Doing;
    state.UsesAndroidId = useAndroidID;
    VerifyGoogleAidAsync();
    GetAndroidID();
    VerifyAdvertisingID(callback);
    GetGUID();
}

void VXOpenUDID::SetAccountSuffix(std::function<std::string()> suffix)
{
    AccountSuffix() = std::move(suffix);
}

UdidStatus VXOpenUDID::Status()
{
    return Immortal<State>().Status;
}

void VXOpenUDID::Reset()
{
    // Puts the status and both settings back to their defaults; the ids in the preferences and the
    // account suffix stay.
    Immortal<State>() = {};
}

std::string VXOpenUDID::GetUDID()
{
    std::string udid = ReadUDID();
    // Each value is hidden before the log line that carries it, so the order of these calls
    // matters.
    HideInLogs(udid);
    SdkLog("Read New UUID is {0}", udid);
    if (udid.empty()) {
        udid = UdidOfLastAnonymousLogIn();
        HideInLogs(udid);
        if (!udid.empty()) {
            LogWarning("The device id is missing from the preferences; it is that of the last anonymous log-in, which "
                       "the user table keeps");
            SaveUDID(udid);
        }
    }
    if (udid.empty()) {
        udid = BuildUdid();
        HideInLogs(udid);
        SdkLog("Create new udid with Get Old UUID internal is {0}", udid);
        SaveUDID(udid);
    }
    SdkLog("PlatformInfo.GetUDID UDID = {0}", udid);
    return udid;
}

void VXOpenUDID::SetUdidExceptionEnable(bool enable)
{
    Immortal<State>().ThrowsUntilFinished = enable;
}

std::string VXOpenUDID::GetADID()
{
    std::string id = StoredInForm(KEY_ADID, DeviceIdForms::IsAdvertisingId);
    HideInLogs(id);
    return id;
}

std::string VXOpenUDID::GetGAID()
{
    return StoredInForm(KEY_GAID, DeviceIdForms::IsAdvertisingId);
}

std::string VXOpenUDID::GetAndroidID()
{
    // The call of front() needs at least one element; on an empty list it would be undefined.
    return StoredOrMade(KEY_ANDROID_ID, DeviceIdForms::IsAndroidId, [] { return Foundation::OpenUUIDs().front(); });
}

std::string VXOpenUDID::GetGUID()
{
    return StoredOrMade(KEY_GUID, DeviceIdForms::IsGuid, NewGuidDigits);
}

std::string VXOpenUDID::GetDeviceUniqueIdentifier()
{
    // Some devices answer the all-zero form when they have no identifier: that is none.
    return StoredOrMade(KEY_DUID, DeviceIdForms::IsGuid, [] {
        const std::string id = Device::UniqueId();
        return id == "00000000-0000-0000-0000-000000000000" ? std::string() : id;
    });
}

std::string VXOpenUDID::ReadUDID()
{
    std::string udid = WithoutLineEnds(Preferences::GetString(K8Z_UDID));
    HideInLogs(udid);
    if (!udid.empty() && !DeviceIdForms::IsUdid(udid)) {
        LogWarning("The device id in the preferences is not of its form; it is ignored");
        // Just the copy is emptied: the stored text stays until SaveUDID writes another over it.
        udid.clear();
    }
    if (udid.empty() && GameFileUtilAndroid::CanWriteStorage()) {
        udid = UdidInSharedStorage();
    }
    if (!udid.empty()) {

        // Brings both places into line: an id from the preferences goes to the shared file where
        // writing is allowed, one from the file goes to the preferences, and line ends around a
        // stored id disappear.
        SaveUDID(udid);
    }
    return udid;
}

void VXOpenUDID::SaveUDID(const std::string& udid)
{
    SdkLog("save New UUID is {0}", udid);
    if (GameFileUtilAndroid::CanWriteStorage()) {
        GameFileUtilAndroid::WriteFile(GetUDidPath(), udid);
    }
    // ReadUDID comes by here whenever it finds an id, so the preferences are written and saved
    // only when the id has changed.
    if (Preferences::GetString(K8Z_UDID) != udid) {
        Preferences::SetString(K8Z_UDID, udid);
        Preferences::Save();
    }
}

std::string VXOpenUDID::GetUDidPath()
{
    const std::string forAllGames = Concat(kSharedFolder, kSharedFile);
    const std::string forThisGame = Concat(kSharedFolder, Foundation::BundleIdentifier(), "/", kSharedFile);
    // The common file is used only where it already exists; otherwise the game has its own, in a
    // folder named by its bundle identifier. The choice is made anew at each call. Without storage
    // the result is empty, and WriteFile then does nothing.
    return GameFileUtilAndroid::GetWritePath(GameFileUtilAndroid::FileExist(forAllGames) ? forAllGames : forThisGame);
}

} // namespace ZUB
