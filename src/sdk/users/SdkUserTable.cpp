#include "sdk/users/SdkUserTable.h"

#include "base/bytes/Encoding.h"
#include "base/files/File.h"
#include "base/files/KeptFile.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "engine/platform/Folders.h"
#include "engine/platform/KeyStore.h"
#include "engine/tasks/Wait.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/Secrets.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ZUB {
namespace {

std::string Protected(const std::string& secret)
{
    return secret.empty() ? "" : KeyStore::Protect(secret);
}

/// A value that is not in protected form is taken as it was written before: Base64 for tokens, plain for addresses.
std::string Unprotected(const std::string& stored, bool isPlainBase64)
{
    if (stored.empty()) {
        return "";
    }
    if (KeyStore::IsProtected(stored)) {
        return KeyStore::Unprotect(stored).value_or("");
    }
    if (!isPlainBase64) {
        return stored;
    }
    const std::optional<Bytes> bytes = TryFromBase64(stored);
    if (!bytes) {
        throw FormatError("the token is neither protected nor Base64");
    }
    return ToText(*bytes);
}

/// A channel's profile, without the members that would let anyone act for the user, as a server auth code does.
std::string WithoutSecrets(const std::string& profile)
{
    std::optional<Json> json = Json::TryParse(profile);
    if (!json || !json->IsObject()) {
        return profile;
    }
    std::vector<std::string> secrets;
    for (const auto& [key, value] : json->Members()) {
        if (Secrets::IsSecretKey(key)) {
            secrets.push_back(key);
        }
    }
    for (const std::string& key : secrets) {
        json->Remove(key);
    }
    return json->Dump();
}

/// Throws FormatError for an entry that does not read.
SDKAuthChannelUserInfo ReadEntry(const XmlElement& element)
{
    SDKAuthChannelUserInfo info;
    info.LoginType = Parse<int>(element.Attribute(SdkUserTable::XmlLoginType));
    info.LoginTimeStamp = Parse<int64_t>(element.Attribute(SdkUserTable::XmlLoginTimestamp));
    info.Token = Unprotected(element.Attribute(SdkUserTable::XmlToken), true);
    const std::optional<Bytes> userId = TryFromBase64(element.Attribute(SdkUserTable::XmlUserId));
    if (!userId) {
        throw FormatError("the user id is no Base64");
    }
    info.UserId = ToText(*userId);
    info.Email = element.Attribute(SdkUserTable::XmlEmail);
    info.AvatarURL = Unprotected(element.Attribute(SdkUserTable::XmlAvatarURL), false);
    info.JsonString = element.Attribute(SdkUserTable::XmlExtra);
    info.UserName = element.Attribute(SdkUserTable::XmlUserName);
    info.FirstName = element.Attribute(SdkUserTable::XmlFirstName);
    info.LastName = element.Attribute(SdkUserTable::XmlLastName);
    return info;
}

bool IsSameUser(const XmlElement& element, const SDKAuthChannelUserInfo& info)
{
    try {
        const SDKAuthChannelUserInfo stored = ReadEntry(element);
        return stored.LoginType == info.LoginType && stored.UserId == info.UserId;
    } catch (const FormatError&) {
        return false;
    }
}

} // namespace

namespace {

constexpr double kFirstRetrySeconds = 1;
constexpr double kLongestRetrySeconds = 300;

/// Whether this start made sure of the file.
bool isStarted = false;

/// A table that the disk refused waits here, and counts as the file, until a later try writes it: a full or read-only
/// disk must not cost the player the log-in that the table records.
struct Unsaved
{
    std::optional<std::string> Text;
    double RetrySeconds = 0;
    CancellationSource Retry;
};

Unsaved& Waiting()
{
    static Unsaved unsaved;
    return unsaved;
}

/// The table with a copy beside it: it is the second home of the device's anonymous account, and a damage of the
/// file alone must not cost the player the character.
KeptFile Kept()
{
    return KeptFile(SdkUserTable::SdkUserTablePath(), "The user table");
}

bool IsTable(std::string_view text)
{
    const std::optional<XmlElement> document = XmlElement::TryParse(text);
    return document && document->Name == SdkUserTable::RootName;
}

void TryToSave();

Task<> TryAgainLater(double seconds, CancellationToken token)
{
    co_await DelayUnscaled(seconds, token);
    TryToSave();
}

void TryToSave()
{
    Unsaved& unsaved = Waiting();
    if (!unsaved.Text) {
        return;
    }
    try {
        Kept().Write(*unsaved.Text, File::Access::OwnerOnly);
    } catch (const IoError& error) {
        if (unsaved.RetrySeconds == 0) {
            LogError(Format("K8Z_USER_TABLE.xml cannot be saved, and is tried again later: {0}", error.what()));
        }
        unsaved.RetrySeconds = std::clamp(unsaved.RetrySeconds * 2, kFirstRetrySeconds, kLongestRetrySeconds);
        unsaved.Retry.Cancel();
        unsaved.Retry = CancellationSource(V3SDKManager::Instance().Running());
        TryAgainLater(unsaved.RetrySeconds, unsaved.Retry.Token());
        return;
    }
    unsaved.Text.reset();
    unsaved.Retry.Cancel();
    if (std::exchange(unsaved.RetrySeconds, 0) != 0) {
        LogInfo("K8Z_USER_TABLE.xml is saved again");
    }
}

} // namespace

bool SdkUserTable::HasTable()
{
    return Waiting().Text || Kept().Exists();
}

SdkUserTable& SdkUserTable::Ins()
{
    static SdkUserTable instance;
    if (!std::exchange(isStarted, true) && !HasTable()) {
        Save(XmlElement(RootName));
        SdkLog("Create SdkUserTable");
    }
    return instance;
}

void SdkUserTable::Reset()
{
    isStarted = false;
    Waiting().Text.reset();
    Waiting().RetrySeconds = 0;
}

std::string SdkUserTable::SdkUserTablePath()
{
    return Path::Combine(Folders::Persistent(), "K8Z_USER_TABLE.xml");
}

void SdkUserTable::UpdateInfo(const SDKAuthChannelUserInfo& channelUserInfo)
{
    if (!HasTable()) {
        SdkLog("UpdateInfo...K8Z_USER_TABLE.xml doesn't exist");
        return;
    }
    const std::optional<std::vector<SDKAuthChannelUserInfo>> entries = GetInfo();
    const bool isKnown =
        entries && std::ranges::any_of(*entries, [&](const SDKAuthChannelUserInfo& entry) {
            return entry.LoginType == channelUserInfo.LoginType && entry.UserId == channelUserInfo.UserId;
        });
    isKnown ? ModifyInfo(channelUserInfo) : AddInfo(channelUserInfo);
}

void SdkUserTable::AddInfo(const SDKAuthChannelUserInfo& channelUserInfo)
{
    SdkLog("SdkUserTable.AddInfo");
    XmlElement document = Load();
    XmlElement entry(ItemName);
    SetAuthElement(entry, channelUserInfo);
    document.AddChild(std::move(entry));
    Save(document);
}

void SdkUserTable::ModifyInfo(const SDKAuthChannelUserInfo& channelUserInfo)
{
    SdkLog("SdkUserTable.ModifyInfo");
    XmlElement document = Load();
    if (XmlElement* entry = FindEntry(document, channelUserInfo)) {
        SetAuthElement(*entry, channelUserInfo);
    }
    Save(document);
}

void SdkUserTable::DeleteInfo(const SDKAuthChannelUserInfo& channelUserInfo)
{
    if (!HasTable()) {
        SdkLog("DeleteInfo...K8Z_USER_TABLE.xml doesn't exist");
        return;
    }
    XmlElement document = Load();
    std::erase_if(document.Children, [&, isDone = false](const XmlElement& child) mutable {
        if (isDone || child.Name != ItemName || !IsSameUser(child, channelUserInfo)) {
            return false;
        }
        isDone = true;
        return true;
    });
    Save(document);
}

std::optional<std::vector<SDKAuthChannelUserInfo>> SdkUserTable::GetInfo() const
{
    if (!HasTable()) {
        return std::nullopt;
    }
    std::vector<SDKAuthChannelUserInfo> entries;
    const XmlElement document = Load();
    for (const XmlElement& child : document.Children) {
        // One damaged entry is skipped, not raised: raised, it hid every other account of the device from the list.
        try {
            entries.push_back(ReadEntry(child));
        } catch (const FormatError& error) {
            SdkWarning("SdkUserTable skips an entry: {0}", error.what());
        }
    }
    std::ranges::stable_sort(entries, std::ranges::greater(), &SDKAuthChannelUserInfo::LoginTimeStamp);
    return entries;
}

std::optional<SDKAuthChannelUserInfo> SdkUserTable::GetLastInfo() const
{
    const std::optional<std::vector<SDKAuthChannelUserInfo>> entries = GetInfo();
    if (!entries || entries->empty()) {
        return std::nullopt;
    }
    return entries->front();
}

void SdkUserTable::SetAuthElement(XmlElement& element, const SDKAuthChannelUserInfo& channelUserInfo)
{
    element.SetAttribute(XmlLoginType, std::to_string(channelUserInfo.LoginType));
    element.SetAttribute(XmlLoginTimestamp, std::to_string(channelUserInfo.LoginTimeStamp));
    element.SetAttribute(XmlToken, Protected(channelUserInfo.Token));
    element.SetAttribute(XmlUserId, CommonUtil::EncodeBase64(channelUserInfo.UserId));
    element.SetAttribute(XmlEmail, channelUserInfo.Email);
    element.SetAttribute(XmlAvatarURL, Protected(channelUserInfo.AvatarURL));
    element.SetAttribute(XmlExtra, WithoutSecrets(channelUserInfo.JsonString));
    element.SetAttribute(XmlUserName, channelUserInfo.UserName);
    element.SetAttribute(XmlFirstName, channelUserInfo.FirstName);
    element.SetAttribute(XmlLastName, channelUserInfo.LastName);
}

XmlElement SdkUserTable::Load()
{
    TryToSave();
    // A file that is no table is read from its copy; with both lost, which the read reports, the table is empty.
    const std::optional<std::string> text =
        Waiting().Text ? Waiting().Text : Kept().Read(KeptFile::ReadsWhen(IsTable), File::Access::OwnerOnly);
    std::optional<XmlElement> document = text ? XmlElement::TryParse(*text) : std::nullopt;
    if (!document || document->Name != RootName) {
        // Both were set aside: the table begins again empty, as on a new device, so that the next log-in is kept.
        if (!HasTable()) {
            Save(XmlElement(RootName));
        }
        return XmlElement(RootName);
    }
    std::erase_if(document->Children, [](const XmlElement& child) { return child.Name != ItemName; });
    return *document;
}

void SdkUserTable::Save(const XmlElement& document)
{
    Waiting().Text = document.ToDocument();
    TryToSave();
}

XmlElement* SdkUserTable::FindEntry(XmlElement& root, const SDKAuthChannelUserInfo& channelUserInfo)
{
    for (XmlElement& child : root.Children) {
        if (IsSameUser(child, channelUserInfo)) {
            return &child;
        }
    }
    return nullptr;
}

} // namespace ZUB
