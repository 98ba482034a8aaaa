/*
 * Looks for each secret in the log, the given texts and the bytes of the persistent files, mostly
 * with expectations that carry on after a failure, so that one run can show several finds.
 */
#include "support/core/SecretsKept.h"

#include "base/bytes/Bytes.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "engine/platform/Folders.h"

#include <gtest/gtest.h>

#include <optional>

namespace test {

void ExpectSecretsKept(const std::vector<std::string>& secrets, const LogCapture& log,
                       const std::vector<std::string_view>& texts)
{
    const std::vector<std::string> files =
        base::Directory::GetFiles(engine::Folders::Persistent(), "*", base::Directory::Search::Recursive);
    // With no files at all, the loop over them would pass without having looked at anything.
    EXPECT_FALSE(files.empty());
    for (const std::string& secret : secrets) {
        // Unlike the expectations, this ends the function: a secret of five characters stops the
        // check, and those after it are not looked for.
        ASSERT_GE(secret.size(), 6U);
        EXPECT_EQ(log.Count(secret), 0) << secret;
        for (const std::string_view text : texts) {
            EXPECT_EQ(text.find(secret), std::string::npos) << secret;
        }
        for (const std::string& file : files) {
            // A file that its writer replaced meanwhile is gone; its successor was listed under its own name.
            const std::optional<base::Bytes> content = base::File::TryReadBytes(file);
            EXPECT_EQ(content ? base::ToText(*content).find(secret) : std::string::npos, std::string::npos)
                << secret << " in " << file;
        }
    }
}

} // namespace test
