/// \file
/// The numbers by which fonts, converters and documents name a text encoding.
#pragma once

/// The values are stored in configuration files, so they never change. Those without a name are
/// reserved.
enum qzFontEncoding : int {
    qzFONTENCODING_SYSTEM = -1, ///< whatever Windows uses; also "not known"
    qzFONTENCODING_DEFAULT = 0, ///< stands for qzFontBase::GetDefaultEncoding()

    qzFONTENCODING_ISO8859_1 = 1,
    qzFONTENCODING_ISO8859_2 = 2,
    qzFONTENCODING_ISO8859_3 = 3,
    qzFONTENCODING_ISO8859_4 = 4,
    qzFONTENCODING_ISO8859_5 = 5,
    qzFONTENCODING_ISO8859_6 = 6,
    qzFONTENCODING_ISO8859_7 = 7,
    qzFONTENCODING_ISO8859_8 = 8,
    qzFONTENCODING_ISO8859_9 = 9,
    qzFONTENCODING_ISO8859_10 = 10,
    qzFONTENCODING_ISO8859_11 = 11,
    qzFONTENCODING_ISO8859_12 = 12,
    qzFONTENCODING_ISO8859_13 = 13,
    qzFONTENCODING_ISO8859_14 = 14,
    qzFONTENCODING_ISO8859_15 = 15,

    qzFONTENCODING_KOI8 = 17,

    qzFONTENCODING_CP437 = 20,
    qzFONTENCODING_CP874 = 25,
    qzFONTENCODING_CP932 = 26,
    qzFONTENCODING_CP936 = 27,
    qzFONTENCODING_CP949 = 28,
    qzFONTENCODING_CP950 = 29,
    qzFONTENCODING_CP1250 = 30,
    qzFONTENCODING_CP1251 = 31,
    qzFONTENCODING_CP1252 = 32,
    qzFONTENCODING_CP1253 = 33,
    qzFONTENCODING_CP1254 = 34,
    qzFONTENCODING_CP1255 = 35,
    qzFONTENCODING_CP1256 = 36,
    qzFONTENCODING_CP1257 = 37,

    qzFONTENCODING_UTF7 = 39,
    qzFONTENCODING_UTF8 = 40,
    qzFONTENCODING_EUC_JP = 41,
    qzFONTENCODING_UNICODE = 42, ///< 16-bit characters; only converters use it

    qzFONTENCODING_MAX = 43
};
