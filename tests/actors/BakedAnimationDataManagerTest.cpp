/*
 * Writes small binary list files field by field, stores them as text assets under a path, and
 * checks what BakedAnimationDataManager reports after Init has read one. The manager's data is
 * static and outlives a test, so the fixture resets it before and after each one. Init alone does
 * not replace a list that is already loaded; Reset has to come between two of them.
 */
#include "actors/animation/BakedAnimationDataManager.h"
#include "engine/assets/TextAsset.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "support/core/CoreTest.h"

#include <cstring>
#include <string>

namespace Q7::ScriptCore {
namespace {

/// The list file, written as the bake writes it.
class ListFile
{
public:
    ListFile& Int(int32_t value)
    {
        // Copies the four bytes as they lie in memory, so the file has the byte order of the
        // machine that runs the test.
        m_Bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    ListFile& Bool(bool value)
    {
        m_Bytes.push_back(value ? '\1' : '\0');
        return *this;
    }
    ListFile& Text(const std::string& text)
    {
        // The length counts bytes and no terminator follows: "Crab" becomes a 4 and four letters,
        // "" just a 0.
        Int(static_cast<int32_t>(text.size()));
        m_Bytes += text;
        return *this;
    }
    ListFile& Texts(const std::vector<std::string>& texts)
    {
        Int(static_cast<int32_t>(texts.size()));
        for (const std::string& text : texts) {
            Text(text);
        }
        return *this;
    }
    const std::string& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
};

class BakedAnimationDataManagerTest : public test::CoreTest
{
protected:
    BakedAnimationDataManagerTest()
    {
        QEL::Map::MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<QEL::Map::MapResourceMgrImpl>());
        BakedAnimationDataManager::Reset();
    }
    void TearDown() override
    {
        BakedAnimationDataManager::Reset();
        QEL::Map::MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }
    void Put(const std::string& path, const ListFile& file)
    {
        const auto asset = base::New<engine::TextAsset>();
        asset->Text = file.Bytes();
        Resources->Add(path, asset);
    }
};

TEST_F(BakedAnimationDataManagerTest, ReadsTheListOnceOfEitherVersion)
{
    // The second number is the version. The flag after it says that data follow: a list of texts,
    // the directory, then the names. Version 2 ends with one more flag.
    Put("v1.bytes", ListFile().Int(7).Int(1).Bool(true).Texts({"x"}).Text("Baked").Texts({"Crab", "", "Gull"}));
    Put("v2.bytes", ListFile().Int(7).Int(2).Bool(true).Texts({}).Text("Other").Texts({"Seal"}).Bool(true));

    BakedAnimationDataManager::Init("v1.bytes");
    EXPECT_EQ(BakedAnimationDataManager::BakedPrefabDirectory(), "Baked");
    EXPECT_EQ(BakedAnimationDataManager::BakedPrefabCount(), 2) << "the empty name is left out";
    EXPECT_TRUE(BakedAnimationDataManager::IsBaked("Gull"));

    BakedAnimationDataManager::Init("v2.bytes");
    // The list from v1.bytes is still loaded, so this Init changed nothing.
    EXPECT_FALSE(BakedAnimationDataManager::IsBaked("Seal"));

    BakedAnimationDataManager::Reset();
    BakedAnimationDataManager::Init("v2.bytes");
    EXPECT_TRUE(BakedAnimationDataManager::IsBaked("Seal"));
}

TEST_F(BakedAnimationDataManagerTest, AListWithoutDataOrWithoutFileLeavesItEmpty)
{
    // With the flag down the file ends here, so a reader that went on would run past its end.
    Put("none.bytes", ListFile().Int(0).Int(2).Bool(false));
    BakedAnimationDataManager::Init("none.bytes");
    EXPECT_EQ(BakedAnimationDataManager::BakedPrefabCount(), 0);

    BakedAnimationDataManager::Reset();
    BakedAnimationDataManager::Init("missing.bytes");
    EXPECT_EQ(BakedAnimationDataManager::BakedPrefabCount(), 0);
}

TEST_F(BakedAnimationDataManagerTest, ANegativeTextLengthReadsAsEmpty)
{
    // The -1 stands where the directory's length belongs and no text follows it, so the names must
    // be read from the very next byte.
    Put("list.bytes", ListFile().Int(0).Int(1).Bool(true).Texts({}).Int(-1).Texts({"Crab"}));
    BakedAnimationDataManager::Init("list.bytes");
    EXPECT_EQ(BakedAnimationDataManager::BakedPrefabDirectory(), "");
    EXPECT_TRUE(BakedAnimationDataManager::IsBaked("Crab"));
}

TEST_F(BakedAnimationDataManagerTest, ACountBeyondTheFileIsAnErrorAndLeavesItEmpty)
{
    test::ExpectError("The list of baked models list.bytes is malformed");
    // Two names are announced, one is there.
    Put("list.bytes", ListFile().Int(0).Int(1).Bool(true).Texts({}).Text("Baked").Int(2).Text("Crab"));
    BakedAnimationDataManager::Init("list.bytes");
    EXPECT_EQ(BakedAnimationDataManager::BakedPrefabCount(), 0);
    // The directory came before the bad count and was readable, yet it is not kept: a failed read
    // leaves no half-filled list.
    EXPECT_EQ(BakedAnimationDataManager::BakedPrefabDirectory(), "");
}

} // namespace
} // namespace Q7::ScriptCore
