#include "platform/math/Random.h"

#include "platform/engine/Engine.h"

#include "platform/engine/Log.h"

#include <openssl/rand.h>

#include <climits>
#include <cmath>

namespace Platform {

namespace {

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Spreads a seed over the state words so nearby seeds give unrelated sequences.
std::uint32_t SplitMix32(std::uint32_t& s) {
    std::uint32_t z = (s += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

} // namespace

namespace {
// One per engine, so two game clients in one process draw from their own sequences.
struct SharedGenerator {
    Random random{0};
};
} // namespace

Random& Random::Engine() { return PerEngine<SharedGenerator>().random; }

void Random::Seed(int seed) {
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    for (auto& word : m_state.s) word = SplitMix32(s);
}

void Random::SetState(const State& state) {
    m_state = state;
    // An all-zero state would only ever produce zeros.
    if ((m_state.s[0] | m_state.s[1] | m_state.s[2] | m_state.s[3]) == 0) Seed(0);
}

std::uint32_t Random::NextUInt() {
    std::uint32_t* s = m_state.s;
    std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::Value() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 come out exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1) % span;
    std::uint32_t r;
    do {
        r = NextUInt();
    } while (r > limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

float Random::Range(float min, float max) {
    float r = min + (max - min) * Value();
    // Float rounding must not step past either end.
    float lo = std::fmin(min, max), hi = std::fmax(min, max);
    return r < lo ? lo : (r > hi ? hi : r);
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        float sq = p.SqrMagnitude();
        if (sq > 1e-4f) return p / std::sqrt(sq);
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Quat Random::Rotation() {
    // A uniform point on the 4D unit sphere is a uniform rotation.
    for (;;) {
        Quat q(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        float sq = Quat::Dot(q, q);
        if (sq > 1e-4f && sq <= 1.0f) return q.Normalized();
    }
}

bool CryptoRandomBytes(std::span<std::uint8_t> out) {
    if (out.empty()) return true;
    if (out.size() > static_cast<std::size_t>(INT_MAX) ||
        RAND_bytes(out.data(), static_cast<int>(out.size())) != 1) {
        Log::Error("[Random] the system's secure random source failed");
        return false;
    }
    return true;
}

} // namespace Platform
