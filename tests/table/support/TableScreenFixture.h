#pragma once

#include "CFakeAudioBackend.h"
#include "CGameModel.h"
#include "server/support/CGameFixture.h"
#include "toolkit/support/WidgetScene.h"

#include <QList>
#include <QStringList>

class CGameScreenGame;

// The table screen on a scene, shown, fed with snapshots of games written into the real
// local game server (a fresh database per test). Timers run on virtual time and frames are
// stepped by hand; every report of the table is logged with its getters.
class TableScreenFixture : public CGameFixture
{
public:
    struct Report
    {
        int code = 0;
        int calledID = 0;
        int cardHash = 0;
        int suit = -1;
        bool operator==(const Report &) const = default;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the table by a new one, shown, its reports logged.
    void freshTable();
    // The game as the server hands it to `who`, the viewer first.
    CGameModel snapshot(const QString &who, int gameID);
    // Hands the snapshot of `who` to the table, as the client engine does for each poll.
    void offer(const QString &who, int gameID);
    void offer(const CGameModel &game, const QString &who);

    // Moves the program's clock on; frames are stepped one per 1000/60 ms.
    void elapse(int ms);
    void frames(int n);

    // The codes reported since the last call, and the log cleared.
    QList<int> codes();
    QList<Report> takeReports();
    // The sounds started since the last call, by name.
    QStringList sounds();

    Report report(int code, const QString &who = QString(), int cardHash = 0, int suit = -1) const
    {
        return { code, who.isEmpty() ? 0 : id(who), cardHash, suit };
    }

    CFakeAudioBackend audio;
    WidgetScene w;
    CGameScreenGame *screen = nullptr;
    QList<Report> reports;
    int soundsSeen = 0;
};
