#pragma once

#include <QGraphicsObject>
#include <QVariant>

class CSimpleButton;
class QGraphicsPixmapItem;
class QGraphicsTextItem;

// The body that the entrance-fee and the ad-offer dialogs share: a modal backdrop, the
// confirm background, a message with its numbers in red, and either a question with No
// and Yes or a single OK. Its origin is the centre of the display. A press hides the
// dialog, then reports the pressed button's code.
class CDialogTwoForms : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int BUTTON_OFFSET_X = 90;
    static constexpr int BUTTON_Y = 92;
    static constexpr int TEXT_WIDTH = 380;
    static constexpr int MESSAGE_SIZE = 19;
    static constexpr int PROMPT_SIZE = 19;
    static constexpr int MESSAGE_TOP_QUESTION = -100;
    static constexpr int MESSAGE_TOP_OK = -50;
    static constexpr int PROMPT_GAP = 5;

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    int eventID() const { return _eventID; }

    // The texts shown, as markup and as the characters a person reads.
    QString messageHtml() const { return _messageHtml; }
    QString messageText() const;
    QString promptText() const;
    bool promptShown() const;
    CSimpleButton *leftButton() const { return _buttonLeft; }
    CSimpleButton *rightButton() const { return _buttonRight; }

    QVariant tag;
    int id = 0;

signals:
    void changed();

protected:
    explicit CDialogTwoForms(QGraphicsItem *parent = nullptr);

    // No (reports EVENT_CANCEL) and Yes (reports yesCode) under the message and the prompt.
    void showQuestion(const QString &messageHtml, const QString &prompt, int yesCode);
    // OK alone on the centre line (reports EVENT_CLOSED) under the message.
    void showNotice(const QString &messageHtml);

private:
    void setMessage(const QString &html, qreal top);
    void onButton(CSimpleButton *button);

    QGraphicsPixmapItem *_background = nullptr;
    QGraphicsTextItem *_message = nullptr;
    QGraphicsTextItem *_prompt = nullptr;
    CSimpleButton *_buttonLeft = nullptr;
    CSimpleButton *_buttonRight = nullptr;
    QString _messageHtml;
    int _eventID = 0;
};
