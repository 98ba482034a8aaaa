/*
 * Builds XMPP iq stanzas for two separate ways of keeping private-chat lists, and reads their
 * answers. The privacy list goes through SendIq with a fixed id for each kind of request;
 * OnPrivacyAnswer sorts the answers by that id, reports to InternalChatHandler and may send the
 * activation as a next step, sharing _isActiveBlackList and _currentCharacterList between steps.
 * The contact, blacklist and session requests are coroutines instead: they build a stanza with
 * PrivateRequest, await AskIq and let IdsReply, ChangeReply or ClearReply make a Reply of the
 * answer. The upload of local sessions stands apart, as its outcome goes to the log and
 * mSessionListUploaded rather than to a caller.
 */
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "engine/tasks/CompletionSource.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/InternalChatHandler.h"

#include <stdexcept>

// The blacklist as a privacy list, and the server's own private-chat requests: contacts, blacklist, sessions.

namespace ZUB::Chat {
namespace {

constexpr std::string_view kClient = "jabber:client";
// Passed on as kPrivacy.data() where a C string is wanted. That works because the view covers a
// whole literal and so ends in a null; a view cut out of a longer text would not do.
constexpr std::string_view kPrivacy = "jabber:iq:privacy";
constexpr std::string_view kStanzaErrors = "urn:ietf:params:xml:ns:xmpp-stanzas";
constexpr const char* kNotLoggedIn = "NOT login chat sdk?";
constexpr const char* kInvalid = "Xmpp iq invalid.";

using Ids = std::vector<std::string>;

// For game "7" and character "42" this gives "gateway2|7|42@" and the chat domain. OnPrivacyAnswer
// takes the id out again by cutting at '@' and splitting at '|', so neither id may hold one of
// these two characters, and the order of the parts must stay the same in both places.
std::string CharacterJid(const std::string& gameId, const std::string& characterId)
{
    return "gateway2|" + gameId + "|" + characterId + "@" + QEL::ClientSettings::Current().ChatDomain;
}

/// The words of a standard error answer, when the answer is one.
std::optional<std::string> StandardError(const Xmpp::Element& answer)
{
    if (answer.Attribute("type") != "error") {
        return std::nullopt;
    }
    const Xmpp::Element* error = answer.Child("error", kClient);
    const std::string text = error ? error->ChildText("text", kStanzaErrors) : "";
    if (!text.empty()) {
        return text;
    }
    // Without a text the condition's element name has to do: an error holding a "forbidden" child
    // gives "forbidden". An answer of type error thus always yields a value, and ChangeReply can
    // tell a refusal by the optional alone.
    return error && !error->Children.empty() ? error->Children.front().Name : "the server refused the request";
}

/// The text of the answer's child in the request's namespace.
const Xmpp::Element* ChildOf(const std::optional<Xmpp::Element>& answer, std::string_view name, std::string_view ns)
{
    // Gives the element itself, not its text. The pointer leads into the answer and is good only
    // while that answer lives; null stands both for no answer and for an answer without such a
    // child.
    return answer ? answer->Child(name, ns) : nullptr;
}

/// What an answer says of its failure: the text of its error child in the request's namespace, else the words of a
/// standard error; for no answer at all, that it is invalid. Blank where the request succeeded.
std::string FailureOf(const std::optional<Xmpp::Element>& answer, std::string_view ns)
{
    const Xmpp::Element* error = ChildOf(answer, "error", ns);
    std::string message = error ? error->Text : (answer ? "" : kInvalid);
    // A blank error child does not settle the matter; the standard error is asked next. If the
    // answer is not of type error either, the message stays blank, which callers read as success.
    if (IsBlank(message) && answer) {
        message = StandardError(*answer).value_or("");
    }
    return message;
}

// Makes a Reply of the answer to a list request. The ids are the texts of the result element's
// children, whatever those are called: children with the texts "a", " " and "b" give {"a", "b"}.
// An answer with no result element is a success with an empty list.
Reply<Ids> IdsReply(const std::optional<Xmpp::Element>& answer, std::string_view ns)
{
    if (const std::string message = FailureOf(answer, ns); !IsBlank(message)) {
        // Replied tells the two kinds of failure apart: true when the server answered and refused,
        // false when there was no answer at all.
        return {.Replied = answer.has_value(), .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = message};
    }
    Reply<Ids> reply{.Replied = true, .ErrorCode = Codes::CODE_SUCCEED, .ErrorMsg = ""};
    if (const Xmpp::Element* result = ChildOf(answer, "result", ns)) {
        for (const Xmpp::Element& item : result->Children) {
            if (!IsBlank(item.Text)) {
                reply.Data.push_back(item.Text);
            }
        }
    }
    return reply;
}

/// An error element: its "info" and its "error_users".
std::pair<std::string, Ids> ParseError(const Xmpp::Element& error)
{
    // Stands unless an "info" child replaces it, so an error of unknown shape still shows its
    // whole XML to whoever reads the message.
    std::string message = "Unknown error." + error.ToXml(error.Namespace);
    Ids users;
    for (const Xmpp::Element& child : error.Children) {
        if (child.Name == "info") {
            message = child.Text;
        } else if (child.Name == "error_users") {
            // "a,b" becomes the two ids "a" and "b". ChangeReply hands them on as Data, so that
            // the caller learns which users the error names.
            users = Split(child.Text, ',');
        }
    }
    return {message, users};
}

// Reads the answer to an add or a delete. On failure Data holds the users named by the server's
// own error; on success it is empty and ErrorMsg carries the text of the answer's child. A filled
// ErrorMsg is therefore no sign of failure; ErrorCode decides.
Reply<Ids> ChangeReply(const std::optional<Xmpp::Element>& answer, std::string_view child, std::string_view ns)
{
    if (!answer) {
        return {.Replied = false, .ErrorCode = Codes::CODE_FAIL};
    }
    // Asked before the standard error because this one can name users. An answer that carries both
    // would otherwise lose them.
    if (const Xmpp::Element* error = answer->Child("error", ns)) {
        auto [message, users] = ParseError(*error);
        return {.Replied = true, .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = message, .Data = users};
    }
    if (const std::optional<std::string> refused = StandardError(*answer)) {
        return {.Replied = true, .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = *refused};
    }
    return {.Replied = true, .ErrorCode = Codes::CODE_SUCCEED, .ErrorMsg = answer->ChildText(child, ns)};
}

Reply<std::string> ClearReply(const std::optional<Xmpp::Element>& answer, std::string_view ns)
{
    if (const std::string message = FailureOf(answer, ns); !IsBlank(message)) {
        return {.Replied = answer.has_value(), .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = message};
    }
    // The answer can be read without a test here: for a missing one FailureOf gives a message that
    // is not blank, and the branch above has returned.
    return {.Replied = true, .ErrorCode = Codes::CODE_SUCCEED, .ErrorMsg = answer->ChildText("clear", ns)};
}

// Adds one "user" child for each id, in the order given. Blank and repeated ids are passed on as
// they are.
void AddUsers(Xmpp::Element& parent, const Ids& users)
{
    for (const std::string& user : users) {
        parent.AddText("user", user);
    }
}

} // namespace

// Makes the iq that the requests here start from: sent from the player's own account, with exactly
// one child. Callers reach that child through Children.front() to fill it, so nothing may be added
// ahead of it. The id is a constant for each kind of request, not one for each call.
Xmpp::Element ChatImplement::PrivateRequest(const char* type, const char* id, const char* child, const char* ns) const
{
    Xmpp::Element iq("iq", std::string(kClient));
    iq.SetAttribute("type", type).SetAttribute("id", id).SetAttribute("from", GetChatAccount());
    iq.Add(child, ns);
    return iq;
}

// Turns the callback of SendIq into a task that can be awaited. With an answer the task yields the
// stanza, even when it is a refusal; reading that is left to the reply functions.
Task<std::optional<Xmpp::Element>> ChatImplement::AskIq(Xmpp::Element iq)
{
    // The callback takes a copy of this source and may run long after this method has returned.
    // Copy and original must share one state, or the task handed out below would never end.
    const CompletionSource<std::optional<Xmpp::Element>> answer;
    SendIq(std::move(iq), [answer](std::optional<Xmpp::Element> stanza, const std::string& error) {
        if (stanza) {
            answer.TrySetResult(std::move(stanza));
        } else {
            // A request that gets no answer ends in an exception holding the reason, which
            // co_await throws again in the awaiting coroutine. The request methods here do not
            // catch it, so their callers must expect it beside a Reply with Replied set to false.
            answer.TrySetException(std::make_exception_ptr(std::runtime_error(error)));
        }
    });
    return answer.GetTask();
}

// Privacy list.

void ChatImplement::GetBlackListAsync()
{
    // First step of switching the list on. It asks for the names of the lists; OnPrivacyAnswer
    // then reports at once if there is no list or one is already active, and otherwise goes on
    // with ActiveBlackListAsync.
    Xmpp::Element iq = PrivateRequest("get", "getAllblacklist", "query", kPrivacy.data());
    // The callback holds a bare this, as do the others of the privacy list, so the object has to
    // outlive the requests it has sent.
    SendIq(iq, [this](std::optional<Xmpp::Element> answer, const std::string& error) {
        OnPrivacyAnswer("getAllblacklist", answer, error);
    });
}

void ChatImplement::ActiveBlackListAsync()
{
    Xmpp::Element iq = PrivateRequest("set", "activeblacklist", "query", kPrivacy.data());
    // Names the list the server is to apply to this session. The name must be the one under which
    // AddBlacklist stores the list and GetBlackListItemAsync reads it.
    iq.Children.front().Add("active").SetAttribute("name", "mutelist");
    SendIq(iq, [this](std::optional<Xmpp::Element> answer, const std::string& error) {
        OnPrivacyAnswer("activeblacklist", answer, error);
    });
}

void ChatImplement::GetBlackListItemAsync()
{
    // The spelling of this id matters more than its looks: OnPrivacyAnswer compares against the
    // same text in its failure branch and in its answer branch. Change it in every place or the
    // answer is dropped.
    Xmpp::Element iq = PrivateRequest("get", "getlacklistItem", "query", kPrivacy.data());
    iq.Children.front().Add("list").SetAttribute("name", "mutelist");
    SendIq(iq, [this](std::optional<Xmpp::Element> answer, const std::string& error) {
        OnPrivacyAnswer("getlacklistItem", answer, error);
    });
}

// Sends a whole list under the name "mutelist". In the privacy list protocol such a set replaces
// what the list held before, so characterIDList has to name everyone who is to be blocked, not
// just the newcomers.
void ChatImplement::AddBlacklist(const std::string& clientID, const std::vector<std::string>& characterIDList)
{
    Xmpp::Element list("list", std::string(kPrivacy));
    list.SetAttribute("name", "mutelist");
    const auto addItem = [&list](const std::string& jid, const char* order) {
        list.Add("item")
            .SetAttribute("type", "jid")
            .SetAttribute("value", jid)
            .SetAttribute("action", "deny")
            .SetAttribute("order", order);
    };
    // The placeholder keeps the list from ever being empty.
    addItem(CharacterJid("invalidgameid", "invaliduser"), "0");
    for (const std::string& character : characterIDList) {
        // The order value marks real entries: the placeholder has "0", characters have "1". The
        // reader in OnPrivacyAnswer keeps the entries with "1", which is how the placeholder stays
        // hidden from the game.
        addItem(CharacterJid(clientID, character), "1");
    }
    // Kept because the server's answer to a set does not bring the list back. OnPrivacyAnswer
    // reports this copy once the set has succeeded.
    _currentCharacterList = characterIDList;
    SetBlackListAsync(std::move(list));
}

void ChatImplement::SetBlackListAsync(Xmpp::Element list)
{
    Xmpp::Element iq = PrivateRequest("set", "setblacklist", "query", kPrivacy.data());
    iq.Children.front().Add(std::move(list));
    SendIq(iq, [this](std::optional<Xmpp::Element> answer, const std::string& error) {
        OnPrivacyAnswer("setblacklist", answer, error);
    });
}

// Common end of the privacy list requests. The id picks the branch; each sender passes the one it
// put into its stanza. A branch either reports to the handler or sends the activation, whose own
// answer comes back here under "activeblacklist".
void ChatImplement::OnPrivacyAnswer(const std::string& id, const std::optional<Xmpp::Element>& answer,
                                    const std::string& error)
{
    InternalChatHandler& handler = InternalChatHandler::I();
    // A wait that ended without an answer (none in time, no connection, or its end) is the request's failure, told
    // with its reason: a window that waits for the list would otherwise wait for ever.
    if (!answer) {
        // Both ids are steps of one activation, so a failure in either ends in the same callback.
        if (id == "getAllblacklist" || id == "activeblacklist") {
            handler.OnActiveBlackList(false, false, error);
        } else if (id == "getlacklistItem") {
            handler.OnGetBlackListCallBack(false, {}, error);
        } else if (id == "setblacklist") {
            handler.OnSetBlackListCallBack(false, {}, error);
        }
        return;
    }
    if (answer->Attribute("id") != id) {
        return;
    }
    const bool isResult = answer->Attribute("type") == "result";
    // The first child is taken for the query without a look at its name. It may be null, and each
    // branch that reads it tests for that.
    const Xmpp::Element* query = answer->Children.empty() ? nullptr : &answer->Children.front();
    if (id == "getAllblacklist") {
        if (!isResult || !query || !query->Child("list")) {
            handler.OnActiveBlackList(false, false, "无黑名单或服务器错误");
        } else if (const Xmpp::Element* active = query->Child("active"); active && !active->Attributes.empty()) {
            // An active element with attributes names a list that is already in force, so no
            // further request is needed.
            _isActiveBlackList = true;
            handler.OnActiveBlackList(true, true, "激活黑名单成功");
        } else {
            // There is a list but none is active. Nothing is reported yet; the answer to this
            // request does that.
            ActiveBlackListAsync();
        }
    } else if (id == "activeblacklist") {
        if (!isResult) {
            handler.OnActiveBlackList(false, false, "无黑名单");
        } else {
            _isActiveBlackList = true;
            handler.OnActiveBlackList(true, true, "激活黑名单成功");
        }
    } else if (id == "getlacklistItem") {
        Ids characters;
        if (const Xmpp::Element* list = query ? query->Child("list") : nullptr; list && isResult) {
            for (const Xmpp::Element& item : list->Children) {
                // Skips the placeholder, which has order "0", and entries without a value to take
                // an id from.
                if (item.Attribute("order") != "1" || !item.HasAttribute("value")) {
                    continue;
                }
                const std::string& value = item.Attribute("value");
                // "gateway2|7|42@host" is cut to "gateway2|7|42" and split into three parts, the
                // last of which, "42", is the character. With no '@' the whole value is split,
                // since substr up to npos takes everything. Values with fewer than three parts are
                // passed over.
                const std::vector<std::string> parts = Split(value.substr(0, value.find('@')), '|');
                if (parts.size() >= 3) {
                    characters.push_back(parts[2]);
                }
            }
        }
        if (!characters.empty()) {
            _isActiveBlackList = true;
        }
        // Success here means that at least one character was found. A refusal and a list with
        // nothing but the placeholder both come out as false with an empty text.
        handler.OnGetBlackListCallBack(!characters.empty(), characters, "");
    } else if (id == "setblacklist") {
        if (!isResult) {
            handler.OnSetBlackListCallBack(false, {}, "设置黑名单失败");
            return;
        }
        handler.OnSetBlackListCallBack(true, _currentCharacterList, "设置黑名单成功");
        // A list that is stored but not active blocks nobody, so it is switched on now unless that
        // is known to have been done. The handler then hears twice: of the set here, and of the
        // activation when its answer comes.
        if (!_isActiveBlackList) {
            ActiveBlackListAsync();
        }
    }
}

// Private-chat requests.

Task<Reply<Ids>> ChatImplement::GetBlackedUsersAsync()
{
    // The braces fill Type, Id, Child and Namespace, in that order.
    return ReadPrivateListAsync({"get", "GetBlackedUsersAsync", "query", "urn:xmpp:get:private:chat:blacklist"});
}

Task<Reply<Ids>> ChatImplement::AddBlackUsersAsync(Ids users)
{
    return ChangePrivateListAsync({"set", "AddBlackUsersAsync", "add", "urn:xmpp:add:private:chat:blacklist"},
                                  std::move(users));
}

Task<Reply<Ids>> ChatImplement::DeleteBlackUsersAsync(Ids users)
{
    // "delete", like "clear" below, is not among the iq types of standard XMPP (get, set, result,
    // error), so these requests need a server that knows them.
    return ChangePrivateListAsync(
        {"delete", "DeleteBlackUsersAsync", "delete", "urn:xmpp:delete:private:chat:blacklist"}, std::move(users));
}

Task<Reply<std::string>> ChatImplement::CleanBlackUsersAsync()
{
    return ClearPrivateListAsync({"clear", "CleanBlackUsersAsync", "clear", "urn:xmpp:clear:private:chat:blacklist"});
}

Task<Reply<Ids>> ChatImplement::GetFriendsAsync()
{
    return ReadPrivateListAsync({"get", "GetFriendsAsync", "query", "urn:xmpp:get:private:chat:contact"});
}

// The friend list refuses an empty change, and its additions are addressed to the player's own account.
Task<Reply<Ids>> ChatImplement::AddFriendsAsync(Ids users)
{
    return ChangePrivateListAsync({.Type = "set",
                                   .Id = "AddFriendsAsync",
                                   .Child = "add",
                                   .Namespace = "urn:xmpp:add:private:chat:contact",
                                   .RefusesEmpty = true,
                                   .ToOwnAccount = true},
                                  std::move(users));
}

Task<Reply<Ids>> ChatImplement::DeleteFriendsAsync(Ids users)
{
    return ChangePrivateListAsync({.Type = "delete",
                                   .Id = "DeleteFriendsAsync",
                                   .Child = "delete",
                                   .Namespace = "urn:xmpp:delete:private:chat:contact",
                                   .RefusesEmpty = true},
                                  std::move(users));
}

Task<Reply<std::string>> ChatImplement::CleanFriendsAsync()
{
    return ClearPrivateListAsync({"clear", "CleanFriendsAsync", "clear", "urn:xmpp:clear:private:chat:contact"});
}

Task<Reply<Ids>> ChatImplement::ReadPrivateListAsync(PrivateListRequest request)
{
    if (!m_Client) {
        co_return Reply<Ids>{.Replied = false, .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = kNotLoggedIn};
    }
    // The namespace is used again after the wait. That is sound because request is a by-value
    // parameter, which the coroutine keeps in its own frame until it ends; a reference could be
    // dangling by then.
    co_return IdsReply(co_await AskIq(PrivateRequest(request.Type, request.Id, request.Child, request.Namespace)),
                       request.Namespace);
}

Task<Reply<Ids>> ChatImplement::ChangePrivateListAsync(PrivateListRequest request, Ids users)
{
    // Comes before the login test, so an empty list gives this message even when there is no
    // client.
    if (request.RefusesEmpty && users.empty()) {
        co_return Reply<Ids>{.Replied = false, .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = "User id list empty."};
    }
    if (!m_Client) {
        // The users go back as Data, so the caller can see whose change was not made.
        co_return Reply<Ids>{.Replied = false, .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = kNotLoggedIn, .Data = users};
    }
    Xmpp::Element iq = PrivateRequest(request.Type, request.Id, request.Child, request.Namespace);
    if (request.ToOwnAccount) {
        iq.SetAttribute("to", GetChatAccount());
    }
    AddUsers(iq.Children.front(), users);
    // The child's name serves twice: it was the element sent, and it is the element whose text
    // becomes the message of a success. An "add" is thus expected to be answered by an "add".
    co_return ChangeReply(co_await AskIq(iq), request.Child, request.Namespace);
}

Task<Reply<std::string>> ChatImplement::ClearPrivateListAsync(PrivateListRequest request)
{
    if (!m_Client) {
        co_return Reply<std::string>{.Replied = false, .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = kNotLoggedIn};
    }
    co_return ClearReply(co_await AskIq(PrivateRequest(request.Type, request.Id, request.Child, request.Namespace)),
                         request.Namespace);
}

Task<Reply<std::vector<Ptr<ChatSession>>>> ChatImplement::GetSessionsListAsync()
{
    constexpr const char* ns = "urn:xmpp:get:session:list";
    using SessionsReply = Reply<std::vector<Ptr<ChatSession>>>;
    if (!m_Client) {
        co_return SessionsReply{.Replied = false, .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = kNotLoggedIn};
    }
    Xmpp::Element iq = PrivateRequest("get", "GetSessionsListAsync", "query", ns);
    iq.Children.front().SetAttribute("type", "private_chat").SetAttribute("queryid", "id");
    // Held in a local because list and the loops below point into it.
    const std::optional<Xmpp::Element> answer = co_await AskIq(iq);
    // Used for its verdict alone. The ids it may collect are left aside, as sessions come in a
    // "sessionlist" element and not in "result".
    const Reply<Ids> checked = IdsReply(answer, ns);
    SessionsReply reply{.Replied = checked.Replied, .ErrorCode = checked.ErrorCode, .ErrorMsg = checked.ErrorMsg};
    if (checked.ErrorCode == Codes::CODE_SUCCEED) {
        if (const Xmpp::Element* list = ChildOf(answer, "sessionlist", ns)) {
            for (const Xmpp::Element& group : list->Children) {
                if (group.Name != "private_chat") {
                    continue;
                }
                // The list is two levels deep: "sessionlist" holds groups, and a "private_chat"
                // group holds one entry for each session. Entries with the texts "a" and "" give
                // one session, for "a". Without a list the reply is a success with no sessions.
                for (const Xmpp::Element& entry : group.Children) {
                    if (!IsBlank(entry.Text)) {
                        reply.Data.push_back(New<ChatSession>(entry.Text));
                    }
                }
            }
        }
    }
    co_return reply;
}

Task<Reply<Ids>> ChatImplement::DeleteSessionAsync(Ids jids)
{
    constexpr const char* ns = "urn:xmpp:delete:private:chat:session";
    if (jids.empty()) {
        co_return Reply<Ids>{.Replied = false, .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = "User id list empty."};
    }
    if (!m_Client) {
        co_return Reply<Ids>{.Replied = false, .ErrorCode = Codes::CODE_FAIL, .ErrorMsg = kNotLoggedIn, .Data = jids};
    }
    Xmpp::Element iq = PrivateRequest("delete", "DeleteSessionAsync", "delete", ns);
    // From here on this works like the other changes: one "user" child for each id, and a "delete"
    // element expected in the answer.
    AddUsers(iq.Children.front(), jids);
    co_return ChangeReply(co_await AskIq(iq), "delete", ns);
}

void ChatImplement::UploadLocalPrivateSessions()
{
    if (!m_Client) {
        LogChat("Fail upload local private sessions.NOT login chat sdk?");
        return;
    }
    LogChat(Format("Upload local private sessions.sessionCacheEnable={0} count={1}", sessionCacheEnable,
                   sessionList.size()));
    if (sessionList.empty()) {
        return;
    }
    Ids users;
    for (const auto& [id, info] : sessionList) {
        // A session counts as private if its latest message was sent from player to player or if
        // its id says so. The second test catches sessions that have no message yet. If none
        // qualifies, UploadSessionsAsync logs that the list is empty and sends nothing.
        if (!IsBlank(id) && ((info->hasLatestMessage && info->latestMessage.messageType == MsgType::PeerToPeer) ||
                             ConvertSessionType(id) == MsgType::PeerToPeer)) {
            users.push_back(id);
        }
    }
    UploadSessionsAsync(users);
}

// Sends and returns at once; there is no task to await. Both tests are made here too, so it can be
// called without going through UploadLocalPrivateSessions.
void ChatImplement::UploadSessionsAsync(const Ids& users)
{
    if (users.empty()) {
        LogChat("Fail upload sessions while user id list empty.");
        return;
    }
    if (!m_Client) {
        LogChat("Fail upload sessions.NOT login chat sdk?");
        return;
    }
    constexpr const char* ns = "urn:xmpp:sync:private:chat:session";
    Xmpp::Element iq = PrivateRequest("set", "UploadPrivateSessionsAsync", "sync", ns);
    AddUsers(iq.Children.front(), users);
    LogChat(Format("Uploading sessions.{0}", users.size()));
    const size_t count = users.size();
    // The count is captured in place of users, which is a reference and may be gone when the
    // answer comes. ns needs no capture, being a constexpr whose value alone is read.
    SendIq(iq, [this, count](std::optional<Xmpp::Element> answer, const std::string&) {
        if (!answer) {
            // With no answer the flag keeps its former value, since nothing is known of what the
            // server did.
            return;
        }
        const Xmpp::Element* error = answer->Child("error", ns);
        const bool isRefused = error || answer->Attribute("type") == "error";
        LogChat(Format("Finish upload sessions.{0} {1}", count, error ? error->ToXml() : ""));
        // Set by every answer, so a refusal also takes back an earlier true.
        mSessionListUploaded = !isRefused;
    });
}

} // namespace ZUB::Chat
