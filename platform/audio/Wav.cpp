/*
 * Converts between wave file bytes and float samples, either whole in memory or streamed to disk.
 * Decode walks the chunk list, remembers the format chunk and converts the first data chunk it
 * meets. Encode and WavWriter share the same header layout and 16-bit conversion. WavWriter does
 * not know the length in advance, so Open writes a header with zero data, Write appends and counts
 * frames, and Close goes back to fill in the sizes.
 */
#include "platform/audio/Wav.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {
namespace {

// Assembles the value byte by byte, lowest first, so the result does not depend on the host's byte
// order. The top byte is cast before its shift because as a plain int it could run into the sign
// bit.
std::uint32_t Read32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::int16_t ToPcm16(float v)
{
    // Infinities become silence like NaN, not full scale. Finite values scale symmetrically: 1
    // gives 32767, -1 gives -32767, and 0.5 gives 16384 after rounding.
    float c = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    return static_cast<std::int16_t>(std::lround(c * 32767.0f));
}

// The 44-byte header of a 16-bit PCM file holding `dataBytes` of samples.
void Header(std::uint8_t* h, int sampleRate, int channels, std::uint32_t dataBytes)
{
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own field and the tag before it, so it is the 44 header bytes
    // less 8, plus the data.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, static_cast<std::uint16_t>(channels));
    Put32(h + 24, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, at two bytes a sample: 44100 Hz stereo gives 176400.
    Put32(h + 28, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Put16(h + 32, static_cast<std::uint16_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

} // namespace

std::optional<PcmSound> Wav::Decode(std::span<const std::uint8_t> bytes, const std::string& what)
{
    auto fail = [&](const char* why) -> std::optional<PcmSound> {
        Log::Warning("[Wav] " + what + ": " + why);
        return std::nullopt;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::uint32_t size = Read32(chunk + 4);
        std::size_t body = at + 8;
        // The loop condition guarantees body is within the file, so the subtraction cannot wrap;
        // adding size to body instead could overflow where std::size_t is 32 bits.
        if (size > bytes.size() - body) return fail("a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 16 of the body; the extensible tag ends at byte
            // 26, hence its own size check.
            if (size < 16) return fail("format chunk too short");
            format = Read16(chunk + 8);
            channels = Read16(chunk + 10);
            rate = static_cast<int>(Read32(chunk + 12));
            bits = Read16(chunk + 22);
            if (format == 0xFFFE && size >= 26) format = Read16(chunk + 32); // extensible: the sub-format's tag
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail("data before the format chunk");
            if (channels < 1 || channels > 8) return fail("unsupported channel count");
            if (rate < 1000 || rate > 384000) return fail("unsupported sample rate");
            bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 32);
            bool floats = format == 3 && bits == 32;
            if (!pcm && !floats) return fail("only 8/16/32-bit PCM or 32-bit float samples are read");
            int width = bits / 8;
            std::size_t count = size / static_cast<std::size_t>(width);
            // Drops a trailing partial frame: 10 bytes of 16-bit stereo hold 5 samples, of which 4
            // are kept.
            count -= count % static_cast<std::size_t>(channels);
            PcmSound sound;
            sound.sampleRate = rate;
            sound.channels = channels;
            sound.samples.resize(count);
            const std::uint8_t* p = chunk + 8;
            for (std::size_t i = 0; i < count; ++i, p += width) {
                float v;
                if (floats) {
                    std::uint32_t u = Read32(p);
                    std::memcpy(&v, &u, 4);
                    if (!std::isfinite(v)) v = 0.0f;
                } else if (bits == 8) {
                    // 8-bit samples are unsigned with silence at 128, so 0 maps to -1 and 255 to
                    // about 0.992. The wider integer formats are signed.
                    v = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
                } else if (bits == 16) {
                    v = static_cast<float>(static_cast<std::int16_t>(Read16(p))) / 32768.0f;
                } else {
                    v = static_cast<float>(static_cast<std::int32_t>(Read32(p)) / 2147483648.0);
                }
                sound.samples[i] = std::clamp(v, -1.0f, 1.0f);
            }
            return sound;
        }
        // Chunks start on even offsets, so an odd size is followed by one padding byte: a body at
        // 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return fail("no data chunk");
}

std::vector<std::uint8_t> Wav::Encode(const PcmSound& sound)
{
    int channels = std::max(1, sound.channels);
    std::size_t count = sound.samples.size() - sound.samples.size() % static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> out(44 + count * 2);
    Header(out.data(), sound.sampleRate, channels, static_cast<std::uint32_t>(count * 2));
    for (std::size_t i = 0; i < count; ++i) Put16(out.data() + 44 + 2 * i, static_cast<std::uint16_t>(ToPcm16(sound.samples[i])));
    return out;
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, int channels)
{
    // Finishes a file still open from an earlier call, so one writer can be reused for several
    // files in turn.
    Close();
    m_path = path;
    m_channels = std::max(1, channels);
    m_frames = 0;
    m_failed = false;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        Log::Error("[Wav] Cannot write " + path);
        return false;
    }
    std::uint8_t h[44];
    Header(h, sampleRate, m_channels, 0);
    m_failed = std::fwrite(h, 1, sizeof h, m_file) != sizeof h;
    return !m_failed;
}

bool WavWriter::Write(std::span<const float> samples)
{
    // A failed write is sticky: later calls are refused until Open starts a new file.
    if (!m_file || m_failed) return false;
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) Put16(bytes.data() + 2 * i, static_cast<std::uint16_t>(ToPcm16(samples[i])));
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
        m_failed = true;
        Log::Error("[Wav] Writing " + m_path + " failed");
        return false;
    }
    // Counts whole frames per call, so each call must pass a multiple of the channel count for the
    // sizes written by Close to match the data.
    m_frames += static_cast<std::int64_t>(samples.size()) / m_channels;
    return true;
}

bool WavWriter::Close()
{
    // Makes a repeated Close harmless, including the destructor's after an explicit one; it
    // returns the earlier result.
    if (!m_file) return !m_failed;
    std::int64_t dataBytes = m_frames * m_channels * 2;
    // The RIFF size is the larger of the two 32-bit fields, at 36 + dataBytes, so it sets the
    // limit.
    if (dataBytes > 0xFFFFFFFFll - 36) {
        m_failed = true;
        Log::Error("[Wav] " + m_path + " is too long for a wave file");
    }
    // Rewrite the two size fields in place.
    std::uint8_t size[4];
    Put32(size, static_cast<std::uint32_t>(36 + dataBytes));
    bool ok = !m_failed && std::fseek(m_file, 4, SEEK_SET) == 0 && std::fwrite(size, 1, 4, m_file) == 4;
    Put32(size, static_cast<std::uint32_t>(dataBytes));
    ok = ok && std::fseek(m_file, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, m_file) == 4;
    // fclose stands first so that the file is closed even when an earlier step failed. It can also
    // report buffered data that could not be written.
    ok = (std::fclose(m_file) == 0) && ok;
    m_file = nullptr;
    if (!ok && !m_failed) Log::Error("[Wav] Finishing " + m_path + " failed");
    m_failed = m_failed || !ok;
    return ok;
}

} // namespace Platform
