#pragma once

#include "CEngineError.h"
#include "CEngineServerModel.h"
#include "CGameUserEntity.h"
#include "CServerQuery.h"
#include "CServerTransaction.h"

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The game server that runs on the device. Every account, game, rating and chat message
// lives in one SQLite file, "dbKestrum.db" in the storage directory. The LAN host makes
// one instance for the device's own client and one per LAN connection; all instances of
// a process share one database connection and one roster of computer opponents, and all
// run on the backside thread, one request at a time.
//
// Every operation follows one frame:
//   1. const Request request(this, data, msgID); // fixes "now", reads the frame id
//      (init and the roster load, whose replies vary, fix "now" with a RequestScope)
//   2. token-taking operations: const int uid = requireSession(data, text404);
//      if (!uid) return;                        // the 404 MSG_AUTH_RESPONSE went out
//   3. without hasDatabase() the own failure reply with the default pair;
//   4. the acting user's id (userID / ownerID) must equal uid, else the own failure reply.
//      Steps 2-4 in one: const int uid = actingUser(request, data, text404, field, key);
//      if (!uid) return;                        // the 404, or request.fail(key) went out
//   5. statements through CServerQuery with bound named values only (":now" for times);
//      writes inside one CServerTransaction (never nested), committed after the last;
//   6. exactly one response(...): success 400, or the failure pair; a database error
//      rolls back (the guard does it) and puts the database's text into errorMessage.
class CEngineServerModelLocal : public CEngineServerModel
{
    Q_OBJECT
public:
    // games.game_lock values; nothing here ever writes SYNC_LOCK.
    static constexpr int SYNC_NONE = 0;
    static constexpr int SYNC_LOCK = 1;
    static inline const QString BALANCE_URL = QString();
    static inline const QString VERSION_DB = QStringLiteral("4.2");
    static inline const QString DB_FILE_NAME = QStringLiteral("dbKestrum.db");
    static inline const QString NPC_FILE_NAME = QStringLiteral("npc.xml");
    // Four punctuation marks and one control character: the salt every legacy MD5
    // password digest of a database was made with. A setting: see setSalt().
    static inline const QString DEFAULT_SALT = QStringLiteral("#%&!\x07");
    static constexpr int BALANCE_EVERYDAY = 100;
    static constexpr int BALANCE_PERIOD = 10800;
    static constexpr int BALANCE_NEW_USER = 100;
    static constexpr int BALANCE_NPC = 10000;
    static constexpr int REMUNERATION_MAX = 50;
    // A user is paid a reward at most once in this many seconds.
    static constexpr int REMUNERATION_INTERVAL = 30;
    // Longest texts an account takes, in UTF-16 units: every list and poll copies them.
    static constexpr int LOGIN_LENGTH_MAX = 128;
    static constexpr int PASSWORD_LENGTH_MAX = 128;
    static constexpr int NAME_LENGTH_MAX = 64;
    static constexpr int SESSION_WINDOW = 3600;
    static constexpr int VACUUM_AGE = 86400;
    static constexpr int COST_GAME = 20;
    static constexpr int CHAT_MESSAGE_MAX = 500;
    static constexpr int AVATAR_MAX = 256 * 1024;
    static constexpr int RATING_LIMIT_DEFAULT = 5;
    static constexpr int RATING_LIMIT_MAX = 100;

    // Time source of the server: the current UTC time. One value is taken per request.
    using Clock = std::function<QDateTime()>;
    // Ends the application; called once a database cannot be opened, with the delay (ms).
    using QuitHook = std::function<void(int delayMs)>;

    explicit CEngineServerModelLocal(IEngine *engine, QObject *parent = nullptr);
    ~CEngineServerModelLocal() override;

    void init(const QVariantMap &data) override;
    void doCheckAuth(const QVariantMap &data) override;
    void doRegistry(const QVariantMap &data) override;
    void doSignUp(const QVariantMap &data) override;
    void doLogout(const QVariantMap &data) override;
    void doSaveProfile(const QVariantMap &data) override;
    void doDeleteProfile(const QVariantMap &data) override;
    void doRemunerate(const QVariantMap &data) override;
    void doGetGameSnapshot(const QVariantMap &data) override;
    void doGetListInvitingGames(const QVariantMap &data) override;
    void doGetListAvailableGames(const QVariantMap &data) override;
    void doCreateGame(const QVariantMap &data) override;
    void doRemoveGame(const QVariantMap &data) override;
    void doInvitePlayer(const QVariantMap &data) override;
    void doRemovePlayer(const QVariantMap &data) override;
    void doLeftGame(const QVariantMap &data) override;
    void doGetListMyPlayingGames(const QVariantMap &data) override;
    void doJoinGame(const QVariantMap &data) override;
    void doStartGame(const QVariantMap &data) override;
    void doRequestCardsDistribution(const QVariantMap &data) override;
    void doRequestCard(const QVariantMap &data) override;
    void doCall(const QVariantMap &data) override;
    void doSetSuit(const QVariantMap &data) override;
    void doRequestCallNPC(const QVariantMap &data) override;
    void doRequestSuitNPC(const QVariantMap &data) override;
    void doGetRatingList(const QVariantMap &data) override;
    void doResetTrigger(const QVariantMap &data) override;
    void getCostGames(const QVariantMap &data) override;
    void doGetListSavedGames(const QVariantMap &data) override;
    void doRestoreGame(const QVariantMap &data) override;
    void doAddMessage(const QVariantMap &data) override;
    void doGetMessages(const QVariantMap &data) override;

    // ---- process-wide configuration (set before the first init; tests use them) ----
    static void setClock(Clock clock); // default: the program's clock, CClock::nowUtc
    static void setQuitHook(QuitHook hook); // default: quit the application after delayMs
    static void setApplicationDir(const QString &dir); // where npc.xml is read; default the executable's
    // The salt of legacy MD5 password digests; "" goes back to the settings store's "SALT"
    // text, or DEFAULT_SALT when the store has none.
    static void setSalt(const QString &salt);
    // Argon2id cost of new password strings; the default is libsodium's INTERACTIVE cost
    // (64 MiB, 2 passes), above the 19 MiB / 2 pass minimum. Tests lower it only for speed.
    static void setPasswordHashCost(unsigned long long opsLimit, size_t memLimit);
    // Closes the shared connection and empties the roster and the storage path, as at
    // process start. Tests only: no server may be mid-request.
    static void resetShared();

    // ---- shared state ----
    static bool hasDatabase();
    static QSqlDatabase db(); // the shared connection (invalid when none)
    static const QString &pathLocalStorage();
    static const QList<CGameUserEntity> &npcList(); // the roster, in roster order

    // ---- roster ----
    // Position of the user in the roster, or -1: a user is a computer opponent exactly
    // when this is not -1.
    static int getNPCIndexByID(int uid);
    static bool isNPC(int uid) { return getNPCIndexByID(uid) >= 0; }

    // ---- statistics and descriptions ----
    // A new record with that id and the figures of the user's gamerating row (defaults
    // when there is none or on error).
    CGameUserEntity getUserStatistics(int uid);
    // Writes the figures of the gamerating row of user.id into user; false when none.
    bool fillUserStatistics(CGameUserEntity &user);
    // The roster description (flag true and an opponent) or makeDescription of the figures.
    QString getUserDescription(int uid, bool fromRoster = true);
    // Kind and description of a user whose figures are already read: an opponent gets
    // PLAYER_NPC and its roster description, anyone else PLAYER_REAL and makeDescription.
    static void describeUser(CGameUserEntity &user);

    // ---- the current time of this request ----
    // The request's "now" as a UTC date-time, and in the text form datetime('now') writes
    // ('YYYY-MM-DD HH:MM:SS'). Bind nowText() as ":now" wherever a statement would say
    // datetime('now'), and compare ages with strftime('%s', :now) - strftime('%s', col).
    QDateTime now() const;
    QString nowText() const { return sqlTime(now()); }
    static QString sqlTime(const QDateTime &time);
    static QDateTime fromSqlTime(const QString &text); // UTC; invalid on a bad text

    // The entrance fee of a game of that many players.
    static int getCostGame(int countPlayers);

protected:
    // Fixes the request's "now" for its lifetime. Operations that call other operations
    // keep the outer value: only the outermost scope reads the clock.
    class RequestScope
    {
    public:
        explicit RequestScope(const CEngineServerModelLocal *model);
        ~RequestScope();
        RequestScope(const RequestScope &) = delete;
        RequestScope &operator=(const RequestScope &) = delete;
    };

    // The one way an operation answers: {msgID, MSG_TYPE_JSON, {result, errorMessage,
    // errorID}, frameID} through the engine.
    void response(int msgID, const QJsonValue &result, int frameID, const QString &errorMessage = QString(),
        int errorID = CEngineError::ERROR_NONE);

    // The session check: the id of the non-opponent user whose hid is the token, or 0
    // (empty token, no database, no row, database error).
    int getUserID(const QString &hid);
    // The first non-opponent user whose token is hid (and, with a window, whose last visit
    // lies less than that many seconds in the past); 0 when none, *error on a database error.
    int findUserByToken(const QString &hid, int windowSeconds, QString *error);
    // The session check of the frame: the user id, or 0 after answering MSG_AUTH_RESPONSE
    // with null, text404 ("L_ERROR_USER_NOT_AUTHORIZATED" or "") and 404.
    int requireSession(const QVariantMap &data, const QString &text404);

    // ---- one operation's request and its answer ----
    // Steps 1 and 6 of the frame in one object: it fixes "now" for its lifetime (a
    // RequestScope) and reads the frame id once. fail(key) answers msgID with the failure
    // result (null, or false for yes/no replies), key as errorMessage and errorID
    // (ERROR_SERVER unless given); done(result) answers msgID with the success pair.
    class Request
    {
    public:
        Request(CEngineServerModelLocal *model, const QVariantMap &data, int msgID,
            const QJsonValue &failed = QJsonValue::Null)
            : _scope(model)
            , _model(model)
            , _msgID(msgID)
            , _frameID(frameIDOf(data))
            , _failed(failed)
        {
        }
        void fail(const QString &key, int errorID = CEngineError::ERROR_SERVER) const
        {
            _model->response(_msgID, _failed, _frameID, key, errorID);
        }
        void done(const QJsonValue &result) const { _model->response(_msgID, result, _frameID); }
        // The success reply as a whole text already made (CReplyText::make of the result).
        void doneWithReply(const QString &replyText) const { _model->postReply(_msgID, replyText, _frameID); }

    private:
        const RequestScope _scope;
        CEngineServerModelLocal *const _model;
        const int _msgID;
        const int _frameID;
        const QJsonValue _failed;
    };
    // Steps 2-4 of the frame: the session check (the 404 of requireSession with text404),
    // then without hasDatabase() or with the request's field (userID / ownerID) other than
    // the user, request.fail(key, errorID). The user id, or 0 once one of them answered.
    int actingUser(const Request &request, const QVariantMap &data, const QString &text404,
        const QString &field, const QString &key, int errorID = CEngineError::ERROR_SERVER);
    // actingUser (with the 404 of L_NOT_AUTHORIZED) on the game the request names: without
    // a gameID, request.fail(key). The user and the game, or nothing once a reply went out.
    struct GameActor
    {
        int uid;
        int gameID;
    };
    std::optional<GameActor> actingOnGame(
        const Request &request, const QVariantMap &data, const QString &field, const QString &key);

    // ---- request fields ----
    // An integer field: an integral number in int32 range (a JSON double, any Qt integer
    // type, or a bool is not one); anything else counts as absent.
    static std::optional<int> intField(const QVariantMap &data, const QString &key);
    static int intField(const QVariantMap &data, const QString &key, int fallback)
    {
        return intField(data, key).value_or(fallback);
    }
    // A text field: a QString value; anything else counts as absent.
    static std::optional<QString> optionalText(const QVariantMap &data, const QString &key);
    static QString textField(const QVariantMap &data, const QString &key) // "" when absent / not text
    {
        return optionalText(data, key).value_or(QString());
    }
    static bool boolField(const QVariantMap &data, const QString &key, bool fallback = false);
    static int frameIDOf(const QVariantMap &data) { return intField(data, QStringLiteral("frameID"), 0); }

    // ---- private writing steps; each opens and closes its own transaction and is
    // called only where none is open; errors roll back and are swallowed ----
    // Last-visit stamp (and token when given) plus the timed top-up; true when topped up.
    bool updateVisited(int uid, const QString &hid = QString());
    // Timed top-up of every computer opponent, each in its own transaction.
    void updateBalanceNPC();
    // Stamps every gameplayers row of the user.
    void updatePlayer(int uid);
    // Removes idle games (24 h, breakable 0), their players, old messages and stale marks.
    void dbVacuum();

    // The start time of the instance whose init opened the database ("" for any other).
    QString _timeRun;

private:
    // Per (reader, room): every message of the room up to this id that this server lists
    // is already read by the reader. Messages go out oldest first and ids only grow, so a
    // poll can start its scan there instead of at the room's first message.
    QHash<QPair<int, int>, qint64> _chatReadUpTo;
    // Every message up to this id was added no later than _timeRun, so no poll lists it;
    // -1 until the first poll works it out (ids only grow and time_added never changes).
    qint64 _chatBeforeRun = -1;
    qint64 chatBeforeRun();
    // Whether the user holds or held a seat of the game (or owns it); false with the
    // database's text in *error on a database error.
    bool tookSeatIn(int uid, int gameID, QString *error);

    bool openDatabase(int frameID);
    bool versionMatches();
    bool prepareSchema();
    void failInit(int frameID);
    void initNPC(int msgID, int frameID);
    void doInitNPCParseXML(const QString &text, int msgID, int frameID);
    void doInitListNPC(const QList<QStringList> &entries, int msgID, int frameID);
    void doInited(int msgID, int frameID);
    // The top-up decision and its writes in one transaction; *failed tells a database error.
    bool topUpStep(int uid, bool stampVisit, const QString &hid, bool *failed);
    // Whether the timed top-up is due, from the usertools and gamerating stamps (null when
    // that row is missing).
    bool dueForTopUp(const QVariant &added, const QVariant &played) const;
    // The gamerating columns in the order readRatingColumns reads them from index first.
    static const QString RATING_COLUMNS;
    static void readRatingColumns(const CServerQuery &q, int first, CGameUserEntity &user);
    // Seconds until the next top-up from the two stamps (either "" when its row is missing).
    int remainedSeconds(const QString &added, const QString &played) const;
    // Answers the request with the login reply of the user, or fails it with the database's
    // text (key when there is none) and errorID.
    void answerLogin(const Request &request, int uid, const QString &hid, const QString &key, int errorID);
    // Writes name and avatar into the user's seat of every stored snapshot (open transaction).
    bool renameInSnapshots(int uid, const QString &name, const QString &avatar, QString *error);

    // ---- members added by the lobby and game operations ----
    // The frame of every card-game request (CEngineServerModelLocalGame.cpp).
    struct GameTurn;
    void runGameRequest(const QVariantMap &data, const GameTurn &turn);
    // The reply of a list request: the msgID, failure key and errorID it names, else the
    // list's own (CEngineServerModelLocalLobby.cpp).
    struct ListReply;
    static ListReply listReplyOf(const QVariantMap &data, int msgID, const QString &key);
    // The lists themselves, for a request whose frame has run: the list text, or the
    // database's text with code. A join, a leave, an invitation and its withdrawal answer
    // through them with their own request.
    void answerInvitingList(const Request &request, int uid, int gameID, bool excludeOwner, int code);
    void answerAvailableList(const Request &request, int uid, int code);
};
