#pragma once

#include <QImage>
#include <QString>

class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsTextItem;

// What the dialogs, the chat box and the picture books share: the click and page sounds,
// the modal backdrop and background, showing on top of the siblings, and the texts built from the string
// table with their counted words and red numbers.
class CDialogKit
{
public:
    CDialogKit() = delete;

    static constexpr int BACKDROP_COLOR = 0x000000;
    static constexpr double BACKDROP_OPACITY = 0.5;
    static constexpr int TEXT_COLOR = 0x333333;
    static inline const QString NUMBER_COLOR = QStringLiteral("#CC0000");

    static inline const QString SOUND_CLICK = QStringLiteral("RSoundClick");
    static inline const QString SOUND_BOOK_SHEET = QStringLiteral("RSoundBookSheet");

    // Plays a sound of the package once, unless sound is switched off.
    static void playSound(const QString &name);
    static void playClick() { playSound(SOUND_CLICK); }

    // Black at half opacity over twice the design size. Centred on the parent's origin, or
    // from the origin on when fromOrigin is set (the message box). It takes every pointer
    // press aimed at what lies beneath.
    static QGraphicsRectItem *addBackdrop(QGraphicsItem *parent, bool fromOrigin = false);

    // The dialog's background picture, centred on the parent's origin.
    static QGraphicsPixmapItem *addBackground(QGraphicsItem *parent, const QImage &picture);

    // Shows the dialog on top of its parent's children: at least at the layer's z-value,
    // and after every sibling that shares its z-value.
    static void showOnTop(QGraphicsItem *dialog, double layer);

    // Every occurrence of the placeholder, whatever its letter case.
    static QString replacePlaceholder(const QString &text, const QString &placeholder, const QString &value);
    // The word of keyStem + "_1", "_234" or "_056789" that fits the number: by its last
    // digits in Russian, the singular for one alone in English.
    static QString countWord(int n, const QString &keyStem);
    // The number, one blank and the word of keyStem + "_1", "_234" or "_056789" that fits it.
    static QString countText(int n, const QString &keyStem);
    // "{BR}" becomes a line break.
    static QString lineBreaks(const QString &text);
    // Every run of decimal digits enclosed in a span of the class "num".
    static QString markNumbers(const QString &text);
    // The style sheet of the dialogs' texts: the class "num" in red.
    static QString numberStyleSheet();

    // A centred multi-line HTML text of the dialogs: word wrap, dark grey, not selectable,
    // ignoring the pointer.
    static QGraphicsTextItem *addDialogText(QGraphicsItem *parent, qreal width, int pixelSize);
};
