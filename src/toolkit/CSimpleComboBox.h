#pragma once

#include "CSimpleComboBoxItem.h"
#include "CSimpleComboBoxStyle.h"

#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <optional>

class CPaintedItem;
class CTextField;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsScene;

// A one-line box with a drop-down button and a list of labelled items below it, in a window
// of rowCount rows that scrolls. Two things are kept apart: the highlighted item (index),
// moved by the keys and by a first click on a row, and the chosen item, whose label is the
// text and whose value data() returns. Change notices do not travel on to containers.
class CSimpleComboBox : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int EVENT_NONE = 0;
    static constexpr int EVENT_CHANGE = 1;
    static constexpr int EVENT_DROPDOWN = 2;
    static constexpr int EVENT_CLOSEUP = 3;

    static constexpr int ROW_COUNT_DEFAULT = 3;
    static constexpr int ROW_COUNT_MAX = 20;

    explicit CSimpleComboBox(int width = 100, int height = 24, QGraphicsItem *parent = nullptr);
    ~CSimpleComboBox() override;

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    int eventID() const { return _eventID; }

    // True only while the box is enabled and holds at least one item.
    bool enabled() const { return _enabled && !_items.isEmpty(); }
    void setEnabled(bool enabled);

    int width() const { return _width; }
    void setWidth(int width);
    int height() const { return _height; }
    void setHeight(int height);

    bool dropdown() const { return _expanded; }
    void setDropdown(bool open);
    void open() { setDropdown(true); }
    void close() { setDropdown(false); }

    int index() const { return _index; }
    void setIndex(int index);

    bool sorted() const { return _sorted; }
    void setSorted(bool sorted);

    QString hint() const { return _hint; }
    void setHint(const QString &hint);

    int rowCount() const { return _rowCount; }
    void setRowCount(int count);

    QVariant data() const;
    QString text() const;

    bool editable() const { return _editable; }
    void setEditable(bool editable);

    int length() const { return int(_items.size()); }
    // A record {label, data}; one without a label, or whose data is absent, null, 0, false
    // or "", is ignored.
    void addItem(const QVariantMap &record);
    void addItem(const CSimpleComboBoxItem &item);
    std::optional<CSimpleComboBoxItem> getItem(int position) const;
    void selectItem(int position);

    void setStyle(const QVariantMap &style);
    const CSimpleComboBoxStyle &style() const { return _style; }

    void cleanup();
    void setFocus();

    // The window's vertical offset, a whole number of rows.
    int scrollOffset() const { return _offset; }
    bool isHintShown() const;
    bool hovered() const { return _hover; }

    QVariant tag;
    QVariant id = 0;

signals:
    void changed();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QGraphicsPixmapItem *item = nullptr;
        QString label;
    };

    void report(int eventID);
    void choose();
    void sortItems();
    void keyDown(int key);
    void clickRow(qreal windowY);
    void scrollBy(int rows);
    void setOffset(int offset);
    int maxOffset() const;
    int topRow() const;

    void buildRow(int position);
    void renderRow(Row &row, const QString &label);
    void layoutRows(bool rerender);
    void layoutParts();
    void applyFont();
    void updateButtonCursor();
    void updateHint();
    void updateHighlight();
    void redraw();
    void raiseInContainer();
    bool hitsBox(const QPointF &scenePos) const;

    void paintBox(QPainter *painter) const;
    void paintFrame(QPainter *painter) const;

    CSimpleComboBoxStyle _style;
    QList<CSimpleComboBoxItem> _items;
    CPaintedItem *_textBox = nullptr;
    CTextField *_textHint = nullptr;
    CTextField *_textInput = nullptr;
    CPaintedItem *_dropdownButton = nullptr;
    CPaintedItem *_dropdownBox = nullptr;
    CPaintedItem *_dropdownContainer = nullptr;
    CPaintedItem *_dropdownContent = nullptr;
    QGraphicsRectItem *_highlight = nullptr;
    QList<Row> _dropdownItems;
    int _width = 100;
    int _height = 24;
    bool _enabled = true;
    bool _editable = false;
    bool _sorted = false;
    bool _expanded = false;
    bool _hover = false;
    int _index = -1;
    int _rowCount = ROW_COUNT_DEFAULT;
    int _offset = 0;
    QString _hint;
    QVariant _data = QString();
    int _eventID = EVENT_NONE;
    QPointer<QGraphicsScene> _hookedScene;
    bool _redispatching = false;
};
