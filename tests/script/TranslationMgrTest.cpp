#include "script/translate/TranslationMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "support/core/CoreTest.h"

namespace ZUB {
namespace {

class TranslationMgrTest : public test::CoreTest
{};

TEST_F(TranslationMgrTest, TheCurrentLanguageIsGivenInTheServicesCode)
{
    for (const auto& [language, code] : {std::pair("cn", "zh-CN"), std::pair("de", "de"), std::pair("vi", "vi")}) {
        QEL::LocalizationMgr::SetCurrentLanguage(language);
        EXPECT_EQ(TranslationMgr::currentLanguage(), code) << language;
    }
    QEL::LocalizationMgr::SetCurrentLanguage("en");
}

} // namespace
} // namespace ZUB
