#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DateTime.h"

// Records as JSON objects that name their class in a "$type" member ("Class, Module"). Texts come
// from stored settings, backups and cloud copies, so a reader trusts nothing: the text is bounded
// in size and nesting before it is parsed, the class a "$type" names is only ever looked up in the
// reader's own table, and every member is checked against the type it must have. A failure names
// the path of the member ("_crpCarProfile[1]._witWorkItems[0].$type").
class TypedJson {
public:
    static constexpr size_t kMaxTextBytes = size_t(16) << 20;
    static constexpr int kMaxDepth = 64;

    struct ReadError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Parses a bounded text; none with the reason in error.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);

    // A float as the shortest decimal that reads back to it; NaN and the infinities as the
    // texts "NaN", "Infinity" and "-Infinity" (JSON numbers cannot hold them).
    static nlohmann::ordered_json Float(float value);
    static nlohmann::ordered_json Date(const DateTime& value);
    static nlohmann::ordered_json Text(const std::optional<std::string>& value);
    static nlohmann::ordered_json FloatList(const std::vector<float>& values);

    // The reading side: one per text, tracking the path it is in.
    class Reader {
    public:
        // Throws ReadError naming the current path.
        [[noreturn]] void Fail(const std::string& why) const;

        // Enters a member or an array element for the failure messages; leaves at scope end.
        class Scope {
        public:
            Scope(Reader& reader, std::string segment);
            ~Scope();
            Scope(const Scope&) = delete;
            Scope& operator=(const Scope&) = delete;

        private:
            Reader& m_reader;
        };

        // The class named by obj's "$type" (the text before the first comma); none when the
        // object has no "$type". Fails when obj is not an object or "$type" is not text.
        std::optional<std::string> ClassName(const nlohmann::json& obj);

        // The member, or nullptr when absent. Absent members keep the record's default; a JSON
        // null gives none where the member can be none and fails where it cannot.
        static const nlohmann::json* Member(const nlohmann::json& obj, std::string_view name);

        void Int(const nlohmann::json& obj, std::string_view name, int32_t& out);
        void Float(const nlohmann::json& obj, std::string_view name, float& out);
        void Bool(const nlohmann::json& obj, std::string_view name, bool& out);
        void Text(const nlohmann::json& obj, std::string_view name, std::optional<std::string>& out);
        void Text(const nlohmann::json& obj, std::string_view name, std::string& out); // null fails
        void Date(const nlohmann::json& obj, std::string_view name, DateTime& out);
        // Null gives an empty list.
        void FloatList(const nlohmann::json& obj, std::string_view name, std::vector<float>& out);
        void TextList(const nlohmann::json& obj, std::string_view name, std::vector<std::string>& out);
        void IntList(const nlohmann::json& obj, std::string_view name, std::vector<int32_t>& out);
        // An enumeration stored as its number, refused outside 0..max.
        template <class E>
        void Enum(const nlohmann::json& obj, std::string_view name, E& out, int32_t max) {
            int32_t v = static_cast<int32_t>(out);
            Int(obj, name, v);
            if (v < 0 || v > max) {
                Scope at(*this, std::string(name));
                Fail(std::to_string(v) + " is not a value of its enumeration (0.." + std::to_string(max) + ")");
            }
            out = static_cast<E>(v);
        }

        // Value readers on the element itself (array elements).
        int32_t IntValue(const nlohmann::json& v);
        float FloatValue(const nlohmann::json& v);
        // The array, nullptr when v is null; fails for anything else.
        const nlohmann::json* ArrayOrNull(const nlohmann::json& v);

    private:
        std::vector<std::string> m_path;
    };
};
