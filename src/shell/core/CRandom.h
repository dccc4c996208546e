#pragma once

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <utility>

// A source of random numbers that a test can seed: a uniform real in [0, 1), whole
// numbers and shuffles over one 64-bit generator, safe to draw from any thread.
//
// The process has two of them. game() decides the game: the shuffles of the pack, the
// first dealer and the computer opponents' choices, all drawn by the game server alone.
// The other one, behind CUtils, serves the display and the music (the pile's scatter,
// the welcome screen's tempos, the order of the songs). Kept apart, the game's draws
// follow the server's requests and nothing else, so one seed gives one game whether the
// server runs on the main thread or on its worker, whatever the screens draw meanwhile.
//
// Tokens, salts and other secrets never come from here: they take the system's secure
// source, which nothing can seed.
class CRandom
{
public:
    // Seeded from the system's entropy.
    CRandom();
    ~CRandom();
    CRandom(const CRandom &) = delete;
    CRandom &operator=(const CRandom &) = delete;

    // The next raw 64 random bits.
    std::uint64_t next();
    // A uniform random real in [0, 1).
    double random();
    // floor(random() * n): 0 .. n-1 for n >= 1, 0 for n = 0.
    int irandom(int n);

    // Fisher-Yates over irandom: the same seed gives the same order on every platform,
    // which std::shuffle does not promise (its distribution is the library's own).
    template <typename List> void shuffle(List &list)
    {
        for (qsizetype i = list.size() - 1; i > 0; --i) {
            const qsizetype j = irandom(static_cast<int>(i + 1));
            if (j != i)
                std::swap(list[i], list[j]);
        }
    }

    // Restarts from a fixed seed (tests, replays).
    void setSeed(quint64 seed);
    // Restarts from the system's entropy.
    void randomizeSeed();

    // The source that decides the game.
    static CRandom &game();

    // The game's source on a fixed seed for one scope; back on the system's entropy at its
    // end however the scope is left, so no later test inherits a known deal.
    class Scope
    {
    public:
        explicit Scope(quint64 seed);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

private:
    struct State;
    std::unique_ptr<State> _state;
};
