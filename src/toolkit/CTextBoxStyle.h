#pragma once

#include <QString>

class CStyleRecord;

// The look the edit field and the combo box share: the text, the box around it and its
// border, enabled and disabled, and the hint. Colours are 24-bit RGB integers.
class CTextBoxStyle
{
public:
    uint colorText = 0x404040;
    uint colorBackground = 0xFFFFFF;
    uint colorBorder = 0x4080C0;
    uint colorBackgroundDisabled = 0xC0C0C0;
    uint colorBorderDisabled = 0x808080;
    uint colorHint = 0xA0A0A0;
    QString fontFamily = QStringLiteral("Arial");
    qreal thicknessBorder = 1;

protected:
    // Takes the keys of these shared fields; each widget's style takes its own after them.
    void takeShared(CStyleRecord &style);
};
