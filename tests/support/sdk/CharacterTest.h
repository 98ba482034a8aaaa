#pragma once

#include "support/sdk/SdkTest.h"

#include <string>

namespace test {

/// A started SDK in which a character has logged in anonymously, as the game's log-in does.
class CharacterTest : public SdkTest
{
public:
    CharacterTest();

    /// Logs in and chooses the first character; throws on a failure.
    void LogIn();
    /// Starts the SDK again on the same profile, and logs in again.
    void RestartAndLogIn();
    /// Authorises the same character once more, as each log-in into the game does.
    void AuthoriseAgain();

    static std::string CharacterId();
};

} // namespace test
