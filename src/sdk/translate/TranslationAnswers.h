#pragma once

#include "sdk/translate/SDKTranslate.h"
#include "sdk/translate/TranslationManager.h"

#include <string>

/// How the translation service's answers are read.
namespace ZUB::TranslationAnswers {

/// Fills the item from the answer's first translation; the text alone decides. One that cannot be read, or that lacks
/// the translation or the detected language, gives "translation error!" and no success.
void ReadFirst(const std::string& content, TranslationResponseItem& item);
/// Adds every translation to the response and marks it a success; an empty list leaves it a failure with its reason.
/// Throws FormatError for an answer of another shape, with what was added before kept.
void ReadAll(const std::string& content, SDKTranslate::Response& response);

} // namespace ZUB::TranslationAnswers
