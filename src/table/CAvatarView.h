#pragma once

#include "CDeviceCache.h"

#include <QGraphicsObject>
#include <QImage>
#include <QVariant>

// A player's picture, cover-cropped into a 75 x 100 window (clipped at 77 x 102) under the
// shared frame, with an optional computer-opponent mark and check mark; origin at the
// centre of the picture. Pictures come from the avatar cache: the placeholder until the
// source's picture is there, then that picture, announced by changed().
//
// The avatar source text is the picture's source, optionally followed by "||" and the
// picture's serialised image, so a device that receives it can show a picture whose file
// exists only on the sender's device.
class CAvatarView : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int IMAGE_FRAME = 0;
    static constexpr int IMAGE_NPC_MARK = 1;
    static constexpr int IMAGE_CHECKIN = 2;
    static constexpr int WINDOW_WIDTH = 77;
    static constexpr int WINDOW_HEIGHT = 102;
    static inline const QString SEPARATOR = QStringLiteral("||");

    explicit CAvatarView(QGraphicsItem *parent = nullptr);

    // The shared frame, opponent mark or check mark; views built afterwards take them.
    static void setBitmapData(int kind, const QImage &picture);

    // The source: the text last set, up to its first "||".
    QString imageSrc() const;
    void setImageSrc(const QString &text);
    // The text to send: the source, plus "||" and the serialised image when there is one.
    QString imageFullSrc() const;
    QString serialize() const;
    void restore(const QString &source, const QString &serialized, bool overwrite = false);

    bool npc() const { return _npc; }
    void setNpc(bool on);
    bool checked() const { return _checked; }
    void setChecked(bool on);

    // Where the picture is drawn (design units, around the origin), for tests.
    QRectF pictureRect() const { return _pictureRect; }
    QSize pictureSize() const { return _source.size(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QVariant tag;
    int id = 0;

signals:
    // The picture of the view's source has arrived and is shown.
    void changed();
    // A press anywhere on the view.
    void pressed();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void take(const QImage &picture);
    void paintView(QPainter *painter);
    void onCacheComplete();

    QString _imageSrc;
    QImage _source;
    QImage _shown; // the cover crop at display resolution
    QRectF _pictureRect;
    QImage _frame;
    QImage _npcMark;
    QImage _checkMark;
    bool _npc = false;
    bool _checked = false;
    CDeviceCache _cache;
};
