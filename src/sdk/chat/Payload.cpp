/*
 * Turns chat payloads into JSON and back, and renders chat messages as readable one-line text.
 * Text goes out along two paths: AppendJson first tries a single-pass routine for payloads of
 * plain text alone, and otherwise drives a Writer that appends member by member to the caller's
 * string; both escape through PutString. ToJsonValue builds the document as a Json tree instead,
 * and FromJson reads it back through the Read helpers. Member names are spelled out separately in
 * these paths, so a field added or renamed in one has to be changed in the others too.
 */
#include "base/json/Json.h"
#include "base/text/ByteMarks.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/time/DateTime.h"
#include "core/settings/ClientSettings.h"
#include "sdk/chat/ChatTypes.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace ZUB::Chat {
namespace {

// Hands the text to Json as it stands; there is no branch here, so an empty text takes the same
// way as a full one.
Json TextOrNull(const std::string& text)
{
    return Json(text);
}

// A missing map becomes a default Json and an empty map an object without members, so the two stay
// apart when ReadTranslations reads them back.
Json TranslationsJson(const std::optional<Translations>& translations)
{
    return translations ? Json::ObjectOf(*translations) : Json();
}

// Whatever is not an object yields nullopt, whereas an empty object yields a map with no entries.
std::optional<Translations> ReadTranslations(const Json& json)
{
    if (!json.IsObject()) {
        return std::nullopt;
    }
    Translations translations;
    for (const auto& [language, text] : json.Members()) {
        translations[language] = text.Text();
    }
    return translations;
}

// Adds the kind to an object that the caller has already begun. The enum goes in as its number,
// which is the form ReadKind expects.
void WriteKind(Json& json, const PayloadValueBase& value)
{
    json.Set("payloadTypeInString", TextOrNull(value.payloadTypeInString));
    json.Set("payloadTypeInEnum", static_cast<int32_t>(value.payloadTypeInEnum));
}

// A number with no matching enumerator is kept as it is, which is why a switch over the kind needs
// a default branch; 0 is the fallback.
void ReadKind(const Json& json, PayloadValueBase& value)
{
    value.payloadTypeInString = json.Get("payloadTypeInString").Text();
    value.payloadTypeInEnum = static_cast<PayloadType>(json.Get("payloadTypeInEnum").IntOr(0));
}

// Completes a value's object: the caller passes the members specific to the type, and the kind is
// added to them. The null test here cannot cover `fields`, which the caller builds before the
// call, so callers that read through the pointer test it first.
template <class Value>
Json ValueJson(const Ptr<Value>& value, Json fields)
{
    if (!value) {
        return {};
    }
    WriteKind(fields, *value);
    return fields;
}

// Builds a value only from a JSON object; anything else leaves the pointer null. `fill` is run at
// once and not kept, so it may capture the caller's locals by reference.
template <class Value, class Fill>
Ptr<Value> ReadValue(const Json& json, Fill fill)
{
    if (!json.IsObject()) {
        return nullptr;
    }
    Ptr<Value> value = New<Value>();
    // The type's own members come first and the kind last, so the document's kind stands whatever
    // `fill` has set.
    fill(*value);
    ReadKind(json, *value);
    return value;
}

// Maps an array to records in the same order, with `fill` returning one record per item. Nullopt
// means there was no array, while `[]` gives an empty vector; MailJson and WriteList keep that
// difference when writing.
template <class Record, class Fill>
std::optional<std::vector<Record>> ReadList(const Json& json, Fill fill)
{
    if (!json.IsArray()) {
        return std::nullopt;
    }
    std::vector<Record> records;
    for (const Json& item : json.Items()) {
        records.push_back(fill(item));
    }
    return records;
}

// The early return has to come first, since the argument list of ValueJson below reads through
// `mail` before ValueJson can test it.
Json MailJson(const Ptr<MailAnnouncePayloadValue>& mail)
{
    if (!mail) {
        return {};
    }
    // Serves both the lost and the new mails, whose records share one type. No list gives a
    // default Json, an empty list an empty array.
    const auto lostJson = [](const std::optional<std::vector<LostMail>>& mails) -> Json {
        if (!mails) {
            return {};
        }
        Json list = Json::Array();
        for (const LostMail& lost : *mails) {
            list.Add(Json::Object({{"nmid", lost.nmid}, {"box_id", lost.box_id}}));
        }
        return list;
    };
    // Stays a default Json unless the list exists; the member is passed to the object either way.
    Json changes;
    if (mail->status_change_mails) {
        changes = Json::Array();
        for (const MailStatusChangeNotification& change : *mail->status_change_mails) {
            changes.Add(Json::Object({{"nmid", change.nmid}, {"flags", change.flags}}));
        }
    }
    return ValueJson(mail, Json::Object({{"message_type", mail->message_type},
                                         {"message_id", mail->message_id},
                                         {"game_id", mail->game_id},
                                         {"present_mail_group_jid", mail->present_mail_group_jid},
                                         {"leave_mail_group_jid", mail->leave_mail_group_jid},
                                         {"need_copy_mail_group_region_id", mail->need_copy_mail_group_region_id},
                                         {"need_copy_mail_group_type", mail->need_copy_mail_group_type},
                                         {"need_copy_mail_group_id", mail->need_copy_mail_group_id},
                                         {"lost_mails", lostJson(mail->lost_mails)},
                                         {"new_mails", lostJson(mail->new_mails)},
                                         {"status_change_mails", changes}}));
}

// ReadValue calls the lambda only when `json` is an object, so the reads inside need no test of
// their own.
Ptr<MailAnnouncePayloadValue> ReadMail(const Json& json)
{
    return ReadValue<MailAnnouncePayloadValue>(json, [&](MailAnnouncePayloadValue& mail) {
        // An id that cannot be read becomes -1 and so stays distinct from an id of 0: an item
        // {"nmid":7} gives nmid 7 and box_id -1.
        const auto readLost = [](const Json& item) {
            return LostMail{.nmid = item.Get("nmid").Int64Or(-1), .box_id = item.Get("box_id").Int64Or(-1)};
        };
        mail.message_type = json.Get("message_type").Text();
        mail.message_id = json.Get("message_id").Text();
        mail.game_id = json.Get("game_id").Text();
        mail.present_mail_group_jid = json.Get("present_mail_group_jid").Text();
        mail.leave_mail_group_jid = json.Get("leave_mail_group_jid").Text();
        mail.need_copy_mail_group_region_id = json.Get("need_copy_mail_group_region_id").Text();
        mail.need_copy_mail_group_type = json.Get("need_copy_mail_group_type").IntOr(0);
        mail.need_copy_mail_group_id = json.Get("need_copy_mail_group_id").Int64Or(0);
        mail.lost_mails = ReadList<LostMail>(json.Get("lost_mails"), readLost);
        mail.new_mails = ReadList<LostMail>(json.Get("new_mails"), readLost);
        // Only the id falls back to -1 here. The flags fall back to 0, since -1 would read as all
        // bits set.
        mail.status_change_mails =
            ReadList<MailStatusChangeNotification>(json.Get("status_change_mails"), [](const Json& item) {
                return MailStatusChangeNotification{.nmid = item.Get("nmid").Int64Or(-1),
                                                    .flags = item.Get("flags").IntOr(0)};
            });
    });
}

// Does without ValueJson, as no kind is written for this type.
Json FilterJson(const Ptr<NeedFilterContent>& filter)
{
    if (!filter) {
        return {};
    }
    return Json::Object(
        {{"content", filter->content}, {"contentTranslated", TranslationsJson(filter->contentTranslated)}});
}

// Follows the steps of ReadValue but leaves out ReadKind, to match FilterJson.
Ptr<NeedFilterContent> ReadFilter(const Json& json)
{
    if (!json.IsObject()) {
        return nullptr;
    }
    Ptr<NeedFilterContent> filter = New<NeedFilterContent>();
    filter->content = json.Get("content").Text();
    filter->contentTranslated = ReadTranslations(json.Get("contentTranslated"));
    return filter;
}

/// The most that one byte of a text becomes in a JSON string's content: "\u001f".
constexpr size_t kEscapedSize = 6;

/// Copies a piece whose length the compiler knows, which it then copies without a call.
template <size_t N>
char* Put(char* out, const char (&piece)[N])
{
    // N counts the literal's closing zero byte, which must not reach the output: "&lt;" has N = 5
    // and copies 4 bytes. The returned end is where the next piece goes.
    std::memcpy(out, piece, N - 1);
    return out + N - 1;
}

/// Writes `text` as a JSON string's content, and for a stanza's body with '&', '<' and '>' as XML entities, into room
/// for `kEscapedSize` bytes for each of its bytes. False, with nothing promised of what was written, for text that is
/// no UTF-8. Runs that need no escape are copied whole, and skipped eight bytes at a time; only bytes beyond ASCII can
/// make text no UTF-8, and the text is checked once, at the first of them.
bool PutString(char*& out, std::string_view text, bool isXmlText)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    bool isChecked = false;
    // Start of the run that is scanned but not yet copied. For a, newline, b: at index 1 the run
    // [0, 1) is copied, the escape is written and this becomes 2; the copy after the loop then
    // takes b.
    size_t plain = 0;
    // Leaves `plain` alone, which the loop moves on after the escape is written. Skipping an empty
    // run also keeps memcpy away from the null data that an empty view may have.
    const auto copyPlain = [&](size_t end) {
        if (end > plain) {
            std::memcpy(out, text.data() + plain, end - plain);
            out += end - plain;
        }
    };
    for (size_t i = 0; i < text.size();) {
        // A whole word is read only while eight bytes are left; a shorter tail goes through the
        // byte tests below.
        if (i + 8 <= text.size()) {
            const uint64_t word = base::LoadWord(text.data() + i);
            const size_t run = base::FirstMark(isXmlText ? base::MarkStops<'"', '\\', '&', '<', '>'>(word)
                                                         : base::MarkStops<'"', '\\'>(word));
            // With a run below 8, `i` now rests on the byte that stopped the scan, still inside
            // the text. With 8, the whole word joins the plain run.
            i += run;
            if (run == 8) {
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes of multi-byte characters are not escaped but stay in the plain run. The check
        // covers the whole text, so one success holds for the later bytes as well.
        if (byte >= 0x80) {
            if (!isChecked && !utf8::is_valid(text.begin(), text.end())) {
                return false;
            }
            isChecked = true;
            ++i;
            continue;
        }
        // Decides whether the entity cases of the switch can be reached: outside XML these three
        // bytes count as ordinary and never get there.
        const bool isEntity = isXmlText && (byte == '&' || byte == '<' || byte == '>');
        // 0x7f counts as ordinary too, since JSON demands escapes only for control characters
        // below 0x20.
        if (byte >= 0x20 && byte != '"' && byte != '\\' && !isEntity) {
            ++i;
            continue;
        }
        // The pending run has to go out before the escape, or the output would lose its order.
        copyPlain(i);
        switch (byte) {
        case '"':
            out = Put(out, "\\\"");
            break;
        case '\\':
            out = Put(out, "\\\\");
            break;
        case '\n':
            out = Put(out, "\\n");
            break;
        case '\r':
            out = Put(out, "\\r");
            break;
        case '\t':
            out = Put(out, "\\t");
            break;
        case '\b':
            out = Put(out, "\\b");
            break;
        case '\f':
            out = Put(out, "\\f");
            break;
        case '&':
            out = Put(out, "&amp;");
            break;
        case '<':
            out = Put(out, "&lt;");
            break;
        case '>':
            out = Put(out, "&gt;");
            break;
        default:
            out = Put(out, "\\u00");
            *out++ = kDigits[(byte >> 4) & 0xF];
            *out++ = kDigits[byte & 0xF];
        }
        // Steps over the escaped byte and starts the next run behind it, so the raw byte is not
        // copied as well.
        plain = ++i;
    }
    copyPlain(text.size());
    return true;
}

/// Writes the payload's document straight as text: it is made for every message sent, and a tree of values first
/// would cost more than the rest of the send. For a stanza's body it writes the document as XML character data too,
/// so that the body needs no second pass: JSON holds no control characters, so only '&', '<' and '>' then become
/// entities, and those only inside strings.
class Writer
{
public:
    // Keeps a reference to the caller's string, which must outlive the writer. Output is appended
    // behind what the string already holds.
    Writer(std::string& text, bool isXmlText) : Text(text), m_IsXmlText(isXmlText) {}

    // Open to WriteList and AppendJson, which append pieces directly. What they add must leave the
    // commas in step with m_IsFirst.
    std::string& Text;

    // Writes no separator of its own; a key or a list's comma has been placed before it where one
    // is due.
    void Open()
    {
        Text += '{';
        m_IsFirst = true;
    }
    void Close()
    {
        Text += '}';
        // The object just closed is itself a member or an item of what surrounds it, so the next
        // member there needs a comma.
        m_IsFirst = false;
    }
    /// A member's name from the writer's own code, plain text that needs no escape, written as it stands: the names
    /// are most of a payload's members, and a scan of each for escapes was a third of its writing.
    void Key(std::string_view key) { KeyAnd(key, {}); }
    /// The separator, the name and its quotes, and `value` as it stands, go in as one piece.
    void KeyAnd(std::string_view key, std::string_view value)
    {
        std::array<char, 96> piece; // NOLINT(cppcoreguidelines-pro-type-member-init): written before it is read
        // The 4 stands for a comma, two quotes and a colon, counted even when no comma is due. A
        // name of 30 bytes with a value of 50 makes 84 and fits into 96; longer ones take the
        // separate appends, with the same result.
        if (key.size() + value.size() + 4 > piece.size()) {
            Separate();
            Text += '"';
            Text.append(key);
            Text += "\":";
            Text.append(value);
            return;
        }
        size_t size = 0;
        // Reads the flag and clears it in one step, as Separate does for the other branch.
        if (!std::exchange(m_IsFirst, false)) {
            piece[size++] = ',';
        }
        piece[size++] = '"';
        std::memcpy(piece.data() + size, key.data(), key.size());
        size += key.size();
        piece[size++] = '"';
        piece[size++] = ':';
        if (!value.empty()) {
            std::memcpy(piece.data() + size, value.data(), value.size());
            size += value.size();
        }
        Text.append(piece.data(), size);
    }
    /// A member's name that comes from the data, escaped as any text.
    void DataKey(std::string_view key)
    {
        // The value has to follow through a bare String call, as in the translations, because the
        // separator is already spent on the name.
        Separate();
        String(key);
        Text += ':';
    }
    // `text` must not point into Text, since the resize may move that buffer; for the same reason
    // `begin` is taken only after it. A text of 10 bytes gets 2 + 60 bytes of room at first.
    void String(std::string_view text)
    {
        const size_t start = Text.size();
        // Room for the quotes and the longest escape of each byte, cut to what was written.
        Text.resize(start + 2 + kEscapedSize * text.size());
        char* const begin = Text.data() + start;
        char* out = begin;
        *out++ = '"';
        if (!PutString(out, text, m_IsXmlText)) {
            // Text that is no UTF-8 would break the stream that carries it.
            Text.resize(start);
            // The mended text is valid UTF-8, so this second call does not come back to this
            // branch.
            return String(utf8::replace_invalid(std::string(text)));
        }
        *out++ = '"';
        Text.resize(start + static_cast<size_t>(out - begin));
    }
    void Member(std::string_view key, std::string_view text)
    {
        // A short text that needs no escape, the common case, goes in with its name as one piece.
        constexpr size_t kShort = 48;
        // NeedsCare also picks out bytes beyond ASCII, so such a text goes to String, which checks
        // its UTF-8.
        if (text.size() <= kShort && std::ranges::none_of(text, [this](char c) { return NeedsCare(c); })) {
            std::array<char, kShort + 2> quoted; // NOLINT(cppcoreguidelines-pro-type-member-init): written first
            quoted[0] = '"';
            if (!text.empty()) {
                std::memcpy(quoted.data() + 1, text.data(), text.size());
            }
            // For an empty text this is index 1, and the value is the two quotes alone.
            quoted[text.size() + 1] = '"';
            return KeyAnd(key, std::string_view(quoted.data(), text.size() + 2));
        }
        Key(key);
        String(text);
    }
    void Member(std::string_view key, int64_t number)
    {
        std::array<char, 24> digits; // NOLINT(cppcoreguidelines-pro-type-member-init): written before it is read
        // to_chars writes no closing zero, so the length comes from its end pointer. The longest
        // int64_t takes 20 characters, so 24 cannot run out.
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number);
        KeyAnd(key, std::string_view(digits.data(), static_cast<size_t>(written.ptr - digits.data())));
    }
    void Null(std::string_view key) { KeyAnd(key, "null"); }
    // No map gives null and an empty map {}, a difference that ReadTranslations restores.
    void Member(std::string_view key, const std::optional<Translations>& translations)
    {
        if (!translations) {
            return Null(key);
        }
        Key(key);
        Open();
        for (const auto& [language, text] : *translations) {
            DataKey(language);
            String(text);
        }
        Close();
    }
    // Called last within each value's object, the same order that AppendTextAloneJson has fixed in
    // its literal pieces.
    void Kind(const PayloadValueBase& value)
    {
        Member("payloadTypeInString", value.payloadTypeInString);
        Member("payloadTypeInEnum", static_cast<int32_t>(value.payloadTypeInEnum));
    }
    /// A nested object whose members `fill` writes, or null.
    template <class Fill>
    void Object(std::string_view key, bool isThere, Fill fill)
    {
        // `fill` does not run for an absent object, so a caller's lambda may read through the very
        // pointer it passed as `isThere`.
        if (!isThere) {
            return Null(key);
        }
        Key(key);
        Open();
        fill();
        Close();
    }

private:
    void Separate()
    {
        if (!m_IsFirst) {
            Text += ',';
        }
        m_IsFirst = false;
    }

    /// Whether a byte of a text needs more than a copy: an escape, a check of its UTF-8, or an entity in XML.
    bool NeedsCare(char c) const
    {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\' ||
               (m_IsXmlText && (c == '&' || c == '<' || c == '>'));
    }

    // True right after an opening brace, when the next member takes no comma.
    bool m_IsFirst = true;
    bool m_IsXmlText = false;
};

/// A list of records, each an object whose members `fill` writes, or null.
template <class Record, class Fill>
void WriteList(Writer& out, std::string_view key, const std::optional<std::vector<Record>>& records, Fill fill)
{
    if (!records) {
        return out.Null(key);
    }
    // Key also clears m_IsFirst, so the member after an empty list still gets its comma.
    out.Key(key);
    out.Text += '[';
    for (size_t i = 0; i < records->size(); ++i) {
        // Commas between items are placed here, because Open writes none and m_IsFirst only tracks
        // members within an object.
        out.Text += i == 0 ? "" : ",";
        out.Open();
        fill((*records)[i]);
        out.Close();
    }
    out.Text += ']';
}

/// The document of a payload of text alone without translations, as most chat messages are, written in one pass
/// into room made for it at once, the same text as the writer's. False when it does not apply, or for text that is
/// no UTF-8, which the writer mends; `json` is then as it was.
bool AppendTextAloneJson(std::string& json, const Payload& payload, const TextPayloadVal& text, bool isXmlText)
{
    // The pieces below carry null for these parts as fixed text, so a payload that has one of them
    // must go to the Writer.
    if (text.contentTranslated || payload.imagePayloadValue || payload.audioPayloadValue || payload.videoPayloadValue ||
        payload.userDefinedPayloadValue || payload.mailAnnouncePayloadValue) {
        return false;
    }
    // Covers the literal pieces and both numbers, which together stay well below 512 bytes. The
    // writes below rely on this room, so a literal added or lengthened has to be counted against
    // it.
    constexpr size_t kFixed = 512;
    const size_t start = json.size();
    // Makes room for the worst case at once, 600 bytes for a content of 100, so the pointers taken
    // next stay valid until the final resize.
    json.resize(start + kFixed +
                kEscapedSize * (payload.payloadTypeInString.size() + payload.meta.size() + text.content.size() +
                                text.sourceLanguage.size() + text.payloadTypeInString.size() + payload.source.size()));
    char* const begin = json.data() + start;
    char* out = begin;
    const auto number = [&out](PayloadType type) {
        // An int32_t takes at most 11 characters, as in -2147483648, so a limit of 12 is enough.
        out = std::to_chars(out, out + 12, static_cast<int32_t>(type)).ptr;
    };
    out = Put(out, R"({"payloadTypeInString":")");
    bool isText = PutString(out, payload.payloadTypeInString, isXmlText);
    out = Put(out, R"(","payloadTypeInEnum":)");
    number(payload.payloadTypeInEnum);
    out = Put(out, R"(,"meta":")");
    // Once one text has failed, && skips the remaining ones while the literals are still written;
    // the final resize then drops all of it.
    isText = isText && PutString(out, payload.meta, isXmlText);
    out = Put(out, R"(","textPayloadValue":{"content":")");
    isText = isText && PutString(out, text.content, isXmlText);
    out = Put(out, R"(","sourceLanguage":")");
    isText = isText && PutString(out, text.sourceLanguage, isXmlText);
    out = Put(out, R"(","contentTranslated":null,"payloadTypeInString":")");
    isText = isText && PutString(out, text.payloadTypeInString, isXmlText);
    out = Put(out, R"(","payloadTypeInEnum":)");
    number(text.payloadTypeInEnum);
    // Names and order have to match what AppendJson writes through the Writer, since either path
    // may produce the document.
    out = Put(out, R"(},"imagePayloadValue":null,"audioPayloadValue":null,"videoPayloadValue":null,)"
                   R"("userDefinedPayloadValue":null,"mailAnnouncePayloadValue":null,"source":")");
    isText = isText && PutString(out, payload.source, isXmlText);
    out = Put(out, R"("})");
    // Cuts off the unused room or, after a failure, everything added here; what the caller had in
    // the string before stays.
    json.resize(isText ? start + static_cast<size_t>(out - begin) : start);
    return isText;
}

} // namespace

std::string Payload::ToJson() const
{
    std::string text;
    // A text message's document is some 400 bytes.
    text.reserve(512);
    AppendJson(text);
    return text;
}

// Appends and does not replace, so the document can be placed inside a larger text. When the
// single-pass routine declines, `json` is unchanged and the Writer starts at the same place.
void Payload::AppendJson(std::string& json, bool isXmlText) const
{
    if (textPayloadValue && AppendTextAloneJson(json, *this, *textPayloadValue, isXmlText)) {
        return;
    }
    Writer out(json, isXmlText);
    out.Open();
    out.Member("payloadTypeInString", payloadTypeInString);
    out.Member("payloadTypeInEnum", static_cast<int32_t>(payloadTypeInEnum));
    out.Member("meta", meta);
    // The raw pointer serves both as the presence flag and for access inside the lambda; the
    // payload keeps the object alive meanwhile.
    const TextPayloadVal* text = textPayloadValue.Get();
    out.Object("textPayloadValue", text, [&] {
        out.Member("content", text->content);
        out.Member("sourceLanguage", text->sourceLanguage);
        out.Member("contentTranslated", text->contentTranslated);
        out.Kind(*text);
    });
    const ImagePayloadVal* image = imagePayloadValue.Get();
    const AudioPayloadVal* audio = audioPayloadValue.Get();
    const VideoPayloadVal* video = videoPayloadValue.Get();
    const UserDefinedPayloadVal* defined = userDefinedPayloadValue.Get();
    const MailAnnouncePayloadValue* mail = mailAnnouncePayloadValue.Get();
    // Reached for text with translations, for text that has to be mended, and for a payload with
    // no value at all.
    if (!image && !audio && !video && !defined && !mail) {
        // A payload of text alone, as most are: the kinds that it lacks go in as one piece, behind the members before.
        out.Text += R"(,"imagePayloadValue":null,"audioPayloadValue":null,"videoPayloadValue":null,)"
                    R"("userDefinedPayloadValue":null,"mailAnnouncePayloadValue":null)";
    } else {
        out.Object("imagePayloadValue", image, [&] {
            out.Member("mediaUrl", image->mediaUrl);
            out.Member("title", image->title);
            out.Member("titleTranslated", image->titleTranslated);
            out.Kind(*image);
        });
        out.Object("audioPayloadValue", audio, [&] {
            out.Member("mediaUrl", audio->mediaUrl);
            out.Member("mediaUrlTranslated", audio->mediaUrlTranslated);
            out.Member("content", audio->content);
            out.Member("contentTranslated", audio->contentTranslated);
            out.Kind(*audio);
        });
        out.Object("videoPayloadValue", video, [&] {
            out.Member("mediaUrl", video->mediaUrl);
            out.Kind(*video);
        });
        out.Object("userDefinedPayloadValue", defined, [&] {
            out.Member("data", defined->data);
            // Read inside the lambda because `defined` may be null outside it.
            const NeedFilterContent* filter = defined->needFilterContent.Get();
            out.Object("needFilterContent", filter, [&] {
                out.Member("content", filter->content);
                out.Member("contentTranslated", filter->contentTranslated);
            });
            out.Kind(*defined);
        });
        out.Object("mailAnnouncePayloadValue", mail, [&] {
            out.Member("message_type", mail->message_type);
            out.Member("message_id", mail->message_id);
            out.Member("game_id", mail->game_id);
            out.Member("present_mail_group_jid", mail->present_mail_group_jid);
            out.Member("leave_mail_group_jid", mail->leave_mail_group_jid);
            out.Member("need_copy_mail_group_region_id", mail->need_copy_mail_group_region_id);
            out.Member("need_copy_mail_group_type", mail->need_copy_mail_group_type);
            out.Member("need_copy_mail_group_id", mail->need_copy_mail_group_id);
            // Writes members only; WriteList puts the braces around each call.
            const auto lost = [&out](const LostMail& lost) {
                out.Member("nmid", lost.nmid);
                out.Member("box_id", lost.box_id);
            };
            WriteList(out, "lost_mails", mail->lost_mails, lost);
            WriteList(out, "new_mails", mail->new_mails, lost);
            WriteList(out, "status_change_mails", mail->status_change_mails,
                      [&out](const MailStatusChangeNotification& change) {
                          out.Member("nmid", change.nmid);
                          out.Member("flags", change.flags);
                      });
            out.Kind(*mail);
        });
    }
    // Both branches leave m_IsFirst false, so this member gets its comma.
    out.Member("source", source);
    out.Close();
}

// Holds the same members as AppendJson's text, with the kind of each value added by ValueJson.
Json Payload::ToJsonValue() const
{
    const Ptr<TextPayloadVal>& text = textPayloadValue;
    const Ptr<ImagePayloadVal>& image = imagePayloadValue;
    const Ptr<AudioPayloadVal>& audio = audioPayloadValue;
    const Ptr<VideoPayloadVal>& video = videoPayloadValue;
    const Ptr<UserDefinedPayloadVal>& defined = userDefinedPayloadValue;
    // The conditionals are needed although ValueJson tests for null, because its second argument
    // reads through the pointer first. The mail needs none, as MailJson returns before it reads.
    Json document = Json::Object({
        {"payloadTypeInString", payloadTypeInString},
        {"payloadTypeInEnum", static_cast<int32_t>(payloadTypeInEnum)},
        {"meta", meta},
        {"textPayloadValue",
         text ? ValueJson(text, Json::Object({{"content", text->content},
                                              {"sourceLanguage", text->sourceLanguage},
                                              {"contentTranslated", TranslationsJson(text->contentTranslated)}}))
              : Json()},
        {"imagePayloadValue",
         image ? ValueJson(image, Json::Object({{"mediaUrl", image->mediaUrl},
                                                {"title", image->title},
                                                {"titleTranslated", TranslationsJson(image->titleTranslated)}}))
               : Json()},
        {"audioPayloadValue",
         audio ? ValueJson(audio, Json::Object({{"mediaUrl", audio->mediaUrl},
                                                {"mediaUrlTranslated", TranslationsJson(audio->mediaUrlTranslated)},
                                                {"content", audio->content},
                                                {"contentTranslated", TranslationsJson(audio->contentTranslated)}}))
               : Json()},
        {"videoPayloadValue", video ? ValueJson(video, Json::Object({{"mediaUrl", video->mediaUrl}})) : Json()},
        {"userDefinedPayloadValue",
         defined ? ValueJson(defined, Json::Object({{"data", defined->data},
                                                    {"needFilterContent", FilterJson(defined->needFilterContent)}}))
                 : Json()},
        {"mailAnnouncePayloadValue", MailJson(mailAnnouncePayloadValue)},
        {"source", source},
    });
    return document;
}

// Null for text that does not parse or whose top level is no object, so callers have to test the
// result. A section that is no object does not reject the document; its pointer just stays null.
Ptr<Payload> Payload::FromJson(std::string_view text)
{
    const std::optional<Json> parsed = Json::TryParse(text);
    if (!parsed || !parsed->IsObject()) {
        return nullptr;
    }
    const Json& json = *parsed;
    Ptr<Payload> payload = New<Payload>();
    payload->payloadTypeInString = json.Get("payloadTypeInString").Text();
    payload->payloadTypeInEnum = static_cast<PayloadType>(json.Get("payloadTypeInEnum").IntOr(0));
    payload->meta = json.Get("meta").Text();
    // Each section is looked up once and used twice, by ReadValue for the kind and by the lambda
    // for the other members. The same pattern repeats for the kinds below.
    const Json& textJson = json.Get("textPayloadValue");
    payload->textPayloadValue = ReadValue<TextPayloadVal>(textJson, [&](TextPayloadVal& value) {
        value.content = textJson.Get("content").Text();
        value.sourceLanguage = textJson.Get("sourceLanguage").Text();
        value.contentTranslated = ReadTranslations(textJson.Get("contentTranslated"));
    });
    const Json& imageJson = json.Get("imagePayloadValue");
    payload->imagePayloadValue = ReadValue<ImagePayloadVal>(imageJson, [&](ImagePayloadVal& value) {
        value.mediaUrl = imageJson.Get("mediaUrl").Text();
        value.title = imageJson.Get("title").Text();
        value.titleTranslated = ReadTranslations(imageJson.Get("titleTranslated"));
    });
    const Json& audioJson = json.Get("audioPayloadValue");
    payload->audioPayloadValue = ReadValue<AudioPayloadVal>(audioJson, [&](AudioPayloadVal& value) {
        value.mediaUrl = audioJson.Get("mediaUrl").Text();
        value.mediaUrlTranslated = ReadTranslations(audioJson.Get("mediaUrlTranslated"));
        value.content = audioJson.Get("content").Text();
        value.contentTranslated = ReadTranslations(audioJson.Get("contentTranslated"));
    });
    const Json& videoJson = json.Get("videoPayloadValue");
    payload->videoPayloadValue = ReadValue<VideoPayloadVal>(
        videoJson, [&](VideoPayloadVal& value) { value.mediaUrl = videoJson.Get("mediaUrl").Text(); });
    const Json& definedJson = json.Get("userDefinedPayloadValue");
    payload->userDefinedPayloadValue = ReadValue<UserDefinedPayloadVal>(definedJson, [&](UserDefinedPayloadVal& value) {
        value.data = definedJson.Get("data").Text();
        value.needFilterContent = ReadFilter(definedJson.Get("needFilterContent"));
    });
    payload->mailAnnouncePayloadValue = ReadMail(json.Get("mailAnnouncePayloadValue"));
    // Only an absent source becomes "player"; one that is present is taken as read, even when it
    // is empty.
    payload->source = json.Contains("source") ? json.Get("source").Text() : "player";
    return payload;
}

// Reads the setting on each call and keeps no result, so the answer follows the settings current
// at that moment.
bool ChatMessage::isSystem() const
{
    return from == QEL::ClientSettings::Current().ChatSystemSender;
}

std::string ChatMessage::ToString() const
{
    // Only ticks within DateTime's range are converted; others are printed as the plain number, so
    // a timeStamp of -1 shows as -1.
    const std::string time = timeStamp >= 0 && timeStamp <= DateTime::MaxTicks
                                 ? DateTime::FromTicks(timeStamp).ToString("yyyy-MM-dd HH:mm:ss")
                                 : std::to_string(timeStamp);
    // Arguments fill the placeholders by position, so a new field has to take the same place in
    // both. An absent tid or payload leaves its place empty.
    return Format("ChatMessage: from = {0}; to = {1}; tid = {2}; dbid = {3}; messageType = {4}; payload = {5}; "
                  "referPayload = {6}; timeStamp = {7}; historyId = {8}",
                  from, to, tid.value_or(""), dbid, messageType, payload ? payload->ToJson() : "",
                  referPayload ? referPayload->ToJson() : "", time, historyId);
}

// A missing AnnounceInfo leaves the text after "payload = " empty.
std::string StickyAnnounceMsg::ToString() const
{
    return Format("StickyAnnounceMsg: from = {0}; to = {1}; payload = {2}", From, To,
                  AnnounceInfo ? AnnounceInfo->ToJson() : "");
}

} // namespace ZUB::Chat
