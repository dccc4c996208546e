#pragma once

#include "CResourceNames.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

class QPainter;

struct PaintContext
{
    QString decksDir;
    // Pictures of the first pass, for those drawn from others (book pages, shuffling).
    const QHash<QString, QImage> *pictures = nullptr;

    QImage picture(const QString &name) const { return pictures ? pictures->value(name) : QImage(); }
};

// Pictures built from other pictures are drawn in the second pass.
bool needsOtherPictures(const CResourceNames::Entry &e);
// Draws one picture; a null image for an unknown recipe.
QImage paintPicture(const CResourceNames::Entry &e, const PaintContext &ctx);

// Separate painters with much content of their own. A painter gives the picture, a null one when
// what it is drawn from is missing; a drawing draws on the canvas the painter table makes.
QImage paintCardFace(const CResourceNames::Entry &e, const PaintContext &ctx);
void drawCardBack(QPainter &p, const CResourceNames::Entry &e, const PaintContext &ctx);
void drawShuffling(QPainter &p, const CResourceNames::Entry &e, const PaintContext &ctx);
QImage paintBookPage(const CResourceNames::Entry &e, const PaintContext &ctx);
QImage paintBookBackground(const CResourceNames::Entry &e, const PaintContext &ctx);

// The eight computer opponents' avatars, painted once for the book pages and the avatar files.
const QList<QImage> &avatars();
// Writes them as npc01.png … npc08.png and hands them back; none when a file cannot be written.
QList<QImage> writeAvatars(const QString &dir);
