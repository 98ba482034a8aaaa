#pragma once

#include "base/xml/XmlElement.h"
#include "sdk/records/SDKAuthChannelUserInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace ZUB {

/// Remembers on the device which channel users have logged in, with what each channel told of them, in one small XML
/// file of the persistent folder. Tokens and avatar addresses are kept encrypted. Main thread.
///
/// An entry is known by its login type and user id. An entry that does not read is skipped. Each save leaves a copy
/// beside the file: a file that is missing or no table is set aside and read from the copy, and only with both lost
/// does the table count as empty. A table that the disk refuses is logged once, counts
/// as the file meanwhile, and is written at a later try, after 1 s, 2 s, 4 s ... up to 5 minutes, or at the next use.
class SdkUserTable
{
public:
    static constexpr const char* RootName = "root";
    static constexpr const char* ItemName = "info";
    static constexpr const char* XmlLoginType = "login_type";
    static constexpr const char* XmlLoginTimestamp = "login_timestamp";
    static constexpr const char* XmlToken = "token";
    static constexpr const char* XmlUserId = "user_id";
    static constexpr const char* XmlEmail = "email";
    static constexpr const char* XmlAvatarURL = "avatar_url";
    static constexpr const char* XmlExtra = "extra";
    static constexpr const char* XmlUserName = "user_name";
    static constexpr const char* XmlFirstName = "first_name";
    static constexpr const char* XmlLastName = "last_name";

    /// The first call of a start makes the file, empty, if there is none.
    static SdkUserTable& Ins();
    /// For tests: the next call is the first of a new start.
    static void Reset();
    static std::string SdkUserTablePath();
    /// Whether the file or its copy is there, or a table that the disk refused waits for its write.
    static bool HasTable();

    /// Replaces the entry of the same user, or else adds one.
    void UpdateInfo(const SDKAuthChannelUserInfo& channelUserInfo);
    void AddInfo(const SDKAuthChannelUserInfo& channelUserInfo);
    /// Rewrites the first entry of the same user.
    void ModifyInfo(const SDKAuthChannelUserInfo& channelUserInfo);
    void DeleteInfo(const SDKAuthChannelUserInfo& channelUserInfo);

    /// Newest log-in first; none without a file.
    std::optional<std::vector<SDKAuthChannelUserInfo>> GetInfo() const;
    std::optional<SDKAuthChannelUserInfo> GetLastInfo() const;

    /// Writes the ten attributes that are kept.
    static void SetAuthElement(XmlElement& element, const SDKAuthChannelUserInfo& channelUserInfo);

private:
    SdkUserTable() = default;

    static XmlElement Load();
    static void Save(const XmlElement& document);
    /// The first entry of the same user, or null.
    static XmlElement* FindEntry(XmlElement& root, const SDKAuthChannelUserInfo& channelUserInfo);
};

} // namespace ZUB
