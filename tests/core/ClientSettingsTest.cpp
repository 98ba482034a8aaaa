/*
 * Checks that settings are read from JSON on top of the defaults and survive a save and reload,
 * and that a missing or wrong file is refused with a message that names it.
 */
#include "core/settings/ClientSettings.h"

#include "base/files/File.h"
#include "base/files/IoError.h"
#include "base/files/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace QEL {
namespace {

using testing::HasSubstr;

TEST(ClientSettings, AFileChangesOnlyWhatItNames)
{
    const TemporaryFolder folder;
    File::WriteText(folder / "a.json",
                    R"({"Beta": {"NameService": "https://b"}, "IsDebug": true, "ExtraAuthorityFile": "ca.pem"})");

    const ClientSettings settings = ClientSettings::Load(folder / "a.json");
    EXPECT_EQ(settings.ForEnvironment("beta").NameService, "https://b");
    // The file names Beta but gives just its NameService, so the other fields of Beta must keep
    // their defaults instead of being cleared.
    EXPECT_EQ(settings.ForEnvironment("beta").ClientKey, ClientSettings().Beta.ClientKey);
    EXPECT_EQ(settings.ForEnvironment("gold").NameService, "");
    EXPECT_TRUE(settings.IsDebug);
    // A bare file name is resolved against the folder of the settings file, not the working
    // directory.
    EXPECT_EQ(settings.ExtraAuthorityFile, folder / "ca.pem");

    settings.Save(folder / "b.json");
    EXPECT_EQ(ClientSettings::Load(folder / "b.json"), settings);
}

TEST(ClientSettings, ABadFileIsRefusedWithItsNameAndTheFault)
{
    const TemporaryFolder folder;
    const std::string path = folder / "settings.json";
    // Nothing has been written to the path yet, so this is a failed read and an IoError; once the
    // file exists, bad content gives a FormatError.
    EXPECT_THAT([&] { ClientSettings::Load(path); }, testing::ThrowsMessage<IoError>(HasSubstr(path)));

    const std::pair<const char*, const char*> cases[] = {
        {"{", ""},
        {"[]", "the content must be an object"},
        {R"({"Gold": {"NameServce": ""}})", R"("Gold.NameServce" is no setting)"},
        {R"({"IsDebug": "yes"})", R"("IsDebug" must be true or false)"},
        {R"({"AnonymousPassword": 1})", R"("AnonymousPassword" must be a text)"},
    };
    for (const auto& [content, fault] : cases) {
        File::WriteText(path, content);
        EXPECT_THAT([&] { ClientSettings::Load(path); },
                    testing::ThrowsMessage<FormatError>(testing::AllOf(HasSubstr(path), HasSubstr(fault))));
    }
}

} // namespace
} // namespace QEL
