#pragma once

#include "CSimpleEditStyle.h"

#include <QGraphicsObject>
#include <QVariant>
#include <optional>

class CTextField;

// A one-line text input in a drawn box, with a grey hint while it is empty and one change
// notice for each edit by the person. The notice does not travel on to containers.
class CSimpleEdit : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int EVENT_NONE = 0;
    static constexpr int EVENT_CHANGE = 1;

    explicit CSimpleEdit(int width = 100, int height = 24, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int eventID() const { return _eventID; }

    // The widget's own flag; only the look follows it, typing stays possible.
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);

    int width() const { return _width; }
    void setWidth(int width);
    int height() const { return _height; }
    void setHeight(int height);

    QString hint() const { return _hint; }
    void setHint(const QString &hint);

    QString text() const;
    // Replaces the text without a change notice; the hint shows exactly when it is empty.
    void setText(const QString &text);
    // The same, then scrolled to the end of the text when toEnd is true.
    void setText(const QString &text, bool toEnd);

    void setDisplayAsPassword(bool on);
    qreal textWidth() const;
    int scrollH() const;
    void setScrollH(int scroll);
    void setRestrict(const QString &pattern);
    void setSoftKeyboard(const QString &kind);
    int caretIndex() const;
    int selectionBeginIndex() const;
    int selectionEndIndex() const;
    int length() const;

    void setStyle(const QVariantMap &style);
    const CSimpleEditStyle &style() const { return _style; }

    // Gives the keyboard focus to the text field, when the edit is on the display.
    void setFocus();
    std::optional<QRectF> getCharBoundaries(int index) const;
    int getCharIndexAtPoint(qreal x, qreal y) const;
    void setSelection(int begin, int end);

    bool isHintShown() const;
    bool isBrightened() const { return _brightened; }
    QString displayedText() const;

    QVariant tag;
    QVariant id = 0;

signals:
    void changed();
    // The keys that reach the edit past its text field: Enter and Return.
    void keyDown(int key);
    void softKeyboardActivate();
    void softKeyboardDeactivate();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    void layoutFields();
    void applyFont();
    void redraw();
    void updateHint();

    CTextField *_textInput = nullptr;
    CTextField *_textHint = nullptr;
    CSimpleEditStyle _style;
    int _width = 100;
    int _height = 24;
    bool _enabled = true;
    bool _hover = false;
    bool _brightened = false;
    QString _hint;
    int _eventID = EVENT_NONE;
};
