#include "CUtils.h"

#include <cmath>
#include <mutex>
#include <random>

namespace {

// One generator for the whole process: the backside worker and the main thread share it,
// hence the lock.
struct RandomSource
{
    std::mutex lock;
    std::mt19937_64 engine{ std::random_device{}() };
};

RandomSource &source()
{
    static RandomSource s;
    return s;
}

} // namespace

std::uint64_t CUtils::next()
{
    RandomSource &s = source();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.engine();
}

double CUtils::random()
{
    // The top 53 bits give every double in [0, 1) on a 2^-53 grid; 1.0 is never reached.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

void CUtils::setSeed(quint64 seed)
{
    RandomSource &s = source();
    std::lock_guard<std::mutex> guard(s.lock);
    s.engine.seed(seed);
}

void CUtils::randomizeSeed()
{
    std::random_device device;
    const quint64 seed = (static_cast<quint64>(device()) << 32) ^ device();
    setSeed(seed);
}

int CUtils::irandom(int n)
{
    return static_cast<int>(std::floor(random() * n));
}

QString CUtils::nstr(int n, const QString &one, const QString &few, const QString &many)
{
    // Widen before abs: |INT_MIN| does not fit an int.
    const qint64 a = (n < 0 ? -static_cast<qint64>(n) : static_cast<qint64>(n)) % 100;
    if (a >= 11 && a <= 19)
        return many;
    switch (a % 10) {
    case 1:
        return one;
    case 2:
    case 3:
    case 4:
        return few;
    default:
        return many;
    }
}
