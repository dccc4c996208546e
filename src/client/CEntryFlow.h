#pragma once

#include <QObject>

class CClientContext;

// Entry and login: the way from the intro into the main menu, the reactions to the login
// state's events (automatic device sign-in, the sign-in and registration screens, the
// failure messages) and the check-and-balance poll.
class CEntryFlow : public QObject
{
    Q_OBJECT
public:
    explicit CEntryFlow(CClientContext &context, QObject *parent = nullptr);

    // The user asks for the main menu from screen `from`.
    void entry(const QString &from);
    // The sign-in screen's Sign in and the registration screen's Register.
    void signIn();
    void registerUser();

    // A MSG_AUTH_RESPONSE reply, whatever request it answers.
    void onAuthResponse(const QString &reply);
    // The login state's change notice.
    void onAuthManagerChangeEvent();

private:
    void onLogout();
    void onNotAuthorized();
    void onAuthorized();
    void stopBalancePoll();

    CClientContext &_ctx;
};
