/*
 * Turns a table of conversations into lines of text and back. Write makes one line per entry,
 * while Read cuts the text at line feeds, decodes each piece and folds it into the table with
 * Merge, so the order of the lines decides the result. Fields are escaped after the JSON is made
 * and unescaped only after the line is cut at its tabs, so a tab or line feed inside a message
 * cannot split a line. A piece that does not decode is dropped alone, and the rest of the text is
 * still read.
 */
#include "sdk/chat/SessionInfo.h"

#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/Strings.h"

#include <array>

namespace ZUB::Chat {
namespace {

// "%" and "+" have to stay in this set: Unescape reads both as marks, so a "+" written bare would
// come back as a space.
constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

/// Which bytes the file writes as "%" and two digits.
const std::array<bool, 256>& EscapedBytes()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> escaped{};
        for (int byte = 0; byte < 256; ++byte) {
            // Takes in the tab and the line feed, which separate fields and lines, and the bytes
            // of characters beyond ASCII. The space is marked as well, but Escape tests for it
            // first.
            escaped[byte] = byte < 0x21 || byte > 0x7E;
        }
        for (const char c : kEscaped) {
            escaped[static_cast<unsigned char>(c)] = true;
        }
        return escaped;
    }();
    return table;
}

Json MessageJson(const ChatMessage& message)
{
    const auto payloadJson = [](const Ptr<Payload>& payload) { return payload ? payload->ToJsonValue() : Json(); };
    // ReadMessage takes back each of these but isSystem, which is asked of the message when it is
    // written.
    return Json::Object({
        {"id", message.id},
        {"from", message.from},
        {"to", message.to},
        {"dbid", message.dbid},
        {"tid", message.tid ? Json(*message.tid) : Json()},
        {"payload", payloadJson(message.payload)},
        {"referPayload", payloadJson(message.referPayload)},
        {"messageType", static_cast<int32_t>(message.messageType)},
        {"timeStamp", message.timeStamp},
        {"historyId", message.historyId},
        {"messageSubType", message.messageSubType},
        {"isSystem", message.isSystem()},
    });
}

ChatMessage ReadMessage(const Json& json)
{
    const auto readPayload = [](const Json& value) -> Ptr<Payload> {
        return value.IsObject() ? Payload::FromJson(value.Dump()) : nullptr;
    };
    ChatMessage message;
    message.id = json.Get("id").Text();
    message.from = json.Get("from").Text();
    message.to = json.Get("to").Text();
    message.dbid = json.Get("dbid").Text();
    // Keeps a message without a tid apart from one whose tid is an empty string.
    if (json.Get("tid").IsString()) {
        message.tid = json.Get("tid").AsString();
    }
    message.payload = readPayload(json.Get("payload"));
    message.referPayload = readPayload(json.Get("referPayload"));
    message.messageType = static_cast<MsgType>(json.Get("messageType").IntOr(0));
    message.timeStamp = json.Get("timeStamp").Int64Or(0);
    message.historyId = json.Get("historyId").Text();
    message.messageSubType = json.Get("messageSubType").Text();
    return message;
}

} // namespace

Ptr<SessionInfo> SessionInfo::CreateSessionInfo(const ChatMessage& latestMessage, const std::string& meta)
{
    Ptr<SessionInfo> info = New<SessionInfo>();
    info->latestMessage = latestMessage;
    info->hasLatestMessage = true;
    info->meta = meta;
    return info;
}

Ptr<SessionInfo> SessionInfo::CreateSessionInfo(const std::string& meta)
{
    // hasLatestMessage stays false, which tells that the message in this entry is only the default
    // one.
    Ptr<SessionInfo> info = New<SessionInfo>();
    info->meta = meta;
    return info;
}

namespace SessionFile {

std::string Escape(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const std::array<bool, 256>& escaped = EscapedBytes();
    std::string out;
    // A guess at the size and no bound: an escaped byte takes three, so a text of mostly such
    // bytes still grows past it.
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            out += '+';
        } else if (escaped[byte]) {
            // The high digit comes first: a tab, 0x09, becomes "%09", and "{", 0x7B, becomes
            // "%7b".
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Undoes Escape and accepts more than it writes: digits of either case, and a "%" without two
// digits after it, which is kept as it stands. "%7B" and "%7b" both give "{", and "50%" comes back
// unchanged.
std::string Unescape(std::string_view text)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0) {
            out += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            // Passes the two digits; the loop's own step passes the "%".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string SerializeSessionInfo(const std::string& channelID, const SessionInfo* sessionInfo, bool deleteFlag)
{
    // Stays empty without an entry, the usual case being a deletion, for which the id and the flag
    // are enough.
    Json json;
    if (sessionInfo) {
        json = Json::Object({{"latestMessage", MessageJson(sessionInfo->latestMessage)},
                             {"hasLatestMessage", sessionInfo->hasLatestMessage},
                             {"meta", sessionInfo->meta}});
    }
    return Escape(channelID) + "\t" + Escape(json.Dump()) + "\t" + Escape(deleteFlag ? "True" : "False");
}

std::optional<Line> DeserializeSessionInfo(std::string_view line)
{
    const size_t first = line.find('\t');
    // Carries a missing first tab over as a missing second one, so the one check below covers
    // both.
    const size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    if (second == std::string_view::npos) {
        // No warning here, so an empty piece of the text is passed over in silence.
        return std::nullopt;
    }
    // A third tab would belong to the last field, which never holds one.
    const size_t third = line.find('\t', second + 1);
    Line read;
    // In a line of "a", "null" and "False" the tabs stand at 1 and 6: the id is the byte before 1,
    // the entry the 6 - 1 - 1 = 4 bytes from 2, and the flag the rest from 7.
    read.Id = Unescape(line.substr(0, first));
    const std::string entry = Unescape(line.substr(first + 1, second - first - 1));
    const std::string flag =
        Unescape(line.substr(second + 1, third == std::string_view::npos ? third : third - second - 1));
    if (EqualsIgnoreCase(flag, "true")) {
        read.IsDeletion = true;
    } else if (!EqualsIgnoreCase(flag, "false")) {
        LogWarning("deserialize sessionInfo fail! exception:the deletion flag is no truth value");
        return std::nullopt;
    }
    const std::optional<Json> json = Json::TryParse(entry);
    // Null is let through because a deletion may come without an entry; Info then stays null, and
    // Merge has to allow for that.
    if (!json || !(json->IsObject() || json->IsNull())) {
        LogWarning("deserialize sessionInfo fail! exception:the entry is no JSON object");
        return std::nullopt;
    }
    if (json->IsObject()) {
        read.Info = New<SessionInfo>();
        read.Info->latestMessage = ReadMessage(json->Get("latestMessage"));
        read.Info->hasLatestMessage = json->Get("hasLatestMessage").BoolOr(false);
        read.Info->meta = json->Get("meta").Text();
    }
    return read;
}

void Merge(SessionTable& table, Line line)
{
    // A deletion takes effect whatever the time of the known message, and a line after it can add
    // the conversation anew.
    if (line.IsDeletion) {
        table.erase(line.Id);
        return;
    }
    // A line that neither deletes nor holds an entry changes nothing.
    if (!line.Info) {
        return;
    }
    // The lookup goes by address, so a line with another spelling of the name or domain updates
    // the entry already there, and the key keeps its first spelling. On equal times the later line
    // wins, which is how a new meta for the same message gets through.
    Ptr<SessionInfo>* known = table.Find(line.Id);
    if (!known) {
        table[line.Id] = std::move(line.Info);
        return;
    }
    // A later line holds the later state of the entry, a cleared message or a new meta too, unless it carries an
    // older message than the one before it: an earlier line that won would bring a cleared message back, and lose the
    // meta set since, at every restart.
    if (line.Info->latestMessage.timeStamp >= (*known)->latestMessage.timeStamp) {
        *known = std::move(line.Info);
    }
}

SessionTable Read(std::string_view text)
{
    SessionTable table;
    for (const std::string& piece : Split(text, '\n')) {
        std::optional<Line> line = DeserializeSessionInfo(piece);
        if (line && !IsBlank(line->Id)) {
            Merge(table, std::move(*line));
        }
    }
    return table;
}

std::string Write(const SessionTable& table)
{
    std::string text;
    // The flag is false throughout, as Merge has erased the deleted conversations from a table
    // that was read. An entry whose pointer is null gives a line that Read passes over.
    for (const auto& [id, info] : table) {
        text += SerializeSessionInfo(id, info.Get(), false);
        text += '\n';
    }
    return text;
}

} // namespace SessionFile

} // namespace ZUB::Chat
