#include "support/base/ExpectedErrors.h"

#include <gmock/gmock.h>

// Mesa's software renderer, which draws the screenshots, is not built with ThreadSanitizer: its rasterizer threads
// hand their finished work back in ways that the sanitizer cannot follow, so it reports the driver destroying its own
// fences as a race. Only reports with a frame inside the driver are dropped.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    test::InstallErrorWatch();
    return RUN_ALL_TESTS();
}
