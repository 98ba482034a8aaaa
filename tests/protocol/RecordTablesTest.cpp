/*
 * Goes through the registered message types and checks that those of QEL have distinct table
 * names, while asking for the table of another type throws.
 */
#include "protocol/analytics/RecordTables.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/analytics.h"
#include "protocol/registry/PType.h"

#include <gtest/gtest.h>

#include <set>

namespace QEL {
namespace {

TEST(RecordTables, EveryRecordHasATableOfItsOwnAndNoOtherMessageHasOne)
{
    cspb::RegisterTypes();
    std::set<std::string_view> tables;
    for (const cspb::MessageType* type : cspb::PType::RegisteredTypes()) {
        if (type->FullName.starts_with("QEL.")) {
            // insert reports false for a name already in the set, which is how two records sharing
            // a table are caught.
            EXPECT_TRUE(tables.insert(RecordTableName(*type)).second) << type->Name;
        } else {
            EXPECT_THROW(RecordTableName(*type), std::out_of_range) << type->Name;
        }
    }
    EXPECT_EQ(RecordEventName(ClientTCPConnect::kType), "pb_client_tcp_connect");
}

} // namespace
} // namespace QEL
