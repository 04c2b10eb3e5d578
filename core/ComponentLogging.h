#pragma once

#include "core/ObjectLogging.h"
#include "platform/engine/Component.h"

#include <string>
#include <string_view>

// Base of scene components that log with their class name in front, optionally coloured:
// "<b>Name</b>: reason" or "<color=c><b>Name</b></color>: reason". The component's object is
// the log line's context.
class ComponentLogging : public Platform::Component {
public:
    // The prefix colour; none by default. Log from hooks: the object is the line's context.
    virtual std::string LogColorFlair() const { return {}; }
    virtual std::string LogPrefix() const;

    template <class... A>
    void Inform(std::string_view reason, const A&... args) const
    {
        LoggingDetail::Write(Platform::LogLevel::Info, LogPrefix(), reason, {TextFormat::Arg(args)...}, Context());
    }
    template <class... A>
    void Warn(std::string_view reason, const A&... args) const
    {
        LoggingDetail::Write(Platform::LogLevel::Warning, LogPrefix(), reason, {TextFormat::Arg(args)...}, Context());
    }
    template <class... A>
    void Cry(std::string_view reason, const A&... args) const
    {
        LoggingDetail::Write(Platform::LogLevel::Error, LogPrefix(), reason, {TextFormat::Arg(args)...}, Context());
    }

protected:
    ComponentLogging() = default;
    ComponentLogging(const ComponentLogging&) = default;

private:
    const Platform::SceneObject* Context() const;
};
