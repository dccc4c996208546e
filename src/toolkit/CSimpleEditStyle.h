#pragma once

#include "CTextBoxStyle.h"

#include <QStringList>
#include <QVariantMap>

// The look of one edit field: the text box's, and how its background and font are taken.
class CSimpleEditStyle : public CTextBoxStyle
{
public:
    bool transparentBackground = false;
    // false: the family is a device font; true: one registered from the resource package.
    bool fontEmbed = false;

    // Takes each key of the record that holds a value other than 0, false, null or "";
    // every other key leaves its field as it was. Returns the names of the keys taken.
    QStringList apply(const QVariantMap &record);
};
