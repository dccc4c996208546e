/*
 * Builds the message in a fixed order, string-table text, then values, then line breaks, then
 * number markup, and hands the HTML to the base class, which either asks about the video or shows
 * a notice with OK.
 */
#include "CAdsOffer.h"

#include "CDialogKit.h"
#include "CGameEvent.h"
#include "LANG.h"

CAdsOffer::CAdsOffer(QGraphicsItem *parent)
    : CDialogTwoForms(parent)
{
}

QString CAdsOffer::timeText(int secondsLeft)
{
    // 3725 seconds give 1 hour and 02 minutes, the 5 odd seconds being dropped; 3600 give the hour
    // alone, 59 the seconds alone, and 0 or less a count of 0 seconds.
    const int total = qMax(0, secondsLeft);
    const int seconds = total % 60;
    int minutes = total / 60;
    const int hours = minutes / 60;
    minutes %= 60;
    if (hours == 0 && minutes == 0)
        return CDialogKit::countText(seconds, QStringLiteral("L_SECONDS"));
    QStringList parts;
    if (hours > 0)
        parts << CDialogKit::countText(hours, QStringLiteral("L_HOURS"));
    if (minutes > 0) {
        parts << QStringLiteral("%1 %2")
                     .arg(minutes, 2, 10, QLatin1Char('0'))
                     .arg(CDialogKit::countWord(minutes, QStringLiteral("L_MINUTES")));
    }
    return parts.join(QLatin1Char(' '));
}

void CAdsOffer::show(int, int secondsLeft, bool offerVideo, int prize)
{
    QString text = LANG::getString(
        offerVideo ? QStringLiteral("L_ADS_MESSAGE") : QStringLiteral("L_REMUNERATE_MESSAGE"));
    text = CDialogKit::replacePlaceholder(text, QStringLiteral("{TIME_REMAINED}"), timeText(secondsLeft));
    if (offerVideo)
        text = CDialogKit::replacePlaceholder(
            text, QStringLiteral("{PRIZE}"), CDialogKit::countText(prize, QStringLiteral("L_COINS")));
    // Numbers are marked last, so that the digits put in for the time and the prize turn red as
    // well.
    const QString html = CDialogKit::markNumbers(CDialogKit::lineBreaks(text));
    if (offerVideo)
        showQuestion(html, LANG::getString(QStringLiteral("L_ADS_OFFER")), CGameEvent::EVENT_REWARDED_ADS);
    else
        showNotice(html);
}
