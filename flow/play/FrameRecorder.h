#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"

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
    // From now on each written frame is also kept as a thumbnail this many pixels wide (its
    // height to scale), for a contact sheet.
    void KeepThumbnails(int width);
    // The kept thumbnails side by side, `columns` to a row in frame order, as one opaque PNG
    // at path; false with a log line when there is none or it cannot be written.
    bool WriteContactSheet(const std::string& path, int columns = 8) const;
    const std::string& LastPath() const { return m_lastPath; }

private:
    std::string m_directory;
    int m_every;
    int m_frame = 0;
    int m_written = 0;
    std::string m_lastPath;
    int m_thumbWidth = 0, m_thumbHeight = 0;
    std::vector<std::vector<Platform::Color32>> m_thumbs; // rows from the bottom
};

// The texture as an opaque PNG file at path; false with a log line when it cannot be written.
bool WriteOpaquePng(const Platform::Texture& image, const std::string& path);

} // namespace Vevozer
