// Large pictures are stored as 8-bit palette PNGs: libimagequant picks the 256 colours and
// dithers, which keeps gradients and text edges smooth at a third of the size.
#include "Quantize.h"

#include <libimagequant.h>

QImage quantize(const QImage &source)
{
    QImage rgba = source.convertToFormat(QImage::Format_RGBA8888);
    liq_attr *attr = liq_attr_create();
    if (!attr)
        return source;
    liq_set_speed(attr, 4);
    liq_set_quality(attr, 70, 98);
    liq_image *image = liq_image_create_rgba(attr, rgba.constBits(), rgba.width(), rgba.height(), 0);
    liq_result *result = nullptr;
    QImage out = source;
    if (image && liq_image_quantize(image, attr, &result) == LIQ_OK) {
        liq_set_dithering_level(result, 1.0f);
        QImage indexed(rgba.size(), QImage::Format_Indexed8);
        std::vector<unsigned char *> rows(size_t(indexed.height()));
        for (int y = 0; y < indexed.height(); ++y)
            rows[size_t(y)] = indexed.scanLine(y);
        if (liq_write_remapped_image_rows(result, image, rows.data()) == LIQ_OK) {
            const liq_palette *pal = liq_get_palette(result);
            QList<QRgb> table;
            for (unsigned i = 0; i < pal->count; ++i)
                table << qRgba(pal->entries[i].r, pal->entries[i].g, pal->entries[i].b, pal->entries[i].a);
            indexed.setColorTable(table);
            out = indexed;
        }
        liq_result_destroy(result);
    }
    if (image)
        liq_image_destroy(image);
    liq_attr_destroy(attr);
    return out;
}
