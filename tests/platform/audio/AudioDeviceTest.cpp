#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using Platform::AudioDevice;

namespace {

// SDL picks its audio driver by this variable when the audio starts.
struct Driver {
    explicit Driver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~Driver() { unsetenv("SDL_AUDIODRIVER"); }
};

} // namespace

// Machines without a sound card (CI) get no device and a reason, and the audio can be tried again.
TEST(AudioDevice, NoDeviceIsAClearFailureAndANullDeviceTakesTheSound)
{
    {
        Driver none("no-such-driver");
        EXPECT_EQ(AudioDevice::Open(44100), nullptr);
        EXPECT_FALSE(AudioDevice::LastError().empty());
    }
    Driver null("dummy");
    auto device = AudioDevice::Open(44100);
    ASSERT_NE(device, nullptr) << AudioDevice::LastError();
    EXPECT_EQ(device->SampleRate(), 44100);
    // A tenth of a second at a time, far faster than it plays: the queue never runs much more
    // than its limit ahead.
    std::vector<float> tenth(2 * 4410, 0.1f);
    for (int i = 0; i < 20; ++i) {
        device->Queue(tenth);
        ASSERT_LE(device->QueuedSeconds(), 0.15f + 0.1f + 1e-3f) << i;
    }
    EXPECT_GT(device->QueuedSeconds(), 0.0f);
    device->Queue({});
}
