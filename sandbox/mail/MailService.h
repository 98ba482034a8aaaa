#pragma once

#include "sandbox/Service.h"
#include "sandbox/files/SavedFile.h"
#include "sandbox/http/HttpMessages.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sandbox {

/// The mail server: each character's mails in their boxes with their flags, kept in the data folder; the mails of
/// mail groups, which a member copies once; and the announcements of new mail, status changes and group mail through
/// the chat server. An attachment is collected once. Character tokens of the account service open it.
///
/// The routes answer JSON objects, a refusal one with "error_code" and "error_msg"; PUT and DELETE answer one too.
/// What a route changes is saved before it is answered; when that fails the answer is a 503, the change is kept, and
/// saving it is tried again at each tick of the game host.
/// The routes run on the HTTP host's threads; the methods for tests may be called from any thread, and those that
/// announce from the thread that runs the chat server.
class MailService : public Service
{
public:
    static constexpr int kNoSuchMail = 6001;
    static constexpr int kBadRequest = 6002;
    /// With a 503: what the request changed is not saved yet.
    static constexpr int kNotSaved = 6000;
    /// Flags: read 1, star 2, shared 4, attachment collected 8.
    static constexpr int32_t kRead = 1;
    static constexpr int32_t kCollected = 8;

    struct Mail
    {
        int64_t Id = 0;
        int32_t Box = 4;
        int32_t Flags = 0;
        int32_t Type = 1;
        std::string GroupId;
        int64_t RelationId = 0;
        /// Seconds since 1970; the service's clock when 0 is given.
        int64_t CreateTime = 0;
        std::string From;
        std::string To;
        std::string Subject;
        std::string Brief;
        std::string Body;
        std::string Attachment;
        std::string Extdata;
        int64_t ContentId = 0;

        bool HasAttachment() const { return !Attachment.empty(); }
    };

    explicit MailService(Sandbox& sandbox);
    ~MailService() override;

    /// Puts a mail into the character's box and gives its id.
    int64_t Deliver(int32_t character, Mail mail);
    /// Tells the character's chat account of the new mails, as the mail server does when it delivers.
    void AnnounceNewMail(int32_t character, const std::vector<int64_t>& mailIds);
    /// Takes the mail away, as an expiry would; the next poll reports it lost.
    void Lose(int32_t character, int64_t mailId);
    /// What the game server does when a player takes a mail's attachment: false when there is none or it was taken.
    /// Taking it reads the mail, and the character's chat account is told of the change.
    bool CollectAttachment(int32_t character, int64_t mailId);

    /// The rooms of the character's mail groups, as "/mail/group/list" gives them; the chat server makes the
    /// character a member of each.
    void SetGroups(int32_t character, std::vector<std::string> rooms);
    /// Stores a mail of a group and announces it, with the group's id and type, to each of the members. (The chat
    /// server's rooms take messages only from their occupants, so the announcement goes to the members' accounts.)
    void DeliverToGroup(int64_t groupId, int32_t groupType, Mail mail, const std::vector<int32_t>& members);
    /// Makes the character a member of a mail group's room and announces that to it.
    void AnnounceGroupJoin(int32_t character, const std::string& room);

    std::vector<Mail> Mails(int32_t character) const;

private:
    struct Box;
    struct Group
    {
        int64_t Id = 0;
        std::vector<Mail> Mails;
    };

    Response Info(const Request& request) const;
    Response Ids(const Request& request);
    Response Briefs(const Request& request);
    Response Status(const Request& request);
    Response Content(const Request& request);
    Response Polling(const Request& request);
    Response GroupList(const Request& request);
    Response Read(const Request& request);
    Response ReadList(const Request& request);
    Response Move(const Request& request);
    Response Delete(const Request& request);
    Response DeleteBox(const Request& request);
    Response Send(const Request& request);
    Response Copy(const Request& request);

    /// The character's box, or none for a request without a valid character token.
    Box* BoxOf(const Request& request);
    Box& BoxOf(int32_t character);
    int64_t Store(Box& box, Mail mail);
    void Announce(int32_t character, const std::string& type, const std::string& fields);
    void Load();
    void Save();

    Sandbox& m_Sandbox;
    std::unique_ptr<SavedFile> m_File;
    std::map<int32_t, std::unique_ptr<Box>> m_Boxes;
    std::map<int64_t, Group> m_Groups;
    /// The limit of a batch that the polls hand out.
    static constexpr int kPullLimit = 100;
};

} // namespace sandbox
