// Our chat client and an XMPP client that owes nothing to it (tests/sdk/independent_peer.py, on Debian's
// python3-slixmpp) talk through the sandbox's chat server, privately and in a room, each way: what one writes, the
// other reads exactly.

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "sandbox/accounts/AccountService.h"
#include "support/sdk/ChatTest.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program. The variables of the child process are copied from
// it.
extern char** environ;

namespace {

using namespace ZUB::Chat;

/// The other client, as a process that takes commands on its input and tells what happens on its output, a JSON
/// object a line. It ends when its input closes, and is killed with the test at the latest.
class IndependentPeer
{
public:
    IndependentPeer(const std::string& userName, const std::string& password, int port, const std::string& authority,
                    const std::string& log)
    {
        int input[2];
        int output[2];
        // Index 0 of a pipe is its reading end, index 1 its writing end. Close-on-exec keeps our
        // ends out of child processes: if a child inherited the writing end of its own input, that
        // input would never close for it.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipes for the independent client");
        }
        m_Input = input[1];
        m_Output = output[0];
        ::fcntl(m_Output, F_SETFL, O_NONBLOCK);
        std::vector<std::string> words{Q7_PYTHON,     Q7_INDEPENDENT_PEER,
                                       "--jid",       userName + "@" + sandbox::ChatService::Domain,
                                       "--host",      "127.0.0.1",
                                       "--port",      std::to_string(port),
                                       "--authority", authority};
        // posix_spawn takes arrays of plain pointers that end in a null. They point into the
        // strings of words, so words must be complete before the first pointer is taken and must
        // not change afterwards: a growing vector would move its strings and leave the pointers
        // dangling. The environment below is built the same way.
        std::vector<char*> arguments;
        for (std::string& word : words) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        // The password goes by the environment, which only its owner reads, rather than on the command line.
        std::vector<std::string> variables{"Q7_PEER_PASSWORD=" + password, "PYTHONDONTWRITEBYTECODE=1"};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            variables.emplace_back(*variable);
        }
        std::vector<char*> environment;
        for (std::string& variable : variables) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The duplicates made for input and output do not inherit close-on-exec, so they stay open
        // in the new program.
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Actions run in the order they were added, so this one has to be last: the pipe ends that
        // the duplicates are made from may themselves be numbered 3 or higher. It leaves the
        // client nothing but its three standard streams.
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        // Reports a failure by its return value, not through errno; 0 means that the process was
        // started.
        const int failure = posix_spawn(&m_Process, Q7_PYTHON, &actions, nullptr, arguments.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        if (failure != 0) {
            m_Process = 0;
            throw std::runtime_error("cannot start the independent client");
        }
    }
    // A copy would close the same descriptors and kill the same process a second time.
    IndependentPeer(const IndependentPeer&) = delete;
    IndependentPeer& operator=(const IndependentPeer&) = delete;

    ~IndependentPeer()
    {
        ::close(m_Input);
        ::close(m_Output);
        // The kill comes before the wait, since a client that does not stop by itself would hold
        // the test here. The wait then collects the process, which would otherwise remain as a
        // zombie.
        if (m_Process > 0) {
            ::kill(m_Process, SIGKILL);
            ::waitpid(m_Process, nullptr, 0);
        }
    }

    // The line feed ends the command for the reader, and a line that was not written whole throws,
    // because half a command would spoil the next one too.
    void Command(const base::Json& command)
    {
        const std::string line = command.Dump() + "\n";
        if (::write(m_Input, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            throw std::runtime_error("the independent client takes no more commands");
        }
    }

    /// Reads what it told since; every event so far.
    const std::vector<base::Json>& Events()
    {
        char buffer[4096];
        // The descriptor does not block, so read gives -1 when there is nothing to read at the
        // moment and 0 once the client has closed its output. Either ends the loop, and the test
        // keeps pumping the chat instead of hanging here.
        for (ssize_t count = 0; (count = ::read(m_Output, buffer, sizeof buffer)) > 0;) {
            m_Pending.append(buffer, static_cast<size_t>(count));
        }
        // Only whole lines are parsed. If a read ends within an object, say after {"event":"on,
        // that part stays in m_Pending until a later call brings the rest and its line feed.
        for (size_t end = m_Pending.find('\n'); end != std::string::npos; end = m_Pending.find('\n')) {
            m_Events.push_back(base::Json::Parse(m_Pending.substr(0, end)));
            m_Pending.erase(0, end + 1);
        }
        return m_Events;
    }

    /// The first event of that kind; none yet.
    const base::Json* Event(const std::string& kind, const std::function<bool(const base::Json&)>& condition = {})
    {
        for (const base::Json& event : Events()) {
            if (event.Get("event").Text() == kind && (!condition || condition(event))) {
                return &event;
            }
        }
        return nullptr;
    }

private:
    pid_t m_Process = 0;
    int m_Input = -1;
    int m_Output = -1;
    std::string m_Pending;
    std::vector<base::Json> m_Events;
};

class IndependentClientTest : public test::ChatTest
{
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        // A skip or a fatal failure in the base class's SetUp returns from that function alone, so
        // it has to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (::access(Q7_PYTHON, X_OK) != 0) {
            Missing("Python 3 at " Q7_PYTHON);
        }
    }

    void TearDown() override
    {
        // The log lies in the sandbox's data folder, so it is printed before ChatTest::TearDown.
        // The other client is ended before that too, so it does not outlive the test's chat
        // server.
        if (HasFailure()) {
            std::fprintf(stderr, "The independent client's log:\n%s\n",
                         base::File::TryReadText(PeerLog()).value_or("").c_str());
        }
        Other.reset();
        ChatTest::TearDown();
    }

    /// Says what to install, and under CI, which must have everything, fails.
    void Missing(const std::string& what)
    {
        if (std::getenv("CI") != nullptr) {
            FAIL() << what << " is missing, which CI must have";
        }
        GTEST_SKIP() << what << " is missing: install it (see packages.txt)";
    }

    std::string PeerLog() const { return base::Path::Combine(Box.DataFolder(), "independent-peer.log"); }

    // Returns as soon as the client reports any of three outcomes: it is online, it met an error,
    // or its library is missing. The caller has to check which one it was before it sends
    // commands. For character 8 the account's name is gateway2|q7|8, and the password is a
    // character token granted for this start.
    IndependentPeer& StartPeer(int32_t character)
    {
        Other = std::make_unique<IndependentPeer>("gateway2|q7|" + std::to_string(character),
                                                  Box.Get<sandbox::AccountService>().GrantCharacterToken(character),
                                                  Server().Port(), Server().AuthorityFile(), PeerLog());
        PumpChat([&] { return Other->Event("online") || Other->Event("error") || Other->Event("missing"); });
        return *Other;
    }

    /// The text of a payload that the other client received or sends as its body.
    static std::string TextOf(const std::string& body)
    {
        const base::Ptr<Payload> payload = Payload::FromJson(body);
        return payload && payload->textPayloadValue ? payload->textPayloadValue->content : "";
    }

    static std::string TextOf(const ChatMessage& message)
    {
        return message.payload && message.payload->textPayloadValue ? message.payload->textPayloadValue->content : "";
    }

    // Builds the body with our own payload code, so that the other client sends exactly what our
    // client would expect to read. The other client itself only passes it on as a string.
    static std::string PayloadOf(const std::string& text)
    {
        return PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue(text, {}), "")->ToJson();
    }

    /// Waits until the other client has the message with that text, and gives it.
    base::Json ReceivedByOther(const std::string& text)
    {
        // Searches anew at each call, since every look may read more events and move the list. The
        // final search below does so too, and its result is returned as a copy that later events
        // cannot touch.
        const auto find = [&] {
            return Other->Event("message",
                                [&](const base::Json& event) { return TextOf(event.Get("body").Text()) == text; });
        };
        PumpChat([&] { return find() != nullptr; });
        return *find();
    }

    /// Ours enters the room, and then the other client, of character 8, under its own name.
    void EnterWithOther(IndependentPeer& other, const std::string& room)
    {
        Client->EnterMucRoom(room, std::nullopt);
        PumpChat([&] { return !Events->Entered.empty(); });
        ASSERT_TRUE(Events->Entered.back().Success) << Events->Entered.back().Error;
        other.Command(base::Json::Object({{"do", "join"}, {"room", room}, {"nick", "gateway2|q7|8"}}));
        // Waits for an error as well as for success, so that a refused entry fails at once and
        // shows the last event.
        PumpChat([&] { return other.Event("joined") || other.Event("error"); });
        ASSERT_TRUE(other.Event("joined")) << other.Events().back().Dump();
    }

    /// Waits until ours has the message with that text, and gives it.
    ChatMessage ReceivedByOurs(const std::string& text)
    {
        // Searches all messages received so far, so a text must be unique within its test to name
        // one message.
        const auto find = [&] {
            return std::ranges::find_if(Events->Received,
                                        [&](const ChatMessage& message) { return TextOf(message) == text; });
        };
        PumpChat([&] { return find() != Events->Received.end(); });
        return *find();
    }

    std::unique_ptr<IndependentPeer> Other;
};

TEST_F(IndependentClientTest, PrivateAndRoomMessagesPassBothWaysExactly)
{
    const std::string room = MakeRoom("lighthouse", {7, 8});
    LogIn(7);
    IndependentPeer& other = StartPeer(8);
    if (other.Event("missing")) {
        Missing("python3-slixmpp");
        return;
    }
    ASSERT_TRUE(other.Event("online")) << other.Events().back().Dump();
    const std::string otherJid = JidOf(8);

    // Texts that a careless writer or reader would change: markup, quotes, escapes, emoji, other scripts.
    const std::string toOther = "ahoy <b>&amp;</b> \"bob\" 'x' \\n 🌊⚓ 灯塔 ✓";
    const std::string toOurs = "aye & <aye/> \"alice\" 🐚 ☀ 船";
    Client->SendMessage(otherJid, MsgType::PeerToPeer, PayloadHelper::CreateTextPayloadValue(toOther, {}), "");
    const base::Json privately = ReceivedByOther(toOther);
    EXPECT_EQ(privately.Get("type").Text(), "chat");
    // The sender's address carries a resource after a slash, which differs between connections, so
    // only the account and the slash are compared. Our client, in contrast, reports a private
    // sender without the resource, as the check of fromOther.from below shows.
    EXPECT_EQ(privately.Get("from").Text().substr(0, JidOf(7).size() + 1), JidOf(7) + "/");
    PumpChat([&] { return !Events->Sent.empty(); });

    other.Command(
        base::Json::Object({{"do", "send"}, {"to", JidOf(7)}, {"type", "chat"}, {"body", PayloadOf(toOurs)}}));
    const ChatMessage fromOther = ReceivedByOurs(toOurs);
    EXPECT_EQ(fromOther.from, otherJid);
    EXPECT_EQ(fromOther.messageType, MsgType::PeerToPeer);
    EXPECT_FALSE(fromOther.dbid.empty());

    // The same in a room that both are members of, each under the own name.
    ASSERT_NO_FATAL_FAILURE(EnterWithOther(other, room));

    const std::string inRoom = "all hands <on> \"deck\" & 🌅";
    const std::string inRoomBack = "aye, aye & 'captain' 🦈";
    Client->SendMessage(room, MsgType::PeerToGroup, PayloadHelper::CreateTextPayloadValue(inRoom, {}), "");
    const base::Json heard = ReceivedByOther(inRoom);
    EXPECT_EQ(heard.Get("type").Text(), "groupchat");
    // In a room the sender appears under the room's address, with the name used there as the
    // resource: room/gateway2|q7|7.
    EXPECT_EQ(heard.Get("from").Text(), room + "/gateway2|q7|7");

    other.Command(
        base::Json::Object({{"do", "send"}, {"to", room}, {"type", "groupchat"}, {"body", PayloadOf(inRoomBack)}}));
    const ChatMessage saidInRoom = ReceivedByOurs(inRoomBack);
    // For a room message our client gives the room as the sender, not the member who spoke.
    EXPECT_EQ(saidInRoom.from, room);
    EXPECT_EQ(saidInRoom.messageType, MsgType::PeerToGroup);
    // The part after << is evaluated only when the check fails, and then there is an event, so the
    // null pointer is never followed.
    EXPECT_TRUE(other.Event("error") == nullptr) << other.Event("error")->Dump();
}

// Messages of the other client that wrap an archived record, whoever the record names as its writer, are that
// player's: while the game pauses or lies in the background they wait for room in the queue, the connection stays,
// and every one reaches the dispatch, which ignores them, with what the player says next.
TEST_F(IndependentClientTest, WrappedRecordsFromAnotherClientEndNoConnectionAndAllArrive)
{
    const std::string room = MakeRoom("breakwater", {7, 8});
    LogIn(7);
    IndependentPeer& other = StartPeer(8);
    if (other.Event("missing")) {
        Missing("python3-slixmpp");
        return;
    }
    ASSERT_TRUE(other.Event("online")) << other.Events().back().Dump();
    ASSERT_NO_FATAL_FAILURE(EnterWithOther(other, room));
    // The ignored records leave no message in Events, so the log line about them is the sign that
    // they reached the dispatch. The count is atomic because lines may be logged on other threads
    // too.
    std::atomic<size_t> stray = 0;
    const base::LogListener listener([&](const base::LogMessage& message) {
        if (message.Text.find("for no query of ours: stray-") != std::string::npos) {
            ++stray;
        }
    });
    enum class Reading
    {
        AfterAQuarterSecond,
        AfterASecond,
        InTheBackground,
    };
    // The three tables multiply to 3 * 2 * 3 = 18 drills, all over one connection, so each also
    // shows that the one before left it usable. Pause has no effect for the background row, which
    // takes another path below.
    const struct
    {
        const char* Name;
        Reading Game;
        double Pause;
    } readings[] = {{"read after 250 ms", Reading::AfterAQuarterSecond, 0.25},
                    {"read after 1 s", Reading::AfterASecond, 1.0},
                    {"read in the background", Reading::InTheBackground, 0}};
    const struct
    {
        const char* Name;
        std::string Writer;
    } writers[] = {{"no writer", ""}, {"the domain", sandbox::ChatService::Domain}, {"the own account", JidOf(7)}};
    const struct
    {
        const char* Name;
        std::string To;
        std::string Type;
    } paths[] = {{"private", JidOf(7), "chat"}, {"through a room", room, "groupchat"}};
    int number = 0;
    for (const auto& reading : readings) {
        for (const auto& path : paths) {
            for (const auto& writer : writers) {
                const std::string drill = std::string(writer.Name) + ", " + path.Name + ", " + reading.Name;
                SCOPED_TRACE(drill);
                // Set back before the new records are sent. The previous drill has already checked
                // its own count by then, so none of its records can be counted here.
                stray = 0;
                const size_t count = reading.Game == Reading::InTheBackground ? 6 : 3;
                for (size_t i = 0; i < count; ++i) {
                    other.Command(base::Json::Object({{"do", "wrap"},
                                                      {"to", path.To},
                                                      {"type", path.Type},
                                                      {"queryid", "stray-" + std::to_string(++number)},
                                                      {"writer", writer.Writer},
                                                      {"elements", 7400}}));
                }
                // Holds the name of the drill, so that the message of an earlier round cannot end
                // the wait of this one. It is sent after the wrapped records on the same path, so
                // its arrival means that they have been worked through and the count can be
                // checked.
                const std::string after = "after " + drill;
                other.Command(base::Json::Object(
                    {{"do", "send"}, {"to", path.To}, {"type", path.Type}, {"body", PayloadOf(after)}}));
                // A lost connection ends the wait too: the awaited text could no longer come, and
                // the check below then names the real cause.
                const auto isDone = [&] {
                    return Events->Disconnects > 0 || std::ranges::any_of(Events->Received, [&](const auto& message) {
                               return TextOf(message) == after;
                           });
                };
                if (reading.Game == Reading::InTheBackground) {
                    RunInTheBackground(isDone);
                } else {
                    // Sleeping holds up the test's own thread, which is the one that pumps the
                    // chat, so the records pile up as they do while a game pauses. Only then does
                    // pumping start.
                    std::this_thread::sleep_for(std::chrono::duration<double>(reading.Pause));
                    PumpChat(isDone);
                }
                EXPECT_EQ(Events->Disconnects, 0);
                EXPECT_EQ(stray, count);
                // Without the connection the remaining drills could only fail as well, so the
                // first broken one ends the test.
                if (Events->Disconnects > 0) {
                    return;
                }
            }
        }
    }
    EXPECT_TRUE(other.Event("error") == nullptr) << other.Event("error")->Dump();
}

} // namespace
