#pragma once

#include "core/TextFormat.h"
#include "platform/engine/Log.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform {
class SceneObject;
}

namespace LoggingDetail {
// "<b>Name</b>", wrapped in "<color=flair>...</color>" when a flair is given.
std::string Prefix(std::string_view shortName, std::string_view flair);
// prefix + ": " + reason formatted with args; a reason that is not a valid format pattern for
// its arguments is written as it stands.
void Write(Platform::LogLevel level, const std::string& prefix, std::string_view reason,
           std::initializer_list<TextFormat::Arg> args, const Platform::SceneObject* context);
} // namespace LoggingDetail

// Base of plain objects that log with their class name in front: "<b>Name</b>: reason".
// Reasons are format patterns ("{0}", "{1:N0}") over the arguments that follow.
class ObjectLogging {
public:
    virtual ~ObjectLogging() = default;

    template <class... A>
    void Inform(std::string_view reason, const A&... args) const
    {
        LoggingDetail::Write(Platform::LogLevel::Info, Prefix(), reason, {TextFormat::Arg(args)...}, nullptr);
    }
    template <class... A>
    void Warn(std::string_view reason, const A&... args) const
    {
        LoggingDetail::Write(Platform::LogLevel::Warning, Prefix(), reason, {TextFormat::Arg(args)...}, nullptr);
    }
    template <class... A>
    void Cry(std::string_view reason, const A&... args) const
    {
        LoggingDetail::Write(Platform::LogLevel::Error, Prefix(), reason, {TextFormat::Arg(args)...}, nullptr);
    }

private:
    std::string Prefix() const;
};
