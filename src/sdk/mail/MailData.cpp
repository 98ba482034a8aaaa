/*
 * Turns mails into JSON and back, with one lenient reader and one strict one. The MailData
 * constructor reads a server answer through TextOf and WholeOf, which put "" or 0 in place of what
 * they cannot read. ToJson and FromJson form a pair: the first writes all fields, the second gives
 * no mail at all when one of them does not fit. SetFlag and SetBit change a mail's flags within
 * the four known bits.
 */
#include "sdk/mail/MailData.h"

#include "base/text/Parse.h"

#include <unordered_set>

namespace ZUB {
namespace {

// The sum of the four MailFlag bits, 1 + 2 + 4 + 8. A new flag has to be added here too, or
// SetFlag ignores it and the next SetBit for another flag strips it.
constexpr int32_t kMeaningfulFlags = 15;

/// The text form of a member: "" for a missing object, key or null.
std::string TextOf(const Json& object, std::string_view key)
{
    return object.IsObject() ? object.Get(key).Text() : std::string();
}

template <class T>
T WholeOf(const Json& object, std::string_view key)
{
    // A missing key reads as "" and so gives 0; callers cannot tell it from a 0 that was sent.
    return ParseOr<T>(TextOf(object, key), 0);
}

void SetBit(int32_t& flags, int32_t bit, bool on)
{
    // Masks out the bits above the known ones as well. With flags 21, bit 2 and `on`: 15 & ~2 is
    // 13, 21 & 13 is 5, and 5 | 2 is 7, so the stray 16 is gone.
    flags = (flags & (kMeaningfulFlags & ~bit)) | (on ? bit : 0);
}

const Json* Member(const Json& object, std::string_view key, Json::Type type)
{
    const Json* member = object.Find(key);
    return member && member->GetType() == type ? member : nullptr;
}

} // namespace

void MailData::MailBase::SetFlag(int32_t flag)
{
    // A value without a known bit, such as 16, leaves Flags wholly untouched. Otherwise the bits
    // join: Flags 1 and flag 4 give 5.
    if ((flag & kMeaningfulFlags) != 0) {
        Flags = (Flags & kMeaningfulFlags) | (flag & kMeaningfulFlags);
    }
}

void MailData::MailBase::SetIsRead(bool isRead)
{
    SetBit(Flags, static_cast<int32_t>(MailFlag::IsRead), isRead);
}

void MailData::MailBase::SetIsStar(bool isStar)
{
    SetBit(Flags, static_cast<int32_t>(MailFlag::IsStar), isStar);
}

void MailData::MailBase::SetIsShared(bool isShared)
{
    SetBit(Flags, static_cast<int32_t>(MailFlag::IsShared), isShared);
}

void MailData::MailBase::SetIsGetAttachment(bool isGetAttachment)
{
    SetBit(Flags, static_cast<int32_t>(MailFlag::IsGetAttachment), isGetAttachment);
}

MailData::MailData(const Json& dictionary)
    : Brief(TextOf(dictionary, "brief")),
      HasAttachment(WholeOf<int32_t>(dictionary, "has_attachment")),
      MailContentId(WholeOf<int64_t>(dictionary, "mail_content_id")),
      Base(New<MailBase>())
{
    // The fallback is a value that is no object, for which TextOf gives "" on each key below. The
    // conditional yields a temporary, which the reference keeps alive to the end of the
    // constructor.
    const Json& base = dictionary.IsObject() && dictionary.Get("base").IsObject() ? dictionary.Get("base") : Json();
    Base->MailId = WholeOf<int64_t>(base, "nmid");
    Base->Flags = WholeOf<int32_t>(base, "flags");
    Base->Type = WholeOf<int32_t>(base, "type");
    Base->BoxId = WholeOf<int32_t>(base, "box_id");
    Base->GroupId = TextOf(base, "group_id");
    Base->RelationId = WholeOf<int64_t>(base, "relation_id");
    Base->CreateTime = ParseOr<double>(TextOf(base, "create_time"), 0);
    const Json& head = base.IsObject() && base.Get("head").IsObject() ? base.Get("head") : Json();
    // Made even when the JSON has no "head", so after this constructor Base and Head are both set;
    // FromJson may leave either one null.
    Base->Head = New<MailBase::MailHead>();
    Base->Head->From = TextOf(head, "from");
    Base->Head->Subject = TextOf(head, "subject");
    Base->Head->To = TextOf(head, "to");
}

Ptr<MailData> MailData::Clone() const
{
    Ptr<MailData> copy = New<MailData>(*this);
    // The member-wise copy above took over the Base pointer, and the copied Base takes over Head.
    // Each level needs its own object, or a change to the cached mail would show in the copy while
    // the writer uses it.
    if (Base) {
        copy->Base = New<MailBase>(*Base);
        if (Base->Head) {
            copy->Base->Head = New<MailBase::MailHead>(*Base->Head);
        }
    }
    return copy;
}

Json MailData::ToJson() const
{
    // Stays null when the mail has no Base, as `head` does without a Head; FromJson reads such a
    // null back as a null pointer.
    Json base;
    if (Base) {
        Json head;
        if (Base->Head) {
            head = Json::Object({{"from", Base->Head->From}, {"to", Base->Head->To}, {"subject", Base->Head->Subject}});
        }
        base = Json::Object({{"nmid", Base->MailId},
                             {"flags", Base->Flags},
                             {"type", Base->Type},
                             {"box_id", Base->BoxId},
                             {"group_id", Base->GroupId},
                             {"relation_id", Base->RelationId},
                             {"create_time", Base->CreateTime},
                             {"head", head}});
    }
    return Json::Object({{"brief", Brief},
                         {"has_attachment", HasAttachment},
                         {"mail_content_id", MailContentId},
                         {"body", Body},
                         {"attr", Attachment},
                         {"extdata", Extdata},
                         {"base", base}});
}

Ptr<MailData> MailData::FromJson(const Json& json)
{
    if (!json.IsObject()) {
        return nullptr;
    }
    // The reads below throw FormatError on a field that does not fit, and the half-filled mail is
    // then dropped whole.
    try {
        Ptr<MailData> mail = New<MailData>();
        mail->Brief = json.At("brief").AsString();
        mail->HasAttachment = json.At("has_attachment").AsInt();
        mail->MailContentId = json.At("mail_content_id").AsInt64();
        mail->Body = json.At("body").AsString();
        mail->Attachment = json.At("attr").AsString();
        mail->Extdata = json.At("extdata").AsString();
        const Json& base = json.At("base");
        if (base.IsNull()) {
            return mail;
        }
        mail->Base = New<MailBase>();
        mail->Base->MailId = base.At("nmid").AsInt64();
        mail->Base->Flags = base.At("flags").AsInt();
        mail->Base->Type = base.At("type").AsInt();
        mail->Base->BoxId = base.At("box_id").AsInt();
        mail->Base->GroupId = base.At("group_id").AsString();
        mail->Base->RelationId = base.At("relation_id").AsInt64();
        mail->Base->CreateTime = base.At("create_time").AsDouble();
        const Json& head = base.At("head");
        if (!head.IsNull()) {
            mail->Base->Head = New<MailBase::MailHead>();
            mail->Base->Head->From = head.At("from").AsString();
            mail->Base->Head->To = head.At("to").AsString();
            mail->Base->Head->Subject = head.At("subject").AsString();
        }
        return mail;
    } catch (const FormatError&) {
        return nullptr;
    }
}

MailStatusChangeNotification MailStatusChangeNotification::FromJson(const Json& value)
{
    // A value that is no object gives nmid -1, while an object without a readable "nmid" gives 0.
    if (!value.IsObject()) {
        return {};
    }
    return {.nmid = WholeOf<int64_t>(value, "nmid"), .flags = WholeOf<int32_t>(value, "flags")};
}

MailGroupList::MailGroupList(const Json& obj)
{
    if (const Json* list = obj.IsObject() ? Member(obj, "mail_group_list", Json::Type::Array) : nullptr) {
        for (const Json& room : list->Items()) {
            List.push_back(room.Text());
        }
    }
}

namespace MailTool {

std::vector<int64_t> GetArrayNewValue(const std::vector<int64_t>& array1, const std::vector<int64_t>& array2)
{
    // Only the second list becomes a set; the first is walked in order. {5, 3, 5, 9} against {3}
    // gives {5, 5, 9}.
    const std::unordered_set<int64_t> known(array2.begin(), array2.end());
    std::vector<int64_t> fresh;
    for (const int64_t id : array1) {
        if (!known.contains(id)) {
            fresh.push_back(id);
        }
    }
    return fresh;
}

} // namespace MailTool

} // namespace ZUB
