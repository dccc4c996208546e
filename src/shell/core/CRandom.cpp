#include "CRandom.h"

#include <cmath>
#include <mutex>
#include <random>

// The backside worker and the main thread may both draw, hence the lock.
struct CRandom::State
{
    std::mutex lock;
    std::mt19937_64 engine;
};

CRandom::CRandom()
    : _state(std::make_unique<State>())
{
    randomizeSeed();
}

CRandom::~CRandom() = default;

std::uint64_t CRandom::next()
{
    std::lock_guard<std::mutex> guard(_state->lock);
    return _state->engine();
}

double CRandom::random()
{
    // The top 53 bits give every double in [0, 1) on a 2^-53 grid; 1.0 is never reached.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int CRandom::irandom(int n)
{
    return static_cast<int>(std::floor(random() * n));
}

void CRandom::setSeed(quint64 seed)
{
    std::lock_guard<std::mutex> guard(_state->lock);
    _state->engine.seed(seed);
}

void CRandom::randomizeSeed()
{
    std::random_device device;
    const quint64 seed = (static_cast<quint64>(device()) << 32) ^ device();
    setSeed(seed);
}

CRandom &CRandom::game()
{
    static CRandom source;
    return source;
}

CRandom::Scope::Scope(quint64 seed)
{
    game().setSeed(seed);
}

CRandom::Scope::~Scope()
{
    game().randomizeSeed();
}
