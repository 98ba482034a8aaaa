#include "support/base/ExpectedErrors.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    test::InstallErrorWatch();
    return RUN_ALL_TESTS();
}
