/*
 * Checks that byte lists turn into text and back in bases 2, 10 and 16, and that address and
 * digest helpers give the expected forms.
 */
#include "net/socket/NetUtils.h"

#include "base/text/FormatError.h"

#include <gmock/gmock.h>

namespace QEL::NetUtils {
namespace {

TEST(NetUtils, WritesAndReadsListsOfBytes)
{
    const Bytes bytes{1, 255};
    EXPECT_EQ(ByteArray2String(bytes, 16), "[01, FF]");
    EXPECT_EQ(ByteArray2String(bytes, 10), "[1, 255]");
    EXPECT_EQ(ByteArray2String(bytes, 2), "[00000001, 11111111]");
    EXPECT_EQ(ByteArray2String(bytes, 8), "");

    EXPECT_EQ(String2ByteArray("01, ff", 16), bytes);
    // Binary 100000001 is 257, yet it reads as 1, without its ninth bit, while 256 in base 10
    // throws.
    EXPECT_EQ(String2ByteArray("100000001,11111111", 2), bytes);
    EXPECT_EQ(String2ByteArray("1, ,3", 10), (Bytes{1, 0, 3}));
    EXPECT_THROW(String2ByteArray("256", 10), FormatError);
    EXPECT_THROW(String2ByteArray("1x", 10), FormatError);
}

TEST(NetUtils, TellsAddressesAndDigestsInTheirUsualForms)
{
    EXPECT_TRUE(ParseIpAddressV6("::1").value().IsV6());
    EXPECT_EQ(ParseIpAddressV6("127.0.0.1").value().ToString(), "127.0.0.1");
    EXPECT_FALSE(ParseIpAddressV6(""));
    // The pattern also takes an empty text, as a machine may have no address starting with 172 or
    // 192.
    EXPECT_THAT(GetIPAddress(), testing::MatchesRegex("((172|192)(\\.[0-9]+){3})?"));
    EXPECT_THAT(GetMacAddress(), testing::MatchesRegex("([0-9A-F][0-9A-F])*"));
    EXPECT_EQ(GetMd5("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

} // namespace
} // namespace QEL::NetUtils
