/*
 * Runs the sandbox as a child process, reads what it prints through a log file and signs
 * characters in over HTTP. `Start` fills `Output`, from which the services' address and the game
 * port are cut, so those are there only after it has returned. `Kill` and `Stop` both wait for the
 * child and set its process id to 0, which makes a further call to either do nothing. The sign-in
 * functions need only the services' address, not the object.
 */
#include "support/core/SandboxProgram.h"

#include "base/files/File.h"
#include "base/files/ParentProcess.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "support/base/BlockUntil.h"
#include "support/engine/BakedContent.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace test {

base::Json AnswerOf(engine::HttpRequest request)
{
    const engine::HttpResponse response = engine::Http::SendBlocking(request);
    if (!response.IsSuccess()) {
        throw std::runtime_error(base::Concat("the sandbox answered ", response.StatusCode, ": ", response.Text()));
    }
    return base::Json::Parse(response.Text());
}

// Each request needs the answer of the one before: the login gives a token, that token lists the
// characters, and the first of them is authorised with the same token. The token returned as
// `CharacterToken` is the one from the last answer, not the login's.
SignedInCharacter SignIn(const std::string& services, const std::string& device)
{
    using engine::HttpMethod;
    using engine::HttpRequest;
    HttpRequest login{.Url = services + "/authorize/anonymous", .Method = HttpMethod::Post};
    login.AddField("client_id", "q7:test");
    login.AddField("user", device);
    login.AddField("password", "secret");
    const std::string jwt = AnswerOf(login).At("jwt").AsString();

    HttpRequest query{.Url = services + "/characters/query/or/create"};
    query.Headers.Set("Authorization", "Bearer " + jwt);
    // `at(0)` throws if the list has no character. The id stays text, as the next request sends
    // it, and is parsed only for the result.
    const std::string id = AnswerOf(query).At("characters").AsArray().at(0).At("character_id").AsString();

    HttpRequest authorize{.Url = services + "/authorize/character", .Method = HttpMethod::Post};
    authorize.Headers.Set("Authorization", "Bearer " + jwt);
    authorize.AddField("current_character_id", id);
    const base::Json granted = AnswerOf(authorize);
    return {base::Parse<int64_t>(id), granted.At("access_token").AsString(), granted.At("jwt").AsString()};
}

SandboxProgram::SandboxProgram(std::string data, std::optional<std::string> content)
    : m_Data(std::move(data)), m_Content(std::move(content))
{}

void SandboxProgram::Start()
{
    // Looked up beside the running program, so the working directory does not matter.
    const std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "q7-sandbox").string();
    const std::string content = m_Content ? *m_Content : WholeContentFolder();
    const std::string log = m_Data + ".log";
    // A log of an earlier run on the same data would already hold the line that the wait below
    // looks for.
    base::File::Delete(log);
    std::vector<std::string> words{program, "--data", m_Data, "--content", content};
    // `posix_spawn` takes arrays of pointers that end with a null. They point into `words`, which
    // must not change until the call has returned; the same goes for `variables` below.
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The order counts: standard output is already the log here, so errors join it in the same
    // file. The other way round, they would go to the parent's output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The sandbox ends with the test, also where a signal or a time-out ends the test.
    std::vector<std::string> variables{base::EndWithThisProcess()};
    for (char** entry = environ; *entry; ++entry) {
        variables.emplace_back(*entry);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    const int failure =
        posix_spawn(&m_Process, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    BlockUntil([&] {
        // With `WNOHANG` the call gives 0 while the child runs. Its id means that it has ended and
        // is now reaped, so `m_Process` is cleared, lest `Kill` signal an unrelated process that
        // got the same id.
        if (waitpid(m_Process, nullptr, WNOHANG) == m_Process) {
            m_Process = 0;
            throw std::runtime_error("the sandbox ended at its start: " + base::File::ReadText(log));
        }
        Output = base::File::TryReadText(log).value_or("");
        // The log is read while the child writes it; without the check for the line break, a
        // settings line written only in part would pass as complete.
        return Output.find("settings: ") != std::string::npos && Output.ends_with('\n');
    });
}

void SandboxProgram::Kill()
{
    if (m_Process > 0) {
        kill(m_Process, SIGKILL);
        // Waiting reaps the child and ensures that it is gone, so that a new start on the same
        // data does not overlap with it.
        waitpid(m_Process, nullptr, 0);
        m_Process = 0;
    }
}

int SandboxProgram::Stop()
{
    // Stays -1 if nothing was running. Otherwise it is the raw status of `waitpid`, for
    // `WIFEXITED` and `WEXITSTATUS` to take apart: an exit code of 1 arrives as 256 on Linux.
    int status = -1;
    if (m_Process > 0) {
        kill(m_Process, SIGTERM);
        waitpid(m_Process, &status, 0);
        m_Process = 0;
    }
    return status;
}

std::string SandboxProgram::Settings() const
{
    return base::File::ReadText(base::Path::Combine(m_Data, "settings.json"));
}

int SandboxProgram::GamePort() const
{
    const std::string address = Printed("game server:");
    // The port follows the last colon, so "host:9000" gives 9000 and colons further left do no
    // harm.
    return base::Parse<int>(address.substr(address.rfind(':') + 1));
}

std::string SandboxProgram::Printed(std::string_view label) const
{
    const size_t at = Output.find(label);
    if (at == std::string::npos) {
        throw std::runtime_error(base::Concat("the sandbox printed no ", label));
    }
    // The first place where the label occurs counts. For "services: abc" and the label
    // "services:", the cut is " abc", which is trimmed to "abc".
    const size_t end = Output.find('\n', at);
    return std::string(base::Trim(Output.substr(at + label.size(), end - at - label.size())));
}

} // namespace test
