#pragma once

#include <QStringView>
#include <cstdint>

namespace sv::showsim {

// A small generator of our own (splitmix64), so a show comes out byte for byte the
// same on every platform and standard library for the same seed.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    // A generator whose numbers depend only on key: the result of one entry is the
    // same whether the generator or the player enters it.
    static Random forKey(QStringView key)
    {
        std::uint64_t hash = 14695981039346656037ULL;
        for (const QChar c : key) {
            hash ^= c.unicode();
            hash *= 1099511628211ULL;
        }
        return Random(hash);
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    int range(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
    double uniform() { return double(next() >> 11) / double(1ULL << 53); }
    double uniform(double lo, double hi) { return lo + uniform() * (hi - lo); }
    bool chance(double p) { return uniform() < p; }
    template <typename List> const auto& pick(const List& items)
    {
        return items[range(0, int(items.size()) - 1)];
    }

private:
    std::uint64_t m_state;
};

} // namespace sv::showsim
