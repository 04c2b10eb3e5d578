#pragma once

#include "platform/ui/FontMetric.h"

#include <memory>
#include <string>

namespace Platform::UI {

// A label font: a name and its metric. A reference font forwards to its replacement, so a
// language can swap the font of every label that uses the reference.
class Font {
public:
    explicit Font(std::string name, FontMetric metric = {}) : m_name(std::move(name)), m_metric(metric) {}

    const std::string& Name() const { return m_name; }
    const FontMetric& Metric() const { return Resolved().m_metric; }
    void SetMetric(const FontMetric& metric) { m_metric = metric; }

    const std::shared_ptr<Font>& Replacement() const { return m_replacement; }
    // A replacement that would lead back here is refused; returns whether it was taken.
    bool SetReplacement(std::shared_ptr<Font> font);
    // The font lookups end at.
    const Font& Resolved() const;

private:
    std::string m_name;
    FontMetric m_metric;
    std::shared_ptr<Font> m_replacement;
};

} // namespace Platform::UI
