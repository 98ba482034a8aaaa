// Holds every generated class against libprotobuf. Our side is read through ToJson, which looks at the members
// themselves, so a fault that Encode and Decode share cannot hide.

#include "protocol/RegisterTypes.h"
#include "protocol/registry/PType.h"
#include "protocol/text/MessageDump.h"
#include "support/protocol/ReferenceMessages.h"
#include "support/protocol/SeededMessages.h"

#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

namespace cspb {
namespace {

namespace pb = google::protobuf;

// The string is filled while Compare runs, so the reporter must be set before it; a failure then
// lists the differing fields.
testing::AssertionResult AreEqual(const pb::Message& expected, const pb::Message& actual)
{
    std::string differences;
    pb::util::MessageDifferencer differencer;
    differencer.ReportDifferencesToString(&differences);
    return differencer.Compare(expected, actual) ? testing::AssertionSuccess()
                                                 : testing::AssertionFailure() << differences;
}

// Changes the message in place and descends into singular submessages. A secret must be a singular
// string or bytes field, because SetString aborts on other kinds.
void MaskSecrets(pb::Message& message)
{
    const pb::Reflection& access = *message.GetReflection();
    for (const pb::FieldDescriptor* field : protogen::FieldsOf(*message.GetDescriptor())) {
        if (protogen::IsSecret(*field)) {
            access.SetString(&message, field, std::string(kSecretMask));
        } else if (field->message_type() != nullptr && !field->is_repeated()) {
            MaskSecrets(*access.MutableMessage(&message, field));
        }
    }
}

void CheckBothDirections(const MessageType& type, uint32_t seed)
{
    SCOPED_TRACE(testing::Message() << type.FullName << ", seed " << seed);
    const test::Reference expected = test::NewSeededReference(type, seed);
    const Ptr<IMessage> ours = PType::InstantiateMsg(type.Id);
    // Compares addresses: the registry must lead back to this very MessageType, not to an equal
    // one.
    ASSERT_EQ(&ours->Type(), &type);
    // Seeds 1 to 3 become 101 to 103, so the stale contents come from a different seed than the
    // expected ones.
    test::FillSeeded(*ours, seed + 100); // which the next Decode must wipe out
    ours->Decode(test::Serialize(*expected));

    const test::Reference written = test::NewReference(type);
    ASSERT_TRUE(written->ParseFromString(ToText(ours->ToBytes())));
    EXPECT_TRUE(AreEqual(*expected, *written));

    const test::Reference members = test::NewReference(type);
    const auto status = pb::util::JsonStringToMessage(ToJson(*ours).Dump(), members.get());
    ASSERT_TRUE(status.ok()) << status;
    // Has to follow the wire comparison, which needs the real values; only the JSON side carries
    // the mask.
    MaskSecrets(*expected);
    EXPECT_TRUE(AreEqual(*expected, *members));

    const Ptr<IMessage> readBack = type.Create();
    readBack->Decode(ours->ToBytes());
    EXPECT_EQ(readBack->ToBytes(), ours->ToBytes());
}

TEST(EveryMessage, AgreesWithLibprotobufInBothDirections)
{
    RegisterTypes();
    const std::vector<const MessageType*> types = PType::RegisteredTypes();
    // Without this, an empty registry would pass with nothing checked.
    ASSERT_FALSE(types.empty());
    for (const MessageType* type : types) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            CheckBothDirections(*type, seed);
        }
        // Released messages wait for this call, so freeing after each type keeps them from piling
        // up over the run.
        FreeReleasedObjects();
    }
}

TEST(EveryMessage, IsRegisteredUnderAnIdOfItsOwn)
{
    RegisterTypes();
    size_t count = 0;
    for (const pb::FileDescriptor* module : test::ProtocolSchema().Modules()) {
        for (const pb::Descriptor* message : protogen::MessagesOf(*module)) {
            const uint32_t id = PType::MsgName2ID(message->name());
            // If two messages shared an id, one type would answer for both and the full name would
            // differ for one of them.
            EXPECT_EQ(PType::InstantiateMsg(id)->Type().FullName, message->full_name());
            ++count;
        }
    }
    // Catches the reverse case, a registered type that no schema message accounts for.
    EXPECT_EQ(PType::RegisteredTypes().size(), count);
}

} // namespace
} // namespace cspb
