/*
 * Builds payload values of the single kinds and wraps one of them in a Payload. The factories
 * stamp a value with a kind name and the matching enum through NewValue; CreatePayload then copies
 * that pair to the payload and lets the enum choose the member that receives the value. The kind
 * therefore has to be set before a value is wrapped. The payload refers to the caller's object and
 * makes no copy, so later changes to the value show in the payload.
 */
#include "sdk/chat/PayloadHelper.h"

namespace ZUB::Chat {
namespace {

// Sets both forms of the kind together, so that CreatePayload finds a name and an enum that belong
// to each other.
template <class Value>
Ptr<Value> NewValue(const char* kind, PayloadType type)
{
    Ptr<Value> value = New<Value>();
    value->payloadTypeInString = kind;
    value->payloadTypeInEnum = type;
    return value;
}

// Null when the object is not really a `Value`, whatever its enum says; otherwise the result
// points to the same object.
template <class Value>
Ptr<Value> As(const Ptr<PayloadValueBase>& value)
{
    return Ptr<Value>(dynamic_cast<Value*>(value.Get()));
}

} // namespace

Ptr<TextPayloadVal> PayloadHelper::CreateTextPayloadValue(const std::string& content,
                                                          std::optional<Translations> contentTranslated)
{
    // The empty source language also selects the three-parameter overload, which does the work.
    return CreateTextPayloadValue(content, "", std::move(contentTranslated));
}

Ptr<TextPayloadVal> PayloadHelper::CreateTextPayloadValue(const std::string& content, const std::string& sourceLanguage,
                                                          std::optional<Translations> contentTranslated)
{
    Ptr<TextPayloadVal> value = NewValue<TextPayloadVal>("text", PayloadType::TextType);
    value->content = content;
    value->sourceLanguage = sourceLanguage;
    // Taken by value and moved, so a caller that passes a temporary pays for no copy of the map.
    value->contentTranslated = std::move(contentTranslated);
    return value;
}

Ptr<ImagePayloadVal> PayloadHelper::CreateImagePayloadValue(const std::string& mediaUrl, const std::string& title,
                                                            std::optional<Translations> titleTranslated)
{
    Ptr<ImagePayloadVal> value = NewValue<ImagePayloadVal>("image", PayloadType::ImageType);
    value->mediaUrl = mediaUrl;
    value->title = title;
    value->titleTranslated = std::move(titleTranslated);
    return value;
}

Ptr<AudioPayloadVal> PayloadHelper::CreateAudioPayloadValue(const std::string& mediaUrl,
                                                            std::optional<Translations> mediaUrlTranslated,
                                                            const std::string& content,
                                                            std::optional<Translations> contentTranslated)
{
    Ptr<AudioPayloadVal> value = NewValue<AudioPayloadVal>("audio", PayloadType::AudioType);
    value->mediaUrl = mediaUrl;
    value->mediaUrlTranslated = std::move(mediaUrlTranslated);
    value->content = content;
    value->contentTranslated = std::move(contentTranslated);
    return value;
}

Ptr<VideoPayloadVal> PayloadHelper::CreateVideoPayloadValue(const std::string& mediaUrl)
{
    Ptr<VideoPayloadVal> value = NewValue<VideoPayloadVal>("video", PayloadType::VideoType);
    value->mediaUrl = mediaUrl;
    return value;
}

// The filter may be null; the document then holds null for it.
Ptr<UserDefinedPayloadVal> PayloadHelper::CreateUserDefinedPayloadValue(const std::string& data,
                                                                        Ptr<NeedFilterContent> needFilterContent)
{
    Ptr<UserDefinedPayloadVal> value = NewValue<UserDefinedPayloadVal>("userdefined", PayloadType::UserdefinedType);
    value->data = data;
    value->needFilterContent = std::move(needFilterContent);
    return value;
}

Ptr<Payload> PayloadHelper::CreatePayload(const Ptr<PayloadValueBase>& payloadValue, const std::string& meta)
{
    // A value without a kind name is treated like no value at all, so callers have to test the
    // result for null.
    if (!payloadValue || payloadValue->payloadTypeInString.empty()) {
        return nullptr;
    }
    Ptr<Payload> payload = New<Payload>();
    payload->payloadTypeInString = payloadValue->payloadTypeInString;
    payload->payloadTypeInEnum = payloadValue->payloadTypeInEnum;
    payload->meta = meta;
    // The enum alone picks the member. If it says text but the object is an image value, As gives
    // null and the payload comes back without a value.
    switch (payloadValue->payloadTypeInEnum) {
    case PayloadType::TextType:
        payload->textPayloadValue = As<TextPayloadVal>(payloadValue);
        break;
    case PayloadType::ImageType:
        payload->imagePayloadValue = As<ImagePayloadVal>(payloadValue);
        break;
    case PayloadType::AudioType:
        payload->audioPayloadValue = As<AudioPayloadVal>(payloadValue);
        break;
    case PayloadType::VideoType:
        payload->videoPayloadValue = As<VideoPayloadVal>(payloadValue);
        break;
    case PayloadType::UserdefinedType:
        payload->userDefinedPayloadValue = As<UserDefinedPayloadVal>(payloadValue);
        break;
    // Other kinds still give a payload with kind and meta, but no value is attached.
    default:
        break;
    }
    return payload;
}

} // namespace ZUB::Chat
