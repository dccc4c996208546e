/*
 * Holds the stored state of one game and moves it between its forms: serialize() and restore()
 * turn it into JSON text and back, toGameModel() builds the view one player may see, and handOf()
 * extracts what a computer opponent decides on. Seats are addressed by their index in players;
 * indexPlayer() wraps an index round the table, while seat() takes it as it is. The state queries
 * and setEnabledPlayersCards() serve the rules, which change the public fields directly.
 */
#include "CServerGameModel.h"

#include "CGameModel.h"
#include "CGameTools.h"
#include "CJsonWriter.h"
#include "CNPCChoice.h"
#include "CStringUtils.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Makes new player objects, because copying the pointers would let two records change the same
// player. An empty seat becomes a default player, so the seat count is kept.
QList<CGamePlayerPtr> cloneSeats(const QList<CGamePlayerPtr> &seats)
{
    QList<CGamePlayerPtr> copy;
    copy.reserve(seats.size());
    for (const CGamePlayerPtr &p : seats)
        copy.append(std::make_shared<CGamePlayer>(p ? *p : CGamePlayer()));
    return copy;
}

// A list of decimal integers; false at the first piece that is not one.
bool readInts(const QString &text, QList<int> &out)
{
    QList<int> list;
    for (const QString &piece : CGameTools::splitList(text, CGameTools::SEPARATOR_ITEMS)) {
        bool ok = false;
        const int value = piece.toInt(&ok);
        if (!ok)
            return false;
        list.append(value);
    }
    // Assigned only once every piece has been read, so a bad list leaves the caller's value
    // untouched.
    out = list;
    return true;
}

} // namespace

CServerGameModel::CServerGameModel()
    : actionID(CGameModel::ACTION_NONE)
    , status(CGameModel::STATUS_NONE)
{
}

CServerGameModel::CServerGameModel(const CServerGameModel &other)
{
    *this = other;
}

// Lists the fields by hand because players needs a deep copy; a new field has to be added here, or
// copies silently lose it. The copy constructor relies on this too.
CServerGameModel &CServerGameModel::operator=(const CServerGameModel &other)
{
    if (this == &other)
        return *this;
    actionID = other.actionID;
    status = other.status;
    saveStatus = other.saveStatus;
    caller = other.caller;
    distributor = other.distributor;
    firstCall = other.firstCall;
    countTakes = other.countTakes;
    round = other.round;
    players = cloneSeats(other.players);
    playersSaveStatus = other.playersSaveStatus;
    pack = other.pack;
    desktop = other.desktop;
    confirms = other.confirms;
    return *this;
}

// The keys and list separators must agree with restore(), which splits players on the same
// separator and base64-decodes each piece.
QString CServerGameModel::serialize() const
{
    CJsonWriter w;
    w.add("actionID", actionID)
        .add("status", status)
        .add("saveStatus", saveStatus)
        .add("caller", caller)
        .add("distributor", distributor)
        .add("firstCall", firstCall)
        .add("countTakes", countTakes)
        .add("round", round)
        .add("players", CGameTools::serializeAoISO(players, CGameTools::SEPARATOR_ITEMS, true))
        .add("playersSaveStatus", CGameTools::serializeAoI(playersSaveStatus))
        .add("pack", pack.serialize())
        .add("desktop", desktop.serialize())
        .add("confirms", CGameTools::serializeAoI(confirms));
    return w.text();
}

// Can stop halfway without telling the caller: if caller is malformed, actionID, status and
// saveStatus already hold the new values and the rest the old ones. Text that is not an object
// changes nothing.
void CServerGameModel::restore(const QString &text)
{
    QJsonObject o;
    if (!CGameTools::readObject(text, o))
        return;
    // The numbers and the Boolean in key order; the first one missing or of another kind
    // stops the reading, and every later field keeps its value.
    const auto readInt = [&o](const char *key, int &out) {
        const QJsonValue v = o.value(QLatin1String(key));
        const double d = v.toDouble();
        // JSON numbers arrive as doubles, so 2.0 is accepted and 2.5 is not. The range is tested
        // before the cast, as converting a double that does not fit an int is undefined.
        if (!v.isDouble() || d != std::trunc(d) || d < std::numeric_limits<int>::min()
            || d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    };
    if (!readInt("actionID", actionID) || !readInt("status", status) || !readInt("saveStatus", saveStatus)
        || !readInt("caller", caller) || !readInt("distributor", distributor))
        return;
    if (!o.value("firstCall").isBool())
        return;
    firstCall = o.value("firstCall").toBool();
    if (!readInt("countTakes", countTakes) || !readInt("round", round))
        return;
    desktop.restore(o.value("desktop").toString());
    pack.restore(o.value("pack").toString());

    QList<CGamePlayerPtr> seats;
    for (const QString &piece :
        CGameTools::splitList(o.value("players").toString(), CGameTools::SEPARATOR_ITEMS)) {
        auto player = std::make_shared<CGamePlayer>();
        player->restore(CStringUtils::base64_decode(piece));
        seats.append(player);
    }
    players = seats;
    // A bad list here also leaves confirms as it was.
    if (!readInts(o.value("playersSaveStatus").toString(), playersSaveStatus))
        return;
    readInts(o.value("confirms").toString(), confirms);
}

// Wraps in both directions: among three seats 3 gives 0, and -1 gives 2 because the remainder of a
// negative number is negative in C++. With no seats the index comes back unchanged, which avoids a
// division by zero.
int CServerGameModel::indexPlayer(int index) const
{
    const int n = countPlayers();
    if (n <= 0)
        return index;
    index %= n;
    return index < 0 ? index + n : index;
}

int CServerGameModel::getPlayerIndex(int userID) const
{
    for (int i = 0; i < countPlayers(); ++i)
        if (players[i] && players[i]->id == userID)
            return i;
    return -1;
}

// Does not wrap: an index out of range gives null, as does an empty seat. The pointer is owned by
// players and must not be kept after that list is replaced, as restore() does.
CGamePlayer *CServerGameModel::seat(int index) const
{
    if (index < 0 || index >= countPlayers())
        return nullptr;
    return players[index].get();
}

int CServerGameModel::idAt(int index) const
{
    const CGamePlayer *p = seat(indexPlayer(index));
    return p ? p->id : 0;
}

// The limit itself is still within the game; only a score above it ends the game.
bool CServerGameModel::isGameOver() const
{
    for (const CGamePlayerPtr &p : players)
        if (p && p->score() > CGameModel::MAX_SCORES)
            return true;
    return false;
}

// A hand not yet dealt is empty as well, so the answer has meaning only once play has begun.
bool CServerGameModel::isRoundComplete() const
{
    for (const CGamePlayerPtr &p : players)
        if (p && p->countCards() == 0)
            return true;
    return false;
}

// Has to run again after any change to the status, a player's action or the pile, since the flags
// are stored on the cards. Players who are collecting, passing or naming a suit get all their
// cards disabled.
void CServerGameModel::setEnabledPlayersCards()
{
    for (const CGamePlayerPtr &p : players) {
        if (!p)
            continue;
        const bool moving = status == CGameModel::STATUS_PLAYING
            && (p->action() == CGamePlayer::ACTION_CALL || p->action() == CGamePlayer::ACTION_REPEAT_CALL);
        for (int i = 0; i < p->countCards(); ++i)
            p->setCardEnabled(i, moving && desktop.isCanGo(*p->peekCard(i)));
    }
}

bool CServerGameModel::isCanPlayerGo(int index) const
{
    const CGamePlayer *p = seat(index);
    if (!p)
        return false;
    for (const CGamePlayingCardPtr &c : p->cards())
        if (desktop.isCanGo(*c))
            return true;
    return false;
}

// Builds the table as the viewer sees it, with the viewer's seat first. Of the pack only the
// number of cards is passed on.
CGameModel CServerGameModel::toGameModel(int gameID, int ownerID, int viewerID) const
{
    CGameModel model;
    model.setGameID(gameID);
    model.setOwnerID(ownerID);
    if (countPlayers() > 0) {
        model.setCallerID(idAt(caller));
        model.setDistributorID(idAt(distributor));
    }
    model.setStatus(status);
    model.setActionID(actionID);
    model.setFirstCall(firstCall);
    model.packCards().setSize(pack.count());
    model.desktop() = desktop;

    const int n = countPlayers();
    const int viewerSeat = getPlayerIndex(viewerID);
    const int start = viewerSeat < 0 ? 0 : viewerSeat;
    // Once the round or the game is over, all hands are shown.
    const bool open = status == CGameModel::STATUS_ROUNDCOMPLETED || status == CGameModel::STATUS_GAMEOVER;
    for (int k = 0; k < n; ++k) {
        // For a viewer at seat 2 of four the order is 2, 3, 0, 1; someone not seated sees it from
        // seat 0.
        const CGamePlayer *source = seat(indexPlayer(start + k));
        auto copy = std::make_shared<CGamePlayer>(source ? *source : CGamePlayer());
        // Hidden cards keep their values: the client table finds the card an opponent
        // laid by comparing hands before and after, and flies it face up to the pile.
        if (!open && copy->id != viewerID)
            for (int i = 0; i < copy->countCards(); ++i)
                copy->hideCard(i, true);
        model.players().append(copy);
    }
    return model;
}

namespace {
// Fills cards and playable in step, so the same index means the same card in both. If caller is no
// valid seat, the hand stays empty.
CNPCChoice::Hand handOf(const CServerGameModel &game)
{
    CNPCChoice::Hand hand;
    hand.accountPlayers = game.countPlayers();
    hand.suitInForce = game.desktop.suit();
    if (const CGamePlayer *p = game.seat(game.caller)) {
        for (const CGamePlayingCardPtr &c : p->cards()) {
            hand.cards.append(CPlayingCard(c->rank(), c->suit()));
            hand.playable.append(game.desktop.isCanGo(*c));
        }
    }
    return hand;
}
} // namespace

// Null means no card fits; passed on to CGameRules::call(), it asks for a draw on the first call
// of a turn and passes after it. The record itself is not changed.
CPlayingCardPtr CServerGameModel::doCallNPC() const
{
    if (!isCanPlayerGo(caller))
        return nullptr;
    return CNPCChoice::doCallNPC(handOf(*this));
}

// Uses the hand of the current caller, so it has to be asked before setSuit() passes the turn on.
int CServerGameModel::doSetSuitNPC() const
{
    return CNPCChoice::doSetSuitNPC(handOf(*this));
}
