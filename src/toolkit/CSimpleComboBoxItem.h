#pragma once

#include <QString>
#include <QVariant>

// One entry of a combo box: the label shown and the value it stands for.
class CSimpleComboBoxItem
{
public:
    CSimpleComboBoxItem(const QString &label = QString(), const QVariant &data = QVariant(), int index = 0)
        : label(label)
        , data(data)
        , index(index)
    {
    }

    QString label;
    QVariant data;
    // The item's position in its list, renumbered by every sort.
    int index = 0;
};
