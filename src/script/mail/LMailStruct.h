#pragma once

#include "base/json/Json.h"
#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "protocol/messages/base.h"
#include "script/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZUB {
class MailData;
}

// The records with which the game's mail client holds and shows mail, and the JSON that a mail's brief and body carry.
// They are not the protocol's messages of the same names. Main thread.

namespace ZUB::SDK::Mail {

using base::Json;
using base::Ptr;

enum class MailAddressType : int32_t
{
    MailAddrErr = 0,
    MailAddrPlayer = 1,
    MailAddrUnion = 2,
    MailAddrSyc = 3,
    MailAddrHorde = 4,
};

/// A record that reads and writes itself as JSON. A form that a record does not support throws `std::logic_error`.
class IMailDataStruct
{
public:
    virtual ~IMailDataStruct() = default;
    virtual Json Serialize() const = 0;
    /// Whether every expected key was found.
    virtual bool DeSerialize(const std::string& data) = 0;
    virtual bool DeSerializeObject(const Json& input) = 0;
};

/// A localisable text given by arguments, with the text to show when no localisation applies.
class MailText : public IMailDataStruct
{
public:
    /// None when the JSON held something else than an array.
    std::optional<std::vector<Json>> args = std::vector<Json>();
    std::string fallbackText;

    Json Serialize() const override;
    bool DeSerialize(const std::string& data) override;
    bool DeSerializeObject(const Json& input) override;
};

class Icon : public IMailDataStruct
{
public:
    cspb::MailIconType iconType = cspb::MailIconType::MailIconERR;
    int32_t cfgID = 0;

    Json Serialize() const override;
    bool DeSerialize(const std::string& data) override;
    bool DeSerializeObject(const Json& input) override;
};

/// A sender or receiver. The names are none until read, and written as null then, but for `userName`.
class MailAddr : public IMailDataStruct
{
public:
    MailAddressType typ = MailAddressType::MailAddrErr;
    int64_t id = 0;
    std::optional<std::string> userName;
    std::optional<std::string> iconCfgId;
    std::optional<std::string> customHead;
    std::optional<std::string> iconFrame;

    /// Writes "id" as a decimal string.
    Json Serialize() const override;
    bool DeSerialize(const std::string& data) override;
    bool DeSerializeObject(const Json& input) override;
};

class MailTitle
{
public:
    MailText headline;
    MailText subhead;
    int32_t mailCfgID = 0;
    Icon icon;

    Json Serialize() const;
    /// True when "headline", "subhead" and "mailCfgID" were there; what was read stays when "icon" is missing.
    bool DeSerialize(const std::string& data);
    bool DeSerializeObject(const Json& input);
};

/// One reward item.
class TypIDVal : public IMailDataStruct
{
public:
    std::string typ;
    int32_t ID = 0;
    int64_t val = 0;

    Json Serialize() const override;
    bool DeSerialize(const std::string& data) override;
    bool DeSerializeObject(const Json& input) override;
};

class MailContentReward : public IMailDataStruct
{
public:
    std::vector<TypIDVal> attachment;
    bool notShowReceiveBtn = false;

    Json Serialize() const override;
    bool DeSerialize(const std::string& data) override;
    /// Throws `FormatError` unless "attachment" is an array.
    bool DeSerializeObject(const Json& input) override;
};

class MailModule : public IMailDataStruct
{
public:
    int32_t mailModuleCfgID = 0;
    std::optional<MailText> text;
    std::optional<MailContentReward> reward;
    /// The module's own JSON as it was read.
    Json baseData;

    Json Serialize() const override;
    bool DeSerialize(const std::string& data) override;
    bool DeSerializeObject(const Json& input) override;
};

/// A mail's body.
class MailModules : public IMailDataStruct
{
public:
    std::vector<MailModule> items;

    Json Serialize() const override;
    /// Throws `FormatError` when "items" is missing or no array.
    bool DeSerialize(const std::string& data) override;
    bool DeSerializeObject(const Json& input) override;
    /// One module per element, kept also when it did not read whole.
    static void copyValue(MailModules& target, const std::vector<Json>& items);
};

/// The client's entry for one mail, as the box caches keep it. A gathered entry holds the mails merged into it.
class ZUBMailStruct : public base::Object
{
public:
    class ZUBMailHead : public base::Object
    {
    public:
        /// JSON texts of a `MailAddr`.
        std::string from;
        std::string to;
        std::string subject;
    };

    class ZUBMailBase : public base::Object
    {
    public:
        Ptr<ZUBMailHead> head;
        int64_t mailId = 0;
        int32_t flags = 0;
        int32_t type = 0;
        int32_t boxId = 0;
        int32_t groupId = 0;
        int32_t relationId = 0;
        int64_t createTime = 0;
    };

    ZUBMailStruct() = default;
    /// From a whole mail object; what cannot be read is logged and left empty.
    explicit ZUBMailStruct(const Json& obj);
    /// From the SDK's record.
    explicit ZUBMailStruct(const Ptr<ZUB::MailData>& mail);

    std::optional<std::string> originJson;
    std::string originBriefJson;
    /// None until the content was fetched. The SDK's record has an empty body then, which counts the same.
    std::optional<std::string> originBody;
    std::string originAttachment;
    std::string originExtensionData;
    bool hasAttachment = false;
    Ptr<ZUBMailBase> mailBase;
    std::vector<int64_t> containMailID;

    bool IsSpecialGatherMailData() const { return !containMailID.empty(); }
    bool IsBodyFetched() const { return originBody && !originBody->empty(); }
    int64_t MailId() const { return mailBase ? mailBase->mailId : -1; }
};

/// The view of a mail's head.
class MailHead : public IMailDataStruct
{
public:
    MailHead() = default;
    /// Holds the object only.
    explicit MailHead(Json data) : m_data(std::move(data)) {}
    /// Throws `NullReference` for an entry without a base or head.
    explicit MailHead(const ZUBMailStruct& mailStruct);
    static MailHead Create(const Json& data);
    static bool copyValue(MailHead& mailHead, const Json& data);

    int64_t mailID = 0;
    MailAddr from;
    int64_t createdAt = 0;
    MailTitle title;
    bool isRead = false;
    bool isGetAttachment = false;
    bool isShared = false;
    bool isStar = false;
    bool haveAttachment = false;
    std::string titleString;
    std::string fromString;
    std::string content;
    /// What the head was read from, written back with its flags; none for a head of an entry.
    std::optional<Json> m_data;

    Json Serialize() const override;
    bool DeSerialize(const std::string& data) override;
    bool DeSerializeObject(const Json& input) override;
};

/// The view of one mail: its head and its body.
class MailData
{
public:
    explicit MailData(const ZUBMailStruct& mailStruct);
    static MailData Create(MailHead head, std::optional<MailModules> content);

    MailHead m_Head;
    std::optional<MailModules> m_Content;

    int64_t mailID() const { return m_Head.mailID; }
    const MailAddr& from() const { return m_Head.from; }
    int64_t createdAt() const { return m_Head.createdAt; }
    const MailTitle& title() const { return m_Head.title; }
    bool isGetAttachment() const { return m_Head.isGetAttachment; }
    bool isStar() const { return m_Head.isStar; }
    void setIsStar(bool isStar) { m_Head.isStar = isStar; }
    bool isShared() const { return m_Head.isShared; }
    bool haveAttachment() const { return m_Head.haveAttachment; }
    const std::optional<MailModules>& content() const { return m_Content; }
    static bool canDel() { return true; }
    static bool canStar() { return true; }
    static bool canShare() { return true; }
    static bool canReply() { return true; }
    static bool canTranslate() { return true; }
    static bool ConfigID(int32_t /*configID*/) { return true; }

private:
    MailData() = default;
};

struct UrlHeadData
{
    std::string UrlString;
    bool bIsUse = false;
    int32_t nVersion = 0;

    bool IsCanUse() const { return !UrlString.empty() && bIsUse; }
};

/// The typed look-ups of the readers: false, and the default, for a missing key or a value that does not convert.
namespace TookJit {

bool GetParamters(const Json& target, std::string_view key, bool& value, bool defaultValue);
bool GetParamters(const Json& target, std::string_view key, int32_t& value, int32_t defaultValue);
bool GetParamters(const Json& target, std::string_view key, int64_t& value, int64_t defaultValue);
/// A null value gives none, and true.
bool GetParamters(const Json& target, std::string_view key, std::optional<std::string>& value,
                  std::optional<std::string> defaultValue);

} // namespace TookJit

} // namespace ZUB::SDK::Mail
