/*
 * Holds the state of one game, copies it, turns it into text and back, and gives card costs, game
 * fees and score colours. The players are held by shared pointers, so copying a model makes new
 * player objects for the copy. restore reads the fields that serialize writes and turns the seats
 * for the viewer. Fees and the balance link belong to no single model: they lie in one table for
 * the whole process, reached through static methods that lock it.
 */
#include "CGameModel.h"

#include "CGameTools.h"
#include "CJsonWriter.h"

#include <QMutex>
#include <QStringList>

#include <QPair>
#include <algorithm>

namespace {

// Each pointer is followed, so the list must hold no null.
QList<CGamePlayerPtr> clonePlayers(const QList<CGamePlayerPtr> &players)
{
    QList<CGamePlayerPtr> out;
    out.reserve(players.size());
    for (const CGamePlayerPtr &p : players)
        out.append(std::make_shared<CGamePlayer>(*p));
    return out;
}

// Set by the client engine from the costs reply, read by the screens; the lock covers a
// backside worker reading them too.
struct FeeTable
{
    // Guards both fields below; each accessor takes it before reading or writing them.
    QMutex lock;
    // Player count and cost, one row per count, because setCostGame overwrites the row it finds.
    QList<QPair<int, int>> rows;
    QString balanceURL;
};

FeeTable &feeTable()
{
    static FeeTable table;
    return table;
}

struct ScoreBand
{
    int above;
    quint32 color;
};

// Read top-down: the first band whose floor the score is above.
const ScoreBand kScoreBands[] = {
    { 120, 0xFF0000 },
    { 100, 0xFFCC33 },
    { 50, 0xFFFF00 },
    { -1, 0xFFFFFF },
    { -100, 0x00FF00 },
};
constexpr quint32 kLowestScoreColor = 0x00FFFF;

} // namespace

// The members are listed by hand because the players need cloning; a field added to the class must
// be added here too, or copies lose its value.
CGameModel::CGameModel(const CGameModel &other)
    : _gameID(other._gameID)
    , _ownerID(other._ownerID)
    , _callerID(other._callerID)
    , _distributorID(other._distributorID)
    , _status(other._status)
    , _actionID(other._actionID)
    , _firstCall(other._firstCall)
    , _packCards(other._packCards)
    , _players(clonePlayers(other._players))
    , _desktop(other._desktop)
{
}

CGameModel &CGameModel::operator=(const CGameModel &other)
{
    if (this != &other) {
        // Goes through the copy constructor, so that the cloning of players is written in one
        // place.
        CGameModel copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CGamePlayerPtr CGameModel::getPlayerByID(int id) const
{
    const int index = getPlayerIndexByID(id);
    return index >= 0 ? _players.at(index) : nullptr;
}

int CGameModel::getPlayerIndexByID(int id) const
{
    for (qsizetype i = 0; i < _players.size(); ++i)
        if (_players.at(i)->id == id)
            return static_cast<int>(i);
    return -1;
}

// Turns the seats without changing their cyclic order: ids 3, 5, 8 with id 5 become 5, 8, 3. An
// unknown id changes nothing and gives false.
bool CGameModel::reorderPlayers(int id)
{
    const int start = getPlayerIndexByID(id);
    if (start < 0)
        return false;
    std::rotate(_players.begin(), _players.begin() + start, _players.end());
    return true;
}

QString CGameModel::serialize() const
{
    return CJsonWriter()
        .add("gameID", _gameID)
        .add("ownerID", _ownerID)
        .add("callerID", _callerID)
        .add("distributorID", _distributorID)
        .add("status", _status)
        .add("actionID", _actionID)
        .add("firstCall", _firstCall)
        .add("pack", _packCards.serialize())
        .add("players", CGameTools::serializeAoISO(_players, CGameTools::SEPARATOR_PLAYERS))
        .add("desktop", _desktop.serialize())
        .text();
}

void CGameModel::restore(const QString &text, int viewer)
{
    QJsonObject o;
    if (!CGameTools::readObject(text, o))
        return;
    // These plain fields are overwritten even when absent from the text: a missing number becomes
    // 0, a missing flag false.
    _gameID = o.value("gameID").toInt();
    _ownerID = o.value("ownerID").toInt();
    _callerID = o.value("callerID").toInt();
    _distributorID = o.value("distributorID").toInt();
    _firstCall = o.value("firstCall").toBool();
    _status = o.value("status").toInt();
    _actionID = o.value("actionID").toInt();
    _packCards.restore(o.value("pack").toString());
    _desktop.restore(o.value("desktop").toString());

    // Without a player text the present seats stay, though the fields above have already changed.
    const QJsonValue playersValue = o.value("players");
    if (!playersValue.isString())
        return;
    const QStringList parts = CGameTools::splitList(playersValue.toString(), CGameTools::SEPARATOR_PLAYERS);
    QList<CGamePlayerPtr> seats;
    seats.reserve(parts.size());
    // Index of the first seat with the viewer's id. It stays -1 when no seat has it, and then the
    // order of the text is kept.
    qsizetype start = -1;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        auto player = std::make_shared<CGamePlayer>();
        player->restore(parts.at(i));
        if (start < 0 && player->id == viewer)
            start = i;
        seats.append(player);
    }
    // The viewer sits first; the others keep the cyclic seat order of the text.
    if (start > 0)
        std::rotate(seats.begin(), seats.begin() + start, seats.end());
    _players = seats;
}

int CGameModel::getCostCard(const CPlayingCard &card)
{
    switch (card.rank()) {
    case CPlayingCard::RANK_10:
        return 10;
    case CPlayingCard::RANK_J:
        return 2;
    case CPlayingCard::RANK_Q:
        return 3;
    case CPlayingCard::RANK_K:
        return 4;
    case CPlayingCard::RANK_A:
        return 11;
    default:
        return 0;
    }
}

// Separate from the 3 that getCostCard gives the same card. A queen of unknown suit costs 0.
int CGameModel::getCostQween(const CPlayingCard &card)
{
    if (card.rank() != CPlayingCard::RANK_Q)
        return 0;
    switch (card.suit()) {
    case CPlayingCard::SUIT_HEART:
        return 40;
    case CPlayingCard::SUIT_SPADE:
    case CPlayingCard::SUIT_CLUB:
    case CPlayingCard::SUIT_DIAMOND:
        return 20;
    default:
        return 0;
    }
}

int CGameModel::getCountTakes(const CPlayingCard &card)
{
    if (card.rank() == CPlayingCard::RANK_6)
        return 1;
    if (card.rank() == CPlayingCard::RANK_7)
        return 2;
    // Of the kings only the spade counts; sixes and sevens count in any suit.
    if (card.rank() == CPlayingCard::RANK_K && card.suit() == CPlayingCard::SUIT_SPADE)
        return 5;
    return 0;
}

int CGameModel::getCostGame(int countPlayers)
{
    FeeTable &t = feeTable();
    QMutexLocker guard(&t.lock);
    for (const auto &row : t.rows)
        if (row.first == countPlayers)
            return row.second;
    // A count that was never set can't be told from a fee of 0.
    return 0;
}

void CGameModel::setCostGame(int countPlayers, int cost)
{
    FeeTable &t = feeTable();
    QMutexLocker guard(&t.lock);
    for (auto &row : t.rows) {
        if (row.first == countPlayers) {
            row.second = cost;
            return;
        }
    }
    t.rows.append({ countPlayers, cost });
}

QString CGameModel::balanceURL()
{
    FeeTable &t = feeTable();
    QMutexLocker guard(&t.lock);
    return t.balanceURL;
}

void CGameModel::setBalanceURL(const QString &url)
{
    FeeTable &t = feeTable();
    QMutexLocker guard(&t.lock);
    t.balanceURL = url;
}

quint32 CGameModel::scoreColor(int score)
{
    // The comparison is strict, so a score equal to a floor falls to a lower band: 120 gets
    // 0xFFCC33, 0 gets 0xFFFFFF, -1 gets 0x00FF00, and -100 passes every band.
    for (const ScoreBand &band : kScoreBands)
        if (score > band.above)
            return band.color;
    return kLowestScoreColor;
}
