#pragma once

/// The kinds of picture files and resources, shared by images, bitmaps, icons and cursors.
enum qzBitmapType {
    qzBITMAP_TYPE_INVALID = 0,
    qzBITMAP_TYPE_BMP = 1,
    qzBITMAP_TYPE_BMP_RESOURCE = 2,
    qzBITMAP_TYPE_ICO = 3,
    qzBITMAP_TYPE_ICO_RESOURCE = 4,
    qzBITMAP_TYPE_CUR = 5,
    qzBITMAP_TYPE_CUR_RESOURCE = 6,
    qzBITMAP_TYPE_XPM = 9,
    qzBITMAP_TYPE_TIFF = 11,
    qzBITMAP_TYPE_GIF = 13,
    qzBITMAP_TYPE_PNG = 15,
    qzBITMAP_TYPE_JPEG = 17,
    qzBITMAP_TYPE_PNM = 19,
    qzBITMAP_TYPE_PCX = 21,
    qzBITMAP_TYPE_ANI = 27,
    qzBITMAP_TYPE_ANY = 50 ///< Every image handler is asked whether it knows the data.
};
