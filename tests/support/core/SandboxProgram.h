#pragma once

#include "base/json/Json.h"
#include "engine/http/Http.h"

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace test {

/// What the gateway grants a device for its character.
struct SignedInCharacter
{
    int64_t Id = 0;
    std::string GameToken;
    /// What opens the services of the character, such as its mail and its chat.
    std::string CharacterToken;
};

/// The answer of a sandbox's service as JSON; throws when the service did not answer with success.
base::Json AnswerOf(engine::HttpRequest request);

/// Signs a device in anonymously at the services' address and has its character authorised, as the SDK does.
SignedInCharacter SignIn(const std::string& services, const std::string& device);

/// `q7-sandbox`, run as its own process on a data folder. It is killed at the end, if it still runs.
class SandboxProgram
{
public:
    /// Without `content`, on the whole baked content; on an empty one, with no game logic.
    explicit SandboxProgram(std::string data, std::optional<std::string> content = std::nullopt);
    SandboxProgram(const SandboxProgram&) = delete;
    SandboxProgram& operator=(const SandboxProgram&) = delete;
    ~SandboxProgram() { Kill(); }

    /// Returns once it serves.
    void Start();
    /// As a crash or `kill -9` would: nothing is saved on the way out.
    void Kill();
    /// As an interrupt would, and waits for the end; gives the exit status.
    int Stop();

    /// What it printed at its start.
    std::string Output;

    std::string Settings() const;
    std::string Services() const { return Printed("services:"); }
    int GamePort() const;
    /// What follows the label on its line of the output.
    std::string Printed(std::string_view label) const;

private:
    std::string m_Data;
    std::optional<std::string> m_Content;
    pid_t m_Process = 0;
};

} // namespace test
