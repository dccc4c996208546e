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

    // Registers the package; false when the file is missing or not a package.
    static bool load(const QString &path);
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
