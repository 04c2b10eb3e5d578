#pragma once

#include <string>

namespace Platform {
class Texture;
}

namespace Vevozer {

// Writes every Nth frame's screen image as DIR/frame_00000.png (opaque RGB).
class FrameRecorder {
public:
    FrameRecorder(std::string directory, int every);

    // Call once per frame after it ran; true when this frame was written (or not due).
    bool FrameDone(const Platform::Texture& screen);
    int Written() const { return m_written; }
    const std::string& LastPath() const { return m_lastPath; }

private:
    std::string m_directory;
    int m_every;
    int m_frame = 0;
    int m_written = 0;
    std::string m_lastPath;
};

// The texture as an opaque PNG file at path; false with a log line when it cannot be written.
bool WriteOpaquePng(const Platform::Texture& image, const std::string& path);

} // namespace Vevozer
