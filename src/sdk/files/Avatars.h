#pragma once

#include "base/bytes/Bytes.h"
#include "base/containers/OrderedMap.h"
#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <optional>
#include <string>

namespace ZUB {

/// A character's avatar as the file service keeps it: the status of its download, where it lies, the ids of a system
/// avatar and frame, and the picture itself.
class Avatar
{
public:
    int code = 0;
    std::string url;
    std::string avatarId;
    std::string avatarFrameId;
    /// None where no answer came.
    std::optional<Bytes> data;

    /// The picture goes as Base64.
    Json ToJson() const;
    /// Throws FormatError for what is no avatar.
    static Avatar FromJson(const Json& json);

    bool operator==(const Avatar&) const = default;
};

/// The stored copies of one upload, by region code ("cn", "en").
class Avatars
{
public:
    std::optional<Avatar> GetCnAvatar() const { return GetAvatar("cn"); }
    std::optional<Avatar> GetEnAvatar() const { return GetAvatar("en"); }
    std::optional<Avatar> GetAvatar(const std::string& region) const;
    /// A region other than 0 (the mainland) is "cn", 0 is "en".
    std::optional<Avatar> GetAvatar(int region) const;

    /// Reads the copies from `dic` itself, or with a key from the JSON text that `dic` holds under it. None when
    /// there is no such object; an entry that is no object is skipped.
    static std::optional<Avatars> CreateFromDict(const Json& dic, const std::string& dictKey);

    OrderedMap<std::string, Avatar> Entries;
};

} // namespace ZUB
