#pragma once

#include <QString>

class PlayedApp;

// Pictures of what the window shows, one PNG per step, written to build/play-gallery/
// under a running number and the step's name, for a reviewer to see the whole game.
class Gallery
{
public:
    explicit Gallery(const QString &prefix);

    // The window as the person sees it now; returns the file written.
    QString shoot(PlayedApp &app, const QString &step);
    static QString folder();

private:
    QString _prefix;
    int _count = 0;
};
