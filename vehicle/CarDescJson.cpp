/*
 * Lays a JSON object over a CarDesc that already holds values. A missing key leaves its field as
 * it was, while a value of the wrong kind is logged and skipped and reading goes on with the next
 * field. One Reader passes through all the helpers and remembers whether anything was skipped,
 * which becomes the final result. Beside it travels a dotted prefix, so that a log line names the
 * full path of the field. Keys that no call asks for go unnoticed.
 */
#include "vehicle/CarDescJson.h"

#include "platform/engine/Log.h"

#include <string>

namespace Ruvex {

namespace {

using nlohmann::json;

struct Reader {
    // Starts true and is cleared only by Skip, so one bad value anywhere decides the result for
    // the whole read.
    bool clean = true;

    void Skip(const std::string& where, const char* why)
    {
        Platform::Log::Warning("[CarDesc] Skipped " + where + ": " + why);
        clean = false;
    }

    // Null means either absent or not an object, and only the second is logged, so callers just
    // pass over the section. The pointer refers into the parent JSON and holds only while that
    // stays alive and unchanged.
    const json* Record(const json& parent, const char* key, const std::string& where)
    {
        auto it = parent.find(key);
        if (it == parent.end()) return nullptr;
        if (!it->is_object()) {
            Skip(where + key, "not an object");
            return nullptr;
        }
        return &*it;
    }

    void Float(const json& record, const char* key, float& out, const std::string& where)
    {
        auto it = record.find(key);
        if (it == record.end()) return;
        // Integers count as numbers too, so 4 reads as 4.0, but the string "4" is skipped. The
        // field is written only after this test and otherwise keeps its old value.
        if (!it->is_number()) {
            Skip(where + key, "not a number");
            return;
        }
        out = it->get<float>();
    }

    void Bool(const json& record, const char* key, bool& out, const std::string& where)
    {
        auto it = record.find(key);
        if (it == record.end()) return;
        // Only true and false pass; 0 and 1 are numbers here and are skipped.
        if (!it->is_boolean()) {
            Skip(where + key, "not true or false");
            return;
        }
        out = it->get<bool>();
    }

    void Vec(const json& record, const char* key, Platform::Vec3& out, const std::string& where)
    {
        auto it = record.find(key);
        if (it == record.end()) return;
        // The order matters: the elements may be indexed only once the value is known to be an
        // array of three. All three are tested before the write, so a vector is never half
        // updated.
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            Skip(where + key, "not three numbers");
            return;
        }
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }

    // By name or by number.
    template <class E, size_t N>
    void Enum(const json& record, const char* key, E& out, const char* const (&names)[N], const std::string& where)
    {
        auto it = record.find(key);
        if (it == record.end()) return;
        if (it->is_string()) {
            std::string name = it->get<std::string>();
            // The position in the table becomes the enum value, so "Racing" at index 1 of
            // kTyreTypes gives the enumerator with value 1. The match is exact, including case.
            for (size_t i = 0; i < N; ++i)
                if (name == names[i]) {
                    out = static_cast<E>(i);
                    return;
                }
            Skip(where + key, "unknown name");
            return;
        }
        if (it->is_number_integer()) {
            long long v = it->get<long long>();
            // N is the table length, so for kShiftTypes 0 and 1 pass while 2 falls through to the
            // skip below. An unsigned number too large for long long turns negative in the
            // conversion and is refused as well.
            if (v >= 0 && v < static_cast<long long>(N)) {
                out = static_cast<E>(v);
                return;
            }
        }
        // Reached by integers out of range and by every other kind of value, including 1.0, which
        // JSON holds as a float and not an integer.
        Skip(where + key, "not a known value");
    }
};

// The order of each table must follow the numeric values of its enum, because Enum casts the index
// directly. A new enumerator needs its name at the matching position, which also widens the
// accepted number range.
const char* const kGearTypes[] = {"GEAR_RWD", "GEAR_FWD", "GEAR_4WD", "GEAR_0WD", "GEAR_AWD", "GEAR_4WDR1", "GEAR_4WDR2"};
const char* const kShiftTypes[] = {"Auto", "Manual"};
const char* const kTyreTypes[] = {"Sport", "Racing", "Drag", "Snow", "AllSeason"};
const char* const kSuspensionTypes[] = {"Mcferson", "Dependent", "Doublewishbone"};

void ReadTyre(Reader& r, const json& j, Tyre& t, const std::string& where)
{
    r.Enum(j, "tyreType", t.tyreType, kTyreTypes, where);
    r.Float(j, "width", t.width, where);
    r.Float(j, "profile", t.profile, where);
    r.Float(j, "pressure", t.pressure, where);
    r.Float(j, "discDiam", t.discDiam, where);
}

// Takes the base class so that both axles can use it; the steering fields of the front one are
// read by the caller.
void ReadSuspension(Reader& r, const json& j, Suspension& s, const std::string& where)
{
    r.Float(j, "stabilizer", s.stabilizer, where);
    r.Enum(j, "suspType", s.suspType, kSuspensionTypes, where);
    r.Float(j, "springLength", s.springLength, where);
    r.Float(j, "stiffness", s.stiffness, where);
    r.Float(j, "absorbCoef", s.absorbCoef, where);
    r.Float(j, "slowBump", s.slowBump, where);
    r.Float(j, "fastBump", s.fastBump, where);
    r.Float(j, "slowRebound", s.slowRebound, where);
    r.Float(j, "fastRebound", s.fastRebound, where);
    r.Float(j, "toeIn", s.toeIn, where);
    r.Float(j, "camber", s.camber, where);
}

} // namespace

bool ReadCarDesc(const nlohmann::json& j, CarDesc& d)
{
    Reader r;
    // The one early exit: with no object at the root, the description is left untouched.
    if (!j.is_object()) {
        r.Skip("car description", "not an object");
        return false;
    }
    if (const json* w = r.Record(j, "weight", "")) {
        std::string at = "weight.";
        r.Float(*w, "mass", d.weight.mass, at);
        r.Bool(*w, "calcFrontCenterMassFromWheels", d.weight.calcFrontCenterMassFromWheels, at);
        r.Float(*w, "frontPercent", d.weight.frontPercent, at);
        r.Bool(*w, "calcRightCenterMassFromWheels", d.weight.calcRightCenterMassFromWheels, at);
        r.Float(*w, "rightPercent", d.weight.rightPercent, at);
        r.Float(*w, "upPercent", d.weight.upPercent, at);
        if (const json* b = r.Record(*w, "bounds", at)) {
            // Both start from the current box, so a file that gives only "size" keeps the old
            // centre, and the other way round. The box is then rebuilt from the pair.
            Platform::Vec3 centre = d.weight.bounds.center;
            Platform::Vec3 size = d.weight.bounds.Size();
            r.Vec(*b, "center", centre, at + "bounds.");
            r.Vec(*b, "size", size, at + "bounds.");
            d.weight.bounds = Platform::Bounds(centre, size);
        }
    }
    if (const json* g = r.Record(j, "gearBox", "")) {
        std::string at = "gearBox.";
        r.Float(*g, "finalDrive", d.gearBox.finalDrive, at);
        r.Float(*g, "gearR", d.gearBox.gearR, at);
        auto gears = g->find("gears");
        if (gears != g->end()) {
            bool numbers = gears->is_array();
            if (numbers)
                for (const json& v : *gears) numbers = numbers && v.is_number();
            // The list is checked in full before the old gears are cleared, and it replaces them
            // instead of merging: three ratios leave three gears. An empty list is refused, so the
            // existing gears stay.
            if (numbers && !gears->empty()) {
                d.gearBox.gears.clear();
                for (const json& v : *gears) d.gearBox.gears.push_back(v.get<float>());
            } else {
                r.Skip(at + "gears", "not a list of numbers");
            }
        }
        r.Float(*g, "gearUpRPM", d.gearBox.gearUpRPM, at);
        r.Float(*g, "gearDownRPM", d.gearBox.gearDownRPM, at);
        r.Float(*g, "gearShiftingDelay", d.gearBox.gearShiftingDelay, at);
        r.Float(*g, "standingStartRPMDown", d.gearBox.standingStartRPMDown, at);
        r.Float(*g, "standingStartRPMUp", d.gearBox.standingStartRPMUp, at);
    }
    if (const json* t = r.Record(j, "transmission", "")) {
        std::string at = "transmission.";
        r.Enum(*t, "gearType", d.transmission.gearType, kGearTypes, at);
        r.Enum(*t, "gearShiftType", d.transmission.gearShiftType, kShiftTypes, at);
        r.Float(*t, "diffLockCoef", d.transmission.diffLockCoef, at);
        r.Float(*t, "clutchMaxTorque", d.transmission.clutchMaxTorque, at);
    }
    if (const json* e = r.Record(j, "engine", "")) {
        std::string at = "engine.";
        r.Float(*e, "maxTorque", d.engine.maxTorque, at);
        r.Float(*e, "maxTorqueRPM", d.engine.maxTorqueRPM, at);
        r.Float(*e, "brakeTorqueRatio", d.engine.brakeTorqueRatio, at);
        r.Float(*e, "inertiaRatio", d.engine.inertiaRatio, at);
        auto samples = e->find("torqueCurveSamples");
        if (samples != e->end()) {
            if (samples->is_array()) {
                // Samples gather in a local list, so one bad entry leaves the old curve whole.
                // They are new objects, so descriptions sharing the old samples see no change.
                std::vector<std::shared_ptr<TorqueCurveSample>> read;
                bool ok = true;
                for (const json& s : *samples) {
                    auto sample = std::make_shared<TorqueCurveSample>();
                    // The presence tests must come first, since indexing a const JSON object by a
                    // missing key is undefined.
                    if (!s.is_object() || !s.contains("torque") || !s.contains("rpm") || !s["torque"].is_number() ||
                        !s["rpm"].is_number()) {
                        ok = false;
                        break;
                    }
                    sample->torque = s["torque"].get<float>();
                    sample->rpm = s["rpm"].get<float>();
                    read.push_back(sample);
                }
                // Unlike gears, an empty list is accepted here and clears the curve.
                if (ok)
                    d.engine.torqueCurveSamples = std::move(read);
                else
                    r.Skip(at + "torqueCurveSamples", "a sample without numeric torque and rpm");
            } else {
                r.Skip(at + "torqueCurveSamples", "not a list");
            }
        }
        r.Float(*e, "revLimiter", d.engine.revLimiter, at);
        r.Float(*e, "cutRPM", d.engine.cutRPM, at);
        r.Float(*e, "idleRPM", d.engine.idleRPM, at);
        r.Bool(*e, "turboCharged", d.engine.turboCharged, at);
        r.Float(*e, "turboPressure", d.engine.turboPressure, at);
        r.Bool(*e, "useTC", d.engine.useTC, at);
    }
    if (const json* b = r.Record(j, "brakes", "")) {
        std::string at = "brakes.";
        r.Float(*b, "maxTorque", d.brakes.maxTorque, at);
        r.Float(*b, "frontPercent", d.brakes.frontPercent, at);
        r.Bool(*b, "useABS", d.brakes.useABS, at);
    }
    if (const json* t = r.Record(j, "frontTyre", "")) ReadTyre(r, *t, d.frontTyre, "frontTyre.");
    if (const json* t = r.Record(j, "rearTyre", "")) ReadTyre(r, *t, d.rearTyre, "rearTyre.");
    if (const json* s = r.Record(j, "frontSuspension", "")) {
        // The shared fields go through the base-class helper, then the three steering fields are
        // read from the same record.
        ReadSuspension(r, *s, d.frontSuspension, "frontSuspension.");
        r.Float(*s, "caster", d.frontSuspension.caster, "frontSuspension.");
        r.Float(*s, "ackerman", d.frontSuspension.ackerman, "frontSuspension.");
        r.Float(*s, "frontLock", d.frontSuspension.frontLock, "frontSuspension.");
    }
    if (const json* s = r.Record(j, "rearSuspension", "")) ReadSuspension(r, *s, d.rearSuspension, "rearSuspension.");
    if (const json* a = r.Record(j, "aero", "")) {
        std::string at = "aero.";
        r.Float(*a, "cx", d.aero.cx, at);
        r.Float(*a, "sx", d.aero.sx, at);
        r.Float(*a, "frontDownforce", d.aero.frontDownforce, at);
        r.Float(*a, "rearDownforce", d.aero.rearDownforce, at);
    }
    // False does not mean that nothing was applied: every valid field has been written by now. A
    // caller wanting all or nothing must read into a copy.
    return r.clean;
}

} // namespace Ruvex
