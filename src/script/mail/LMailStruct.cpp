/*
 * Reads mail data from JSON or from the SDK's record and writes the records back out as JSON. A
 * `ZUBMailStruct` keeps the brief, the body and the sender as raw text. `MailHead` parses sender
 * and brief from it, and `MailData` then parses the body into `MailModules`. `MailHead::Create`
 * and `MailHead::DeSerialize` skip the entry and read a whole mail object directly. Nested records
 * are filled through `DeSerializeObject`, and most lookups go through `TookJit::GetParamters`,
 * which writes a default when a key is missing or does not convert. Failures in a head or a module
 * are mostly logged and leave partial data, while those of a body reach the caller.
 */
#include "script/mail/LMailStruct.h"

#include "base/math/Scalar.h"
#include "base/object/NullReference.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/log/D.h"
#include "sdk/mail/MailData.h"

#include <stdexcept>
#include <utility>

namespace ZUB::SDK::Mail {
namespace {

using QEL::D;

// Being `[[noreturn]]`, it lets the unsupported readers below end without a return value.
[[noreturn]] void NotImplemented(const char* what)
{
    throw std::logic_error(std::string(what) + " is not implemented");
}

/// A JSON value's whole number: an integer, a double cut toward zero, or a numeric text. A number outside the 64-bit
/// range, which any peer or damaged file may hold, has none.
std::optional<int64_t> WholeOf(const Json& value)
{
    // Integers are taken before doubles so that a large id is not rounded: a double holds whole
    // numbers exactly only up to 2^53.
    if (value.IsInteger()) {
        return value.AsInt64();
    }
    if (value.IsDouble()) {
        return base::TryTruncateToInt64(value.AsDouble());
    }
    if (value.IsString()) {
        // The integer parse comes first for the same reason: "9007199254740993" keeps its last
        // digit here, where a double would make it ...992. A text such as "12.7" falls through to
        // the double and gives 12.
        if (std::optional<int64_t> whole = base::TryParse<int64_t>(value.AsString())) {
            return whole;
        }
        if (std::optional<double> number = base::TryParse<double>(value.AsString())) {
            return base::TryTruncateToInt64(*number);
        }
    }
    return std::nullopt;
}

/// The text of a member: "" for a missing object or key, or null.
std::string TextOf(const Json& object, std::string_view key)
{
    return object.IsObject() ? object.Get(key).Text() : std::string();
}

/// The member, which must be there and be a whole number that fits T; throws `FormatError` else.
template <class T = int64_t>
T RequiredWhole(const Json& object, std::string_view key)
{
    const std::optional<int64_t> whole = WholeOf(object.At(key));
    // The range check depends on T: 3000000000 passes as `int64_t` but throws as `int32_t`.
    if (!whole || !std::in_range<T>(*whole)) {
        throw base::FormatError(std::string(key) + " is no whole number of its range");
    }
    return static_cast<T>(*whole);
}

// The fallback stands in for a missing key alone. A key that is there with null, or with a number
// that does not fit, still throws.
template <class T = int64_t>
T WholeOr(const Json& object, std::string_view key, T fallback)
{
    return object.Contains(key) ? RequiredWhole<T>(object, key) : fallback;
}

// Keeps none apart from an empty text: none is written as null, "" as "".
Json TextOrNull(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json();
}

// Text that is no JSON becomes null, which the `IsObject` checks of the callers then turn into a
// plain false.
Json ParseOrNull(const std::string& data)
{
    return Json::TryParse(data).value_or(Json());
}

} // namespace

namespace TookJit {

// Takes a JSON bool or a text that parses as one. A number such as 1 is not accepted and gives the
// default. `value` is written on every path, so callers need not initialise it.
bool GetParamters(const Json& target, std::string_view key, bool& value, bool defaultValue)
{
    const Json* member = target.IsObject() ? target.Find(key) : nullptr;
    if (member && member->IsBool()) {
        value = member->AsBool();
        return true;
    }
    if (member && member->IsString()) {
        if (const std::optional<bool> parsed = base::TryParse<bool>(member->AsString())) {
            value = *parsed;
            return true;
        }
    }
    value = defaultValue;
    return false;
}

bool GetParamters(const Json& target, std::string_view key, int64_t& value, int64_t defaultValue)
{
    const Json* member = target.IsObject() ? target.Find(key) : nullptr;
    const std::optional<int64_t> whole = member ? WholeOf(*member) : std::nullopt;
    value = whole.value_or(defaultValue);
    return whole.has_value();
}

bool GetParamters(const Json& target, std::string_view key, int32_t& value, int32_t defaultValue)
{
    int64_t whole = 0;
    // `whole` is 64 bits wide, so this calls the overload above and not itself. With 3000000000
    // the lookup succeeds but the range check fails, so `value` gets the default and the result is
    // false instead of a cut number.
    const bool isFound = GetParamters(target, key, whole, defaultValue) && whole >= INT32_MIN && whole <= INT32_MAX;
    value = isFound ? static_cast<int32_t>(whole) : defaultValue;
    return isFound;
}

// A missing key gives the default, which may be a text, whereas a null that is there gives none.
// Callers that use `value_or` afterwards treat the two alike and tell them apart only by the
// result.
bool GetParamters(const Json& target, std::string_view key, std::optional<std::string>& value,
                  std::optional<std::string> defaultValue)
{
    const Json* member = target.IsObject() ? target.Find(key) : nullptr;
    if (!member) {
        value = std::move(defaultValue);
        return false;
    }
    value = member->IsNull() ? std::nullopt : std::optional(member->Text());
    return true;
}

} // namespace TookJit

Json MailText::Serialize() const
{
    // Args that are none are written as null. The reader finds the key without an array and
    // restores none, so the difference from an empty array survives a round trip.
    return Json::Object({{"args", args ? Json(*args) : Json()}, {"fallbackText", fallbackText}});
}

bool MailText::DeSerialize(const std::string& data)
{
    return DeSerializeObject(ParseOrNull(data));
}

// The result tells whether the keys were there, not whether their values were usable: "args": 5
// makes `args` none and still counts as found. A missing "args" keeps the old value, while a
// missing "fallbackText" clears the old text.
bool MailText::DeSerializeObject(const Json& input)
{
    if (!input.IsObject()) {
        return false;
    }
    const bool hasArgs = input.Contains("args");
    if (hasArgs) {
        args = input.Get("args").IsArray() ? std::optional(input.Get("args").AsArray()) : std::nullopt;
    }
    std::optional<std::string> text;
    const bool hasText = TookJit::GetParamters(input, "fallbackText", text, std::string());
    fallbackText = text.value_or("");
    return hasArgs && hasText;
}

Json Icon::Serialize() const
{
    return Json::Object({{"iconType", static_cast<int32_t>(iconType)}, {"cfgID", cfgID}});
}

bool Icon::DeSerialize(const std::string& data)
{
    return DeSerializeObject(ParseOrNull(data));
}

bool Icon::DeSerializeObject(const Json& input)
{
    if (!input.IsObject()) {
        return false;
    }
    int32_t type = 0;
    // Both keys are read before their results are joined, so a missing "iconType" does not keep
    // `cfgID` from being read.
    const bool hasType = TookJit::GetParamters(input, "iconType", type, 0);
    iconType = static_cast<cspb::MailIconType>(type);
    const bool hasId = TookJit::GetParamters(input, "cfgID", cfgID, 0);
    return hasType && hasId;
}

Json MailAddr::Serialize() const
{
    return Json::Object({{"typ", static_cast<int32_t>(typ)},
                         {"id", std::to_string(id)},
                         {"user_name", userName.value_or("")},
                         {"icon_cfg_id", TextOrNull(iconCfgId)},
                         {"custom_head", TextOrNull(customHead)},
                         {"icon_Frame", TextOrNull(iconFrame)}});
}

bool MailAddr::DeSerialize(const std::string& data)
{
    // A blank text is turned down without a log entry; a text that is there but is no JSON is
    // logged.
    if (base::IsBlank(data)) {
        return false;
    }
    const std::optional<Json> parsed = Json::TryParse(data);
    if (!parsed) {
        D::Error("data is invalid format, data = [" + data + "]" + "the text is no JSON");
        return false;
    }
    return DeSerializeObject(*parsed);
}

bool MailAddr::DeSerializeObject(const Json& input)
{
    // Both required keys go into locals first, so a failure leaves the record as it was. Input
    // that is no object fails here too, since `GetParamters` finds nothing in it.
    int64_t readId = 0;
    int32_t readType = 0;
    if (!TookJit::GetParamters(input, "id", readId, 0) || !TookJit::GetParamters(input, "typ", readType, 0)) {
        return false;
    }
    id = readId;
    typ = static_cast<MailAddressType>(readType);
    // A missing or null name is stored as "", not as none, so a record that was read writes ""
    // where a fresh one writes null.
    userName = TextOf(input, "user_name");
    iconCfgId = TextOf(input, "icon_cfg_id");
    iconFrame = TextOf(input, "icon_Frame");
    customHead = TextOf(input, "custom_head");
    return true;
}

Json MailTitle::Serialize() const
{
    return Json::Object({{"headline", headline.Serialize()},
                         {"subhead", subhead.Serialize()},
                         {"mailCfgID", mailCfgID},
                         {"icon", icon.Serialize()}});
}

bool MailTitle::DeSerialize(const std::string& data)
{
    return DeSerializeObject(ParseOrNull(data));
}

// The results of the nested readers are dropped. A "headline" that is there but is no object
// therefore counts as found and leaves `headline` unchanged.
bool MailTitle::DeSerializeObject(const Json& input)
{
    if (!input.IsObject()) {
        return false;
    }
    const bool hasHeadline = input.Contains("headline");
    if (hasHeadline) {
        headline.DeSerializeObject(input.Get("headline"));
    }
    const bool hasSubhead = input.Contains("subhead");
    if (hasSubhead) {
        subhead.DeSerializeObject(input.Get("subhead"));
    }
    const bool hasConfig = TookJit::GetParamters(input, "mailCfgID", mailCfgID, 0);
    if (!input.Contains("icon")) {
        return false;
    }
    // An "icon" that is no object, null for example, leaves the icon unchanged and does not make
    // the result false; only a missing key does.
    if (input.Get("icon").IsObject()) {
        icon.DeSerializeObject(input.Get("icon"));
    }
    return hasHeadline && hasSubhead && hasConfig;
}

Json TypIDVal::Serialize() const
{
    return Json::Object({{"typ", typ}, {"ID", ID}, {"val", val}});
}

bool TypIDVal::DeSerialize(const std::string&)
{
    NotImplemented("TypIDVal.DeSerialize");
}

// Needs no object check: for any other input each lookup fails, and the three fields end at "", 0
// and 0.
bool TypIDVal::DeSerializeObject(const Json& input)
{
    std::optional<std::string> type;
    const bool hasType = TookJit::GetParamters(input, "typ", type, std::string());
    typ = type.value_or("");
    const bool hasId = TookJit::GetParamters(input, "ID", ID, 0);
    const bool hasValue = TookJit::GetParamters(input, "val", val, 0);
    return hasType && hasId && hasValue;
}

Json MailContentReward::Serialize() const
{
    // Starts as an array, so a reward without items writes [] and not null, which
    // `DeSerializeObject` would refuse.
    Json items = Json::Array();
    for (const TypIDVal& item : attachment) {
        items.Add(item.Serialize());
    }
    return Json::Object({{"attachment", items}, {"notShowReceiveBtn", notShowReceiveBtn}});
}

bool MailContentReward::DeSerialize(const std::string&)
{
    NotImplemented("MailContentReward.DeSerialize");
}

bool MailContentReward::DeSerializeObject(const Json& input)
{
    // Elements are appended to what `attachment` already holds, so the record should be fresh, as
    // it is when a `MailModule` reads it. An element that reads badly still takes its place with
    // defaults, which keeps positions in step with the JSON.
    for (const Json& element : input.At("attachment").AsArray()) {
        attachment.emplace_back().DeSerializeObject(element);
    }
    TookJit::GetParamters(input, "notShowReceiveBtn", notShowReceiveBtn, false);
    return true;
}

Json MailModule::Serialize() const
{
    // "baseData" is the module's source JSON dumped into a text, not a nested object, so a reader
    // has to parse it a second time.
    return Json::Object({{"mailModuleCfgID", mailModuleCfgID},
                         {"text", text ? text->Serialize() : Json()},
                         {"reward", reward ? reward->Serialize() : Json()},
                         {"baseData", baseData.IsNull() ? Json() : Json(baseData.Dump())}});
}

bool MailModule::DeSerialize(const std::string&)
{
    NotImplemented("MailModule.DeSerialize");
}

// True needs the config id and both a text and a reward. A module with a text alone gives false
// although its text was read, so the result is no reason to drop the module.
bool MailModule::DeSerializeObject(const Json& input)
{
    // Stored before any check, so the raw JSON is at hand even for a module that is no object or
    // fails further down.
    baseData = input;
    if (!input.IsObject()) {
        return false;
    }
    try {
        const bool hasConfig = TookJit::GetParamters(input, "mailModuleCfgID", mailModuleCfgID, 0);
        if (input.Contains("text") && !input.Get("text").IsNull()) {
            text.emplace().DeSerializeObject(input.Get("text"));
        }
        if (input.Contains("reward") && !input.Get("reward").IsNull()) {
            // The reward exists before it is read. If "attachment" is missing, the throw ends in
            // the catch below and `reward` stays set but empty.
            reward.emplace();
            reward->DeSerializeObject(input.Get("reward"));
        }
        // The exception stops at this module, so `MailModules::copyValue` goes on with the next
        // one.
        return hasConfig && text && reward;
    } catch (const std::exception& error) {
        D::Error("Serialize failed{0}", error.what());
        return false;
    }
}

Json MailModules::Serialize() const
{
    Json list = Json::Array();
    for (const MailModule& module : items) {
        list.Add(module.Serialize());
    }
    return Json::Object({{"items", list}});
}

// An empty text gives false, but other failures of the outer JSON are thrown and not logged. They
// pass on through both ways of building a `MailData`.
bool MailModules::DeSerialize(const std::string& data)
{
    if (data.empty()) {
        return false;
    }
    const Json parsed = Json::Parse(data);
    copyValue(*this, parsed.At("items").AsArray());
    return true;
}

bool MailModules::DeSerializeObject(const Json&)
{
    return false;
}

void MailModules::copyValue(MailModules& target, const std::vector<Json>& items)
{
    // Cleared first, so reading a second body replaces the modules of the first.
    target.items.clear();
    for (const Json& item : items) {
        target.items.emplace_back().DeSerializeObject(item);
    }
}

// Works in layers. The raw texts come first and stay whatever follows. A missing "base" sets
// `mailBase` to null, whereas a bad number or head inside it is logged on its own and keeps what
// was read so far.
ZUBMailStruct::ZUBMailStruct(const Json& obj)
{
    if (!obj.IsObject()) {
        D::Error("ZUBMailStruct data error!");
        return;
    }
    try {
        originJson = obj.Dump();
        originBriefJson = TextOf(obj, "brief");
        originBody = TextOf(obj, "body");
        originAttachment = TextOf(obj, "attr");
        originExtensionData = TextOf(obj, "extdata");
        const Json& base = obj.At("base");
        // The local `base` does not get in the way of `base::New`, because a name before `::` is
        // looked up only among namespaces, types and templates.
        mailBase = base::New<ZUBMailBase>();
        try {
            if (!base.IsObject()) {
                throw base::FormatError("the base is no object");
            }
            // "nmid" wins over "mid" when both are there: {"nmid": "42", "mid": 7} gives 42.
            // Without either the id is -1, the value `MailId` also returns for an entry without a
            // base. The first number that throws leaves the fields after it at 0, not at -1.
            mailBase->mailId = base.Contains("nmid") ? RequiredWhole(base, "nmid") : WholeOr<int64_t>(base, "mid", -1);
            mailBase->flags = WholeOr<int32_t>(base, "flags", -1);
            mailBase->type = WholeOr<int32_t>(base, "type", -1);
            mailBase->boxId = WholeOr<int32_t>(base, "box_id", -1);
            mailBase->relationId = WholeOr<int32_t>(base, "relation_id", -1);
            mailBase->createTime = WholeOr<int64_t>(base, "create_time", -1);
        } catch (const std::exception& error) {
            D::Error("ZUBMailBase error! : {0}", error.what());
        }
        // Has its own try so that the sender and subject are still read when one of the numbers
        // above was bad.
        try {
            if (base.IsObject() && base.Contains("head")) {
                const Json& head = base.Get("head");
                mailBase->head = base::New<ZUBMailHead>();
                mailBase->head->from = TextOf(head, "from");
                mailBase->head->to = TextOf(head, "to");
                mailBase->head->subject = TextOf(head, "subject");
            }
        } catch (const std::exception& error) {
            D::Error("ZUBMailHead error! : {0}", error.what());
        }
    } catch (const std::exception& error) {
        mailBase = nullptr;
        D::Error("ZUBMailStruct error! : {0}", error.what());
    }
}

// `originJson` stays none on this path, and `mailBase` stays null when the record has no base.
ZUBMailStruct::ZUBMailStruct(const Ptr<ZUB::MailData>& mail)
{
    if (!mail) {
        D::Error("ZUBMailStruct data error,data is null!");
        return;
    }
    originBody = mail->Body;
    originAttachment = mail->Attachment;
    originBriefJson = mail->Brief;
    originExtensionData = mail->Extdata;
    hasAttachment = mail->HasAttachment == 2;
    if (mail->Base) {
        mailBase = base::New<ZUBMailBase>();
        mailBase->mailId = mail->Base->MailId;
        mailBase->flags = mail->Base->Flags;
        mailBase->type = mail->Base->Type;
        mailBase->boxId = mail->Base->BoxId;
        // Keeps the low 32 bits and reads them as signed: 4294967295 becomes -1.
        mailBase->relationId = static_cast<int32_t>(static_cast<uint32_t>(mail->Base->RelationId));
        // The SDK keeps the time as it came, so it may be far out of range or no number at all.
        mailBase->createTime = base::ToInt64(mail->Base->CreateTime);
        if (mail->Base->Head) {
            mailBase->head = base::New<ZUBMailHead>();
            mailBase->head->from = mail->Base->Head->From;
            mailBase->head->to = mail->Base->Head->To;
            mailBase->head->subject = mail->Base->Head->Subject;
        }
    }
}

// The raw sender and brief are parsed here. If one is unreadable, `from` or `title` keeps its
// defaults and the head is still built. `m_data` stays none, so such a head cannot be serialized.
MailHead::MailHead(const ZUBMailStruct& mailStruct)
{
    const ZUBMailStruct::ZUBMailBase& base = *mailStruct.mailBase;
    mailID = base.mailId;
    createdAt = base.createTime;
    // Both states come from one number, and the second includes the first: 0 is unread, 3 is read,
    // 8 is read with the attachment taken.
    isRead = base.flags > 0;
    isGetAttachment = base.flags > 7;
    titleString = base.head->subject;
    content = mailStruct.originBody.value_or("");
    from.DeSerialize(base.head->from);
    title.DeSerialize(mailStruct.originBriefJson);
}

MailHead MailHead::Create(const Json& data)
{
    // The constructor just stores the object for a later `Serialize`; `copyValue` fills the
    // fields. Its result is dropped, so bad data yields a partly filled head.
    MailHead head(data);
    copyValue(head, data);
    return head;
}

// Fields are assigned as they are read. On false, those before the failing one already hold the
// new values and the rest the old ones.
bool MailHead::copyValue(MailHead& mailHead, const Json& data)
{
    try {
        const Json& base = data.At("base");
        mailHead.mailID = base.Contains("nmid") ? RequiredWhole(base, "nmid") : RequiredWhole(base, "mid");
        mailHead.createdAt = RequiredWhole(base, "create_time");
        const int32_t flags = RequiredWhole<int32_t>(base, "flags");
        // Joined with the old state, so reading again with staler flags does not turn a read mail
        // back to unread.
        mailHead.isRead = mailHead.isRead || flags > 0;
        mailHead.isGetAttachment = mailHead.isGetAttachment || flags > 7;
        // One branch is a temporary, so the expression yields a `Json` value whose life the
        // reference extends. A missing head becomes null, for which `TextOf` gives empty texts.
        const Json& head = base.Get("head").IsObject() ? base.Get("head") : Json();
        mailHead.titleString = TextOf(head, "subject");
        mailHead.content = base.At("body").Text();
        // Reset first because the reader leaves its record untouched on failure, and the previous
        // sender would otherwise remain. The title is read into a new object for a like reason.
        mailHead.from = MailAddr();
        mailHead.from.DeSerialize(TextOf(head, "from"));
        MailTitle title;
        title.DeSerialize(data.At("brief").Text());
        mailHead.title = std::move(title);
    } catch (const std::exception&) {
        D::Error("解析邮件 base error!");
        return false;
    }
    if (data.Get("haveAttachment").IsBool()) {
        mailHead.haveAttachment = data.Get("haveAttachment").AsBool();
    }
    return true;
}

Json MailHead::Serialize() const
{
    if (!m_data) {
        base::detail::ThrowNullReference("the object of a mail head");
    }
    // Works on a copy, so `m_data` keeps the object as read. Just the five flags below are laid
    // over it; changes to the other fields of the head are not written.
    Json data = *m_data;
    data.Set("isRead", isRead)
        .Set("isGetAttachment", isGetAttachment)
        .Set("isShared", isShared)
        .Set("isStar", isStar)
        .Set("haveAttachment", haveAttachment);
    return data;
}

bool MailHead::DeSerialize(const std::string& data)
{
    const Json parsed = ParseOrNull(data);
    // Text that is no object leaves the earlier `m_data` in place and hands null to `copyValue`,
    // which returns false.
    if (parsed.IsObject()) {
        m_data = parsed;
    }
    return copyValue(*this, parsed.IsObject() ? parsed : Json());
}

bool MailHead::DeSerializeObject(const Json&)
{
    NotImplemented("MailHead.DeSerializeObject");
}

MailData::MailData(const ZUBMailStruct& mailStruct) : m_Head(mailStruct)
{
    // An empty body means the content is not there yet, so `m_Content` stays none rather than
    // becoming an empty list.
    if (!m_Head.content.empty()) {
        m_Content.emplace();
        m_Content->DeSerialize(m_Head.content);
    }
}

MailData MailData::Create(MailHead head, std::optional<MailModules> content)
{
    MailData mail;
    mail.m_Head = std::move(head);
    mail.m_Content = std::move(content);
    // Content passed in wins; the head's own body is parsed only without it. The test reads
    // `mail.m_Head` because `head` has been moved from.
    if (!mail.m_Content && !mail.m_Head.content.empty()) {
        mail.m_Content.emplace();
        mail.m_Content->DeSerialize(mail.m_Head.content);
    }
    return mail;
}

} // namespace ZUB::SDK::Mail
