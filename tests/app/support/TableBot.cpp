/*
 * Looks once at what the scene shows, answers with at most one mouse action and tallies the
 * outcome. The checks run from what can cover the table down to the table itself, so a message box
 * or dialog is dealt with before any card or button is touched. A caller repeats the look until
 * the game is over, and the tallies then give a one-line text for failure messages.
 */
#include "TableBot.h"

#include "CDialogChooseSuit.h"
#include "CDialogGameBreak.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CGameMessageBox.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CGameScreenGame.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "Person.h"
#include "PlayedApp.h"
#include "Steps.h"

TableBot::Act TableBot::act()
{
    Act done = Act::Nothing;
    // The table may be null here; the message box branch doesn't use it, and the branch after that
    // ends the look before anything dereferences it.
    auto *table = _app.screenAs<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME);
    if (visibleItem<CGameMessageBox>(_app.scene())) {
        Steps::dismissMessage(_app, _person);
        done = Act::Dialog;
    } else if (!table || !table->isVisible() || _app.currentScreen() != CScreenNames::GAME_SCREEN_GAME) {
        done = Act::Nothing;
    } else if (table->suitChooser()->isVisible()) {
        _person.pressOn(table->suitChooser()->buttons().first());
        done = Act::Suit;
    } else if (table->roundCompleteDialog()->isVisible()) {
        _person.pressOn(Steps::visibleButton(table->roundCompleteDialog()));
        done = Act::Dialog;
    } else if (table->gameOverDialog()->isVisible()) {
        _person.pressOn(Steps::visibleButton(table->gameOverDialog()));
        done = Act::Dialog;
    } else if (table->gameBreakDialog()->isVisible()) {
        _person.pressOn(Steps::visibleButton(table->gameBreakDialog()));
        done = Act::Dialog;
    } else if (table->requestButton()->isVisible() || table->passButton()->isVisible()) {
        // The person's turn: the buttons show.
        for (CGamePlayingCardView *card : table->handView(0)->cards()) {
            if (!card->isVisible() || !card->card().enabled())
                continue;
            // The centre is taken in scene coordinates, the same ones the drop zone is given in
            // for the drag.
            const QPointF from = card->sceneBoundingRect().center();
            _person.drag(from, CGameScreenGame::dropZone().center());
            done = Act::Played;
            break;
        }
        // Reached with Nothing when no card could be dragged. Drawing goes before passing, and a
        // button that shows but is disabled is left alone, so the look can still end with Nothing.
        if (done == Act::Nothing) {
            if (table->requestButton()->isVisible() && table->requestButton()->enabled()) {
                _person.pressOn(table->requestButton());
                done = Act::Drew;
            } else if (table->passButton()->isVisible() && table->passButton()->enabled()) {
                _person.pressOn(table->passButton());
                done = Act::Passed;
            }
        }
    }
    ++_counts[int(done)];
    return done;
}

QString TableBot::summary() const
{
    return QStringLiteral("played %1, drew %2, passed %3, suits %4, dialogs %5")
        .arg(count(Act::Played))
        .arg(count(Act::Drew))
        .arg(count(Act::Passed))
        .arg(count(Act::Suit))
        .arg(count(Act::Dialog));
}
