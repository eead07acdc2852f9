// The loudspeaker refuses a rate the audio server cannot play before it
// reaches for a server, and says why.

#include "platform/audio/Speaker.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

TEST(Speaker, RefusesARateTheOutputCannotTakeWithTheReason)
{
    struct Case {
        const char* name;
        double rate;
    };
    const Case cases[] = {
        {"zero", 0.0},
        {"below one hertz", 0.5},
        {"a fraction of a hertz", 44100.5},
        {"above the server's highest", 384001.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::audio::Speaker speaker;
        std::string error;
        EXPECT_FALSE(speaker.Open(c.rate, &error));
        EXPECT_FALSE(speaker.IsOpen());
        EXPECT_EQ(error, "扬声器输出不接受这个采样率");
    }
}
