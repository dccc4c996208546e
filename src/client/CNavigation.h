#pragma once

#include <QObject>

class CClientContext;
class CGameScreenObject;

// Moving between screens: the top menu's item states on each screen's arrival, the return
// stacks of the side screens, the player card, the profile's events and the web pages.
class CNavigation : public QObject
{
    Q_OBJECT
public:
    explicit CNavigation(CClientContext &context, QObject *parent = nullptr);

    // Steps of a screen's arrival: the top menu's items, then (after the poll and music
    // steps of the engine) where the screen was opened from.
    void updateMenuItems(const QString &screen);
    void rememberOrigin(CGameScreenObject *screen);

    // A side screen goes back to where it was opened from.
    void goBack(CGameScreenObject *screen);
    void showPlayerCard(CGameScreenObject *from);
    void openProfile();
    void saveProfile();
    void deleteProfile();
    // Opens an address in the system browser when it is a plain http or https address
    // with a host; false otherwise.
    static bool openWebPage(const QString &address);
    static bool isWebPage(const QString &address);

private:
    CClientContext &_ctx;
};
