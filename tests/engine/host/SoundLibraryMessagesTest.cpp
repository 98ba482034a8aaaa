#include "engine/host/SoundLibraryMessages.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::HasSubstr;

/// The system's sound library, as the sound layer finds it.
class SoundLibraryMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!m_Library) {
            GTEST_SKIP() << "this machine has no sound library";
        }
    }

    void TearDown() override
    {
        if (m_Library) {
            dlclose(m_Library);
        }
    }

    /// Reports an error as the library's own code does, through the function that it calls for them at present,
    /// and returns what reached the terminal.
    std::string Report(const char* name) const
    {
        using Handler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
        auto* const current = static_cast<Handler*>(dlsym(m_Library, "snd_lib_error"));
        EXPECT_TRUE(current);
        testing::internal::CaptureStderr();
        if (current) {
            (*current)("pcm.c", 1, "snd_pcm_open", -2, "Unknown PCM %s", name);
        }
        return testing::internal::GetCapturedStderr();
    }

private:
    void* m_Library = nullptr;
};

TEST_F(SoundLibraryMessagesTest, TheLibrarysErrorsAreKeptWhileItListensAndPrintedByTheLibraryAgainAfterwards)
{
    {
        const SoundLibraryMessages quiet;
        EXPECT_EQ(SoundLibraryMessages::Last(), "");
        EXPECT_EQ(Report("default"), "");
        EXPECT_EQ(Report("front"), "");
        EXPECT_EQ(SoundLibraryMessages::Last(), "Unknown PCM front");
    }
    EXPECT_THAT(Report("rear"), HasSubstr("Unknown PCM rear"));
    EXPECT_EQ(SoundLibraryMessages::Last(), "Unknown PCM front");

    // A new listener starts with nothing kept.
    const SoundLibraryMessages again;
    EXPECT_EQ(SoundLibraryMessages::Last(), "");
}

} // namespace
} // namespace engine
