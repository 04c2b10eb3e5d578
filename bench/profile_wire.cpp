// Encode and decode of a fully populated profile through our wire-form codec and, in the same
// run, through the generated code of the oracle description (tests/profile/profile_oracle.proto)
// on the same bytes. Prints ours / oracle time per direction (target: at most 1), from the
// fastest repetition of each in CPU time (e.g. --benchmark_repetitions=5).
// The oracle half needs the generated code on the include path; without it only ours runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/engine/Log.h"
#include "profile/PlayerProfile.h"
#include "profile/wire/GameDataSerializer.h"
// The populated profile shared with the tests (it needs nothing but the profile records).
#include "tests/profile/ProfileFixtures.cpp"

#if __has_include("profile_oracle.pb.h")
#include "profile_oracle.pb.h"
#define VEVOZER_BENCH_ORACLE 1
#endif

namespace {

const GameDataSerializer& Codec() {
    static const GameDataSerializer codec;
    return codec;
}

const std::shared_ptr<ProfileSave>& Profile() {
    static const auto profile = MakeFullyPopulatedProfile();
    return profile;
}

const std::vector<uint8_t>& Bytes() {
    static const auto bytes = Codec().Serialize(*Profile()).bytes;
    return bytes;
}

void OursEncode(benchmark::State& state) {
    const ProfileSave& profile = *Profile();
    for (auto _ : state) {
        auto encoded = Codec().Serialize(profile);
        benchmark::DoNotOptimize(encoded.bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes().size()));
}
BENCHMARK(OursEncode);

void OursDecode(benchmark::State& state) {
    const auto& bytes = Bytes();
    for (auto _ : state) {
        auto decoded = Codec().DeserializeMessage<ProfileSave>(bytes);
        if (!decoded) state.SkipWithError(decoded.error.c_str());
        benchmark::DoNotOptimize(decoded.value.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(OursDecode);

#ifdef VEVOZER_BENCH_ORACLE
const vevozer_oracle::ProfileSave& OracleProfile() {
    static const auto message = [] {
        vevozer_oracle::ProfileSave m;
        m.ParseFromArray(Bytes().data(), static_cast<int>(Bytes().size()));
        return m;
    }();
    return message;
}

void OracleEncode(benchmark::State& state) {
    const auto& message = OracleProfile();
    for (auto _ : state) {
        std::string out = message.SerializeAsString();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes().size()));
}
BENCHMARK(OracleEncode);

void OracleDecode(benchmark::State& state) {
    const auto& bytes = Bytes();
    for (auto _ : state) {
        vevozer_oracle::ProfileSave message;
        if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(&message);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(OracleDecode);
#endif

// Prints the usual table, then ours / oracle for each direction.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The fastest repetition: the least disturbed by other work on the machine.
                auto [it, added] = m_seconds.emplace(run.run_name.function_name, run.GetAdjustedCPUTime());
                if (!added && run.GetAdjustedCPUTime() < it->second) it->second = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* direction : {"Encode", "Decode"}) {
            const auto ours = m_seconds.find(std::string("Ours") + direction);
            const auto oracle = m_seconds.find(std::string("Oracle") + direction);
            if (ours == m_seconds.end() || oracle == m_seconds.end()) continue;
            std::printf("%s: ours / oracle time = %.2f (target <= 1)\n", direction, ours->second / oracle->second);
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv) {
    Platform::Log::SetConsoleEnabled(false);
    std::printf("profile: %zu bytes on the wire\n", Bytes().size());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
