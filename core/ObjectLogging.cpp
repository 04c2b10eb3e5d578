/*
 * Builds the bold, optionally coloured name prefix and writes formatted log lines behind it; the
 * ObjectLogging templates pass their arguments through here.
 */
#include "core/ObjectLogging.h"

#include "platform/engine/TypeNames.h"

#include <typeinfo>

namespace LoggingDetail {

std::string Prefix(std::string_view shortName, std::string_view flair)
{
    std::string out;
    if (!flair.empty())
        out += "<color=" + std::string(flair) + ">";
    out += "<b>" + std::string(shortName) + "</b>";
    if (!flair.empty())
        out += "</color>";
    return out;
}

void Write(Platform::LogLevel level, const std::string& prefix, std::string_view reason,
           std::initializer_list<TextFormat::Arg> args, const Platform::SceneObject* context)
{
    auto text = TextFormat::Format(reason, std::span<const TextFormat::Arg>(args.begin(), args.size()));
    Platform::Log::Write(level, prefix + ": " + (text ? *text : std::string(reason)), context);
}

} // namespace LoggingDetail

std::string ObjectLogging::Prefix() const
{
    // typeid sees the most derived class because the base has a virtual function. Called during a
    // base constructor, it would name that base instead.
    return LoggingDetail::Prefix(Platform::NamesOf(typeid(*this)).shortName, {});
}
