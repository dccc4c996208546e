#pragma once

#include <QSet>
#include <QString>

class PlayedApp;

// Pictures of what the window shows, one PNG per step, written to
// build/play-gallery/<language>/ under a running number and the step's name, for a
// reviewer to see the whole game in each language of the interface. The language is the
// interface's when the gallery is made ("en" or "ru").
class Gallery
{
public:
    explicit Gallery(const QString &prefix);

    // The window as the person sees it now; returns the file written.
    QString shoot(PlayedApp &app, const QString &step);
    // The root, build/play-gallery; each language has a folder of its own below it.
    static QString folder();
    QString languageFolder() const;

    // What the pictures showed so far: the names of the screens that were current and the
    // class names of the dialogs, boxes and menus that stood open over them.
    const QSet<QString> &shown() const { return _shown; }
    // Texts on the pictures that still hold a string-table key ("L_...") or a placeholder
    // in braces: words the interface failed to put into the person's language.
    const QStringList &unresolvedTexts() const { return _unresolved; }
    // The class names of everything that opens over a screen, as shown() names them.
    static const QStringList &overlayClasses();

private:
    void noteWhatShows(PlayedApp &app);
    void noteTexts(PlayedApp &app);

    QString _prefix;
    QString _language;
    int _count = 0;
    QSet<QString> _shown;
    QStringList _unresolved;
};
