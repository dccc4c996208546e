#pragma once

#include "CTimer.h"
#include "ToolkitTimings.h"

#include <QGraphicsObject>
#include <QImage>
#include <QVariant>

class CInputView;
class QGraphicsPixmapItem;
class QGraphicsRectItem;

// The mirror panel shown near the top of the screen while a soft keyboard covers an edit:
// a framed copy of the edit's text, scroll and caret, with an optional picture label. A
// panel that mirrors a password is set to displayAsPassword and shows only mask characters.
class CInputViewBox : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int BLINK_INTERVAL = ToolkitTimings::CURSOR_BLINK_INTERVAL_MS;

    explicit CInputViewBox(
        int width = 300, int height = 34, const QImage &label = QImage(), QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    int width() const;
    void setWidth(int width);
    int height() const;

    void setText(const QString &text);
    // The edit's text, then its horizontal scroll, then the caret.
    void setText(const QString &text, int caretIndex, int scrollH);
    void setCaretIndex(int index);
    void setHint(const QString &hint);
    void setImageLabel(const QImage &label);
    void setStyle(const QVariantMap &style);
    void setDisplayAsPassword(bool on);

    CInputView *inputView() const { return _inputView; }
    qreal caretX() const;
    bool isCaretShown() const;

    QVariant tag;
    int id = 0;

private:
    void drawFrame();
    int labelSpace() const;

    QGraphicsPixmapItem *_panel = nullptr;
    CInputView *_inputView = nullptr;
    QGraphicsRectItem *_cursor = nullptr;
    QGraphicsPixmapItem *_label = nullptr;
    CTimer _timerFlipFlop{ BLINK_INTERVAL };
    int _width = 300;
    int _height = 34;
    int _caretIndex = 0;
};
