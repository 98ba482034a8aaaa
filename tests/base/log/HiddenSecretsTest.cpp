/*
 * Checks that registered secrets are shortened in log lines and in plain text.
 */
#include "base/log/Log.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace base {
namespace {

TEST(HiddenSecrets, EveryLogLineShowsASecretOnlyByItsBeginning)
{
    std::vector<std::string> heard;
    const LogListener listener([&](const LogMessage& message) { heard.emplace_back(message.Text); });
    HideInLogs("0123456789abcdef");
    // Begins with the secret above, so the longer one has to be matched first, or its second half
    // would stay readable in the line.
    HideInLogs("0123456789abcdef$fedcba9876543210");
    HideInLogs("short");

    LogInfo("id 0123456789abcdef$fedcba9876543210, again 0123456789abcdef, short");
    EXPECT_THAT(heard, testing::ElementsAre("id 012345\u2026, again 012345\u2026, short"));
    EXPECT_EQ(WithSecretsHidden("x0123456789abcdefx"), "x012345\u2026x");
    EXPECT_EQ(MaskedId("abc"), "abc\u2026");
}

} // namespace
} // namespace base
