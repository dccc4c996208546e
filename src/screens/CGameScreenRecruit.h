#pragma once

#include "CGamePlayer.h"
#include "CPagedScreen.h"
#include "CPlayerSlot.h"

#include <QList>
#include <array>

class CAvatarView;
class CGameModel;
class CPaintedItem;
class CSimpleButton;
class CSimpleCheckBox;
class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;
class QGraphicsTextItem;

// Where the creator of a game gathers its team before the start. The screen pages
// through the candidates (the players who asked to join and those already invited,
// computer opponents among them), sorted by name; the invite box of the candidate shown
// tells whether the server counts that candidate in the team, and a press on it (or on
// the candidate's picture) asks to invite or to remove. The box follows only the
// server's answer, a later game. Three slots show the team; Play starts the game once it
// holds a player.
class CGameScreenRecruit : public CPagedScreen
{
    Q_OBJECT
public:
    static constexpr int TEAM_SLOTS = 3;

    CGameScreenRecruit();

    // The created game as the server last described it.
    void setGame(const CGameModel &game);

    // The id of the candidate shown; with no candidate the last one shown (0 before any).
    int currentPlayerID() const { return _pager.rememberedID(); }
    // Whether the candidate shown was invited when the last game arrived: the state
    // before a press, so true asks to remove and false to invite.
    bool checkedInvited() const;

    const QList<CGamePlayer> &players() const { return _players; }
    const QList<CGamePlayer> &invited() const { return _invited; }

    // What a person sees, for the screen's owner and its tests.
    QString nameText() const;
    QString descriptionText() const;
    // How far the description is scrolled, in design units from its first line.
    qreal descriptionScroll() const { return _scroll; }
    CSimpleCheckBox *inviteBox() const { return _invite; }
    CSimpleButton *playButton() const { return _play; }
    CAvatarView *candidateAvatar() const { return _avatar; }
    CAvatarView *teamAvatar(int slot) const { return _slots.at(slot).avatar; }
    QString teamName(int slot) const;
    bool showsNoCandidates() const;

protected:
    void loadPictures() override;
    void releasePictures() override;
    void pageTurned() override;

private:
    struct Slot : CPlayerSlot
    {
        QGraphicsSimpleTextItem *name = nullptr;
    };

    void draw();
    void drawCandidate(const CGamePlayer &candidate);
    void drawTeam();
    void setCandidateShown(bool shown);
    void scrollDescription(qreal to);
    void onInviteBox();
    void teamAvatarPressed(int slot);
    const CGamePlayer *shownCandidate() const;

    QList<CGamePlayer> _players;
    QList<CGamePlayer> _invited;
    bool _resetScroll = true;
    qreal _scroll = 0;

    QGraphicsPixmapItem *_prompt = nullptr;
    QGraphicsPixmapItem *_noCandidates = nullptr;
    QGraphicsPixmapItem *_teamLabel = nullptr;
    CAvatarView *_avatar = nullptr;
    QGraphicsSimpleTextItem *_name = nullptr;
    CPaintedItem *_descriptionWindow = nullptr;
    QGraphicsTextItem *_description = nullptr;
    CSimpleCheckBox *_invite = nullptr;
    CSimpleButton *_mainMenu = nullptr;
    CSimpleButton *_play = nullptr;
    std::array<Slot, TEAM_SLOTS> _slots;
};
