// Lays out every widget of the kit in each of its states on one 800 x 450 scene and writes
// it to toolkit-gallery.png in the build directory, for a person to look at. Pictures come
// from resources.bin when it has been built; without it every widget shows its drawn look.
#include "CFrameClock.h"
#include "CInputViewBox.h"
#include "CPullMenu.h"
#include "CResourcePackage.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CSimpleComboBox.h"
#include "CSimpleEdit.h"
#include "CSimpleRadioButton.h"
#include "CWidgetKit.h"
#include "support/WidgetScene.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <gtest/gtest.h>

namespace {
// Pixels per scene unit: the 800 x 450 scene becomes a 1600 x 900 picture.
constexpr int RENDER_SCALE = 2;
const QColor INK(0xF3, 0xE6, 0xC4);
const QColor INK_DIM(0xC9, 0xBA, 0x93);

// The packaged fonts have to be registered by loadPackage before this is called, or the fallback
// family is chosen. The choice is made afresh on each call.
QString titleFamily()
{
    return QFontDatabase::hasFamily(QStringLiteral("Laurels Medium")) ? QStringLiteral("Laurels Medium")
                                                                      : QStringLiteral("DejaVu Serif");
}

void loadPackage()
{
    // KESTRUM_OUTPUT_DIR must be defined by the build as a quoted string, since QStringLiteral
    // takes a literal. A missing or unreadable package ends the function quietly, and the gallery
    // goes on with drawn looks.
    const QString path = QStringLiteral(KESTRUM_OUTPUT_DIR) + QStringLiteral("/resources.bin");
    if (!QFile::exists(path) || !CResourcePackage::load(path))
        return;
    for (const char *font : { "Laurels", "MarckScript" })
        QFontDatabase::addApplicationFontFromData(CResourcePackage::data(QLatin1String(font)));
}

// A picture of the package shown at its design size, or a null picture when it is absent.
QImage packaged(const QString &name)
{
    // A picture 100 pixels wide is shown 50 units wide. An absent one is returned null with no
    // ratio set, because callers test isNull to choose their drawn replacement.
    QImage image = CResourcePackage::isLoaded() ? CResourcePackage::image(name) : QImage();
    if (!image.isNull())
        image.setDevicePixelRatio(2);
    return image;
}

// Adds a line of text that the scene then owns. The position is the top left corner, or with
// centred the middle of the top edge: text 40 wide asked for at x = 100 is placed at 80.
QGraphicsSimpleTextItem *text(QGraphicsScene &scene, const QString &s, QPointF at, int size, QColor color,
    bool centred = false, const QString &family = QStringLiteral("DejaVu Sans"))
{
    auto *item = scene.addSimpleText(s, CWidgetKit::font(family, size));
    item->setBrush(color);
    if (centred)
        at.rx() -= item->boundingRect().width() / 2;
    item->setPos(at);
    return item;
}

// The indent moves the title but not the line below it. The line sits at depth -1, behind the
// widgets at 0 and in front of the table at -10.
void section(QGraphicsScene &scene, const QString &title, QPointF at, qreal width, qreal indent = 0)
{
    text(scene, title, at + QPointF(indent, 0), 17, INK, false, titleFamily());
    auto *rule = scene.addLine(
        at.x(), at.y() + 24, at.x() + width, at.y() + 24, QPen(QColor(0xC9, 0xA8, 0x5A, 150), 1));
    rule->setZValue(-1);
}

// Just x is centred; y is the top of the text, so callers pass a point below the widget.
void caption(QGraphicsScene &scene, const QString &s, QPointF centre)
{
    text(scene, s, centre, 10, INK_DIM, true);
}

QImage tableBackground()
{
    // No clearing is needed first, because the opaque gradient covers the whole image.
    QImage image(800 * RENDER_SCALE, 450 * RENDER_SCALE, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.scale(RENDER_SCALE, RENDER_SCALE);
    QRadialGradient felt(400, 240, 520);
    felt.setColorAt(0, QColor(0x2E, 0x6B, 0x4A));
    felt.setColorAt(0.7, QColor(0x1D, 0x4A, 0x33));
    felt.setColorAt(1, QColor(0x10, 0x2C, 0x1F));
    p.fillRect(QRectF(0, 0, 800, 450), felt);
    // Two soft panels behind the columns.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC9, 0xA8, 0x5A, 90), 1));
    p.setBrush(QColor(0, 0, 0, 45));
    // The two panels span x 12 to 396 and 404 to 788, which leaves 8 units between them and 12 at
    // either side.
    p.drawRoundedRect(QRectF(12, 144, 384, 298), 10, 10);
    p.drawRoundedRect(QRectF(404, 144, 384, 298), 10, 10);
    image.setDevicePixelRatio(RENDER_SCALE);
    return image;
}

// A round medallion for the top menu, in the look of the table: brass rim, dark face, glyph.
QImage medallion(const QString &glyph, int state)
{
    const int size = 50;
    QImage image(size * 2, size * 2, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the round face leaves the corners unpainted, so
    // they must be cleared.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing is scaled by hand and the pixel ratio is set at the end. A painter opened on an
    // image that already has a ratio of 2 scales by itself, and the two together would draw at
    // four times the size.
    p.scale(2, 2);
    const bool disabled = state == CSimpleButton::STATE_DISABLED;
    QRadialGradient face(size / 2.0, size / 2.5, size / 1.6);
    face.setColorAt(0, disabled ? QColor(0x77, 0x77, 0x77) : QColor(0x3F, 0x7D, 0x5C));
    face.setColorAt(1, disabled ? QColor(0x44, 0x44, 0x44) : QColor(0x15, 0x3A, 0x28));
    // Pressed swaps the two greens, so the face is dark in the middle and light at the rim and
    // looks pushed in.
    if (state == CSimpleButton::STATE_PRESSED) {
        face.setColorAt(0, QColor(0x15, 0x3A, 0x28));
        face.setColorAt(1, QColor(0x3F, 0x7D, 0x5C));
    }
    p.setPen(QPen(disabled ? QColor(0x99, 0x99, 0x99) : QColor(0xD9, 0xB8, 0x62), 3));
    p.setBrush(face);
    // The pen is 3 wide and centred on the outline, so an inset of 3 leaves 1.5 units free outside
    // the rim and nothing is cut off.
    p.drawEllipse(QRectF(3, 3, size - 6, size - 6));
    QFont font = CWidgetKit::font(QStringLiteral("DejaVu Sans"), 22, true);
    p.setFont(font);
    p.setPen(disabled ? QColor(0xAA, 0xAA, 0xAA) : INK);
    p.drawText(QRectF(0, 0, size, size - 1), Qt::AlignCenter, glyph);
    p.end();
    image.setDevicePixelRatio(2);
    // Hover has no colours of its own: it is drawn like normal and then brightened as a whole.
    return state == CSimpleButton::STATE_HOVER ? CWidgetKit::brighten(image) : image;
}

QImage topMenuBackground()
{
    QImage image(800 * 2, 60 * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    QLinearGradient wood(0, 0, 0, 60);
    wood.setColorAt(0, QColor(0x5A, 0x34, 0x1C));
    wood.setColorAt(0.5, QColor(0x7A, 0x4A, 0x28));
    wood.setColorAt(1, QColor(0x4A, 0x2A, 0x16));
    p.fillRect(QRectF(0, 0, 800, 58), wood);
    // The wood stops at 58 so that this brass edge fills the last two of the strip's 60 units.
    p.fillRect(QRectF(0, 58, 800, 2), QColor(0xD9, 0xB8, 0x62));
    p.end();
    image.setDevicePixelRatio(2);
    return image;
}

// Draws a caption as a picture 180 x 18 units in size, for widgets that take their label as an
// image. The clear background lets whatever lies behind show through.
QImage labelPicture(const QString &s)
{
    QImage image(180 * 2, 18 * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(2, 2);
    p.setFont(CWidgetKit::font(QStringLiteral("DejaVu Sans"), 13, true));
    p.setPen(QColor(0x3A, 0x2A, 0x10));
    p.drawText(QRectF(0, 0, 180, 18), Qt::AlignLeft | Qt::AlignVCenter, s);
    p.end();
    image.setDevicePixelRatio(2);
    return image;
}

// A button that shows one state's look in every state, so that all four stand side by side.
CSimpleButton *frozenButton(QGraphicsScene &scene, const CSimpleButton &model, int state, QPointF at)
{
    // The model's picture for the wanted state goes into all four frames, so the real state of
    // this button no longer matters to its look. It stays enabled even when it shows the disabled
    // picture. Pictures alone are copied; the model's caption is not.
    auto *button = new CSimpleButton();
    for (int s = 0; s < 4; ++s)
        button->setFrameImage(s, model.frameImage(state));
    button->setPos(at);
    scene.addItem(button);
    return button;
}
} // namespace

TEST(WidgetGallery, RendersEveryWidgetInEveryState)
{
    // This comes first because the fonts and pictures it loads are looked up while the widgets
    // below are built.
    loadPackage();
    // With the shared clock stopped, animation moves just when step is called, so the picture does
    // not depend on how fast the test runs.
    CFrameClock::instance()->stop();
    WidgetScene w;
    QGraphicsScene &scene = w.scene;
    scene.addPixmap(QPixmap::fromImage(tableBackground()))->setZValue(-10);

    // ---- the top menu, pulled in: one item hovered look, one pressed, two disabled ------
    auto *menu = new CPullMenu();
    const QImage bar = packaged(QStringLiteral("RImageTopMenuBg"));
    // The packaged strip is preferred, and the drawn one stands in when it is absent.
    menu->setBackground(bar.isNull() ? topMenuBackground() : bar);
    const QStringList names{ "Welcome", "Network", "Options", "Profile", "Chat", "Rules", "Help", "Info",
        "Quit" };
    const QStringList glyphs{ "⌂", "⇄", "⚙", "☺", "✉", "♠", "?", "i", "✕" };
    for (int i = 0; i < names.size(); ++i) {
        QImage look[4];
        // The slots follow the button states: normal, hover, pressed, disabled. The pressed slot
        // asks for the normal picture again, so pressed differs from normal just in the drawn
        // medallions.
        const char *stateNames[] = { "Normal", "Hover", "Normal", "Disabled" };
        for (int s = 0; s < 4; ++s) {
            look[s] = packaged(QStringLiteral("RImageTopMenuItem%1%2").arg(names[i], stateNames[s]));
            // The replacement is made slot by slot, so one absent picture does not discard the
            // others.
            if (look[s].isNull())
                look[s] = medallion(glyphs[i], s);
        }
        // Item 2, Options, gets the hover look and item 4, Chat, the pressed look. The chosen
        // picture fills both the normal and the hover frame, so it shows without a pointer there.
        // Items 5 and 6 are really disabled and use the last frame.
        const int shown = i == 2 ? CSimpleButton::STATE_HOVER : i == 4 ? CSimpleButton::STATE_PRESSED : 0;
        CSimpleButton *item = menu->addMenuItem(i + 1, look[shown], look[shown], look[2], look[3]);
        if (i == 5 || i == 6)
            item->setEnabled(false);
    }
    scene.addItem(menu);
    // This click starts the menu moving, and the loop then steps the stopped clock until the menu
    // has arrived. The loop relies on the click: without it isFullyShown would not become true.
    w.click({ 400, 30 });
    while (!menu->isFullyShown())
        CFrameClock::instance()->step();
    text(scene, QStringLiteral("Kestrum widget kit"), { 560, 15 }, 22, INK, false, titleFamily());

    // ---- buttons ---------------------------------------------------------------------
    section(scene, QStringLiteral("Buttons"), { 24, 68 }, 360);
    // This button is never added to the scene; it serves as the source of the four state pictures.
    const CSimpleButton drawn(true, QStringLiteral("Play"), 30, 84);
    const char *states[] = { "normal", "hover", "pressed", "disabled" };
    for (int s = 0; s < 4; ++s) {
        // Centres lie 92 apart and the buttons are 84 wide, so 8 units stay free between
        // neighbours.
        frozenButton(scene, drawn, s, { 70 + 92.0 * s, 112 });
        caption(scene, QString::fromLatin1(states[s]), { 70 + 92.0 * s, 130 });
    }
    // The caption lies above the pictures: one real drawn button carries it for each state.
    for (int s = 0; s < 4; ++s) {
        auto *captioned = new CSimpleButton(true, QStringLiteral("Play"), 30, 84);
        // Each state's picture again fills every frame, and the button lands exactly on the frozen
        // one. Items of equal depth are painted in the order they were added, so this one covers
        // it.
        for (int k = 0; k < 4; ++k)
            captioned->setFrameImage(k, drawn.frameImage(s));
        captioned->setPos(70 + 92.0 * s, 112);
        scene.addItem(captioned);
    }
    // Picture buttons of the package, when it is there.
    // The package's top bar hangs its pull tab below the middle of the strip: keep the title clear of it.
    section(scene, QStringLiteral("Picture buttons"), { 416, 68 }, 360, 36);
    const QImage play[3] = { packaged(QStringLiteral("RImageButtonPlayNormalENG")),
        packaged(QStringLiteral("RImageButtonPlayHoverENG")),
        packaged(QStringLiteral("RImageButtonPlayDisabledENG")) };
    // The first picture decides for the whole row: when it is absent, two pairs of colours are
    // drawn instead.
    if (!play[0].isNull()) {
        const char *playStates[] = { "normal", "hover", "disabled" };
        for (int s = 0; s < 3; ++s) {
            auto *b = new CSimpleButton();
            // The picture for the state being shown goes into the normal frame, so even the hover
            // sample needs no pointer over it. The disabled frame receives the same one.
            b->setFrameImage(0, play[s]);
            b->setFrameImage(3, play[s]);
            b->setScale(0.56);
            b->setPos(475 + 118.0 * s, 110);
            scene.addItem(b);
            caption(scene, QString::fromLatin1(playStates[s]), { 475 + 118.0 * s, 130 });
        }
    } else {
        const CSimpleButton accent(true, QStringLiteral("Sign in"), 30, 104, 0xD08A30, 0x7A4210);
        const CSimpleButton calm(true, QStringLiteral("Cancel"), 30, 104, 0x70A070, 0x2E5A36);
        // The first two share one model and differ in the state copied, 0 for normal and 1 for
        // hover. The third shows the second pair of colours in its normal state.
        frozenButton(scene, accent, 0, { 478, 112 });
        frozenButton(scene, accent, 1, { 598, 112 });
        frozenButton(scene, calm, 0, { 718, 112 });
        for (auto [x, label] :
            { std::pair{ 478.0, "Sign in" }, std::pair{ 598.0, "Sign in" }, std::pair{ 718.0, "Cancel" } }) {
            auto *c = new CSimpleButton(true, QString::fromLatin1(label), 30, 104);
            for (int k = 0; k < 4; ++k)
                c->setFrameImage(k, QImage());
            c->setPos(x, 112);
            scene.addItem(c);
        }
        caption(scene, QStringLiteral("normal"), { 478, 130 });
        caption(scene, QStringLiteral("hover"), { 598, 130 });
        caption(scene, QStringLiteral("other colours"), { 718, 130 });
    }

    // ---- check boxes and radio buttons -----------------------------------------------
    section(scene, QStringLiteral("Check boxes and radio buttons"), { 24, 150 }, 360);
    // Drawn looks: off, on, and on while disabled; then the package's pictures, when present.
    for (int k = 0; k < 3; ++k) {
        auto *box = new CSimpleCheckBox();
        box->setPos(44 + 34.0 * k, 196);
        box->setChecked(k > 0);
        // k counts through the three looks: 0 is off, 1 is on, and 2 is on but disabled. The value
        // is set first and the widget disabled afterwards.
        box->setEnabled(k < 2);
        scene.addItem(box);
        auto *radio = new CSimpleRadioButton();
        radio->setPos(160 + 34.0 * k, 196);
        radio->setChecked(k > 0);
        radio->setEnabled(k < 2);
        scene.addItem(radio);
    }
    // Captions stand under the middle of each trio: boxes at 44, 78 and 112, radio buttons at 160,
    // 194 and 228.
    caption(scene, QStringLiteral("check boxes"), { 78, 210 });
    caption(scene, QStringLiteral("radio buttons"), { 194, 210 });
    const QImage toggleFrames[4] = { packaged(QStringLiteral("RImageCheckBoxOff")),
        packaged(QStringLiteral("RImageCheckBoxOn")), packaged(QStringLiteral("RImageRadioButtonOff")),
        packaged(QStringLiteral("RImageRadioButtonOn")) };
    if (!toggleFrames[0].isNull()) {
        for (int k = 0; k < 4; ++k) {
            // The casts give both branches the common base type, which the conditional operator
            // needs because the two classes are unrelated to each other. The loop can then treat
            // either kind alike.
            CSimpleToggle *toggle = k < 2 ? static_cast<CSimpleToggle *>(new CSimpleCheckBox(15))
                                          : static_cast<CSimpleToggle *>(new CSimpleRadioButton(15));
            const QImage &off = toggleFrames[k < 2 ? 0 : 2];
            const QImage &on = toggleFrames[k < 2 ? 1 : 3];
            for (int state = 0; state < 4; ++state) {
                // Frames 0 to 3 take the off picture and frames 4 to 7 the on picture, so
                // enabling, hovering or pressing would not change what is shown.
                toggle->setFrameImage(state, off);
                toggle->setFrameImage(state + CSimpleToggle::STATE_CHECKED, on);
            }
            // Odd k means on, which gives the order box off, box on, radio off, radio on.
            toggle->setChecked(k % 2 == 1);
            toggle->setScale(0.8);
            toggle->setPos(282 + 30.0 * k, 196);
            scene.addItem(toggle);
        }
        caption(scene, QStringLiteral("pictures"), { 327, 210 });
    }

    // ---- edit fields -----------------------------------------------------------------
    section(scene, QStringLiteral("Edit fields"), { 24, 228 }, 360);
    const QVariantMap screenStyle{ { "colorBorder", 0x663300 }, { "thicknessBorder", 2 } };
    struct EditCase
    {
        QPointF at;
        QString hint;
        QString text;
        QString note;
    };
    // The order matters: the calls after the loop pick fields by position, such as 3 for the
    // password and 4 for the disabled one. A new case belongs at the end, or those numbers must
    // change too.
    const EditCase edits[] = {
        { { 30, 266 }, "Login", "", "hint" },
        { { 210, 266 }, "", "Ivan Petrov", "focused, selection" },
        { { 30, 322 }, "", "hovered", "hover" },
        { { 210, 322 }, "", "secret12", "password" },
        { { 30, 378 }, "", "disabled look", "disabled" },
        { { 210, 378 }, "Port", "9545", "screen style" },
    };
    QList<CSimpleEdit *> editItems;
    for (const EditCase &e : edits) {
        auto *edit = new CSimpleEdit(170, 28);
        edit->setPos(e.at);
        edit->setHint(e.hint);
        edit->setText(e.text);
        scene.addItem(edit);
        // 85 is half the field's width of 170, and 31 puts the note 3 units below its height of
        // 28.
        caption(scene, e.note, { e.at.x() + 85, e.at.y() + 31 });
        editItems.append(edit);
    }
    editItems[3]->setDisplayAsPassword(true);
    editItems[4]->setEnabled(false);
    editItems[5]->setStyle(screenStyle);
    // The text 9545 was set earlier and already fits the digits allowed here.
    editItems[5]->setRestrict(QStringLiteral("0-9"));
    editItems[1]->setStyle(screenStyle);
    // A scene has one focus item at a time, so just one field can show the focused look.
    editItems[1]->setFocus();
    // Positions count from 0 and the end is not included: 5 to 11 selects Petrov in "Ivan Petrov".
    editItems[1]->setSelection(5, 11);
    // No pointer event follows this one, so the hover look lasts until the scene is drawn.
    w.move({ 100, 336 }); // the pointer rests over the third edit

    // ---- combo boxes -----------------------------------------------------------------
    section(scene, QStringLiteral("Combo boxes"), { 416, 150 }, 360);
    auto *hinted = new CSimpleComboBox(170, 26);
    hinted->setHint(QStringLiteral("Local address"));
    // An item is a map with a label and a data value. This box has one, which sets it apart from
    // the empty box below.
    hinted->addItem(QVariantMap{ { "label", "0.0.0.0" }, { "data", "0.0.0.0" } });
    hinted->setPos(420, 186);
    scene.addItem(hinted);
    caption(scene, QStringLiteral("hint"), { 505, 214 });
    auto *empty = new CSimpleComboBox(170, 26);
    empty->setHint(QStringLiteral("No items"));
    empty->setPos(420, 240);
    scene.addItem(empty);
    caption(scene, QStringLiteral("empty: disabled"), { 505, 268 });
    auto *open = new CSimpleComboBox(170, 26);
    open->setStyle(screenStyle);
    for (const char *address : { "Any address", "192.168.1.20", "10.0.0.7", "172.16.4.2", "127.0.0.1" })
        open->addItem(QVariantMap{ { "label", address }, { "data", address } });
    // Five addresses are added but three rows are asked for, so the list is longer than its open
    // part.
    open->setRowCount(3);
    open->setPos(604, 186);
    scene.addItem(open);
    open->open();
    open->setIndex(2);
    caption(scene, QStringLiteral("open, highlight on 10.0.0.7"), { 689, 296 });

    // ---- mirror panels ---------------------------------------------------------------
    section(scene, QStringLiteral("Soft-keyboard mirror"), { 416, 316 }, 360);
    auto *mirror = new CInputViewBox(150, 28, labelPicture(QStringLiteral("Login")));
    mirror->setStyle(screenStyle);
    mirror->setText(QStringLiteral("Ivan Petrov"), 4, 0);
    mirror->setPos(440, 388);
    scene.addItem(mirror);
    auto *secret = new CInputViewBox(150, 28, labelPicture(QStringLiteral("Password")));
    secret->setStyle(screenStyle);
    // The mask is switched on before the text is given, so the password is not shown in clear at
    // any point.
    secret->setDisplayAsPassword(true);
    secret->setText(QStringLiteral("secret12"), 8, 0);
    secret->setPos(620, 388);
    scene.addItem(secret);
    // Captions are centred under the panels: 440 + 75 = 515 and 620 + 75 = 695, where 75 is half
    // the width of 150.
    caption(scene, QStringLiteral("text with caret"), { 515, 427 });
    caption(scene, QStringLiteral("password: masked"), { 695, 427 });

    QImage image(800 * RENDER_SCALE, 450 * RENDER_SCALE, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The target is given in pixels and the source in scene units, so drawing is enlarged exactly
    // twice. Both have the same proportions, so keeping the aspect ratio leaves no empty bands.
    // Naming the source also keeps items outside 800 x 450 from changing the scale.
    scene.render(&painter, QRectF(image.rect()), QRectF(0, 0, 800, 450));
    // The painter has to be finished before the image is saved.
    painter.end();
    const QString out = QStringLiteral(KESTRUM_BINARY_DIR) + QStringLiteral("/toolkit-gallery.png");
    // A picture that cannot be written ends the test here, with the path in the message.
    ASSERT_TRUE(image.save(out)) << out.toStdString();
    // These checks confirm that the picture shows what its captions claim: the list is still open,
    // the menu has come down to the top edge, and the eight characters of secret12 appear as eight
    // asterisks.
    EXPECT_TRUE(open->dropdown());
    EXPECT_EQ(menu->y(), 0);
    EXPECT_EQ(editItems[3]->displayedText(), "********");
}
