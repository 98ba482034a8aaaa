#pragma once

#include "sandbox/mail/MailService.h"
#include "sdk/mail/SDKMail.h"
#include "support/sdk/ChatTest.h"

#include <cstdint>
#include <vector>

namespace test {

/// The SDK's mail service against the sandbox's mail server, as a character of the account service: the game's side
/// would start it after the character's log-in. The chat server runs; the chat client logs in only when asked.
class MailTest : public ChatTest
{
public:
    static constexpr int32_t kCharacter = 7;
    static constexpr int32_t kSystemBox = 4;

    /// What the service told the game.
    struct Notices
    {
        int SyncCompletes = 0;
        std::vector<std::vector<base::Ptr<ZUB::MailData>>> NewMails;
        std::vector<ZUB::SDKMailImplement::MailIds> Deleted;
    };

    sandbox::MailService& MailServer() { return Box.Get<sandbox::MailService>(); }
    static ZUB::SDKMailImplement& Service() { return ZUB::SDKMailImplement::SharedManager(); }

    /// The character's token and id, as the SDK's log-in leaves them.
    void SignIn(int32_t character = kCharacter);
    /// Starts the SDK, unless it runs, and the mail service, and returns at once.
    void InitMail();
    /// Starts the SDK and the mail service, and returns once the first sync is complete.
    void StartMail();
    /// The chat's notice of new mail for the character, as the hub hands it on.
    static void AnnounceInChat(const std::vector<int64_t>& mailIds);
    /// Ends the SDK as the end of the process would, and starts it again on the same files.
    void RestartMail();
    /// Frames with a little game time each, until the requests and the SDK's queue are quiet.
    void Settle();
    /// Runs frames, pumping the chat, until the condition holds: with game time for `limit` seconds, then without.
    /// Throws after a minute of the machine's time.
    void RunMail(const std::function<bool()>& condition, double limit);

    /// Mails in a box of the server, oldest first.
    std::vector<int64_t> Deliver(int count, int32_t box = kSystemBox, bool withAttachment = false);
    /// All mail ids of a box of the cache, page by page as the game lists them.
    std::vector<int64_t> CachedBox(int32_t box, int32_t page = 15);
    /// How many requests of the path the sandbox has seen.
    size_t RequestCount(const std::string& path) const;

    Notices Told;
    /// What the host does in each frame of `RunMail`, as a game ticks its mail client.
    std::function<void()> EachFrame;

protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace test
