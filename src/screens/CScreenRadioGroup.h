#pragma once

#include <QList>
#include <QObject>

class CSimpleRadioButton;

// One group of radio buttons on a screen, exactly one of them checked. A press on another
// button than the checked one plays one click and checks it; its check notice unchecks the
// one checked before and moves the selection. A value chosen by code checks its button the
// same way, without a click. Notices of the checked button are ignored, so pressing it
// changes nothing and plays nothing.
class CScreenRadioGroup : public QObject
{
    Q_OBJECT
public:
    explicit CScreenRadioGroup(QObject *parent = nullptr);

    // The button's index is its place in the group; the first one starts checked.
    void add(CSimpleRadioButton *button);
    const QList<CSimpleRadioButton *> &buttons() const { return _buttons; }

    int selected() const { return _selected; }
    // Checks the button of that index; an index outside the group changes nothing.
    void select(int index);
    // The same as the person's press on that button, from another part of the screen.
    void press(int index);

signals:
    void selectionChanged(int index, int previous);

private:
    void onNotice(CSimpleRadioButton *button);

    QList<CSimpleRadioButton *> _buttons;
    int _selected = 0;
};
