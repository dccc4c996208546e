/*
 * Shows one chat line through a child text item, while the item itself paints nothing and takes no
 * mouse buttons. The constructor settles font, colours, the name style and the no-wrap rule once,
 * so setText only has to swap the HTML. plainText reads the characters back from the same
 * document, including those the clip hides.
 */
#include "CGameChatBoxItem.h"

#include "CChatMessageEntity.h"
#include "CResourceNames.h"
#include "CStringUtils.h"
#include "CWidgetKit.h"
#include "LANG.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QTextOption>

CGameChatBoxItem::CGameChatBoxItem(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    // What does not fit the line is cut off, never wrapped.
    setFlag(ItemClipsChildrenToShape);
    setAcceptedMouseButtons(Qt::NoButton);

    messageBox = new QGraphicsTextItem(this);
    messageBox->setTextInteractionFlags(Qt::NoTextInteraction);
    messageBox->setAcceptedMouseButtons(Qt::NoButton);
    messageBox->setAcceptHoverEvents(false);
    messageBox->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, FONT_SIZE));
    messageBox->setDefaultTextColor(CWidgetKit::color(TEXT_COLOR));
    QTextDocument *document = messageBox->document();
    document->setDocumentMargin(2);
    // A default style sheet acts only on HTML set after it, so it has to be in place before
    // setText runs. The class "name" must match the span written there.
    document->setDefaultStyleSheet(QStringLiteral(".name { color: %1; }").arg(NAME_COLOR));
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    document->setDefaultTextOption(option);

    // A thin dark outline keeps the white words readable over any screen.
    auto *glow = new QGraphicsDropShadowEffect(this);
    glow->setOffset(0, 0);
    glow->setBlurRadius(4);
    glow->setColor(QColor(0, 0, 0, 230));
    messageBox->setGraphicsEffect(glow);
}

QRectF CGameChatBoxItem::boundingRect() const
{
    return QRectF(0, 0, WIDTH, HEIGHT);
}

void CGameChatBoxItem::setText(const CChatMessageEntity &message)
{
    const QString name = CStringUtils::toLocalText(message.name, LANG::textLanguage());
    // Both parts come from other people: escaped, they show as plain characters.
    QString text = message.message;
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The two-argument arg() fills both places in one pass, so a name that contains "%2" stays as
    // typed instead of pulling in the message.
    messageBox->setHtml(
        QStringLiteral("<span class=\"name\">%1:</span> %2").arg(name.toHtmlEscaped(), text.toHtmlEscaped()));
}

QString CGameChatBoxItem::plainText() const
{
    return messageBox->document()->toPlainText();
}
