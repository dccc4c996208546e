#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CJsonWriter;

// Every request the client side sends, one sender per request id. A JSON body has
// exactly the keys of its row in catalogue(), in that order; string requests carry a
// plain text. All of them go through the hub (CMain::postMessage), in the order sent.
class CClientRequests
{
public:
    CClientRequests() = delete;

    struct Entry
    {
        int msgID;
        int msgType; // CTypeMessage::MSG_TYPE_JSON or MSG_TYPE_STRING
        QStringList keys; // JSON bodies: the exact key set; a request with two forms lists the larger
    };
    // The catalogue, one row per request id the client sends.
    static const QList<Entry> &catalogue();
    static const Entry *entry(int msgID);

    // The backside's own requests.
    static void engineInit(const QString &storagePath);
    static void setEngine(int type, const QString &host, int port);
    static void setEngineWeb(const QString &host);
    static void engineCleanup();
    static void costGames();

    // The login state's requests.
    static void checkAuth(const QString &authText);
    static void registration(const QString &login, const QString &password, const QString &fullName);
    static void signUp(const QString &login, const QString &password);
    // {hid} alone: the sign-out of the login state.
    static void logout(const QString &hid);
    // {hid, userID}: the log-out of the exit dialog.
    static void logout(const QString &hid, int userID);

    static void saveProfile(const QString &hid, int userID, const QString &userName, const QString &avatar);
    static void deleteProfile(const QString &hid, int userID);

    static void createGame(const QString &hid, int ownerID);
    static void removeGame(const QString &hid, int ownerID, int gameID);
    static void listInvitingGames(const QString &hid, int ownerID, int gameID);
    static void listAvailableGames(const QString &hid, int userID);
    static void invitePlayer(const QString &hid, int ownerID, int gameID, int userID);
    static void removePlayer(const QString &hid, int ownerID, int gameID, int userID);
    static void joinGame(const QString &hid, int gameID, int userID);
    // gameID 0 leaves every game of the user.
    static void leftGame(const QString &hid, int userID, int gameID);
    static void startGame(const QString &hid, int ownerID, int gameID);
    static void gameSnapshot(const QString &hid, int userID, int gameID);
    static void requestDistribution(const QString &hid, int ownerID, int gameID);
    static void requestCard(const QString &hid, int ownerID, int gameID, int userID);
    static void call(const QString &hid, int userID, int gameID, int card);
    static void setSuit(const QString &hid, int userID, int gameID, int suit);
    static void requestCallNPC(const QString &hid, int ownerID, int gameID, int userID);
    static void requestSuitNPC(const QString &hid, int ownerID, int gameID, int userID);
    static void triggerReset(const QString &hid, int gameID);
    static void listSavedGames(const QString &hid, int ownerID);
    static void restoreGame(const QString &hid, int ownerID, int gameID);
    static void ratingList(const QString &hid);
    static void chatMessage(const QString &hid, int userID, int gameID, const QString &msg);
    static void chatMessages(const QString &hid, int gameID);
    static void remuneration(const QString &hid, int userID);

    // The rating shows the first five players; a rewarded video earns fifty coins.
    static constexpr int RATING_LIMIT = 5;
    static constexpr int REMUNERATION = 50;

    // A request body as a log may show it: the token, the password and the login text
    // are replaced by "***".
    static QString redacted(const QString &body);

private:
    static void postJson(int msgID, const CJsonWriter &body);
    static void postText(int msgID, const QString &text);
};
