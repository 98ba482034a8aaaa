#pragma once

#include "sdk/chat/ChatTypes.h"

namespace ZUB::Chat {

/// Makes the payload values that the game sends. None of them checks its arguments.
class PayloadHelper
{
public:
    static Ptr<TextPayloadVal> CreateTextPayloadValue(const std::string& content,
                                                      std::optional<Translations> contentTranslated);
    static Ptr<TextPayloadVal> CreateTextPayloadValue(const std::string& content, const std::string& sourceLanguage,
                                                      std::optional<Translations> contentTranslated);
    static Ptr<ImagePayloadVal> CreateImagePayloadValue(const std::string& mediaUrl, const std::string& title,
                                                        std::optional<Translations> titleTranslated);
    static Ptr<AudioPayloadVal> CreateAudioPayloadValue(const std::string& mediaUrl,
                                                        std::optional<Translations> mediaUrlTranslated,
                                                        const std::string& content,
                                                        std::optional<Translations> contentTranslated);
    static Ptr<VideoPayloadVal> CreateVideoPayloadValue(const std::string& mediaUrl);
    static Ptr<UserDefinedPayloadVal> CreateUserDefinedPayloadValue(const std::string& data,
                                                                    Ptr<NeedFilterContent> needFilterContent);
    /// None without a value or without its kind's text; a value of a kind that no player sends gives a payload
    /// without a value.
    static Ptr<Payload> CreatePayload(const Ptr<PayloadValueBase>& payloadValue, const std::string& meta);
};

} // namespace ZUB::Chat
