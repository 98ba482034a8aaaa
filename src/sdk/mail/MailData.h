#pragma once

#include "base/json/Json.h"
#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "sdk/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZUB {

/// One mail of the mail service as its brief answer gives it, with the content once it was fetched. The cache holds
/// each mail once and hands out that object, so callers that change it change the cached mail; a copy goes to the
/// writer. Main thread.
class MailData : public Object
{
public:
    class MailBase : public Object
    {
    public:
        /// The bits of `Flags`; only these four mean anything.
        enum class MailFlag : int32_t
        {
            IsRead = 1,
            IsStar = 2,
            IsShared = 4,
            IsGetAttachment = 8,
        };

        class MailHead : public Object
        {
        public:
            std::string From;
            std::string To;
            std::string Subject;
        };

        int64_t MailId = 0;
        int32_t Flags = 0;
        int32_t Type = 0;
        int32_t BoxId = 0;
        std::string GroupId;
        int64_t RelationId = 0;
        double CreateTime = 0;
        Ptr<MailHead> Head;

        /// Adds the bits of `flag` that mean anything; it never clears one.
        void SetFlag(int32_t flag);
        bool IsRead() const { return MailData::IsRead(Flags); }
        bool IsStar() const { return MailData::IsStar(Flags); }
        bool IsShared() const { return MailData::IsShared(Flags); }
        bool IsGetAttachment() const { return MailData::IsGetAttachment(Flags); }
        void SetIsRead(bool isRead);
        void SetIsStar(bool isStar);
        void SetIsShared(bool isShared);
        void SetIsGetAttachment(bool isGetAttachment);
    };

    MailData() = default;
    /// Reads one mail object of the brief answer; what is missing or does not parse reads as empty or 0.
    explicit MailData(const Json& dictionary);

    std::string Brief;
    int32_t HasAttachment = 0;
    int64_t MailContentId = 0;
    /// Empty until the content was fetched.
    std::string Body;
    std::string Attachment;
    std::string Extdata;
    Ptr<MailBase> Base;

    int64_t MailId() const { return Base ? Base->MailId : 0; }
    int32_t BoxId() const { return Base ? Base->BoxId : 0; }

    static bool IsRead(int32_t flags) { return (flags & 1) != 0; }
    static bool IsStar(int32_t flags) { return (flags & 2) != 0; }
    static bool IsShared(int32_t flags) { return (flags & 4) != 0; }
    static bool IsGetAttachment(int32_t flags) { return (flags & 8) != 0; }

    /// A deep copy, for the writer.
    Ptr<MailData> Clone() const;
    /// Every field, in the form of the brief answer with the content beside it.
    Json ToJson() const;
    /// The strict reader of `ToJson`: none when a field is missing or of another type.
    static Ptr<MailData> FromJson(const Json& json);
};

/// The counts of one mail box, as the game gets them.
struct BoxInfo
{
    int32_t BoxId = 0;
    int32_t UnReadNum = 0;
    int32_t TotalNum = 0;

    bool operator==(const BoxInfo&) const = default;
};

/// A mail that a chat announcement names as new or as gone, with its box.
struct LostMail
{
    int64_t nmid = -1;
    int64_t box_id = -1;

    int64_t GetMailId() const { return nmid; }
    int64_t GetBoxId() const { return box_id; }
};

/// A mail whose flags changed: an element of "mail_status" in the status answer, or of a chat announcement.
struct MailStatusChangeNotification
{
    int64_t nmid = -1;
    int32_t flags = 0;

    /// The defaults for a value that is not an object.
    static MailStatusChangeNotification FromJson(const Json& value);
    int64_t GetMailId() const { return nmid; }
    int32_t GetFlags() const { return flags; }
};

/// The chat rooms of the character's mail groups, from the group-list answer.
class MailGroupList
{
public:
    MailGroupList() = default;
    explicit MailGroupList(const Json& obj);

    std::vector<std::string> List;
};

namespace MailTool {

/// The elements of `array1` that `array2` lacks, in order, repeats kept.
std::vector<int64_t> GetArrayNewValue(const std::vector<int64_t>& array1, const std::vector<int64_t>& array2);

} // namespace MailTool

} // namespace ZUB
