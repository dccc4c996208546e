#pragma once

#include <QString>

class Person;
class PlayedApp;

// The person's seat played the simplest way, from what the table screen shows: the first
// card of the hand that lights up is dragged onto the pile, else the draw button, else
// the pass button; the first suit when the suit chooser asks; OK on every results dialog
// and message box. One look, at most one action.
class TableBot
{
public:
    enum class Act
    {
        Nothing,
        Played,
        Drew,
        Passed,
        Suit,
        Dialog,
    };

    TableBot(PlayedApp &app, Person &person)
        : _app(app)
        , _person(person)
    {
    }

    Act act();
    int count(Act act) const { return _counts[int(act)]; }
    QString summary() const;

private:
    PlayedApp &_app;
    Person &_person;
    int _counts[6] = {};
};
