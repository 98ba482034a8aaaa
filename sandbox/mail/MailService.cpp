/*
 * Keeps the mailboxes of characters and the mails of groups in memory, writes them whole to
 * mail.json after a change, and serves them over HTTP. Route handlers find the caller's box by the
 * character token and work on it directly, since the host runs one handler at a time; the methods
 * for other code reach the same boxes inside HttpHost::Run. Their chat announcements follow once
 * that step has ended, while Polling tells a client that asks of new, copied and lost mails. A
 * group's mail is held once, and a member's box gets its copy when the member requests it.
 */
#include "sandbox/mail/MailService.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/chat/ChatService.h"
#include "sandbox/files/SavedRoutes.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/time/ServerClock.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace sandbox {

// What is kept for one character. All of it is saved, so news that no poll has reported yet
// outlives a restart.
struct MailService::Box
{
    // In order of arrival. A mail's own Box number says which folder it lies in, so a move changes
    // that number and not its place here.
    std::vector<Mail> Mails;
    // The chat rooms of the character's mail groups, as SetGroups last gave them.
    std::vector<std::string> Rooms;
    /// Mails taken away since the last poll.
    std::vector<int64_t> Lost;
    /// Group mails copied in since the last poll.
    std::vector<int64_t> Copied;
    /// The group mails already copied, by their group and index, so that each is copied once.
    std::set<std::pair<int64_t, size_t>> Taken;
};

namespace {

Response Unauthorised()
{
    // Response::Code puts 401 into the body only and leaves the HTTP status at 200, so the status
    // is set separately.
    Response response = Response::Code(401, "the character token is not valid");
    response.Status = 401;
    return response;
}

// Reads a comma-separated list and drops the pieces that are no number: "12, x,,15" gives 12 and
// 15. Order and duplicates are kept, so a caller that looks up each id in turn answers a repeated
// one twice.
std::vector<int64_t> IdsOf(const std::string& text)
{
    std::vector<int64_t> ids;
    for (const std::string& piece : Split(text, ',', SplitOptions::RemoveEmpty)) {
        if (const std::optional<int64_t> id = TryParse<int64_t>(Trim(piece))) {
            ids.push_back(*id);
        }
    }
    return ids;
}

// The mail without its body, attachment and extdata, which a client fetches through Content.
// MailOf reads the same keys back from the saved file, so a key renamed here must be renamed there
// too.
Json BriefOf(const MailService::Mail& mail)
{
    return Json::Object(
        {{"brief", mail.Brief},
         {"has_attachment", mail.HasAttachment() ? 2 : 1},
         {"mail_content_id", mail.ContentId},
         {"base",
          Json::Object({{"nmid", mail.Id},
                        {"flags", mail.Flags},
                        {"type", mail.Type},
                        {"box_id", mail.Box},
                        {"group_id", mail.GroupId},
                        {"relation_id", mail.RelationId},
                        {"create_time", mail.CreateTime},
                        {"head", Json::Object({{"from", mail.From}, {"to", mail.To}, {"subject", mail.Subject}})}})}});
}

// The full form that Save writes: the brief and the three fields that the brief leaves out.
Json MailJson(const MailService::Mail& mail)
{
    Json json = BriefOf(mail);
    json.Set("body", mail.Body).Set("attr", mail.Attachment).Set("extdata", mail.Extdata);
    return json;
}

// The inverse of MailJson, used both for the saved file and for the mail in a payload that a
// client sends. Numbers fall back to 0. The id it reads is not final: Load passes it through the
// id counter, and Store gives a new one.
MailService::Mail MailOf(const Json& json)
{
    const Json& base = json.Get("base");
    const Json& head = base.Get("head");
    return {.Id = base.Get("nmid").Int64Or(0),
            .Box = base.Get("box_id").IntOr(0),
            .Flags = base.Get("flags").IntOr(0),
            .Type = base.Get("type").IntOr(0),
            .GroupId = base.Get("group_id").Text(),
            .RelationId = base.Get("relation_id").Int64Or(0),
            .CreateTime = base.Get("create_time").Int64Or(0),
            .From = head.Get("from").Text(),
            .To = head.Get("to").Text(),
            .Subject = head.Get("subject").Text(),
            .Brief = json.Get("brief").Text(),
            .Body = json.Get("body").Text(),
            .Attachment = json.Get("attr").Text(),
            .Extdata = json.Get("extdata").Text(),
            .ContentId = json.Get("mail_content_id").Int64Or(0)};
}

// The chat address of a character: for 42 it is "gateway2|q7|42@" and the chat domain.
std::string Jid(int32_t character)
{
    return "gateway2|q7|" + std::to_string(character) + "@" + ChatService::Domain;
}

/// The body of a chat message that carries a mail announcement.
std::string Announcement(const std::string& type, Json fields)
{
    // The payload type stands both within the fields and in the envelope around them. The fields
    // come by value, so the caller's object stays as it was.
    fields.Set("message_type", type).Set("payloadTypeInString", "mail").Set("payloadTypeInEnum", 5);
    return Json::Object({{"payloadTypeInString", "mail"},
                         {"payloadTypeInEnum", 5},
                         {"meta", ""},
                         {"mailAnnouncePayloadValue", fields}})
        .Dump();
}

} // namespace

MailService::MailService(Sandbox& sandbox) : m_Sandbox(sandbox)
{
    // Must come first: Load creates m_File, which the next step dereferences and the routes use.
    Load();
    HttpHost& http = sandbox.Http();
    // What a route changes is in the file before its answer; when the disk refuses, the answer is a 503 and the
    // change is saved at the next tick that the disk takes it.
    RetryAtEachTick(sandbox, *m_File);
    const auto route = [&](const char* method, const char* path, Response (MailService::*handler)(const Request&)) {
        http.Route(method, path,
                   AnswerOnceSaved([this] { return m_File->Retry(); }, kNotSaved, "the mails cannot be saved",
                                   [this, handler](const Request& request) { return (this->*handler)(request); }));
    };
    // Registered without the wrapper, because Info neither reads nor changes a mail and its answer
    // need not depend on the file.
    http.Get("/info", [this](const Request& request) { return Info(request); });
    route("GET", "/mail/nmid", &MailService::Ids);
    route("GET", "/mail/brief", &MailService::Briefs);
    route("GET", "/mail/status", &MailService::Status);
    route("GET", "/mail/content", &MailService::Content);
    route("GET", "/mail/polling", &MailService::Polling);
    route("GET", "/mail/group/list", &MailService::GroupList);
    route("PUT", "/mail/read", &MailService::Read);
    route("PUT", "/mail/read/mark", &MailService::ReadList);
    route("PUT", "/mail/move", &MailService::Move);
    route("DELETE", "/mail", &MailService::Delete);
    route("DELETE", "/mail/box", &MailService::DeleteBox);
    route("POST", "/new/mail", &MailService::Send);
    route("PUT", "/mail/copy", &MailService::Copy);
}

// Defaulted here, where Box is a complete type, because the boxes are held by unique_ptr and
// destroying them needs the definition.
MailService::~MailService() = default;

// Gives the character's box and creates an empty one at first use. The box lives on the heap, so
// the reference stays good when m_Boxes takes in more characters.
MailService::Box& MailService::BoxOf(int32_t character)
{
    std::unique_ptr<Box>& box = m_Boxes[character];
    if (!box) {
        box = std::make_unique<Box>();
    }
    return *box;
}

// Null when the request's token belongs to no character; each handler then answers with
// Unauthorised. A known character gets a box by asking, even before any mail has come.
MailService::Box* MailService::BoxOf(const Request& request)
{
    const auto character = m_Sandbox.Get<AccountService>().CharacterOf(request);
    return character ? &BoxOf(character->second) : nullptr;
}

// Gives the mail its identity and appends it, without saving: the caller calls Save once, after
// its last mail. It must run in a handler or inside HttpHost::Run, as the box and the counter are
// shared.
int64_t MailService::Store(Box& box, Mail mail)
{
    mail.Id = m_Sandbox.Ids(IdKind::Mail).Next();
    // Content asks for both numbers, so a mail stored with id 42 is read with mail_content_id 420.
    mail.ContentId = mail.Id * 10;
    // 0 means that no time was given. A time that the caller has set is kept.
    if (mail.CreateTime == 0) {
        // Mails delivered within one second still keep their order.
        mail.CreateTime = m_Sandbox.Time().UnixSeconds() * 1000 + (mail.Id % 1000);
    }
    const int64_t id = mail.Id;
    box.Mails.push_back(std::move(mail));
    return id;
}

int64_t MailService::Deliver(int32_t character, Mail mail)
{
    int64_t id = 0;
    // Handlers run on the server's threads, so code outside them changes a box only while none of
    // them runs. The new id is carried out through the captured variable.
    m_Sandbox.Http().Run([&] {
        id = Store(BoxOf(character), std::move(mail));
        Save();
    });
    return id;
}

void MailService::Announce(int32_t character, const std::string& type, const std::string& fields)
{
    ChatService& chat = m_Sandbox.Get<ChatService>();
    // Without a running chat server the announcement is dropped, not queued. The mail is in its
    // box all the same, and the client finds it by polling.
    if (chat.IsRunning()) {
        chat.Announce(Jid(character), Announcement(type, Json::Parse(fields)));
    }
}

// Call it after Deliver, with the ids that Deliver returned: each mail is looked up for its box
// number, and an id that is not in the character's box is left out. The list follows the order of
// the box, not that of mailIds.
void MailService::AnnounceNewMail(int32_t character, const std::vector<int64_t>& mailIds)
{
    Json mails = Json::Array();
    m_Sandbox.Http().Run([&] {
        for (const Mail& mail : BoxOf(character).Mails) {
            if (std::ranges::find(mailIds, mail.Id) != mailIds.end()) {
                mails.Add(Json::Object({{"nmid", mail.Id}, {"box_id", mail.Box}}));
            }
        }
    });
    Announce(character, "NewMailToUser", Json::Object({{"new_mails", mails}}).Dump());
}

// Takes a mail away from the server's side. The id goes into Lost so that the next poll can tell
// the client, which otherwise would go on showing the mail. An id that is not in the box changes
// nothing and is not reported.
void MailService::Lose(int32_t character, int64_t mailId)
{
    m_Sandbox.Http().Run([&] {
        Box& box = BoxOf(character);
        if (std::erase_if(box.Mails, [mailId](const Mail& mail) { return mail.Id == mailId; }) > 0) {
            box.Lost.push_back(mailId);
            Save();
        }
    });
}

// Returns true for the first collection only, so a caller can hand out the attachment on true
// without giving it twice. An unknown mail, one without an attachment and one already collected
// all give false and send no announcement.
bool MailService::CollectAttachment(int32_t character, int64_t mailId)
{
    bool isCollected = false;
    int32_t flags = 0;
    m_Sandbox.Http().Run([&] {
        for (Mail& mail : BoxOf(character).Mails) {
            if (mail.Id == mailId && mail.HasAttachment() && (mail.Flags & kCollected) == 0) {
                // Collecting also marks the mail as read, so DeleteBox no longer keeps it back
                // when asked to reserve unread or uncollected mails.
                mail.Flags |= kCollected | kRead;
                flags = mail.Flags;
                isCollected = true;
                Save();
            }
        }
    });
    if (isCollected) {
        Announce(
            character, "MailStatusChange",
            Json::Object({{"status_change_mails", Json::Array({Json::Object({{"nmid", mailId}, {"flags", flags}})})}})
                .Dump());
    }
    return isCollected;
}

void MailService::SetGroups(int32_t character, std::vector<std::string> rooms)
{
    // A mail group's room is open to its members only, and the chat server has it before the list names it.
    for (const std::string& room : rooms) {
        m_Sandbox.Get<ChatService>().MakeRoom(room, {Jid(character)});
    }
    m_Sandbox.Http().Run([&] {
        // Replaces the whole list, so a room missing from the new one is gone. The move has to
        // follow the loop above, which still reads the names.
        BoxOf(character).Rooms = std::move(rooms);
        Save();
    });
}

// Keeps a single copy under the group and tells the members to fetch it. No box changes here: a
// member who never calls Copy never has the mail in the box.
void MailService::DeliverToGroup(int64_t groupId, int32_t groupType, Mail mail, const std::vector<int32_t>& members)
{
    m_Sandbox.Http().Run([&] {
        Group& group = m_Groups[groupId];
        group.Id = groupId;
        // Mails are only ever appended to a group. Each box remembers the indices it has copied,
        // so removing or reordering entries would make members miss a mail or copy another one
        // twice.
        group.Mails.push_back(std::move(mail));
        Save();
    });
    const std::string fields =
        Json::Object({{"need_copy_mail_group_id", groupId}, {"need_copy_mail_group_type", groupType}}).Dump();
    for (const int32_t member : members) {
        Announce(member, "NewMailToGroup", fields);
    }
}

void MailService::AnnounceGroupJoin(int32_t character, const std::string& room)
{
    // The room is made before the announcement names it, so that the client can enter it at once.
    // The character's Rooms stay as they are; SetGroups changes those.
    m_Sandbox.Get<ChatService>().MakeRoom(room, {Jid(character)});
    Announce(character, "MailGroupMemberAdd", Json::Object({{"present_mail_group_jid", room}}).Dump());
}

std::vector<MailService::Mail> MailService::Mails(int32_t character) const
{
    std::vector<Mail> mails;
    m_Sandbox.Http().Run([&] {
        // Looks the box up instead of calling BoxOf, so that reading the mails of a character
        // without a box does not create one. The caller gets a copy, which later requests do not
        // change.
        if (const auto found = m_Boxes.find(character); found != m_Boxes.end()) {
            mails = found->second->Mails;
        }
    });
    return mails;
}

Response MailService::Info(const Request& request) const
{
    if (!m_Sandbox.Get<AccountService>().CharacterOf(request)) {
        return Unauthorised();
    }
    return Response::Of(Json::Object({{"service", "mail"}, {"version", 1}}));
}

Response MailService::Ids(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    Json ids = Json::Array();
    for (const Mail& mail : box->Mails) {
        ids.Add(mail.Id);
    }
    return Response::Of(Json::Object({{"nmids", ids}}));
}

// Answers in the order of the ids asked for, and leaves out those that are not in the caller's own
// box. Status does the same.
Response MailService::Briefs(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    Json info = Json::Array();
    for (const int64_t id : IdsOf(request.Param("nmids"))) {
        for (const Mail& mail : box->Mails) {
            if (mail.Id == id) {
                info.Add(BriefOf(mail));
            }
        }
    }
    return Response::Of(Json::Object({{"info", info}}));
}

Response MailService::Status(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    Json status = Json::Array();
    for (const int64_t id : IdsOf(request.Param("nmids"))) {
        for (const Mail& mail : box->Mails) {
            if (mail.Id == id) {
                status.Add(Json::Object({{"nmid", mail.Id}, {"flags", mail.Flags}}));
            }
        }
    }
    return Response::Of(Json::Object({{"mail_status", status}}));
}

Response MailService::Content(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    const int64_t id = ParseOr<int64_t>(request.Param("nmid"), 0);
    const int64_t content = ParseOr<int64_t>(request.Param("mail_content_id"), 0);
    for (const Mail& mail : box->Mails) {
        // Both numbers must belong to the same mail. One that is absent or unreadable counts as 0.
        if (mail.Id == id && mail.ContentId == content) {
            return Response::Of(
                Json::Object({{"body", mail.Body}, {"attr", mail.Attachment}, {"extdata", mail.Extdata}}));
        }
    }
    return Response::Code(kNoSuchMail, "no such mail");
}

// Tells what has changed since the mail with the id latest_nmid. With mails 7, 8 and 9, of which 9
// was just copied from a group, a poll with 7 gives 8 as new and 9 as copied. The same poll again
// gives 8 and 9 as new and none as copied.
Response MailService::Polling(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    const int64_t latest = ParseOr<int64_t>(request.Param("latest_nmid"), 0);
    Json fresh = Json::Array();
    for (const Mail& mail : box->Mails) {
        // A copied mail has a fresh id too, and without this check one poll would report it under
        // both lists.
        const bool isCopied = std::ranges::find(box->Copied, mail.Id) != box->Copied.end();
        if (mail.Id > latest && !isCopied) {
            fresh.Add(mail.Id);
        }
    }
    // The exchanges empty both lists while the answer is built, so fresh has to be worked out
    // before. The save after it keeps a restart from reporting them again.
    Json answer = Json::Object({{"new_nmids", fresh},
                                {"copied_nmids", Json::ArrayOf(std::exchange(box->Copied, {}))},
                                {"lost_nmids", Json::ArrayOf(std::exchange(box->Lost, {}))},
                                {"mail_brief_pull_limit", kPullLimit}});
    Save();
    return Response::Of(answer);
}

Response MailService::GroupList(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    return Response::Of(Json::Object({{"mail_group_list", Json::ArrayOf(box->Rooms)}}));
}

Response MailService::Read(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    const int64_t id = ParseOr<int64_t>(request.Param("nmid"), 0);
    // Anything but exactly "false" marks the mail as read, and so does a request without the
    // parameter.
    const bool markRead = request.Param("mark_read") != "false";
    for (Mail& mail : box->Mails) {
        if (mail.Id == id) {
            mail.Flags = markRead ? (mail.Flags | kRead) : (mail.Flags & ~kRead);
            Save();
            return Response::Of(Json::Object({{"nmid", id}, {"flags", mail.Flags}}));
        }
    }
    return Response::Code(kNoSuchMail, "no such mail");
}

Response MailService::ReadList(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    Json read = Json::Array();
    for (const int64_t id : IdsOf(request.Param("nmid_list"))) {
        for (Mail& mail : box->Mails) {
            if (mail.Id == id) {
                mail.Flags |= kRead;
                // Lists each id found, including mails that were read before. Ids that are not in
                // the box are missing from the answer.
                read.Add(id);
            }
        }
    }
    Save();
    return Response::Of(Json::Object({{"nmid_list", read}}));
}

// Moves all the listed mails or none. Refusals come as "success": false with a reason, not as an
// error code.
Response MailService::Move(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    const std::vector<int64_t> ids = IdsOf(request.Param("nmid_list"));
    const std::optional<int32_t> target = TryParse<int32_t>(request.Param("box_id"));
    if (ids.empty() || !target || *target <= 0) {
        return Response::Of(Json::Object({{"success", false}, {"reason", "no mails or no box"}}));
    }
    // All ids are checked before the first change: with 5 in the box and 99 not, a request for
    // "5,99" leaves 5 where it is.
    for (const int64_t id : ids) {
        if (std::ranges::find(box->Mails, id, &Mail::Id) == box->Mails.end()) {
            return Response::Of(Json::Object({{"success", false}, {"reason", "no such mail"}}));
        }
    }
    for (Mail& mail : box->Mails) {
        if (std::ranges::find(ids, mail.Id) != ids.end()) {
            mail.Box = *target;
        }
    }
    Save();
    return Response::Of(Json::Object({{"success", true}, {"reason", ""}}));
}

Response MailService::Delete(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    const std::vector<int64_t> ids = IdsOf(request.Param("nmid_list"));
    Json deleted = Json::Array();
    // The predicate also records what it removes. It is applied once to each mail, so an id that
    // the request repeats is still answered once. These ids do not go into Lost, since the client
    // learns of them from this answer.
    std::erase_if(box->Mails, [&](const Mail& mail) {
        const bool isListed = std::ranges::find(ids, mail.Id) != ids.end();
        if (isListed) {
            deleted.Add(mail.Id);
        }
        return isListed;
    });
    Save();
    return Response::Of(Json::Object({{"id_list", deleted}}));
}

Response MailService::DeleteBox(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    const std::optional<int32_t> target = TryParse<int32_t>(request.Param("box_id"));
    if (!target) {
        return Response::Code(kBadRequest, "no box");
    }
    const bool reserve = ToLower(request.Param("reserve_unread_or_attachment_unfetched")) == "true";
    Json deleted = Json::Array();
    std::erase_if(box->Mails, [&](const Mail& mail) {
        // With reserve set, a read mail whose attachment has not been collected stays, as does an
        // unread one; a read mail with nothing left to collect goes. Without it the whole box is
        // emptied.
        const bool isKept =
            reserve && ((mail.Flags & kRead) == 0 || (mail.HasAttachment() && (mail.Flags & kCollected) == 0));
        const bool isDeleted = mail.Box == *target && !isKept;
        if (isDeleted) {
            deleted.Add(mail.Id);
        }
        return isDeleted;
    });
    Save();
    return Response::Of(Json::Object({{"id_list", deleted}}));
}

// Stores a separate mail for each receiver that is a known character, and answers with the new
// ids. Receivers that are passed over leave no entry, so a list shorter than the receivers, or
// empty, is still a success. Nothing is announced; the receivers find the mail by polling.
Response MailService::Send(const Request& request)
{
    if (!BoxOf(request)) {
        return Unauthorised();
    }
    const std::optional<Json> payload = Json::TryParse(request.Param("payload"));
    if (!payload || !payload->Get("receivers").IsArray() || !payload->Get("mail").IsObject()) {
        return Response::Code(kBadRequest, "the payload is no mail");
    }
    Mail mail = MailOf(payload->Get("mail"));
    // Cleared so that Store sets the time from the server's clock, whatever the payload states.
    mail.CreateTime = 0;
    Json sent = Json::Array();
    for (const Json& receiver : payload->Get("receivers").Items()) {
        // Only players have boxes here; a mail to an alliance, or to an id that is no character's, reaches nobody.
        // A box of its own would hold that id, and a new character's count would start above it.
        const int32_t character = receiver.Get("id").IntOr(0);
        if (receiver.Get("type").IntOr(0) == 1 && character >= 1 &&
            (m_Boxes.contains(character) || m_Sandbox.Get<AccountService>().IsCharacter(character))) {
            sent.Add(Store(BoxOf(character), mail));
        }
    }
    Save();
    return Response::Of(Json::Object({{"nmid_list", sent}}));
}

// Copies into the caller's box the group's mails that it has not had yet. If indices 0 and 1 of
// three are taken, only index 2 is copied, and a repeated call answers with an empty list.
Response MailService::Copy(const Request& request)
{
    Box* box = BoxOf(request);
    if (!box) {
        return Unauthorised();
    }
    const std::optional<int64_t> groupId = TryParse<int64_t>(request.Param("from_actual_id"));
    const auto group = groupId ? m_Groups.find(*groupId) : m_Groups.end();
    if (group == m_Groups.end()) {
        return Response::Code(kNoSuchMail, "no such group");
    }
    Json copied = Json::Array();
    for (size_t i = 0; i < group->second.Mails.size(); ++i) {
        // The insertion is both test and record: it succeeds only for a pair that is not in the
        // set. Deleting the copy later leaves the pair in place, so the mail does not come back.
        if (box->Taken.insert({group->first, i}).second) {
            const int64_t id = Store(*box, group->second.Mails[i]);
            // Noted so that the next poll lists it as copied and not as new.
            box->Copied.push_back(id);
            copied.Add(id);
        }
    }
    Save();
    return Response::Of(Json::Object({{"nmid_list", copied}}));
}

// Rebuilds the boxes and groups from mail.json, and brings the id counters up to what the file
// holds. A missing file is a fresh start, a damaged one an error.
void MailService::Load()
{
    const std::string path = Path::Combine(m_Sandbox.DataFolder(), "mail.json");
    const std::optional<std::string> text = File::TryReadText(path);
    // Created before the early return, because Save needs it on a fresh start as well.
    m_File = std::make_unique<SavedFile>(path, text.value_or(""));
    if (!text) {
        return;
    }
    const std::optional<Json> json = Json::TryParse(*text);
    // Gone on, the first save would write over every mail, and the next mails would take the ids of those that the
    // clients keep in their caches. So the start stops, as on damaged accounts.
    if (!json || !json->IsObject()) {
        throw std::runtime_error(
            Format("The mails in {0} are damaged, so the sandbox does not start. Mend the file, or "
                   "move it away to start with no mail",
                   path));
    }
    // A new mail is none of those that the boxes and the groups hold or have held, and a new character has no box.
    IdCounter& mailIds = m_Sandbox.Ids(IdKind::Mail);
    // The highest id may belong to a mail deleted since, which no list below shows, so the counter
    // itself is saved and restored.
    mailIds.HoldCounter(json->Get("last_id"), path, "last_id");
    const auto readMails = [&](const Json& mails, const std::string& at, std::vector<Mail>& into) {
        for (size_t i = 0; i < mails.Items().size(); ++i) {
            const Json& mail = mails.Items()[i];
            into.push_back(MailOf(mail));
            // Replaces the id that MailOf read with the one that went through the counter. The
            // text names the place in the file, such as "boxes[0].mails[2].base.nmid".
            into.back().Id = mailIds.HoldId(mail.Get("base").Get("nmid"), path, Format("{0}[{1}].base.nmid", at, i));
        }
    };
    const auto readIds = [&](const Json& ids, const std::string& at, std::vector<int64_t>& into) {
        for (size_t i = 0; i < ids.Items().size(); ++i) {
            into.push_back(mailIds.HoldId(ids.Items()[i], path, Format("{0}[{1}]", at, i)));
        }
    };
    const JsonArray& boxes = json->Get("boxes").Items();
    for (size_t b = 0; b < boxes.size(); ++b) {
        const Json& entry = boxes[b];
        const std::string at = Format("boxes[{0}]", b);
        Box& box = BoxOf(static_cast<int32_t>(
            m_Sandbox.Ids(IdKind::Character).HoldId(entry.Get("character"), path, at + ".character")));
        readMails(entry.Get("mails"), at + ".mails", box.Mails);
        for (const Json& room : entry.Get("rooms").Items()) {
            box.Rooms.push_back(room.Text());
        }
        // Ids in these lists count as used too, so that a new mail does not get the id of one that
        // a client is yet to be told is lost.
        readIds(entry.Get("lost"), at + ".lost", box.Lost);
        readIds(entry.Get("copied"), at + ".copied", box.Copied);
        for (const Json& taken : entry.Get("taken").Items()) {
            box.Taken.insert({taken.Get("group").Int64Or(0), static_cast<size_t>(taken.Get("index").Int64Or(0))});
        }
    }
    const JsonArray& groups = json->Get("groups").Items();
    for (size_t g = 0; g < groups.size(); ++g) {
        const Json& entry = groups[g];
        Group& group = m_Groups[entry.Get("id").Int64Or(0)];
        group.Id = entry.Get("id").Int64Or(0);
        readMails(entry.Get("mails"), Format("groups[{0}].mails", g), group.Mails);
    }
}

// Writes the complete state each time, so its cost grows with the number of mails, and loops call
// it after their last change. Call it from a handler or inside HttpHost::Run, so that nothing
// changes the boxes meanwhile. Load reads the same keys, and a field added to Box or Group needs a
// line in both.
void MailService::Save()
{
    Json boxes = Json::Array();
    for (const auto& [character, box] : m_Boxes) {
        Json mails = Json::Array();
        for (const Mail& mail : box->Mails) {
            mails.Add(MailJson(mail));
        }
        Json taken = Json::Array();
        for (const auto& [group, index] : box->Taken) {
            taken.Add(Json::Object({{"group", group}, {"index", index}}));
        }
        boxes.Add(Json::Object({{"character", character},
                                {"mails", mails},
                                {"rooms", Json::ArrayOf(box->Rooms)},
                                {"lost", Json::ArrayOf(box->Lost)},
                                {"copied", Json::ArrayOf(box->Copied)},
                                {"taken", taken}}));
    }
    Json groups = Json::Array();
    for (const auto& [id, group] : m_Groups) {
        Json mails = Json::Array();
        for (const Mail& mail : group.Mails) {
            mails.Add(MailJson(mail));
        }
        groups.Add(Json::Object({{"id", id}, {"mails", mails}}));
    }
    m_File->Write(
        Json::Object({{"last_id", m_Sandbox.Ids(IdKind::Mail).Last()}, {"boxes", boxes}, {"groups", groups}}).Dump());
}

} // namespace sandbox
