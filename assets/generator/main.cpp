// kestrum_assetgen: draws and synthesises every resource of assets/manifest.txt, writes them
// with an rcc project file for the package, the opponents' avatars and a contact sheet.
#include "Audio.h"
#include "Painters.h"
#include "Quantize.h"
#include "Style.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QSaveFile>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Carries one manifest entry from the job list to the final report. A worker writes only to the
// Job it was handed, and main reads the results after the threads have joined, so no lock guards
// these fields.
struct Job
{
    CResourceNames::Entry entry;
    QString file; // relative to the output folder
    // Stays empty on success. A worker cannot end the run, so it leaves its message here and main
    // prints them together after both passes.
    QString error;
    QImage image; // kept for the second pass and the contact sheet
};

// Derives the path from kind and name, so an image named RImageHelpBg goes to
// images/RImageHelpBg.png. Whatever is not an image, sound or music gets a font path; an unknown
// kind is turned down later, in work, before anything is written there.
QString fileFor(const CResourceNames::Entry &e)
{
    if (e.kind == QLatin1String("image"))
        return QStringLiteral("images/%1.png").arg(e.name);
    if (e.kind == QLatin1String("sound"))
        return QStringLiteral("sounds/%1.wav").arg(e.name);
    if (e.kind == QLatin1String("music"))
        return QStringLiteral("music/%1.ogg").arg(e.name);
    return QStringLiteral("fonts/%1.ttf").arg(e.name);
}

// Goes through QSaveFile, which writes to a temporary file and renames it on commit. A failed
// write makes commit return false, so the result of write need not be checked, and a file already
// at the path keeps its old content on failure.
bool writeFile(const QString &path, const QByteArray &data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(data);
    return f.commit();
}

// Hands jobs out through a shared counter rather than in fixed shares, so a thread with short jobs
// goes on to take more. It returns after all threads have joined. The work runs on several threads
// at once and must not throw, since an exception leaving a std::thread ends the program.
void runParallel(std::vector<Job *> &jobs, const std::function<void(Job &)> &work)
{
    std::atomic<size_t> next{ 0 };
    // hardware_concurrency may return 0 when the number is unknown; the lower bound still gives
    // one worker, and 64 cores give 16.
    const unsigned n = qBound(1u, std::thread::hardware_concurrency(), 16u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) {
        threads.emplace_back([&] {
            for (;;) {
                // fetch_add gives an index to exactly one worker. With 3 jobs, 0, 1 and 2 are
                // worked on, and a thread that draws 3 or more leaves.
                const size_t i = next.fetch_add(1);
                if (i >= jobs.size())
                    return;
                work(*jobs[i]);
            }
        });
    }
    // The workers hold references to next, jobs and work, so they must end before this function
    // returns.
    for (auto &t : threads)
        t.join();
}

// The background a book page lies on: the intro's, the help's, or the rules' for the rest.
QString bookBackground(const CResourceNames::Entry &page)
{
    const QString book = page.arg(QStringLiteral("book"));
    if (book == QLatin1String("intro"))
        return QStringLiteral("RImageIntroBg");
    if (book == QLatin1String("help"))
        return QStringLiteral("RImageHelpBg");
    return QStringLiteral("RImageRulesBg");
}

// Contact sheet: every picture with its name, on pages of 1600 x 1200, for review.
void writeContactSheet(const QString &dir, const std::vector<Job> &jobs)
{
    // Clears the folder's PNG files first, or a run with fewer pages would leave old sheets beside
    // the new ones. PNG files from elsewhere in that folder go too.
    QDir().mkpath(dir);
    for (const QString &old : QDir(dir).entryList({ QStringLiteral("*.png") }))
        QFile::remove(dir + QLatin1Char('/') + old);
    // 1600 / 200 gives 8 columns and 1200 / 150 gives 8 rows, so a page has 64 cells.
    const int pageW = 1600, pageH = 1200, cellW = 200, cellH = 150, cols = pageW / cellW,
              rows = pageH / cellH;
    int page = 0, cell = 0;
    QImage sheet;
    QPainter p;
    // Ends the painter before the sheet is saved and replaced, because a QPainter must not outlive
    // the image it paints on. Without a sheet it saves nothing, so the first page can call it too.
    auto flush = [&] {
        if (!sheet.isNull()) {
            p.end();
            sheet.save(QStringLiteral("%1/sheet-%2.png").arg(dir).arg(page, 2, 10, QLatin1Char('0')));
            ++page;
        }
        sheet = QImage();
    };
    QHash<QString, QImage> byName;
    for (const Job &job : jobs)
        byName.insert(job.entry.name, job.image);
    for (const Job &job : jobs) {
        if (job.image.isNull())
            continue;
        const bool big = job.entry.size.width() >= 400;
        const int span = big ? 2 : 1;
        // A double cell must not break across rows: at cell 7, 7 % 8 + 2 is more than 8, so the
        // picture moves to cell 8, the start of the next row.
        if (cell % cols + span > cols)
            cell += cols - cell % cols;
        // Tested after the row jump, since that jump can itself reach cell 64 and so need a new
        // page.
        if (sheet.isNull() || cell >= cols * rows) {
            flush();
            sheet = QImage(pageW, pageH, QImage::Format_RGB32);
            sheet.fill(QColor(0x50, 0x50, 0x58));
            p.begin(&sheet);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            cell = 0;
        }
        const int cx = (cell % cols) * cellW, cy = (cell / cols) * cellH;
        // Leaves the bottom 20 pixels of the cell to the caption.
        const QRect box(cx + 4, cy + 4, cellW * span - 8, cellH - 24);
        // Checkerboard shows transparency.
        for (int y = box.top(); y < box.bottom(); y += 8)
            for (int x = box.left(); x < box.right(); x += 8)
                p.fillRect(QRect(x, y, 8, 8).intersected(box),
                    ((x / 8 + y / 8) & 1) ? QColor(0x70, 0x70, 0x78) : QColor(0x88, 0x88, 0x90));
        // Fits the picture by its tighter side and enlarges small ones too: a 75 x 100 image in a
        // 192 x 126 box becomes 94 x 126.
        QSize s = job.image.size().scaled(box.size(), Qt::KeepAspectRatio);
        const QRect target(
            box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height());
        // A book page is shown on its book, as the screen shows it.
        if (job.entry.recipe == QLatin1String("page"))
            p.drawImage(target, byName.value(bookBackground(job.entry)));
        p.drawImage(target, job.image);
        p.setPen(Qt::white);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        p.setFont(f);
        p.drawText(QRect(cx + 2, cy + cellH - 20, cellW * span - 4, 18), Qt::AlignCenter,
            QStringLiteral("%1 %2x%3")
                .arg(job.entry.name)
                .arg(job.entry.size.width())
                .arg(job.entry.size.height()));
        cell += span;
    }
    flush();
    // Every fourth page of each book in each language, full size over its book, to read the words.
    for (const Job &job : jobs) {
        // Pages 1, 5, 9 and so on are written. An entry without a page number counts as 0 and is
        // skipped.
        if (job.entry.recipe != QLatin1String("page") || job.entry.parts.value(0).toInt() % 4 != 1)
            continue;
        // Painting detaches this image from the one kept in byName, so the next page of the same
        // book starts from the bare background.
        QImage page = byName.value(bookBackground(job.entry)).convertToFormat(QImage::Format_RGB32);
        QPainter pp(&page);
        pp.drawImage(0, 0, job.image);
        pp.end();
        page.save(QStringLiteral("%1/%2.png").arg(dir, job.entry.name));
    }
}

} // namespace

// Reads the manifest, makes a Job of each wanted entry, runs the jobs in two parallel passes, then
// writes the project file, the avatars and the contact sheet in that order. A set-up failure
// returns 1 at once, while failed jobs are gathered and reported together.
int main(int argc, char **argv)
{
    // Painters seed their noise from name hashes: the same build must give the same pictures.
    QHashSeed::setDeterministicGlobalSeed();
    // Must exist before fonts are loaded or text is drawn, as Qt's font database depends on it.
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    const QCommandLineOption manifestOpt(
        QStringLiteral("manifest"), QStringLiteral("manifest.txt"), QStringLiteral("file"));
    const QCommandLineOption fontsOpt(
        QStringLiteral("fonts"), QStringLiteral("folder of the TTF files"), QStringLiteral("dir"));
    const QCommandLineOption decksOpt(
        QStringLiteral("decks"), QStringLiteral("card decks folder"), QStringLiteral("dir"));
    const QCommandLineOption outOpt(
        QStringLiteral("out"), QStringLiteral("output folder"), QStringLiteral("dir"));
    const QCommandLineOption avatarsOpt(
        QStringLiteral("avatars"), QStringLiteral("avatar folder"), QStringLiteral("dir"));
    const QCommandLineOption sheetOpt(
        QStringLiteral("sheet"), QStringLiteral("contact sheet folder"), QStringLiteral("dir"));
    const QCommandLineOption onlyOpt(QStringLiteral("only"),
        QStringLiteral("draw only names starting so (for work on one picture)"), QStringLiteral("prefix"));
    cli.addOptions({ manifestOpt, fontsOpt, decksOpt, outOpt, avatarsOpt, sheetOpt, onlyOpt });
    cli.process(app);

    QElapsedTimer clock;
    clock.start();
    const QString outDir = cli.value(outOpt);
    const QString fontsDir = cli.value(fontsOpt);

    QFile manifestFile(cli.value(manifestOpt));
    if (!manifestFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the manifest %s\n", qPrintable(manifestFile.fileName()));
        return 1;
    }
    QList<int> bad;
    const QList<CResourceNames::Entry> entries
        = CResourceNames::parseManifest(QString::fromUtf8(manifestFile.readAll()), &bad);
    if (!bad.isEmpty()) {
        for (int line : bad)
            std::fprintf(stderr, "manifest line %d does not parse\n", line);
        return 1;
    }

    // The pictures are drawn in the game's own fonts.
    for (const QString &font : { QStringLiteral("Laurels.ttf"), QStringLiteral("MarckScript.ttf") }) {
        if (QFontDatabase::addApplicationFont(fontsDir + QLatin1Char('/') + font) < 0) {
            std::fprintf(stderr, "cannot load the font %s\n", qPrintable(font));
            return 1;
        }
    }

    // QSaveFile, QImage::save and QFile::copy do not create folders, so these must be there before
    // the workers start.
    for (const char *sub : { "images", "sounds", "music", "fonts" })
        QDir().mkpath(outDir + QLatin1Char('/') + QLatin1String(sub));

    // The two pass lists keep pointers into this vector, so it must not grow until both passes are
    // done; the avatars are added after that.
    std::vector<Job> jobs;
    jobs.reserve(entries.size());
    for (const auto &e : entries) {
        // With --only the other entries get no Job at all, so the project file written below lists
        // just the matching names.
        if (cli.isSet(onlyOpt) && !e.name.startsWith(cli.value(onlyOpt)))
            continue;
        jobs.push_back(Job{ e, fileFor(e), {}, {} });
    }

    // Filled by the main thread between the passes and read through ctx during the second. It must
    // stay unchanged while workers run, because they share it without a lock.
    QHash<QString, QImage> firstPass;
    PaintContext ctx;
    ctx.decksDir = cli.value(decksOpt);
    ctx.pictures = &firstPass;

    auto work = [&](Job &job) {
        const auto &e = job.entry;
        const QString path = outDir + QLatin1Char('/') + job.file;
        if (e.kind == QLatin1String("image")) {
            QImage img = paintPicture(e, ctx);
            if (img.isNull()) {
                job.error = QStringLiteral("no painter for recipe ") + e.recipe;
                return;
            }
            // Keeps the full-colour picture rather than the palette version saved below, so
            // second-pass painters and the contact sheet work from unreduced pixels.
            job.image = img;
            // Full-screen and other large pictures go to the package with a palette.
            const bool large = e.size.width() * e.size.height() >= 160 * 120;
            // The limit is 19200 square design units: 200 x 100 is reduced, 100 x 100 is not.
            // Quality 0 asks Qt's PNG writer for its strongest compression.
            if (!(large ? quantize(img) : img).save(path, "PNG", 0))
                job.error = QStringLiteral("cannot write ") + path;
        } else if (e.kind == QLatin1String("sound") || e.kind == QLatin1String("music")) {
            const QByteArray data = e.kind == QLatin1String("sound")
                ? synthesizeSound(e)
                : synthesizeSong(e.parts.value(0).toInt());
            if (data.isEmpty() || !writeFile(path, data))
                job.error = QStringLiteral("cannot synthesise ") + e.name;
        } else if (e.kind == QLatin1String("font")) {
            // QFile::copy refuses to overwrite, so a font left by an earlier run has to go first;
            // a failed removal because there is none does not matter.
            QFile::remove(path);
            if (!QFile::copy(fontsDir + QLatin1Char('/') + e.arg(QStringLiteral("file")), path))
                job.error = QStringLiteral("cannot copy the font ") + e.arg(QStringLiteral("file"));
        } else {
            job.error = QStringLiteral("unknown kind ") + e.kind;
        }
    };

    // Pictures built from other pictures wait for the second pass; everything else, sounds and
    // fonts included, goes into the first.
    std::vector<Job *> pass1, pass2;
    for (Job &job : jobs)
        (job.entry.kind == QLatin1String("image") && needsOtherPictures(job.entry) ? pass2 : pass1)
            .push_back(&job);
    // Songs take longest: start them first.
    std::stable_partition(
        pass1.begin(), pass1.end(), [](const Job *j) { return j->entry.kind == QLatin1String("music"); });
    // Returns only when the whole first pass is done, which is what makes its images ready to be
    // collected for the second.
    runParallel(pass1, work);
    for (const Job *job : pass1)
        if (!job->image.isNull())
            firstPass.insert(job->entry.name, job->image);
    runParallel(pass2, work);

    int failures = 0;
    for (const Job &job : jobs) {
        if (!job.error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(job.entry.name), qPrintable(job.error));
            ++failures;
        }
    }
    // Stops before the project file is written, so this run produces no list naming files it could
    // not make.
    if (failures)
        return 1;

    // The rcc project: every file under its own name, without an extension.
    QString qrc;
    QTextStream qs(&qrc);
    qs << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/kestrum\">\n";
    for (const Job &job : jobs)
        qs << "  <file alias=\"" << job.entry.name << "\">" << job.file << "</file>\n";
    qs << "</qresource>\n</RCC>\n";
    qs.flush();
    // rcc resolves file paths against the project file's own folder, so the relative paths in
    // job.file hold only while it lies in outDir.
    if (!writeFile(outDir + QStringLiteral("/resources.qrc"), qrc.toUtf8())) {
        std::fprintf(stderr, "cannot write resources.qrc\n");
        return 1;
    }

    if (cli.isSet(avatarsOpt) && !cli.isSet(onlyOpt)) {
        const QList<QImage> written = writeAvatars(cli.value(avatarsOpt));
        if (written.isEmpty()) {
            std::fprintf(stderr, "cannot write the avatars\n");
            return 1;
        }
        // Avatars join the jobs after the project file is written, so they appear on the contact
        // sheet and in the final count but not in the package. Numbering starts at one: index 0
        // becomes npc01.png.
        for (int i = 0; i < written.size(); ++i) {
            CResourceNames::Entry e;
            e.name = QStringLiteral("avatars/npc%1.png").arg(i + 1, 2, 10, QLatin1Char('0'));
            e.size = QSize(75, 100);
            jobs.push_back(Job{ e, {}, {}, written[i] });
        }
    }
    if (cli.isSet(sheetOpt))
        writeContactSheet(cli.value(sheetOpt), jobs);

    std::printf("kestrum_assetgen: %zu resources in %.1f s\n", jobs.size(), clock.elapsed() / 1000.0);
    return 0;
}
