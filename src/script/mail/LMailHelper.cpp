/*
 * Turns the mail client's setting, boxes and mails into files and back, and cuts label texts to a
 * pixel width. Paths are built in GetSavePath from LMail::PlayerID, so the id has to be set before
 * anything is loaded or saved. Saving wraps the data in a JSON object with a version number.
 * Loading checks that number first and falls back to a default or to none when the file does not
 * parse. A box file holds the heads of its mails, while the body of each mail lies in a file of
 * its own.
 */
#include "script/mail/LMailHelper.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/text/Utf.h"
#include "core/log/D.h"
#include "engine/platform/Folders.h"
#include "engine/text/Font.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "script/mail/LMail.h"

#include <cmath>

namespace ZUB::SDK::Mail {
namespace {

using QEL::D;

constexpr char32_t kEllipsis = U'\u2026';

const Json* Member(const Json& json, std::string_view key)
{
    return json.IsObject() ? json.Find(key) : nullptr;
}

// Throws FormatError for a missing or non-integer member, which lets ParseSetting and ParseMailBox
// turn one bad field into "no result" for the whole file.
int32_t IntOf(const Json& json, std::string_view key)
{
    const Json* member = Member(json, key);
    if (!member || !member->IsInteger()) {
        throw base::FormatError(std::string(key) + " is missing");
    }
    return member->AsInt();
}

} // namespace

// The map holds positions in data, so it must be rebuilt whenever heads are added, removed or
// reordered. With the ids 7, 9, 7 it becomes 7 to 0 and 9 to 1; the third head stays in data but
// cannot be found by id.
void MailHeaderList::RemapId2Index()
{
    IdMap.clear();
    for (size_t i = 0; i < data.size(); ++i) {
        if (IdMap.contains(data[i].mailID)) {
            D::Error("Find mailHeads with same mailID. mailID = {0}", data[i].mailID);
            continue;
        }
        IdMap[data[i].mailID] = static_cast<int32_t>(i);
    }
}

// Creates the folder on first use, so even a load may write to the disk. Player 42 and the mark
// "mail_7" give a path ending in "/mail/42_mail_7".
std::string LMailHelper::GetSavePath(const std::string& mark)
{
    const std::string folder = engine::Folders::Persistent() + "/mail";
    if (!base::Directory::Exists(folder)) {
        base::Directory::Create(folder);
    }
    return base::Format("{0}/mail/{1}_{2}", engine::Folders::Persistent(), LMail::PlayerID, mark);
}

// A file that does not exist gives none silently, as for a mail not saved yet; one that exists but
// does not read is logged too.
std::optional<Json> LMailHelper::DeserializeObject(const std::string& filePath, std::string_view kind)
{
    if (!base::File::Exists(filePath)) {
        return std::nullopt;
    }
    const std::optional<std::string> text = base::File::TryReadText(filePath);
    const std::optional<Json> file = text ? Json::TryParse(*text) : std::nullopt;
    const Json* version = file ? Member(*file, "version") : nullptr;
    if (!version || !version->IsInteger() || version->AsInt64() != kFileVersion || !Member(*file, kind)) {
        D::Error("Fail to deserialize file " + filePath + ": " + "not a mail file of this version");
        return std::nullopt;
    }
    return file->Get(kind);
}

// A failed write is only logged, so callers do not learn that nothing was saved.
void LMailHelper::SerializeObject(const Json& data, std::string_view kind, const std::string& filePath)
{
    try {
        base::File::WriteText(filePath, Json::Object({{"version", kFileVersion}, {std::string(kind), data}}).Dump(),
                              base::File::Access::OwnerOnly);
    } catch (const std::exception& error) {
        D::Error("Fail to serialize object to path " + filePath + ": " + error.what());
    }
}

std::string LMailHelper::SettingText(const MailSetting& setting)
{
    return Json::Object(
               {{"version", kFileVersion},
                {"setting", Json::Object({{"Version", setting.Version}, {"LastSelectPage", setting.LastSelectPage}})}})
        .Dump();
}

std::optional<MailSetting> LMailHelper::ParseSetting(const std::string& text)
{
    const std::optional<Json> file = Json::TryParse(text);
    // A file without a version reads as 0, which differs from kFileVersion, and is refused.
    if (!file || file->Get("version").Int64Or(0) != kFileVersion) {
        return std::nullopt;
    }
    try {
        const Json& setting = file->At("setting");
        return MailSetting{.Version = IntOf(setting, "Version"), .LastSelectPage = IntOf(setting, "LastSelectPage")};
    } catch (const base::FormatError&) {
        return std::nullopt;
    }
}

MailSetting LMailHelper::LoadSetting()
{
    const std::string path = GetSavePath("MailSetting");
    const std::optional<std::string> text = base::File::TryReadText(path);
    if (!text) {
        return MailSetting();
    }
    std::optional<MailSetting> setting = ParseSetting(*text);
    if (!setting) {
        D::Error("Fail to deserialize file " + path + ": " + "not a mail setting of this version");
        return MailSetting();
    }
    return *setting;
}

void LMailHelper::SaveSetting(const std::optional<MailSetting>& setting)
{
    // Without a setting the file on the disk stays as it was; it is neither cleared nor deleted.
    if (!setting) {
        return;
    }
    const std::string path = GetSavePath("MailSetting");
    try {
        base::File::WriteText(path, SettingText(*setting), base::File::Access::OwnerOnly);
    } catch (const std::exception& error) {
        D::Error("Fail to serialize object to path " + path + ": " + error.what());
    }
}

std::string LMailHelper::MailBoxText(const MailBoxData& box)
{
    Json heads = Json::Array();
    for (const MailHead& head : box.list.data) {
        // Each head goes in as a string that holds JSON, not as a nested object, so ParseMailBox
        // has to parse a second time for each head.
        heads.Add(head.Serialize().Dump());
    }
    return Json::Object({{"version", kFileVersion},
                         {"box", Json::Object({{"boxID", box.stat.boxID},
                                               {"total", box.stat.total},
                                               {"unread", box.stat.unread},
                                               {"listCount", static_cast<int32_t>(box.list.data.size())},
                                               {"list", heads}})}})
        .Dump();
}

std::optional<MailBoxData> LMailHelper::ParseMailBox(const std::string& text)
{
    const std::optional<Json> file = Json::TryParse(text);
    if (!file || file->Get("version").Int64Or(0) != kFileVersion) {
        return std::nullopt;
    }
    try {
        const Json& box = file->At("box");
        MailBoxData data;
        data.stat = {.boxID = IntOf(box, "boxID"), .unread = IntOf(box, "unread"), .total = IntOf(box, "total")};
        const int32_t count = IntOf(box, "listCount");
        const JsonArray& heads = box.At("list").AsArray();
        // The stored count guards against a list that lost entries: a listCount of 3 with two
        // heads refuses the whole box.
        if (count < 0 || static_cast<size_t>(count) != heads.size()) {
            return std::nullopt;
        }
        data.list.data.reserve(heads.size());
        for (const Json& head : heads) {
            const std::optional<Json> object = Json::TryParse(head.AsString());
            // A head whose text is not a JSON object becomes one built from empty JSON instead of
            // being dropped, so the other heads keep their positions.
            data.list.data.push_back(MailHead::Create(object && object->IsObject() ? *object : Json()));
        }
        // The index is not part of the file and has to be derived from the heads just read.
        data.list.RemapId2Index();
        return data;
    } catch (const base::FormatError&) {
        return std::nullopt;
    }
}

MailBoxData LMailHelper::LoadMailBox(MailBoxType boxType)
{
    // The file name comes from the enumerator's name, so renaming an enumerator would leave its
    // saved box unfound.
    const std::string path = GetSavePath("mailbox_" + base::ToLower(base::EnumName(boxType)));
    const std::optional<std::string> text = base::File::TryReadText(path);
    if (text) {
        if (std::optional<MailBoxData> box = ParseMailBox(*text)) {
            return *box;
        }
        D::Error("Fail to deserialize file " + path + ": " + "not a mail box of this version");
    }
    return MailBoxData(boxType);
}

void LMailHelper::SaveMailBox(MailBoxType boxType, const std::optional<MailBoxData>& boxData)
{
    if (!boxData) {
        return;
    }
    const std::string path = GetSavePath("mailbox_" + base::ToLower(base::EnumName(boxType)));
    try {
        base::File::WriteText(path, MailBoxText(*boxData), base::File::Access::OwnerOnly);
    } catch (const std::exception& error) {
        D::Error("Fail to serialize object to path " + path + ": " + error.what());
    }
}

std::optional<MailData> LMailHelper::LoadMail(int64_t mailID)
{
    const std::optional<Json> mail = DeserializeObject(GetSavePath(base::Format("mail_{0}", mailID)), "mail");
    if (!mail || !mail->Get("mailID").IsInteger() || !mail->Get("data").IsString()) {
        return std::nullopt;
    }
    // The file keeps the id and the body: the head carries only the id.
    MailHead head;
    head.mailID = mail->Get("mailID").AsInt64();
    std::optional<MailModules> content;
    // Only the body is covered here: if it does not read, the caller still gets a mail with its id
    // but without content.
    try {
        content = FromBytes(mail->Get("data").AsString());
    } catch (const base::FormatError&) {
        D::Error("Fail to deserialize file mail_{0}: its body does not read", head.mailID);
    }
    return MailData::Create(std::move(head), std::move(content));
}

// Of the head only the id is written, so a mail loaded from this file has none of its other head
// fields.
void LMailHelper::SaveMail(const std::optional<MailData>& mail)
{
    if (!mail) {
        return;
    }
    const std::string data = mail->content() ? ToBytes(*mail->content()) : std::string();
    SerializeObject(Json::Object({{"mailID", mail->mailID()}, {"data", data}}), "mail",
                    GetSavePath(base::Format("mail_{0}", mail->mailID())));
}

void LMailHelper::DelMail(int64_t mailID)
{
    const std::string path = GetSavePath(base::Format("mail_{0}", mailID));
    try {
        base::File::Delete(path);
    } catch (const std::exception& error) {
        D::Error("Fail to del mail content filePath " + path + ", " + error.what());
    }
}

std::string LMailHelper::ToBytes(const IMailDataStruct& msg)
{
    return msg.Serialize().Dump();
}

// A FormatError from a malformed body passes through to the caller, as LoadMail expects.
MailModules LMailHelper::FromBytes(const std::string& contentData)
{
    MailModules modules;
    modules.DeSerialize(contentData);
    return modules;
}

// Pass false only if these characters were already requested from the font at the same size and
// style, as SetTextWithEllipsis does for the ellipsis.
int32_t LMailHelper::CalculateLengthOfText(engine::Text& text, const std::string& textContent,
                                           bool bRequestFromFontFirst)
{
    const base::Ptr<engine::Font>& font = text.GetFont();
    if (bRequestFromFontFirst) {
        font->RequestCharacters(textContent, text.FontSize(), text.Style());
    }
    int32_t width = 0;
    for (const char32_t code : base::ToUtf32(textContent)) {
        width += font->Advance(code, text.FontSize(), text.Style());
    }
    return width;
}

// Takes characters while they fit, then gives some back to make room for the ellipsis. With a
// width of 50, characters of 10 and an ellipsis of 12, "abcdef" first keeps four (40); 40 + 12 is
// too wide, so one more goes and the label shows "abc…".
bool LMailHelper::SetTextWithEllipsis(engine::Text& textComponent, const std::string& value)
{
    const auto width = static_cast<int32_t>(std::trunc(textComponent.GetRectTransform().LocalRect().width));
    const base::Ptr<engine::Font>& font = textComponent.GetFont();
    const int size = textComponent.FontSize();
    const engine::FontStyle style = textComponent.Style();
    std::string ellipsis;
    base::AppendUtf8(ellipsis, kEllipsis);
    font->RequestCharacters(value + ellipsis, size, style);
    const int32_t ellipsisWidth = CalculateLengthOfText(textComponent, ellipsis, false);

    // Characters are code points here, so that no cut falls inside one.
    const std::u32string characters = base::ToUtf32(value);
    std::vector<int32_t> advances;
    int32_t sum = 0;
    size_t kept = characters.size();
    for (size_t i = 0; i < characters.size(); ++i) {
        const int32_t advance = font->Advance(characters[i], size, style);
        // The comparison is strict, so a text exactly as wide as the label is cut as well.
        if (sum + advance < width) {
            sum += advance;
            advances.push_back(advance);
            continue;
        }
        kept = i;
        // Every character before the stop has its entry in advances, so the index is valid after
        // the decrement. In a very narrow label kept reaches 0 and the ellipsis stands alone, even
        // if it is too wide itself.
        while (kept > 0 && sum + ellipsisWidth >= width) {
            --kept;
            sum -= advances[kept];
        }
        break;
    }
    // This holds only if the loop ran to its end, since a stop leaves kept at or below an index
    // inside the text. An empty text also lands here and counts as uncut.
    if (kept >= characters.size()) {
        textComponent.SetText(value);
        return false;
    }
    std::string cut = base::ToUtf8(characters.substr(0, kept));
    cut += ellipsis;
    textComponent.SetText(cut);
    return true;
}

} // namespace ZUB::SDK::Mail
