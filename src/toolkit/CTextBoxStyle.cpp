/*
 * Fills the shared look of a text box from a style record, key by key; a key without a usable
 * value leaves its field at the earlier value.
 */
#include "CTextBoxStyle.h"

#include "CStyleRecord.h"

void CTextBoxStyle::takeShared(CStyleRecord &style)
{
    style.takeColor("colorText", colorText);
    style.takeColor("colorBackground", colorBackground);
    style.takeColor("colorBorder", colorBorder);
    style.takeColor("colorBackgroundDisabled", colorBackgroundDisabled);
    style.takeColor("colorBorderDisabled", colorBorderDisabled);
    style.takeColor("colorHint", colorHint);
    style.take("fontFamily", fontFamily);
    style.take("thicknessBorder", thicknessBorder);
}
