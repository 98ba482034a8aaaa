// The sandbox's chat server as a hostile player meets it: other names for an account, rooms that are not theirs,
// reply lists of conversations that they had no part in, and what the server's process inherits from its host.

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "sandbox/accounts/AccountService.h"
#include "sdk/dispatch/ThreadManager.h"
#include "support/core/SandboxProgram.h"
#include "support/sdk/ChatTest.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using test::ChatPeer;
using ZUB::Xmpp::ConnectFault;
using ZUB::Xmpp::Element;

class ChatServerTest : public test::ChatTest
{
protected:
    /// Connects a peer and waits until the connect has ended, either way.
    ChatPeer& Connect(std::unique_ptr<ChatPeer> made)
    {
        Peers.push_back(std::move(made));
        ChatPeer& peer = *Peers.back();
        peer.Connect();
        PumpChat([&] { return peer.IsDone(); });
        return peer;
    }

    ChatPeer& Peer(int32_t character) { return Connect(std::make_unique<ChatPeer>(Box, character)); }

    std::string Token(int32_t character) { return Box.Get<sandbox::AccountService>().GrantCharacterToken(character); }

    std::vector<std::unique_ptr<ChatPeer>> Peers;
};

TEST_F(ChatServerTest, OnlyTheOneNameOfTheTokensOwnCharacterLogsIn)
{
    const std::string token = Token(8);
    EXPECT_EQ(Connect(std::make_unique<ChatPeer>(Box, "gateway2|q7|8", token)).Fault(), ConnectFault::None);
    for (const char* other : {"gateway2|q7|08", "gateway2|q7|0008", "gateway2|other|8", "gateway2|q7|+8",
                              "gateway2|q7|8|", "gateway2||8", "gateway2|q7|9", "gateway2|q7|4294967304", "q7|8"}) {
        EXPECT_EQ(Connect(std::make_unique<ChatPeer>(Box, other, token)).Fault(), ConnectFault::Auth) << other;
    }
    EXPECT_EQ(Connect(std::make_unique<ChatPeer>(Box, "gateway2|q7|9", Token(9))).Fault(), ConnectFault::None);
}

TEST_F(ChatServerTest, TheServersProcessInheritsNoDescriptorOfItsHost)
{
    Server().Stop();
    // As another part of the host would have it: a socket without close-on-exec.
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(socket, 0);
    const std::string own = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(socket)).string();
    Server().Start();
    std::vector<std::string> inherited;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(Server().ProcessId()) + "/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target == own) {
            inherited.push_back(entry.path().filename().string());
        }
    }
    ::close(socket);
    EXPECT_THAT(inherited, testing::IsEmpty());
    // And it serves, all the same.
    EXPECT_TRUE(Peer(7).IsConnected());
}

TEST_F(ChatServerTest, TheSandboxProgramRunsItsChatServerAndEndsItWithItself)
{
    const base::TemporaryFolder home;
    test::SandboxProgram program(home / "data", "");
    program.Start();
    const QEL::ClientSettings settings = QEL::ClientSettings::Load(base::Path::Combine(home / "data", "settings.json"));
    ASSERT_FALSE(settings.ChatAuthorityFile.empty()) << program.Settings();
    ASSERT_TRUE(base::File::Exists(settings.ChatAuthorityFile));

    // A character of that sandbox logs in to its chat server, which it trusts by the authority that the settings name.
    const std::string address = program.Printed("chat server:");
    const test::SignedInCharacter character = test::SignIn(program.Services(), "chatting-device");
    ZUB::Xmpp::XmppClient client({.UserName = "gateway2|q7|" + std::to_string(character.Id),
                                  .Domain = settings.ChatDomain,
                                  .Password = character.CharacterToken,
                                  .Host = address.substr(0, address.rfind(':')),
                                  .Port = base::Parse<int>(address.substr(address.rfind(':') + 1)),
                                  .AuthorityFile = settings.ChatAuthorityFile},
                                 [](std::function<void()> action) {
                                     ZUB::ThreadManager::RunInMainThread([action = std::move(action)] { action(); });
                                 });
    std::optional<ConnectFault> fault;
    client.Connect([&](ConnectFault result, const std::string&) { fault = result; });
    PumpChat([&] { return fault.has_value(); });
    EXPECT_EQ(fault, ConnectFault::None);

    const int server = base::Parse<int>(base::Trim(base::File::ReadText(home / "data/chat/server.pid")));
    EXPECT_EQ(program.Stop(), 0);
    EXPECT_NE(::kill(server, 0), 0) << "the chat server outlived the sandbox";
}

} // namespace
