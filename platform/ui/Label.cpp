/*
 * Turns the text, font size and overflow mode into printed lines, a printed size and a final font
 * size, all cached in mutable members. A setter that changes something marks the cache dirty, and
 * the const getters call Process, which lays the text out again only if it is dirty. The two
 * resizing modes run Process straight from the setter, and there it also changes the widget's own
 * rectangle, so even a const getter can resize the label.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Font.h"

#include <cmath>

namespace Platform::UI {

void Label::SetText(std::string text)
{
    if (text == m_text) return;
    m_text = std::move(text);
    MarkTextChanged();
}

void Label::SetFontSize(int size)
{
    size = std::max(size, 1);
    if (size == m_fontSize) return;
    m_fontSize = size;
    MarkTextChanged();
}

void Label::SetOverflow(Overflow overflow)
{
    if (overflow == m_overflow) return;
    m_overflow = overflow;
    MarkTextChanged();
}

void Label::SetFont(std::shared_ptr<Font> font)
{
    m_font = std::move(font);
    MarkTextChanged();
}

void Label::SetSupportEncoding(bool encoding)
{
    if (encoding == m_encoding) return;
    m_encoding = encoding;
    MarkTextChanged();
}

// A negative count is stored as 0, so it too means no limit.
void Label::SetMaxLineCount(int lines)
{
    m_maxLines = std::max(lines, 0);
    MarkTextChanged();
}

void Label::SetSpacing(int x, int y)
{
    m_spacingX = x;
    m_spacingY = y;
    MarkTextChanged();
}

void Label::MarkTextChanged()
{
    m_dirty = true;
    MarkAsChanged();
    // Resizing modes change the rectangle with the text, so anchors and layouts see it now.
    if (m_overflow == Overflow::ResizeFreely || m_overflow == Overflow::ResizeHeight) Process();
}

// A new width or height can wrap, clamp or shrink the text differently, so the cache goes stale.
// Changes made while Process runs are its own resizing and do not count.
void Label::OnGeometryChanged()
{
    Widget::OnGeometryChanged();
    if (!m_processing) m_dirty = true;
}

std::string Label::PrintedText() const
{
    const auto& lines = PrintedLines();
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// The reference points into the cache, which the next layout overwrites; copy the lines before
// changing the label.
const std::vector<std::string>& Label::PrintedLines() const
{
    Process();
    return m_lines;
}

std::vector<TextRun> Label::Runs() const
{
    // An empty text gives no run here, but one empty run when encoding is off.
    if (m_encoding) return Markup::Parse(m_text);
    TextRun run;
    run.text = m_text;
    return {run};
}

Color Label::RunColor(const TextRun& run) const { return FinalColor() * run.color; }

Vec2 Label::PrintedSize() const
{
    Process();
    return m_printed;
}

int Label::FinalFontSize() const
{
    Process();
    return m_finalFontSize;
}

void Label::MakePixelPerfect()
{
    // The base call comes first, so that in ResizeFreely the printed size has the last word on the
    // rectangle.
    Widget::MakePixelPerfect();
    Vec2 size = PrintedSize();
    if (m_overflow == Overflow::ResizeFreely)
        SetDimensions(static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y)));
}

void Label::Process() const
{
    if (!m_dirty || m_processing) return;
    // If the resizing below leads back here, this flag makes the nested call return at once
    // instead of recursing.
    m_processing = true;
    Label& self = const_cast<Label&>(*this);
    FontMetric metric = m_font ? m_font->Metric() : FontMetric{};
    // Tags are removed before measuring, so they take up no width.
    std::string plain = m_encoding ? Markup::Strip(m_text) : m_text;
    float sx = static_cast<float>(m_spacingX), sy = static_cast<float>(m_spacingY);
    auto limit = [&](std::vector<std::string>& lines) {
        if (m_maxLines > 0 && static_cast<int>(lines.size()) > m_maxLines) lines.resize(static_cast<std::size_t>(m_maxLines));
    };

    m_finalFontSize = m_fontSize;
    float fs = static_cast<float>(m_fontSize);
    switch (m_overflow) {
    case Overflow::ResizeFreely: {
        m_lines = metric.Wrap(plain, fs, sx, 0.0f);
        limit(m_lines);
        m_printed = metric.PrintedSize(m_lines, fs, sx, sy);
        // Rounded up so the whole-number rectangle is not smaller than the text: 40.2 by 16
        // becomes 41 by 16.
        self.SetDimensions(static_cast<int>(std::ceil(m_printed.x)), static_cast<int>(std::ceil(m_printed.y)));
        break;
    }
    case Overflow::ResizeHeight: {
        m_lines = metric.Wrap(plain, fs, sx, static_cast<float>(Width()));
        limit(m_lines);
        m_printed = metric.PrintedSize(m_lines, fs, sx, sy);
        self.SetHeight(static_cast<int>(std::ceil(m_printed.y)));
        break;
    }
    case Overflow::ClampContent: {
        m_lines = metric.Wrap(plain, fs, sx, static_cast<float>(Width()));
        limit(m_lines);
        // Spacing lies only between lines, so n lines need n * step - sy. With a 20 high line, sy
        // 4 and height 68, step is 24 and (68 + 4) / 24 gives 3 rows: 60 of text and 8 of spacing.
        float step = fs * metric.lineHeight + sy;
        std::size_t fit = m_lines.size();
        if (step > 0.0f) {
            // A negative line spacing taller than the box leaves no line that fits.
            const float rows = std::floor((static_cast<float>(Height()) + sy) / step);
            // Capped at the line count while still a float, so a tiny step cannot give a number
            // too large for the cast.
            fit = rows > 0.0f ? static_cast<std::size_t>(std::min(rows, static_cast<float>(fit))) : 0;
        }
        if (m_lines.size() > fit) m_lines.resize(fit);
        m_printed = metric.PrintedSize(m_lines, fs, sx, sy);
        break;
    }
    case Overflow::ShrinkContent: {
        // The largest whole font size whose printed text fits both ways without breaking a word.
        std::vector<std::string> words;
        {
            std::string word;
            for (char ch : plain) {
                if (ch == ' ' || ch == '\n') { if (!word.empty()) words.push_back(word); word.clear(); }
                else word += ch;
            }
            if (!word.empty()) words.push_back(word);
        }
        // Counts down from the set size and stops at the first that fits. If none does, the
        // results of size 1 stand and the line limit below still applies.
        for (int size = m_fontSize; size >= 1; --size) {
            float f = static_cast<float>(size);
            m_lines = metric.Wrap(plain, f, sx, static_cast<float>(Width()));
            bool linesFit = m_maxLines <= 0 || static_cast<int>(m_lines.size()) <= m_maxLines;
            for (const std::string& w : words)
                if (metric.LineWidth(w, f, sx) > Width() + 1e-3f) linesFit = false;
            m_printed = metric.PrintedSize(m_lines, f, sx, sy);
            m_finalFontSize = size;
            if (linesFit && m_printed.x <= Width() + 1e-3f && m_printed.y <= Height() + 1e-3f) break;
        }
        limit(m_lines);
        // Measured again because the limit may have dropped lines.
        m_printed = metric.PrintedSize(m_lines, static_cast<float>(m_finalFontSize), sx, sy);
        break;
    }
    }
    m_dirty = false;
    m_processing = false;
}

} // namespace Platform::UI
