#pragma once

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

// Names of the resources in "resources.bin" and the reader of assets/manifest.txt, the one
// list of every resource. The package generator draws what the manifest lists and the
// resource test checks the package and the code against it, so a name is added in one place.
//
// Every picture in the package is drawn at PICTURE_SCALE times the size its layout needs
// (the size the manifest records), so it stays crisp on large displays: show it with
// QImage::setDevicePixelRatio(PICTURE_SCALE), or scale it to designSize.
class CResourceNames
{
public:
    CResourceNames() = delete;

    static constexpr int PICTURE_SCALE = 2;

    static inline const QString FONT_LAURELS = QStringLiteral("Laurels");
    static inline const QString FONT_MARCK_SCRIPT = QStringLiteral("MarckScript");
    // Face names under which the two fonts register.
    static inline const QString FACE_LAURELS = QStringLiteral("Laurels Medium");
    static inline const QString FACE_MARCK_SCRIPT = QStringLiteral("Kestrum Script");

    static inline const QString PRELOADER_ITEM = QStringLiteral("RImagePreloaderItem");
    static inline const QString AVATAR_FRAME = QStringLiteral("RImageAvatarFrame");
    static inline const QString NPC_MARK = QStringLiteral("RImageNPC");
    static inline const QString CHECKIN_MARK = QStringLiteral("RImageCheckIn");
    static inline const QString NO_AVATAR = QStringLiteral("RImageNoAvatar");

    // "RUS" for the Russian interface, "ENG" for every other language.
    static QString langSuffix(const QString &langID)
    {
        return langID == QLatin1String("ru") ? QStringLiteral("RUS") : QStringLiteral("ENG");
    }
    static QString localized(const QString &stem, const QString &langID) { return stem + langSuffix(langID); }
    // Suit 0 spades, 1 clubs, 2 diamonds, 3 hearts; rank 6 to 14.
    static QString cardFace(int suit, int rank)
    {
        return QStringLiteral("RImageCard0%1%2").arg(suit).arg(rank, 2, 10, QLatin1Char('0'));
    }
    // Backs 1 to 7.
    static QString cardBackside(int number) { return QStringLiteral("RImageCardBackside%1").arg(number); }
    // Frames 1 to 56.
    static QString shufflingFrame(int number)
    {
        return QStringLiteral("RImageShuffling_%1").arg(number, 3, 10, QLatin1Char('0'));
    }
    // Songs 0 to 8.
    static QString song(int number) { return QStringLiteral("RMusicBg_%1").arg(number); }
    // Page 1 to 17 of a book whose prefix is "RImageIntroPage", "RImageHelpPage" or "RImageRulesPage".
    static QString bookPage(const QString &prefix, int page, const QString &langID)
    {
        return prefix + QStringLiteral("%1").arg(page, 2, 10, QLatin1Char('0')) + langSuffix(langID);
    }
    // Look 'A' to 'F', frame digit 1 to 3.
    static QString noticeFrame(QChar look, int digit)
    {
        return QStringLiteral("RImageNotice") + look + QLatin1Char('0') + QString::number(digit);
    }

    static constexpr int CARD_FIRST_RANK = 6;
    static constexpr int CARD_LAST_RANK = 14;
    static constexpr int CARD_BACKSIDES = 7;
    static constexpr int SHUFFLING_FRAMES = 56;
    static constexpr int SONGS = 9;

    // One line of the manifest after its name pattern has been expanded.
    struct Entry
    {
        QString kind; // "image", "sound", "music" or "font"
        QString name; // the resource name in the package
        QSize size; // design size of a picture (pixels = size * PICTURE_SCALE)
        QString recipe; // how the generator makes it
        QStringList parts; // the chosen alternative of every {a|b} and {01..17} group
        QString lang; // "RUS", "ENG" or empty
        QMap<QString, QString> args; // key=value and key="quoted value" fields; ru/en pick by lang
        int line = 0;

        QString arg(const QString &key, const QString &fallback = {}) const
        {
            return args.value(key, fallback);
        }
        // The words of the entry's language: ru="…" for RUS, en="…" otherwise.
        QString words() const
        {
            return args.value(lang == QLatin1String("RUS") ? QStringLiteral("ru") : QStringLiteral("en"));
        }
    };

    // Expands a name pattern: "{A|B}" takes each alternative, "{01..17}" each number with the
    // width of the first bound, "{LANG}" gives "RUS" and "ENG". Groups multiply left to right.
    struct Expansion
    {
        QString name;
        QStringList parts;
        QString lang;
    };
    static QList<Expansion> expand(const QString &pattern)
    {
        QList<Expansion> done{ Expansion{} };
        int pos = 0;
        while (pos < pattern.size()) {
            const int open = pattern.indexOf(QLatin1Char('{'), pos);
            const QString literal = pattern.mid(pos, open < 0 ? -1 : open - pos);
            for (Expansion &e : done)
                e.name += literal;
            if (open < 0)
                break;
            const int close = pattern.indexOf(QLatin1Char('}'), open);
            if (close < 0)
                return {};
            const QString group = pattern.mid(open + 1, close - open - 1);
            pos = close + 1;
            QStringList choices;
            bool isLang = false;
            static const QRegularExpression range(QStringLiteral("^(\\d+)\\.\\.(\\d+)$"));
            const auto m = range.match(group);
            if (group == QLatin1String("LANG")) {
                choices = { QStringLiteral("RUS"), QStringLiteral("ENG") };
                isLang = true;
            } else if (m.hasMatch()) {
                const int width = int(m.capturedLength(1));
                for (int i = m.captured(1).toInt(); i <= m.captured(2).toInt(); ++i)
                    choices << QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
            } else {
                choices = group.split(QLatin1Char('|'));
            }
            QList<Expansion> next;
            for (const Expansion &e : done) {
                for (const QString &c : choices) {
                    Expansion x = e;
                    x.name += c;
                    if (isLang)
                        x.lang = c;
                    else
                        x.parts << c;
                    next << x;
                }
            }
            done = next;
        }
        return done;
    }

    // Reads the manifest: one resource pattern a line, "#" starts a comment.
    //   kind pattern size recipe [key=value | key="value with blanks"]...
    // size is WxH for pictures and "-" for the rest. Lines that do not parse are skipped
    // and their numbers returned in *badLines.
    static QList<Entry> parseManifest(const QString &text, QList<int> *badLines = nullptr)
    {
        QList<Entry> out;
        const QStringList lines = text.split(QLatin1Char('\n'));
        static const QRegularExpression field(QStringLiteral("(\\w+)=(?:\"([^\"]*)\"|(\\S+))"));
        static const QRegularExpression sizeRe(QStringLiteral("^(\\d+)x(\\d+)$"));
        for (int n = 0; n < lines.size(); ++n) {
            QString line = lines[n].trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList head = line.split(QRegularExpression(QStringLiteral("\\s+")));
            if (head.size() < 4) {
                if (badLines)
                    *badLines << n + 1;
                continue;
            }
            Entry base;
            base.kind = head[0];
            base.recipe = head[3];
            base.line = n + 1;
            const auto sm = sizeRe.match(head[2]);
            if (sm.hasMatch())
                base.size = QSize(sm.captured(1).toInt(), sm.captured(2).toInt());
            else if (head[2] != QLatin1String("-") || base.kind == QLatin1String("image")) {
                if (badLines)
                    *badLines << n + 1;
                continue;
            }
            // Fields start after the fourth word; quoted values may hold blanks.
            int skip = 0;
            for (int w = 0; w < 4; ++w) {
                skip = line.indexOf(head[w], skip) + head[w].size();
            }
            auto it = field.globalMatch(line.mid(skip));
            while (it.hasNext()) {
                const auto fm = it.next();
                base.args.insert(fm.captured(1),
                    fm.capturedLength(2) || fm.captured(3).isEmpty() ? fm.captured(2) : fm.captured(3));
            }
            const QList<Expansion> names = expand(head[1]);
            if (names.isEmpty() && badLines)
                *badLines << n + 1;
            for (const Expansion &x : names) {
                Entry e = base;
                e.name = x.name;
                e.parts = x.parts;
                e.lang = x.lang;
                // A name written with its language ending ("…01RUS") is of that language too.
                if (e.lang.isEmpty()
                    && (e.name.endsWith(QLatin1String("RUS")) || e.name.endsWith(QLatin1String("ENG"))))
                    e.lang = e.name.right(3);
                out << e;
            }
        }
        return out;
    }
};
