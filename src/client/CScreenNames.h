/*
 * Gives each screen one fixed name and sorts the names into groups that callers test with
 * contains(). The groups overlap: the rules, help and credits screens are both side screens and
 * built-in music screens, and the network, info and preference screens are both side screens and
 * quiet ones. The main menu and the game screen are in none of the three groups. A new screen
 * needs its constant, its place in all() and a decision for each group.
 */
#pragma once

#include <QString>
#include <QStringList>

// The names under which the client engine registers its eighteen screens, in the order
// it builds them, and the groups of screens its rules name.
class CScreenNames
{
public:
    // Everything here is static, so no object is ever needed.
    CScreenNames() = delete;

    // Each text repeats its constant's name. Screens are compared by this text, so two constants
    // must not share one.
    static inline const QString GAME_SCREEN_WELCOME = QStringLiteral("GAME_SCREEN_WELCOME");
    static inline const QString GAME_SCREEN_INTRO = QStringLiteral("GAME_SCREEN_INTRO");
    static inline const QString GAME_SCREEN_SIGNUP = QStringLiteral("GAME_SCREEN_SIGNUP");
    static inline const QString GAME_SCREEN_MAIN_MENU = QStringLiteral("GAME_SCREEN_MAIN_MENU");
    static inline const QString GAME_SCREEN_REGISTRATION = QStringLiteral("GAME_SCREEN_REGISTRATION");
    static inline const QString GAME_SCREEN_SELECT_GAME = QStringLiteral("GAME_SCREEN_SELECT_GAME");
    static inline const QString GAME_SCREEN_RECRUIT = QStringLiteral("GAME_SCREEN_RECRUIT");
    static inline const QString GAME_SCREEN_GAME = QStringLiteral("GAME_SCREEN_GAME");
    static inline const QString GAME_SCREEN_RATING = QStringLiteral("GAME_SCREEN_RATING");
    static inline const QString GAME_SCREEN_INFO = QStringLiteral("GAME_SCREEN_INFO");
    static inline const QString GAME_SCREEN_RULES = QStringLiteral("GAME_SCREEN_RULES");
    static inline const QString GAME_SCREEN_JOIN_GAME = QStringLiteral("GAME_SCREEN_JOIN_GAME");
    static inline const QString GAME_SCREEN_LOAD_GAME = QStringLiteral("GAME_SCREEN_LOAD_GAME");
    static inline const QString GAME_SCREEN_NETWORK = QStringLiteral("GAME_SCREEN_NETWORK");
    static inline const QString GAME_SCREEN_PROFILE = QStringLiteral("GAME_SCREEN_PROFILE");
    static inline const QString GAME_SCREEN_PREFERENCE = QStringLiteral("GAME_SCREEN_PREFERENCE");
    static inline const QString GAME_SCREEN_HELP = QStringLiteral("GAME_SCREEN_HELP");
    static inline const QString GAME_SCREEN_CREDITS = QStringLiteral("GAME_SCREEN_CREDITS");

    // Every screen, in the order of building.
    static const QStringList &all()
    {
        // Built on the first call and then shared by reference, as are the lists below. The order
        // matches the constants above; keep the two in step.
        static const QStringList names{ GAME_SCREEN_WELCOME, GAME_SCREEN_INTRO, GAME_SCREEN_SIGNUP,
            GAME_SCREEN_MAIN_MENU, GAME_SCREEN_REGISTRATION, GAME_SCREEN_SELECT_GAME, GAME_SCREEN_RECRUIT,
            GAME_SCREEN_GAME, GAME_SCREEN_RATING, GAME_SCREEN_INFO, GAME_SCREEN_RULES, GAME_SCREEN_JOIN_GAME,
            GAME_SCREEN_LOAD_GAME, GAME_SCREEN_NETWORK, GAME_SCREEN_PROFILE, GAME_SCREEN_PREFERENCE,
            GAME_SCREEN_HELP, GAME_SCREEN_CREDITS };
        return names;
    }
    // Screens opened on the side: each remembers where it was opened from.
    static const QStringList &sideScreens()
    {
        // Being a side screen does not by itself keep the song: the rules, help, credits and
        // profile screens are missing from quietScreens().
        static const QStringList names{ GAME_SCREEN_NETWORK, GAME_SCREEN_INFO, GAME_SCREEN_PREFERENCE,
            GAME_SCREEN_RULES, GAME_SCREEN_HELP, GAME_SCREEN_CREDITS, GAME_SCREEN_PROFILE };
        return names;
    }
    // Screens on which folder music stays off.
    static const QStringList &builtInMusicScreens()
    {
        // COptionsMusic::setFolderMusic turns folder music on for every name not listed here, so a
        // new screen gets it by default.
        static const QStringList names{ GAME_SCREEN_WELCOME, GAME_SCREEN_INTRO, GAME_SCREEN_RULES,
            GAME_SCREEN_HELP, GAME_SCREEN_CREDITS };
        return names;
    }
    // Screens whose arrival never changes the song.
    static const QStringList &quietScreens()
    {
        // A screen left out of this list gets a new song on arrival, unless it was also the last
        // one to change the song.
        static const QStringList names{ GAME_SCREEN_NETWORK, GAME_SCREEN_INFO, GAME_SCREEN_PREFERENCE,
            GAME_SCREEN_RATING, GAME_SCREEN_REGISTRATION, GAME_SCREEN_SIGNUP, GAME_SCREEN_SELECT_GAME,
            GAME_SCREEN_LOAD_GAME, GAME_SCREEN_RECRUIT, GAME_SCREEN_JOIN_GAME };
        return names;
    }
};
