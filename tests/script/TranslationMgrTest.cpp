/*
 * Checks how the game's language is turned into the service's code and how a request without text
 * is answered. The language is static state shared with other tests.
 */
#include "script/translate/TranslationMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "support/core/CoreTest.h"

#include <optional>

namespace ZUB {
namespace {

class TranslationMgrTest : public test::CoreTest
{};

TEST_F(TranslationMgrTest, TheCurrentLanguageIsGivenInTheServicesCode)
{
    // Only cn changes its form here; de and vi pass through as they are.
    for (const auto& [language, code] : {std::pair("cn", "zh-CN"), std::pair("de", "de"), std::pair("vi", "vi")}) {
        QEL::LocalizationMgr::SetCurrentLanguage(language);
        EXPECT_EQ(TranslationMgr::currentLanguage(), code) << language;
    }
    // Puts a fixed language back, since the setting outlives this test.
    QEL::LocalizationMgr::SetCurrentLanguage("en");
}

TEST_F(TranslationMgrTest, AMissingTextIsNotedAndAskedForAllTheSame)
{
    // The optional tells a callback that never ran from one that ran with an empty list. It is
    // read straight after the call, so the answer must arrive before TranslateMessage returns.
    std::optional<std::vector<TranslationResponseItem>> answer;
    TranslationMgr::TranslateMessage(std::nullopt,
                                     [&](bool, const std::vector<TranslationResponseItem>& items) { answer = items; });
    EXPECT_EQ(Log.Count("[ASSERT] [Global] [TranslationMgr.cpp] [TranslateMessage]"), 1);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), 1U);
    EXPECT_EQ(answer->at(0).errorMessage, "translation: not specify source text");
}

} // namespace
} // namespace ZUB
