#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QVariant>

class CSimpleButton;
class QGraphicsPixmapItem;

// The failure message: a panel over the whole display with the error title, one fixed
// message picture chosen by an event or error code, and OK. It shows no free text. It
// stands at the design-space origin; while it is visible the screen switcher changes no
// screen. It never hides itself: OK reports the code of the message shown.
class CGameMessageBox : public QGraphicsObject
{
    Q_OBJECT
public:
    struct Preset
    {
        int code;
        QString picture; // stem; the language ending is added
    };
    // The messages in their order; the first also serves every code without a message.
    static const QList<Preset> &presets();

    static constexpr int MESSAGE_LEFT = 290;
    static constexpr int TITLE_CENTRE_Y = 90;
    static constexpr int OK_X = 400;
    static constexpr int OK_Y = 370;

    explicit CGameMessageBox(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // Selects the message of the code, or the first one when no message has that code.
    // The text changes nothing that is shown.
    void setMessage(int code, const QString &text = QString());
    // The same, then visible and on top of everything beside it.
    void showMessage(int code, const QString &text = QString());

    int eventID() const { return _eventID; }
    int currentPreset() const { return _currentPreset; }
    // The message picture shown.
    QImage message() const;

    QVariant tag;
    int id = 0;

signals:
    void changed();

private:
    void onButton();

    QGraphicsPixmapItem *_background = nullptr;
    QGraphicsPixmapItem *_title = nullptr;
    QGraphicsPixmapItem *_message = nullptr;
    QList<QImage> _presetPictures;
    CSimpleButton *_buttonOk = nullptr;
    int _currentPreset = 0;
    int _eventID = 0;
};
