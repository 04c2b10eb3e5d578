/*
 * Turns text into a JSON tree under size and depth limits, writes single values in a form that
 * reads back unchanged, and reads typed members out of objects with strict checks. Parse reports
 * trouble through its error text, while the Reader throws ReadError from Fail. The Reader keeps
 * the path of the value being read in m_path: each member or element pushes a segment through a
 * Scope, so the error can say where the bad value sits. A missing member is no error and leaves
 * the target as it was.
 */
#include "profile/TypedJson.h"

#include "platform/engine/JsonText.h"

#include <charconv>
#include <cmath>
#include <limits>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

const char* KindName(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "text";
    if (v.is_array()) return "an array";
    return "an object";
}

} // namespace

std::optional<json> TypedJson::Parse(std::string_view text, std::string& error) {
    // Both limits are checked on the raw text, before any tree is built, so oversized or deeply
    // nested input costs no tree memory. The error is set only on failure.
    if (text.size() > kMaxTextBytes) {
        error = "the text is " + std::to_string(text.size()) + " bytes, over the limit of " +
                std::to_string(kMaxTextBytes);
        return std::nullopt;
    }
    if (!Platform::JsonText::NestedWithin(text, kMaxDepth)) {
        error = "the text nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // The last argument turns exceptions off; bad syntax then comes back as a discarded value,
    // which must be tested before use.
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        error = "the text is not JSON";
        return std::nullopt;
    }
    return parsed;
}

ordered_json TypedJson::Float(float value) {
    // JSON has no number for these three, so they become the texts that FloatValue recognises.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Widening directly would show float noise: 0.1f becomes 0.10000000149011612 as a double. Its
    // shortest text is "0.1", and reading that as a double gives a value that prints as 0.1.
    double shortest = 0.0;
    auto read = std::from_chars(buffer, written.ptr, shortest);
    // The double nearest the shortest text prints as that text; keep it only when it also
    // narrows back to the same float.
    if (read.ec != std::errc() || static_cast<float>(shortest) != value) shortest = value;
    return shortest;
}

ordered_json TypedJson::Date(const DateTime& value) { return value.ToIsoString(); }

ordered_json TypedJson::Text(const std::optional<std::string>& value) {
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

ordered_json TypedJson::FloatList(const std::vector<float>& values) {
    ordered_json out = ordered_json::array();
    for (float v : values) out.push_back(Float(v));
    return out;
}

// ---- Reader ----

void TypedJson::Reader::Fail(const std::string& why) const {
    std::string path;
    for (const auto& segment : m_path) {
        // Names are joined by dots and indexes attach directly: "Levels", "[3]", "Score" gives
        // Levels[3].Score.
        if (!path.empty() && segment.front() != '[') path += '.';
        path += segment;
    }
    throw ReadError((path.empty() ? std::string("the text") : path) + ": " + why);
}

TypedJson::Reader::Scope::Scope(Reader& reader, std::string segment) : m_reader(reader) {
    m_reader.m_path.push_back(std::move(segment));
}

// Runs during unwinding too, so a throw leaves the path balanced; Fail has built its message by
// then. Scopes must end in reverse order of creation, since this drops the last segment.
TypedJson::Reader::Scope::~Scope() { m_reader.m_path.pop_back(); }

std::optional<std::string> TypedJson::Reader::ClassName(const json& obj) {
    if (!obj.is_object()) Fail(std::string("expected an object, found ") + KindName(obj));
    auto it = obj.find("$type");
    if (it == obj.end()) return std::nullopt;
    if (!it->is_string()) {
        Scope at(*this, "$type");
        Fail(std::string("expected text, found ") + KindName(*it));
    }
    const std::string& text = it->get_ref<const std::string&>();
    // Keeps what stands before the first comma: "A.B, C" gives "A.B". Without a comma find returns
    // npos and the whole text is kept.
    return text.substr(0, text.find(','));
}

const json* TypedJson::Reader::Member(const json& obj, std::string_view name) {
    // The pointer refers into obj and is valid only while obj lives unchanged. A member present as
    // null gives a non-null pointer, so each reader decides what null means.
    auto it = obj.find(name);
    return it == obj.end() ? nullptr : &*it;
}

int32_t TypedJson::Reader::IntValue(const json& v) {
    if (v.is_number_integer()) {
        // The parser stores non-negative integers as unsigned and negative ones as signed. Each is
        // compared in its own type, so 4294967295 is refused instead of wrapping to -1.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
        } else {
            const auto i = v.get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(i);
        }
        Fail(v.dump() + " is out of the range of a 32-bit integer");
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Whole numbers written as floats are accepted: 3.0 and 1e2 give 3 and 100, while 2.5 and
        // 3e9 fail. The range test comes before the cast because casting an out-of-range double is
        // undefined.
        if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(d);
        Fail(v.dump() + " is not a 32-bit integer");
    }
    Fail(std::string("expected an integer, found ") + KindName(v));
}

float TypedJson::Reader::FloatValue(const json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        // Beyond the float range (what rounds to the largest float) the value is out of range,
        // not infinite; the texts name the infinities.
        const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
        // The limit is the largest float plus half its spacing, 2^128 - 2^103. Anything below
        // rounds to a finite float; the limit itself would round to infinity, hence the strict
        // comparison.
        if (!(std::fabs(d) < limit)) Fail(v.dump() + " is out of the range of a float");
        return static_cast<float>(d);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    Fail(std::string("expected a number, found ") + KindName(v));
}

// Null counts as an empty list for the list readers; any other non-array fails.
const json* TypedJson::Reader::ArrayOrNull(const json& v) {
    if (v.is_null()) return nullptr;
    if (!v.is_array()) Fail(std::string("expected an array, found ") + KindName(v));
    return &v;
}

void TypedJson::Reader::Int(const json& obj, std::string_view name, int32_t& out) {
    if (const json* v = Member(obj, name)) {
        Scope at(*this, std::string(name));
        // Assigned only once the conversion has succeeded, so a throw leaves the old value in out.
        out = IntValue(*v);
    }
}

void TypedJson::Reader::Float(const json& obj, std::string_view name, float& out) {
    if (const json* v = Member(obj, name)) {
        Scope at(*this, std::string(name));
        out = FloatValue(*v);
    }
}

void TypedJson::Reader::Bool(const json& obj, std::string_view name, bool& out) {
    if (const json* v = Member(obj, name)) {
        Scope at(*this, std::string(name));
        // No conversion from 0, 1 or "true": only a JSON boolean passes.
        if (!v->is_boolean()) Fail(std::string("expected true or false, found ") + KindName(*v));
        out = v->get<bool>();
    }
}

void TypedJson::Reader::Text(const json& obj, std::string_view name, std::optional<std::string>& out) {
    if (const json* v = Member(obj, name)) {
        Scope at(*this, std::string(name));
        // Null clears the value, whereas an absent member keeps it.
        if (v->is_null()) out.reset();
        else if (v->is_string()) out = v->get<std::string>();
        else Fail(std::string("expected text, found ") + KindName(*v));
    }
}

void TypedJson::Reader::Text(const json& obj, std::string_view name, std::string& out) {
    if (const json* v = Member(obj, name)) {
        Scope at(*this, std::string(name));
        // There is no empty state to hold a null here, so null fails like any other non-text.
        if (!v->is_string()) Fail(std::string("expected text, found ") + KindName(*v));
        out = v->get<std::string>();
    }
}

void TypedJson::Reader::Date(const json& obj, std::string_view name, DateTime& out) {
    if (const json* v = Member(obj, name)) {
        Scope at(*this, std::string(name));
        if (!v->is_string()) Fail(std::string("expected a date text, found ") + KindName(*v));
        // Parsed into a temporary, so a malformed date throws before out is touched.
        auto parsed = DateTime::ParseIso(v->get_ref<const std::string&>());
        if (!parsed) Fail("\"" + v->get<std::string>() + "\" is not an ISO 8601 date");
        out = *parsed;
    }
}

void TypedJson::Reader::FloatList(const json& obj, std::string_view name, std::vector<float>& out) {
    if (const json* v = Member(obj, name)) {
        Scope at(*this, std::string(name));
        // Cleared once the member is found, before its kind is checked. A bad element therefore
        // leaves out with just the elements ahead of it.
        out.clear();
        if (const json* array = ArrayOrNull(*v))
            for (size_t i = 0; i < array->size(); ++i) {
                // Lives for one turn of the loop, so the path names the current element, such as
                // Top10BestScores[2], and drops it before the next.
                Scope element(*this, "[" + std::to_string(i) + "]");
                out.push_back(FloatValue((*array)[i]));
            }
    }
}

void TypedJson::Reader::TextList(const json& obj, std::string_view name, std::vector<std::string>& out) {
    if (const json* v = Member(obj, name)) {
        Scope at(*this, std::string(name));
        out.clear();
        if (const json* array = ArrayOrNull(*v))
            for (size_t i = 0; i < array->size(); ++i) {
                Scope element(*this, "[" + std::to_string(i) + "]");
                const json& e = (*array)[i];
                // A null element fails here, although null in place of the whole array is
                // accepted.
                if (!e.is_string()) Fail(std::string("expected text, found ") + KindName(e));
                out.push_back(e.get<std::string>());
            }
    }
}

void TypedJson::Reader::IntList(const json& obj, std::string_view name, std::vector<int32_t>& out) {
    if (const json* v = Member(obj, name)) {
        Scope at(*this, std::string(name));
        out.clear();
        if (const json* array = ArrayOrNull(*v))
            for (size_t i = 0; i < array->size(); ++i) {
                Scope element(*this, "[" + std::to_string(i) + "]");
                // Elements follow the rules of IntValue, so [1, 2.0] reads as 1 and 2, and [1,
                // 2.5] throws at index 1.
                out.push_back(IntValue((*array)[i]));
            }
    }
}
