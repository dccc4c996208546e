#pragma once

#include "CGameModel.h"
#include "CGamePlayer.h"

#include <QString>

// A client game record built from terse seat lines, for the lobby screens' tests:
//
//   GameBuilder(12).owner(1, "Olga").joining(5, "Boris").invited(7, "Zed", NPC).build()
//
// Each seat is a player with an id, a name, a status and a kind; description and
// avatar can follow on the last seat added.
class GameBuilder
{
public:
    static constexpr int PERSON = CGamePlayer::PLAYER_REAL;
    static constexpr int NPC = CGamePlayer::PLAYER_NPC;

    explicit GameBuilder(int gameID = 1) { _game.setGameID(gameID); }

    GameBuilder &seat(int id, const QString &name, int status, int type = PERSON)
    {
        auto player = std::make_shared<CGamePlayer>();
        player->id = id;
        player->name = name;
        player->setStatus(status);
        player->type = type;
        _game.players().append(player);
        if (status == CGamePlayer::STATUS_OWNER)
            _game.setOwnerID(id);
        return *this;
    }
    GameBuilder &owner(int id, const QString &name) { return seat(id, name, CGamePlayer::STATUS_OWNER); }
    GameBuilder &joining(int id, const QString &name, int type = PERSON)
    {
        return seat(id, name, CGamePlayer::STATUS_JOINING, type);
    }
    GameBuilder &invited(int id, const QString &name, int type = PERSON)
    {
        return seat(id, name, CGamePlayer::STATUS_INVITED, type);
    }
    GameBuilder &description(const QString &text)
    {
        _game.players().last()->description = text;
        return *this;
    }
    GameBuilder &avatar(const QString &source)
    {
        _game.players().last()->avatar = source;
        return *this;
    }
    CGameModel build() const { return _game; }
    operator CGameModel() const { return _game; }

private:
    CGameModel _game;
};
