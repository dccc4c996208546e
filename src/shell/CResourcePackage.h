#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The resource package "resources.bin": an rcc binary file registered at run time.
// Every resource sits at ":/kestrum/<name>" under its own name, without an extension
// (pictures as PNG, short sounds as WAV, songs and fonts in their own formats).
class CResourcePackage
{
public:
    CResourcePackage() = delete;

    static inline const QString ROOT = QStringLiteral(":/kestrum/");

    // Registers the package; false when the file is missing or not a whole package.
    static bool load(const QString &path);
    // Whether the bytes are an rcc package whose every entry, name and data block lies
    // inside them. The platform trusts the offsets it registers: a package cut short
    // would be read past its end at the first lookup.
    static bool isWhole(const uchar *data, qint64 size);
    static void unload();
    static bool isLoaded();

    static QString path(const QString &name) { return ROOT + name; }
    static bool contains(const QString &name);
    // Null image / empty data when the name is not in the package. Pictures are drawn at
    // twice their design size; the image carries that as its device pixel ratio, so it
    // lays out at design size and stays crisp on large displays.
    static QImage image(const QString &name);
    static QByteArray data(const QString &name);
};
