#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <optional>

// The one-line text field of the display: the text with a caret, a selection and a
// horizontal scroll, optionally typeable, masked or restricted to a set of characters.
// Edits, the mirror panel and the combo box build their text lines from it. Only an edit
// by the person raises edited(); setText() never does.
class CTextField : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int GUTTER = 2;
    static constexpr QChar MASK_CHARACTER = u'*';

    explicit CTextField(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setSize(qreal width, qreal height);
    qreal width() const { return _width; }
    qreal height() const { return _height; }
    void setFont(const QFont &font);
    QFont font() const { return _font; }
    void setColor(const QColor &color);
    QColor color() const { return _color; }

    QString text() const { return _text; }
    void setText(const QString &text);
    QString displayText() const;
    int length() const { return int(_text.size()); }

    bool typeable() const { return _typeable; }
    void setTypeable(bool typeable);
    bool selectable() const { return _selectable; }
    void setSelectable(bool selectable);
    void setDisplayAsPassword(bool on);
    bool displayAsPassword() const { return _password; }
    // Single characters and ranges such as "a-zA-Z0-9.:_-"; a hyphen at the end stands for
    // itself. An empty pattern lets every character through.
    void setRestrict(const QString &pattern);
    bool accepts(QChar c) const;
    void setSoftKeyboard(const QString &kind) { _softKeyboard = kind; }
    QString softKeyboard() const { return _softKeyboard; }
    // Keys that the field hands on to its containers instead of keeping them; Enter and
    // Return unless set otherwise.
    void setPassKeys(const QList<int> &keys) { _passKeys = keys; }

    qreal textWidth() const;
    int scrollH() const { return _scrollH; }
    void setScrollH(int scroll);
    int maxScrollH() const;

    int caretIndex() const { return _caret; }
    int selectionBeginIndex() const { return qMin(_anchor, _caret); }
    int selectionEndIndex() const { return qMax(_anchor, _caret); }
    void setSelection(int begin, int end);
    // In the field's own coordinates, the scroll not applied (the gutter is).
    std::optional<QRectF> charBoundaries(int index) const;
    // At a point of the visible field, scroll applied; -1 when no character lies there.
    int charIndexAtPoint(qreal x, qreal y) const;

signals:
    void edited();
    void keyPassed(int key);
    void softKeyboardActivate();
    void softKeyboardDeactivate();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    struct Range
    {
        char16_t first;
        char16_t last;
    };

    void relayout();
    qreal cursorX(int index) const;
    qreal textTop() const;
    int indexAtTextX(qreal x) const;
    void moveCaret(int index, bool keepAnchor);
    void ensureCaretVisible();
    // Replaces the selection by the allowed part of the text; true when the text changed.
    bool insertByUser(const QString &text);
    bool removeByUser(bool forward);
    void finishUserEdit(bool changed);

    qreal _width = 0;
    qreal _height = 0;
    QFont _font;
    QColor _color = Qt::black;
    QString _text;
    QTextLayout _layout;
    bool _typeable = true;
    bool _selectable = true;
    bool _password = false;
    QList<Range> _restrict;
    QString _softKeyboard;
    QList<int> _passKeys{ Qt::Key_Return, Qt::Key_Enter };
    int _scrollH = 0;
    int _caret = 0;
    int _anchor = 0;
};
