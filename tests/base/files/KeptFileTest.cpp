/*
 * Damages a kept file, its copy or both, and checks that a read gives the last save as long as one
 * of the two is whole. Each damaged text must also remain beside the file under a name of its own.
 * The last test checks the choice of those names directly, through File::SetAside.
 */
#include "base/files/KeptFile.h"

#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Format.h"
#include "support/base/ExpectedErrors.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace base {
namespace {

/// Which of the two files a damage hits.
struct SetAsideCase
{
    const char* Name;
    bool IsFileDamaged;
    bool IsCopyDamaged;
};

const SetAsideCase kSetAsideCases[] = {
    {"the file", true, false},
    {"the copy", false, true},
    {"both", true, true},
};

/// What a damage leaves of a save.
const std::function<std::string(const std::string&)> kDamages[] = {
    [](const std::string& text) { return text.substr(0, text.size() / 2); },
    [](const std::string& text) { return std::string(text.size(), '\x9c'); },
    [](const std::string&) { return std::string(); },
};

// Writes in place with a plain stream, in binary mode so that the damaged bytes land exactly as
// given.
void Put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// The texts of the files that the damages of `path` set aside, in the order of their numbers.
std::vector<std::string> SetAsideTexts(const std::string& path)
{
    std::vector<std::string> texts;
    for (int number = 1;; ++number) {
        // The first name has no number and the later ones count from 2: kept.json.damaged, then
        // kept.json.damaged.2.
        const std::string aside = number == 1 ? path + ".damaged" : Format("{0}.damaged.{1}", path, number);
        // Stops at the first gap, so a skipped number shows up as missing texts.
        if (!File::Exists(aside)) {
            return texts;
        }
        texts.push_back(File::ReadText(aside));
    }
}

TEST(KeptFile, EveryDamageThatIsSetAsideStaysBesideTheOnesBeforeIt)
{
    test::AllowError("cannot be read");
    // A text counts as whole if it has both braces. Each damage breaks that: half of {"round": 0}
    // is {"roun, and neither the 0x9c bytes nor the empty text has a brace.
    const KeptFile::Judge reads =
        KeptFile::ReadsWhen([](std::string_view text) { return text.starts_with("{") && text.ends_with("}"); });
    for (const SetAsideCase& damaged : kSetAsideCases) {
        SCOPED_TRACE(damaged.Name);
        const TemporaryFolder home;
        const KeptFile kept(home / "kept.json", "The kept file");
        std::vector<std::string> fileDamages;
        std::vector<std::string> copyDamages;
        // Three rounds of three damages leave nine texts for each damaged file, with repeated
        // contents that must not replace one another.
        for (int round = 0; round < 3; ++round) {
            for (const auto& damage : kDamages) {
                const std::string saved = Concat("{\"round\": ", round, "}");
                kept.Write(saved);
                const std::string text = damage(saved);
                if (damaged.IsFileDamaged) {
                    Put(kept.Path(), text);
                    fileDamages.push_back(text);
                }
                if (damaged.IsCopyDamaged) {
                    Put(kept.CopyPath(), text);
                    copyDamages.push_back(text);
                }
                const bool isLost = damaged.IsFileDamaged && damaged.IsCopyDamaged;
                // One whole file is enough to get the save back; the read gives nothing only if
                // both are damaged.
                EXPECT_EQ(kept.Read(reads), isLost ? std::nullopt : std::optional(saved));
            }
        }
        EXPECT_EQ(SetAsideTexts(kept.Path()), fileDamages);
        EXPECT_EQ(SetAsideTexts(kept.CopyPath()), copyDamages);
    }
}

TEST(File, ASetAsideFileTakesTheFirstFreeNumberAndOverwritesNone)
{
    const TemporaryFolder home;
    const std::string path = home / "city.json";
    // Takes number 2 in advance, so "first" gets the plain name, "second" has to step over 2 to 3,
    // and "third" gets 4.
    File::WriteText(path + ".broken.2", "set aside by hand");
    std::vector<std::string> names;
    for (const char* text : {"first", "second", "third"}) {
        File::WriteText(path, text);
        names.push_back(File::SetAside(path, ".broken"));
        EXPECT_FALSE(File::Exists(path));
        EXPECT_EQ(File::ReadText(names.back()), text);
    }
    EXPECT_THAT(names, testing::ElementsAre(path + ".broken", path + ".broken.3", path + ".broken.4"));
    EXPECT_EQ(File::ReadText(path + ".broken.2"), "set aside by hand");
    // The last round moved the file away, so there is nothing left to set aside.
    EXPECT_THROW(File::SetAside(path, ".broken"), IoError);
}

} // namespace
} // namespace base
