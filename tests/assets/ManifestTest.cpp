// The resource package against its manifest and against the code: every name the manifest
// lists is in resources.bin in the right form, and every resource name the sources use is listed.
#include "CResourceNames.h"
#include "CResourcePackage.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A file that can't be opened reads as an empty text, so a missing manifest shows up later as too
// few entries rather than as an error here.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const QString PACKAGE = QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin");

// The manifest and the package are read once for the whole suite and shared through static
// members. The tests only read them, so their order doesn't matter.
class ResourcePackage : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QList<int> bad;
        s_entries = CResourceNames::parseManifest(
            readText(QStringLiteral(KESTRUM_SOURCE_DIR "/assets/manifest.txt")), &bad);
        s_badLines = bad;
        // The result is stored rather than asserted, so tests that need the manifest alone still
        // run when the package can't be loaded.
        s_loaded = CResourcePackage::load(PACKAGE);
    }
    static void TearDownTestSuite() { CResourcePackage::unload(); }

    // A set hides repeated names, which is why uniqueness is checked on the entry list itself.
    static QSet<QString> names()
    {
        QSet<QString> out;
        for (const auto &e : s_entries)
            out.insert(e.name);
        return out;
    }

    static inline QList<CResourceNames::Entry> s_entries;
    static inline QList<int> s_badLines;
    static inline bool s_loaded = false;
};

TEST_F(ResourcePackage, ManifestParsesWithUniqueNames)
{
    // value(0) gives 0 on an empty list, where indexing would be out of range.
    EXPECT_TRUE(s_badLines.isEmpty()) << "first bad line " << s_badLines.value(0);
    ASSERT_GT(s_entries.size(), 400);
    QSet<QString> seen;
    for (const auto &e : s_entries) {
        EXPECT_FALSE(seen.contains(e.name)) << qPrintable(e.name) << " listed twice";
        seen.insert(e.name);
        // The picture test multiplies this size to get the expected pixels, so an image without
        // one could not be checked.
        if (e.kind == QLatin1String("image")) {
            EXPECT_FALSE(e.size.isEmpty()) << qPrintable(e.name);
        }
        const bool wordsInRecipe = e.recipe == QLatin1String("page") || e.recipe == QLatin1String("credits");
        if (!e.lang.isEmpty() && !wordsInRecipe) {
            EXPECT_FALSE(e.words().isEmpty()) << qPrintable(e.name) << " has no words in its language";
        }
    }
}

TEST_F(ResourcePackage, PatternExpansion)
{
    // Two states times two languages make four names, with the Russian Normal first and the
    // English Hover last.
    const auto x = CResourceNames::expand(QStringLiteral("RImageButton{Normal|Hover}{LANG}"));
    ASSERT_EQ(x.size(), 4);
    EXPECT_EQ(x[0].name, QStringLiteral("RImageButtonNormalRUS"));
    EXPECT_EQ(x[3].name, QStringLiteral("RImageButtonHoverENG"));
    EXPECT_EQ(x[3].lang, QStringLiteral("ENG"));
    // The zeros in the bounds set the width of the number, so 56 becomes 056. A brace that is
    // never closed yields no names at all.
    const auto n = CResourceNames::expand(QStringLiteral("RImageShuffling_{001..056}"));
    ASSERT_EQ(n.size(), 56);
    EXPECT_EQ(n.back().name, QStringLiteral("RImageShuffling_056"));
    EXPECT_TRUE(CResourceNames::expand(QStringLiteral("RImage{Open")).isEmpty());
    // A language ending written out gives the entry its language, and so its words.
    const auto pages = CResourceNames::parseManifest(
        QStringLiteral("image RImagePage{01..02}RUS 80x45 page ru=\"Да\" en=\"Yes\""));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].name, QStringLiteral("RImagePage02RUS"));
    EXPECT_EQ(pages[1].lang, QStringLiteral("RUS"));
    EXPECT_EQ(pages[1].words(), QStringLiteral("Да"));
    EXPECT_EQ(pages[1].size, QSize(80, 45));
}

// These names are put together by helper functions, so the scan for string literals in the sources
// can't find them. They are built here through the same helpers and looked up in the manifest.
TEST_F(ResourcePackage, ListsEveryNameTheShellBinds)
{
    const QSet<QString> all = names();
    QStringList required{ CResourceNames::FONT_LAURELS, CResourceNames::FONT_MARCK_SCRIPT,
        CResourceNames::PRELOADER_ITEM, CResourceNames::AVATAR_FRAME, CResourceNames::NPC_MARK,
        CResourceNames::CHECKIN_MARK,
        CResourceNames::localized(CResourceNames::NO_AVATAR, QStringLiteral("ru")),
        CResourceNames::localized(CResourceNames::NO_AVATAR, QStringLiteral("en")) };
    // A card's name holds suit and rank as two digits each: suit 3 with rank 14 ends in 0314.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = CResourceNames::CARD_FIRST_RANK; rank <= CResourceNames::CARD_LAST_RANK; ++rank)
            required << CResourceNames::cardFace(suit, rank);
    for (int i = 1; i <= CResourceNames::CARD_BACKSIDES; ++i)
        required << CResourceNames::cardBackside(i);
    for (int i = 1; i <= CResourceNames::SHUFFLING_FRAMES; ++i)
        required << CResourceNames::shufflingFrame(i);
    // Songs count from 0, while card backs and shuffling frames count from 1.
    for (int i = 0; i < CResourceNames::SONGS; ++i)
        required << CResourceNames::song(i);
    for (QChar look : QStringLiteral("ABCDEF"))
        for (int d = 1; d <= 3; ++d)
            required << CResourceNames::noticeFrame(look, d);
    EXPECT_EQ(CResourceNames::cardFace(0, 6), QStringLiteral("RImageCard0006"));
    EXPECT_EQ(CResourceNames::cardFace(3, 14), QStringLiteral("RImageCard0314"));
    for (const QString &name : required)
        EXPECT_TRUE(all.contains(name)) << qPrintable(name);
}

TEST_F(ResourcePackage, BooksHaveTheirPageCounts)
{
    const QSet<QString> all = names();
    struct Book
    {
        const char *prefix;
        int ru, en;
    } books[] = { { "RImageIntroPage", 7, 7 }, { "RImageHelpPage", 17, 17 }, { "RImageRulesPage", 16, 17 } };
    for (const Book &b : books) {
        for (const auto &[lang, count] :
            { std::pair{ QStringLiteral("ru"), b.ru }, std::pair{ QStringLiteral("en"), b.en } }) {
            // Going to 17 for every book catches surplus pages as well as missing ones: the
            // Russian rules have 16 pages, so page 17 must not be listed.
            for (int page = 1; page <= 17; ++page) {
                const QString name = CResourceNames::bookPage(QLatin1String(b.prefix), page, lang);
                EXPECT_EQ(all.contains(name), page <= count) << qPrintable(name);
            }
        }
    }
}

TEST_F(ResourcePackage, HoldsEveryManifestEntryInItsForm)
{
    ASSERT_TRUE(s_loaded) << "cannot load " << qPrintable(PACKAGE);
    for (const auto &e : s_entries) {
        SCOPED_TRACE(e.name.toStdString());
        ASSERT_TRUE(CResourcePackage::contains(e.name));
        // Read from the file at its place, each resource is byte for byte what the
        // platform's registration of the package gives for its path.
        QFile registered(CResourcePackage::path(e.name));
        ASSERT_TRUE(registered.open(QIODevice::ReadOnly));
        EXPECT_EQ(CResourcePackage::data(e.name), registered.readAll());
        if (e.kind == QLatin1String("image")) {
            const QImage img = CResourcePackage::image(e.name);
            ASSERT_FALSE(img.isNull());
            // The manifest gives the size in interface units; the stored picture is larger by the
            // picture scale.
            EXPECT_EQ(img.size(), e.size * CResourceNames::PICTURE_SCALE);
        } else if (e.kind == QLatin1String("sound")) {
            const QByteArray d = CResourcePackage::data(e.name);
            // The usual WAV header takes 44 bytes, so more than that means there are samples, and
            // the reads at offsets 20 and 34 stay inside the data.
            ASSERT_GT(d.size(), 44);
            EXPECT_TRUE(d.startsWith("RIFF") && d.mid(8, 4) == "WAVE");
            EXPECT_EQ(qFromLittleEndian<quint16>(d.constData() + 20), 1); // PCM
            EXPECT_EQ(qFromLittleEndian<quint16>(d.constData() + 34), 16); // 16-bit
        } else if (e.kind == QLatin1String("music")) {
            const QByteArray d = CResourcePackage::data(e.name);
            ASSERT_TRUE(d.startsWith("OggS"));
            // Length: the last page's granule position over the stream's sample rate.
            const int id = d.indexOf("\x01vorbis");
            ASSERT_GT(id, 0);
            // The Vorbis identification header starts with a type byte and "vorbis" (7 bytes),
            // then a version (4) and a channel count (1), which puts the sample rate at offset 12.
            const quint32 rate = qFromLittleEndian<quint32>(d.constData() + id + 12);
            const int last = d.lastIndexOf("OggS");
            // In an Ogg page the granule position follows the four-byte mark, a version byte and a
            // flag byte, hence offset 6. At 44100 samples a second, a position of 2646000 is
            // exactly the 60 seconds required.
            const qint64 granule = qFromLittleEndian<qint64>(d.constData() + last + 6);
            ASSERT_GT(rate, 0u);
            EXPECT_GE(double(granule) / rate, 60.0);
        } else if (e.kind == QLatin1String("font")) {
            const int id = QFontDatabase::addApplicationFontFromData(CResourcePackage::data(e.name));
            ASSERT_GE(id, 0);
            // Any font other than the first is taken to be the second, so a third font in the
            // manifest needs a case of its own here.
            const QString face = e.name == CResourceNames::FONT_LAURELS ? CResourceNames::FACE_LAURELS
                                                                        : CResourceNames::FACE_MARCK_SCRIPT;
            EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(face));
            // Both alphabets of the interface.
            EXPECT_TRUE(QFontDatabase::writingSystems(face).contains(QFontDatabase::Cyrillic));
            EXPECT_TRUE(QFontDatabase::writingSystems(face).contains(QFontDatabase::Latin));
        }
    }
    EXPECT_FALSE(CResourcePackage::contains(QStringLiteral("RImageNotInThePackage")));
    EXPECT_TRUE(CResourcePackage::data(QStringLiteral("RImageNotInThePackage")).isEmpty());
    EXPECT_TRUE(CResourcePackage::image(QStringLiteral("RImageNotInThePackage")).isNull());
    // The limit is 40 MiB, or 41943040 bytes.
    EXPECT_LE(QFileInfo(PACKAGE).size(), 40LL * 1024 * 1024);
}

TEST_F(ResourcePackage, NamesUsedInTheSourcesAreListed)
{
    const QSet<QString> all = names();
    // Matches only literals made wholly of letters, digits and underscores, and captures the name
    // without its quotes. A literal with a placeholder such as %1 in it is not matched.
    static const QRegularExpression literal(QStringLiteral("\"(R(?:Image|Sound|Music)[A-Za-z0-9_]*)\""));
    QDirIterator it(QStringLiteral(KESTRUM_SOURCE_DIR "/src"),
        { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    int checked = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        auto m = literal.globalMatch(readText(path));
        while (m.hasNext()) {
            const QString name = m.next().captured(1);
            ++checked;
            if (all.contains(name))
                continue;
            // A stem the code completes at run time ("RImageButtonOk" + "Normal" + "ENG").
            bool stem = false;
            for (const QString &n : all) {
                // A literal that is no full name passes if some listed name begins with it.
                if (n.startsWith(name)) {
                    stem = true;
                    break;
                }
            }
            EXPECT_TRUE(stem) << qPrintable(name) << " in " << qPrintable(path) << " is not in the manifest";
        }
    }
    // Without this, a wrong source folder would find no literals and the test would pass having
    // checked nothing.
    EXPECT_GT(checked, 0);
}

TEST_F(ResourcePackage, OpponentAvatarsAreDistinctPortraits)
{
    QSet<QByteArray> seen;
    for (int i = 1; i <= 8; ++i) {
        const QString path
            = QStringLiteral(KESTRUM_OUTPUT_DIR "/avatars/npc%1.png").arg(i, 2, 10, QLatin1Char('0'));
        QImage img(path);
        ASSERT_FALSE(img.isNull()) << qPrintable(path);
        EXPECT_EQ(img.size(), QSize(75, 100) * CResourceNames::PICTURE_SCALE);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Whole files are compared through the set: two identical ones would leave fewer than
        // eight members.
        seen.insert(f.readAll());
    }
    EXPECT_EQ(seen.size(), 8);
}

} // namespace
