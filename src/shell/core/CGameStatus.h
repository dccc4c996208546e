#pragma once

// The statuses of a game and of a seat, as the protocol numbers them. Both kinds have a
// "playing" status, with different numbers: the types keep them apart, and the game
// server binds them into its statements by these names (:GAME_PLAYING, :SEAT_PLAYING, …)
// instead of writing the numbers.
enum class GameStatus : int
{
    NONE = 0,
    INVITING = 1,
    DISTRIBUTION = 2,
    PLAYING = 3,
    ROUNDCOMPLETED = 4,
    GAMEOVER = 5,
    GAMEBREAK = 6,
};

enum class SeatStatus : int
{
    NONE = 0,
    OWNER = 1,
    JOINING = 2,
    INVITED = 3,
    PLAYING = 4,
    LOSE = 5,
    WIN = 6,
    NEUTRAL = 7,
    LEFT = 8,
};

constexpr int toInt(GameStatus status)
{
    return static_cast<int>(status);
}
constexpr int toInt(SeatStatus status)
{
    return static_cast<int>(status);
}
