#include "sandbox/chat/ChatService.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/NameService.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace sandbox {
namespace {

constexpr int kStartAttempts = 5;
/// The names of the commands' files, in the order in which the server reads them.
constexpr size_t kCommandDigits = 8;

int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool TakesConnections(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool isOpen = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return isOpen;
}

/// A limit as the server's settings take it, rounded up.
std::string WholeSeconds(std::chrono::milliseconds limit)
{
    return std::to_string(std::chrono::ceil<std::chrono::seconds>(limit).count());
}

/// A Lua string literal.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string FindProgram()
{
    for (const char* path : {"/usr/bin/prosody", "/usr/local/bin/prosody"}) {
        if (::access(path, X_OK) == 0) {
            return path;
        }
    }
    return "";
}

} // namespace

// The server reads a relative path in its configuration from the folder of that file, not from ours, so every path
// that it is given is whole.
ChatService::ChatService(Sandbox& sandbox)
    : m_Sandbox(sandbox),
      m_Root(std::filesystem::absolute(Path::Combine(sandbox.DataFolder(), "chat")).lexically_normal().string())
{
    m_Certificates.AuthorityFile = Path::Combine(Folder("certificates"), "authority.pem");
    // Until the server runs there is none to name: the client would take the HTTP host for it.
    m_Sandbox.Get<NameService>().SetAddresses("chatserver", {});
    HoldKeptIds();
    // The account service decides whether a character's token is good; the server asks it here.
    m_Sandbox.Http().Post("/chat/auth", [this](const Request& request) {
        const std::optional<int32_t> character = CharacterOf(request.Param("user"));
        const bool isValid =
            character && m_Sandbox.Get<AccountService>().IsCharacterToken(request.Param("token"), *character);
        return Response{.Body = isValid ? "valid" : "invalid", .ContentType = "text/plain"};
    });
    // And whether an account is a character at all: a message to one that is not is refused, not kept for no one.
    m_Sandbox.Http().Post("/chat/exists", [this](const Request& request) {
        const std::optional<int32_t> character = CharacterOf(request.Param("user"));
        const AccountService& accounts = m_Sandbox.Get<AccountService>();
        const bool exists = character && (accounts.IsCharacter(*character) || accounts.WasGivenToken(*character));
        return Response{.Body = exists ? "yes" : "no", .ContentType = "text/plain"};
    });
}

void ChatService::HoldKeptIds()
{
    // Commands that a run left unread come before those of this run, and are not written over. Only names of eight
    // digits are the sandbox's: another, as "123456789.json", would use up the names that come after it.
    for (const std::string& path : Directory::GetFiles(Folder("outbox"), "*.json")) {
        const std::string name = Path::GetFileName(path);
        const std::string_view digits = std::string_view(name).substr(0, name.find('.'));
        if (digits.size() == kCommandDigits && std::ranges::all_of(digits, IsAsciiDigit)) {
            m_Sandbox.Ids(IdKind::ChatCommand).Hold(Parse<int64_t>(digits));
        }
    }
    // The server keeps a file for each account that has contacts, archives or messages waiting, named after the
    // account with its other bytes as "%xx": a new character is none of those, and finds none of their lists.
    if (!Directory::Exists(Folder("store"))) {
        return;
    }
    for (const std::string& path : Directory::GetFiles(Folder("store"), "*", Directory::Search::Recursive)) {
        const std::string name = Path::GetFileName(path);
        std::string user;
        for (size_t i = 0; i < name.size() && name[i] != '.'; ++i) {
            const std::optional<uint64_t> byte =
                name[i] == '%' && i + 2 < name.size() ? TryParseHex(name.substr(i + 1, 2)) : std::nullopt;
            user += byte ? static_cast<char>(*byte) : name[i];
            i += byte ? 2 : 0;
        }
        if (const std::optional<int32_t> character = CharacterOf(user)) {
            m_Sandbox.Ids(IdKind::Character).Hold(*character);
        }
    }
}

std::optional<int32_t> ChatService::CharacterOf(const std::string& user)
{
    // Only the one name that the client makes of a character is its account: "gateway2|q7|8", never "08" nor
    // another game's, or one token would open several accounts, each with its own lists.
    const std::string prefix = std::string("gateway2|") + GameId + "|";
    if (!user.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view digits = std::string_view(user).substr(prefix.size());
    int32_t character = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), character);
    if (error != std::errc() || end != digits.data() + digits.size() || character <= 0 ||
        std::to_string(character) != digits) {
        return std::nullopt;
    }
    return character;
}

ChatService::~ChatService()
{
    Stop();
}

bool ChatService::IsAvailable()
{
    return !FindProgram().empty();
}

std::string ChatService::Folder(const std::string& name) const
{
    return Path::Combine(m_Root, name);
}

std::string ChatService::LogFile() const
{
    return Folder("server.log");
}

void ChatService::Start()
{
    if (IsRunning()) {
        return;
    }
    const std::string program = FindProgram();
    if (program.empty()) {
        throw std::runtime_error("the chat server's program is not installed");
    }
    if (m_Port == 0) {
        Directory::Create(m_Root);
        m_Certificates = WriteChatCertificates(Folder("certificates"), {Domain, RoomDomain});
        if (m_Certificates.AuthorityFile != AuthorityFile()) {
            throw std::logic_error("the authority is not where the clients' settings say");
        }
        TakeNewPort();
    }
    // A free port is chosen before the server binds it, so another program may take it in between.
    for (int attempt = 1; Launch(program) == Launched::PortTaken; ++attempt) {
        Stop();
        if (attempt == kStartAttempts) {
            throw std::runtime_error("the chat server found its port taken " + std::to_string(attempt) + " times");
        }
        TakeNewPort();
    }
    // Rooms that were asked for meanwhile are there before anyone enters them, and before the server is named.
    WaitForCommands();
    m_Sandbox.Get<NameService>().SetAddresses("chatserver", {{.Port = m_Port, .Schema = "tcp"}});
}

void ChatService::TakeNewPort()
{
    m_Port = FreeLoopbackPort();
}

ChatService::Launched ChatService::Launch(const std::string& program)
{
    Directory::Create(Folder("store"));
    Directory::Create(Folder("outbox"));
    WriteConfig();

    const std::string config = Folder("server.cfg.lua");
    const std::string log = LogFile();
    const std::size_t logStart = File::TryReadText(log).value_or("").size();
    // What the program prints before its log is open, such as a configuration it cannot read, goes to a file of its
    // own: the log holds only the server's log, without the notes on optional libraries printed at every start.
    const std::string console = Folder("server.console");
    std::vector<std::string> arguments = {program, "--config", config, "-F"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // The server ends with the thread that started it, also when that one crashes or is killed: no test may
        // leave a server behind. Only calls that are safe between fork and exec come here.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        const int output = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (output >= 0) {
            dup2(output, 1);
            dup2(output, 2);
        }
        // The server gets its standard streams and nothing else of this process: no socket, file or pipe that
        // another thread opened without close-on-exec.
        close_range(3, ~0U, 0);
        execve(program.c_str(), argv.data(), environ);
        _exit(127);
    }
    if (child < 0) {
        throw std::runtime_error("cannot start the chat server");
    }
    m_Process = child;

    // The server says in its log whether it listens; a connection alone could reach another program on the port.
    const auto limit = std::chrono::steady_clock::now() + MachineLimit(kStartLimit);
    while (true) {
        const std::string text = File::TryReadText(log).value_or("");
        const std::string_view since = std::string_view(text).substr(std::min(logStart, text.size()));
        if (since.find("Activated service 'c2s' on no ports") != std::string_view::npos) {
            return Launched::PortTaken;
        }
        if (since.find("Activated service 'c2s' on [") != std::string_view::npos && TakesConnections(m_Port)) {
            return Launched::Listening;
        }
        int status = 0;
        if (waitpid(m_Process, &status, WNOHANG) == m_Process || std::chrono::steady_clock::now() > limit) {
            Stop();
            throw std::runtime_error("the chat server did not start: " + std::string(since) +
                                     File::TryReadText(console).value_or(""));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ChatService::Stop()
{
    if (!IsRunning()) {
        return;
    }
    ::kill(m_Process, SIGKILL);
    int status = 0;
    waitpid(m_Process, &status, 0);
    m_Process = 0;
}

void ChatService::Announce(const std::string& to, const std::string& body, const std::string& id)
{
    Command(Json::Object({{"kind", "announce"}, {"to", to}, {"body", body}, {"id", id}}).ToString());
}

void ChatService::SetStickyNotice(const std::string& with, const std::string& payload)
{
    Command(Json::Object({{"kind", "notice"}, {"with", with}, {"body", payload}}).ToString());
}

void ChatService::MakeRoom(const std::string& room, const std::vector<std::string>& members)
{
    Json list = Json::Array();
    for (const std::string& member : members) {
        list.Add(member);
    }
    Command(Json::Object({{"kind", "room"}, {"room", room}, {"members", list}}).ToString());
}

void ChatService::Command(const std::string& json)
{
    // The server's module reads the folder in name order and deletes each command once it has done it.
    char name[32];
    std::snprintf(name, sizeof name, "%08lld.json", static_cast<long long>(m_Sandbox.Ids(IdKind::ChatCommand).Next()));
    Directory::Create(Folder("outbox"));
    File::WriteText(Path::Combine(Folder("outbox"), name), json);
    if (IsRunning()) {
        WaitForCommands();
    }
}

void ChatService::WaitForCommands() const
{
    const auto limit = std::chrono::steady_clock::now() + MachineLimit(kStartLimit);
    while (!Directory::GetFiles(Folder("outbox"), "*.json").empty()) {
        if (std::chrono::steady_clock::now() > limit) {
            throw std::runtime_error("the chat server did not take its commands: see " + LogFile());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void ChatService::WriteConfig() const
{
    const std::string auth = m_Sandbox.Http().Url("/chat/auth");
    std::string config;
    config += "-- Written by the sandbox at each start.\n";
    config += "pidfile = " + Quoted(Folder("server.pid")) + "\n";
    config += "data_path = " + Quoted(Folder("store")) + "\n";
    config += "plugin_paths = { " + Quoted(Q7_CHAT_MODULES) + " }\n";
    config += "run_as_root = true\n";
    config += "log = { info = " + Quoted(LogFile()) + " }\n";
    config += "interfaces = { \"127.0.0.1\" }\n";
    config += "c2s_ports = { " + std::to_string(m_Port) + " }\n";
    config += "s2s_ports = { }\n";
    config += "c2s_require_encryption = true\n";
    // The server's own wait for a client's TLS handshake, which a busy machine makes slow, never absent,
    // and its wait for a client's connection to take what it sends, as a real server's.
    config += "network_settings = { ssl_handshake_timeout = " + WholeSeconds(MachineLimit(kHandshakeLimit)) +
              "; send_timeout = " + std::to_string(m_SendLimit.count()) + " }\n";
    // Most of what the server allocates for a stanza is garbage once the stanza is routed, which the generational
    // collector takes at little cost; the incremental one, as the server sets it, went over the whole heap again and
    // again, and that was much of what each message waited for.
    config += "gc = { mode = \"generational\" }\n";
    config += "allow_registration = false\n";
    config += "authentication = \"q7_gateway\"\n";
    config += "q7_auth_url = " + Quoted(auth) + "\n";
    config += "q7_auth_timeout = " + WholeSeconds(m_LoginCheckLimit) + "\n";
    config += "q7_exists_url = " + Quoted(m_Sandbox.Http().Url("/chat/exists")) + "\n";
    config += "q7_outbox = " + Quoted(Folder("outbox")) + "\n";
    config += "q7_room_domain = " + Quoted(RoomDomain) + "\n";
    // The archives are written by a module of ours, in the internal storage's files; the rest is the internal's.
    config += "default_storage = \"internal\"\n";
    config += "storage = { archive = \"q7_archive\", muc_log = \"q7_archive\" }\n";
    config += "archive_expires_after = \"never\"\n";
    config += "default_archive_policy = true\n";
    config += "max_archive_query_results = 500\n";
    // At its limit an archive is rewritten whole for every hundredth message; the sandbox's accounts never come near
    // this one, even in a benchmark's thousands of messages.
    config += "storage_archive_item_limit = 1000000\n";
    config += "modules_enabled = { \"roster\", \"saslauth\", \"tls\", \"disco\", \"ping\", \"offline\", \"mam\", "
              "\"limits\", \"smacks\", \"q7_chat\" }\n";
    // A client's stream may be resumed, as a real server keeps it: a connection that broke, or that the server ended
    // since it took nothing for the send time-out, leaves its session waiting, with what the server had sent and the
    // client had not counted, for the hibernation time, and a resume within it sends that again.
    config += "smacks_hibernation_time = " + std::to_string(m_Hibernation.count()) + "\n";
    config += "smacks_max_queue_size = " + std::to_string(kResumeQueue) + "\n";
    // The server asks for the client's count once that many of its stanzas wait for it, not after each write.
    config += "smacks_max_unacked_stanzas = " + std::to_string(kUnackedBeforeRequest) + "\n";
    // What one client's connection may send, as a real server limits it: the server reads a flood no faster, and TCP
    // paces the one who sends it, not the others. The accounts named as unlimited are exempt.
    config += "limits = { c2s = { rate = " + Quoted(ClientRate) + "; burst = \"2s\" } }\n";
    std::string unlimited;
    for (const std::string& account : m_Unlimited) {
        unlimited += (unlimited.empty() ? "" : ", ") + Quoted(account);
    }
    config += "unlimited_jids = { " + unlimited + " }\n";
    config += "modules_disabled = { \"s2s\" }\n";
    config += "ssl = { certificate = " + Quoted(m_Certificates.CertificateFile) +
              ", key = " + Quoted(m_Certificates.KeyFile) + " }\n";
    // The game's rooms are the service's: it makes them and gives them their members (mod_q7_room).
    config += "q7_service_jid = " + Quoted(SystemSender) + "\n";
    config += "q7_service_nick = " + Quoted(ServiceNick) + "\n";
    config += "VirtualHost " + Quoted(Domain) + "\n";
    config += "Component " + Quoted(RoomDomain) + " \"muc\"\n";
    config += "    modules_enabled = { \"muc_mam\", \"q7_room\" }\n";
    config += "    restrict_room_creation = true\n";
    config += "    muc_room_default_persistent = true\n";
    config += "    muc_room_default_members_only = true\n";
    config += "    muc_room_default_history_length = 0\n";
    config += "    muc_room_locking = false\n";
    File::WriteText(Folder("server.cfg.lua"), config);
}

} // namespace sandbox
