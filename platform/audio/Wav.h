#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// PCM sound as floats in -1..1, channels interleaved.
struct PcmSound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

// RIFF/WAVE files of 8-, 16- or 32-bit integer or 32-bit float PCM.
class Wav {
public:
    // None, with a log line naming `what`, for anything that is not a whole PCM wave file of 1..8
    // channels at 1000..384000 Hz (chunk sizes are checked against the bytes there are).
    static std::optional<PcmSound> Decode(std::span<const std::uint8_t> bytes, const std::string& what = "sound");
    // 16-bit PCM; samples are clamped to -1..1.
    static std::vector<std::uint8_t> Encode(const PcmSound& sound);
};

// Writes 16-bit PCM to a file as it comes, fixing the header's sizes when closed.
class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    // False, with a log line, when the file cannot be made.
    bool Open(const std::string& path, int sampleRate, int channels);
    bool IsOpen() const { return m_file != nullptr; }
    // Interleaved samples; false once a write failed.
    bool Write(std::span<const float> samples);
    // Fixes the header; false when any write failed.
    bool Close();
    std::int64_t FramesWritten() const { return m_frames; }

private:
    std::FILE* m_file = nullptr;
    int m_channels = 1;
    std::int64_t m_frames = 0;
    bool m_failed = false;
    std::string m_path;
};

} // namespace Platform
