/*
 * Paints the scene of a running app into numbered PNG files and, at each shot, reads the same
 * scene for two records: which screens and overlays were showing, and which texts still hold a raw
 * key or placeholder. shoot() takes both records before it paints, so they describe the moment of
 * the picture. They grow over the gallery's life, while what opens and closes between two shots
 * leaves no trace in them. The language is read once, on construction, and fixes the folder from
 * then on.
 */
#include "Gallery.h"

#include "CGameView.h"
#include "CMain.h"
#include "CPullMenu.h"
#include "CTableText.h"
#include "CTextField.h"
#include "LANG.h"
#include "PlayedApp.h"

#include <QDir>
#include <QGraphicsObject>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

Gallery::Gallery(const QString &prefix)
    : _prefix(prefix)
    , _language(LANG::textLanguage())
{
    // The pictures of an earlier run of the same walk go: the folder shows this run only.
    // Those of the time before the languages had folders go as well.
    for (const QString &path : { languageFolder(), folder() }) {
        // The pattern takes whatever starts with the prefix and a hyphen, so a gallery "lan" would
        // also clear the pictures of one called "lan-host".
        QDir dir(path);
        for (const QString &name : dir.entryList({ prefix + QStringLiteral("-*.png") }, QDir::Files))
            dir.remove(name);
    }
}

QString Gallery::folder()
{
    return QStringLiteral(KESTRUM_BINARY_DIR "/play-gallery");
}

QString Gallery::languageFolder() const
{
    return folder() + QLatin1Char('/') + _language;
}

const QStringList &Gallery::overlayClasses()
{
    // These are compared with the meta-object's class name letter by letter: a renamed class, or a
    // subclass with Q_OBJECT of its own, needs its entry here.
    static const QStringList names{
        QStringLiteral("CGameMessageBox"),
        QStringLiteral("CGameDialogConfirm"),
        QStringLiteral("CGameDialogPaymentWarning"),
        QStringLiteral("CAdsOffer"),
        QStringLiteral("CGameChatBox"),
        QStringLiteral("CPullMenu"),
        QStringLiteral("CDialogChooseSuit"),
        QStringLiteral("CDialogRoundComplete"),
        QStringLiteral("CDialogGameOver"),
        QStringLiteral("CDialogGameBreak"),
    };
    return names;
}

void Gallery::noteWhatShows(PlayedApp &app)
{
    if (const QString screen = app.currentScreen(); !screen.isEmpty())
        _shown.insert(screen);
    for (QGraphicsItem *item : app.scene()->items()) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (!object || !item->isVisible())
            continue;
        const QString name = QString::fromLatin1(object->metaObject()->className());
        if (!overlayClasses().contains(name))
            continue;
        // The top menu counts once it has been pulled into view, not as its handle.
        if (auto *menu = qobject_cast<CPullMenu *>(object); menu && !menu->isFullyShown())
            continue;
        _shown.insert(name);
    }
}

void Gallery::noteTexts(PlayedApp &app)
{
    // "L_OK" and "{NAME}" match; "L_A", "{X}" and "{name}" do not, being too short or in lower
    // case.
    static const QRegularExpression leftOver(QStringLiteral("\\bL_[A-Z0-9_]{2,}|\\{[A-Z_]{2,}\\}"));
    for (QGraphicsItem *item : app.scene()->items()) {
        if (!item->isVisible())
            continue;
        QString text;
        // An item of none of these kinds leaves the text empty, which the pattern cannot match.
        if (auto *simple = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            text = simple->text();
        else if (auto *rich = dynamic_cast<QGraphicsTextItem *>(item))
            text = rich->toPlainText();
        else if (auto *table = dynamic_cast<CTableText *>(item))
            text = table->text();
        else if (auto *field = dynamic_cast<CTextField *>(item))
            text = field->text();
        if (leftOver.match(text).hasMatch() && !_unresolved.contains(text))
            _unresolved << text;
    }
}

QString Gallery::shoot(PlayedApp &app, const QString &step)
{
    QDir().mkpath(languageFolder());
    noteWhatShows(app);
    noteTexts(app);
    // The design space at the window's default size, as the scene draws it there.
    QImage picture(CGameView::DEFAULT_WIDTH, CGameView::DEFAULT_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so whatever the scene leaves uncovered needs this
    // black.
    picture.fill(Qt::black);
    {
        // The block ends the painter before the picture is saved.
        QPainter painter(&picture);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        app.scene()->render(&painter, QRectF(picture.rect()), QRectF(0, 0, CMain::WIDTH, CMain::HEIGHT));
    }
    // The third shot of prefix "lan" at step "table" becomes lan-03-table.png; the padding keeps
    // the files in order up to 99.
    const QString path = QStringLiteral("%1/%2-%3-%4.png")
                             .arg(languageFolder(), _prefix)
                             .arg(++_count, 2, 10, QLatin1Char('0'))
                             .arg(step);
    picture.save(path);
    return path;
}
