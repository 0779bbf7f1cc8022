/*
 * Maps the library's language numbers to canonical names, readable names and Windows identifiers,
 * and finds the row for a number or for the current user. The constant rows are copied into the
 * shared array behind ms_languagesDB on the first lookup or addition, not at start-up. Both
 * lookups go through FindLanguage(), which builds the array if need be and returns the first row
 * that matches, so row order decides between rivals. The module frees the array on exit, after
 * which pointers from earlier lookups must not be used.
 */
#include <qz/core/locale.h>

#include <qz/core/module.h>
#include <qz/win32.h>

#include <utility>

namespace {

// One constant row as written in kLanguages. It holds only numbers and pointers to string
// literals, so the whole table can be constexpr. The two Windows numbers come last so that a row
// may leave them out; qzLanguageInfo takes the description last instead, and InitLanguagesDB()
// does the reordering.
struct Language {
    // GetLanguageInfo() stops at the first match, so of two rows with one id the second could not
    // be reached by number. A new row needs an id of its own even where it shares its canonical
    // name or Windows numbers with another.
    qzLanguage id;
    // Language code, with a country after an underscore where the row has one, such as "de_CH".
    // qzLocale::Init() uses it as the short name given to qzMsgCatalog::Load(), so changing it
    // changes which catalog is asked for. It need not be unique: the three Azeri rows all say
    // "az".
    const char* canonicalName;
    const char* description;
    // Primary Windows language number. Zero, which is LANG_NEUTRAL, marks a row without a Windows
    // locale: GetSystemLanguage() cannot detect such a language, and SwitchToLanguage() sets the
    // "C" locale for it instead of asking Windows for a name. Rows such as Welsh get it by leaving
    // out the last two fields.
    int winLanguage = 0;
    // Regional part of the Windows identifier, which MAKELANGID() shifts left by ten bits and
    // joins to the primary number. LANG_GERMAN is 0x07 and SUBLANG_GERMAN_SWISS is 0x02, so the
    // German (Swiss) row gives 0x0800 + 0x07 = 0x0807.
    int winSublanguage = 0;
};

// Where rows share their Windows identifiers, the first is the one that is detected.
constexpr Language kLanguages[] = {
    {qzLANGUAGE_ABKHAZIAN, "ab", "Abkhazian"},
    {qzLANGUAGE_AFAR, "aa", "Afar"},
    {qzLANGUAGE_AFRIKAANS, "af_ZA", "Afrikaans", LANG_AFRIKAANS, SUBLANG_DEFAULT},
    {qzLANGUAGE_ALBANIAN, "sq_AL", "Albanian", LANG_ALBANIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_AMHARIC, "am", "Amharic"},
    {qzLANGUAGE_ARABIC, "ar", "Arabic", LANG_ARABIC, SUBLANG_DEFAULT},
    {qzLANGUAGE_ARABIC_ALGERIA, "ar_DZ", "Arabic (Algeria)", LANG_ARABIC, SUBLANG_ARABIC_ALGERIA},
    {qzLANGUAGE_ARABIC_BAHRAIN, "ar_BH", "Arabic (Bahrain)", LANG_ARABIC, SUBLANG_ARABIC_BAHRAIN},
    {qzLANGUAGE_ARABIC_EGYPT, "ar_EG", "Arabic (Egypt)", LANG_ARABIC, SUBLANG_ARABIC_EGYPT},
    {qzLANGUAGE_ARABIC_IRAQ, "ar_IQ", "Arabic (Iraq)", LANG_ARABIC, SUBLANG_ARABIC_IRAQ},
    {qzLANGUAGE_ARABIC_JORDAN, "ar_JO", "Arabic (Jordan)", LANG_ARABIC, SUBLANG_ARABIC_JORDAN},
    {qzLANGUAGE_ARABIC_KUWAIT, "ar_KW", "Arabic (Kuwait)", LANG_ARABIC, SUBLANG_ARABIC_KUWAIT},
    {qzLANGUAGE_ARABIC_LEBANON, "ar_LB", "Arabic (Lebanon)", LANG_ARABIC, SUBLANG_ARABIC_LEBANON},
    {qzLANGUAGE_ARABIC_LIBYA, "ar_LY", "Arabic (Libya)", LANG_ARABIC, SUBLANG_ARABIC_LIBYA},
    {qzLANGUAGE_ARABIC_MOROCCO, "ar_MA", "Arabic (Morocco)", LANG_ARABIC, SUBLANG_ARABIC_MOROCCO},
    {qzLANGUAGE_ARABIC_OMAN, "ar_OM", "Arabic (Oman)", LANG_ARABIC, SUBLANG_ARABIC_OMAN},
    {qzLANGUAGE_ARABIC_QATAR, "ar_QA", "Arabic (Qatar)", LANG_ARABIC, SUBLANG_ARABIC_QATAR},
    {qzLANGUAGE_ARABIC_SAUDI_ARABIA, "ar_SA", "Arabic (Saudi Arabia)", LANG_ARABIC,
     SUBLANG_ARABIC_SAUDI_ARABIA},
    {qzLANGUAGE_ARABIC_SUDAN, "ar_SD", "Arabic (Sudan)"},
    {qzLANGUAGE_ARABIC_SYRIA, "ar_SY", "Arabic (Syria)", LANG_ARABIC, SUBLANG_ARABIC_SYRIA},
    {qzLANGUAGE_ARABIC_TUNISIA, "ar_TN", "Arabic (Tunisia)", LANG_ARABIC, SUBLANG_ARABIC_TUNISIA},
    {qzLANGUAGE_ARABIC_UAE, "ar_AE", "Arabic (Uae)", LANG_ARABIC, SUBLANG_ARABIC_UAE},
    {qzLANGUAGE_ARABIC_YEMEN, "ar_YE", "Arabic (Yemen)", LANG_ARABIC, SUBLANG_ARABIC_YEMEN},
    {qzLANGUAGE_ARMENIAN, "hy", "Armenian", LANG_ARMENIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_ASSAMESE, "as", "Assamese", LANG_ASSAMESE, SUBLANG_DEFAULT},
    {qzLANGUAGE_AYMARA, "ay", "Aymara"},
    {qzLANGUAGE_AZERI, "az", "Azeri", LANG_AZERI, SUBLANG_DEFAULT},
    {qzLANGUAGE_AZERI_CYRILLIC, "az", "Azeri (Cyrillic)", LANG_AZERI, SUBLANG_AZERI_CYRILLIC},
    {qzLANGUAGE_AZERI_LATIN, "az", "Azeri (Latin)", LANG_AZERI, SUBLANG_AZERI_LATIN},
    {qzLANGUAGE_BASHKIR, "ba", "Bashkir"},
    {qzLANGUAGE_BASQUE, "eu_ES", "Basque", LANG_BASQUE, SUBLANG_DEFAULT},
    {qzLANGUAGE_BELARUSIAN, "be_BY", "Belarusian", LANG_BELARUSIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_BENGALI, "bn", "Bengali", LANG_BENGALI, SUBLANG_DEFAULT},
    {qzLANGUAGE_BHUTANI, "dz", "Bhutani"},
    {qzLANGUAGE_BIHARI, "bh", "Bihari"},
    {qzLANGUAGE_BISLAMA, "bi", "Bislama"},
    {qzLANGUAGE_BRETON, "br", "Breton"},
    {qzLANGUAGE_BULGARIAN, "bg_BG", "Bulgarian", LANG_BULGARIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_BURMESE, "my", "Burmese"},
    {qzLANGUAGE_CAMBODIAN, "km", "Cambodian"},
    {qzLANGUAGE_CATALAN, "ca_ES", "Catalan", LANG_CATALAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_CHINESE, "zh_CN", "Chinese", LANG_CHINESE, SUBLANG_DEFAULT},
    {qzLANGUAGE_CHINESE_SIMPLIFIED, "zh_CN", "Chinese (Simplified)", LANG_CHINESE,
     SUBLANG_CHINESE_SIMPLIFIED},
    {qzLANGUAGE_CHINESE_TRADITIONAL, "zh_TW", "Chinese (Traditional)", LANG_CHINESE,
     SUBLANG_CHINESE_TRADITIONAL},
    {qzLANGUAGE_CHINESE_HONGKONG, "zh_HK", "Chinese (Hongkong)", LANG_CHINESE,
     SUBLANG_CHINESE_HONGKONG},
    {qzLANGUAGE_CHINESE_MACAU, "zh_MO", "Chinese (Macau)", LANG_CHINESE, SUBLANG_CHINESE_MACAU},
    {qzLANGUAGE_CHINESE_SINGAPORE, "zh_SG", "Chinese (Singapore)", LANG_CHINESE,
     SUBLANG_CHINESE_SINGAPORE},
    {qzLANGUAGE_CHINESE_TAIWAN, "zh_TW", "Chinese (Taiwan)", LANG_CHINESE,
     SUBLANG_CHINESE_TRADITIONAL},
    {qzLANGUAGE_CORSICAN, "co", "Corsican"},
    {qzLANGUAGE_CROATIAN, "hr_HR", "Croatian", LANG_CROATIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_CZECH, "cs_CZ", "Czech", LANG_CZECH, SUBLANG_DEFAULT},
    {qzLANGUAGE_DANISH, "da_DK", "Danish", LANG_DANISH, SUBLANG_DEFAULT},
    {qzLANGUAGE_DUTCH, "nl_NL", "Dutch", LANG_DUTCH, SUBLANG_DEFAULT},
    {qzLANGUAGE_DUTCH_BELGIAN, "nl_BE", "Dutch (Belgian)", LANG_DUTCH, SUBLANG_DUTCH_BELGIAN},
    {qzLANGUAGE_ENGLISH, "en_GB", "English", LANG_ENGLISH, SUBLANG_ENGLISH_UK},
    {qzLANGUAGE_ENGLISH_UK, "en_GB", "English (U.K.)", LANG_ENGLISH, SUBLANG_ENGLISH_UK},
    {qzLANGUAGE_ENGLISH_US, "en_US", "English (U.S.)", LANG_ENGLISH, SUBLANG_ENGLISH_US},
    {qzLANGUAGE_ENGLISH_AUSTRALIA, "en_AU", "English (Australia)", LANG_ENGLISH,
     SUBLANG_ENGLISH_AUS},
    {qzLANGUAGE_ENGLISH_BELIZE, "en_BZ", "English (Belize)", LANG_ENGLISH, SUBLANG_ENGLISH_BELIZE},
    {qzLANGUAGE_ENGLISH_BOTSWANA, "en_BW", "English (Botswana)"},
    {qzLANGUAGE_ENGLISH_CANADA, "en_CA", "English (Canada)", LANG_ENGLISH, SUBLANG_ENGLISH_CAN},
    {qzLANGUAGE_ENGLISH_CARIBBEAN, "en_CB", "English (Caribbean)", LANG_ENGLISH,
     SUBLANG_ENGLISH_CARIBBEAN},
    {qzLANGUAGE_ENGLISH_DENMARK, "en_DK", "English (Denmark)"},
    {qzLANGUAGE_ENGLISH_EIRE, "en_IE", "English (Eire)", LANG_ENGLISH, SUBLANG_ENGLISH_IRELAND},
    {qzLANGUAGE_ENGLISH_JAMAICA, "en_JM", "English (Jamaica)", LANG_ENGLISH,
     SUBLANG_ENGLISH_JAMAICA},
    {qzLANGUAGE_ENGLISH_NEW_ZEALAND, "en_NZ", "English (New Zealand)", LANG_ENGLISH,
     SUBLANG_ENGLISH_NZ},
    {qzLANGUAGE_ENGLISH_PHILIPPINES, "en_PH", "English (Philippines)", LANG_ENGLISH,
     SUBLANG_ENGLISH_PHILIPPINES},
    {qzLANGUAGE_ENGLISH_SOUTH_AFRICA, "en_ZA", "English (South Africa)", LANG_ENGLISH,
     SUBLANG_ENGLISH_SOUTH_AFRICA},
    {qzLANGUAGE_ENGLISH_TRINIDAD, "en_TT", "English (Trinidad)", LANG_ENGLISH,
     SUBLANG_ENGLISH_TRINIDAD},
    {qzLANGUAGE_ENGLISH_ZIMBABWE, "en_ZW", "English (Zimbabwe)", LANG_ENGLISH,
     SUBLANG_ENGLISH_ZIMBABWE},
    {qzLANGUAGE_ESPERANTO, "eo", "Esperanto"},
    {qzLANGUAGE_ESTONIAN, "et_EE", "Estonian", LANG_ESTONIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_FAEROESE, "fo_FO", "Faeroese", LANG_FAEROESE, SUBLANG_DEFAULT},
    {qzLANGUAGE_FARSI, "fa_IR", "Farsi", LANG_FARSI, SUBLANG_DEFAULT},
    {qzLANGUAGE_FIJI, "fj", "Fiji"},
    {qzLANGUAGE_FINNISH, "fi_FI", "Finnish", LANG_FINNISH, SUBLANG_DEFAULT},
    {qzLANGUAGE_FRENCH, "fr_FR", "French", LANG_FRENCH, SUBLANG_DEFAULT},
    {qzLANGUAGE_FRENCH_BELGIAN, "fr_BE", "French (Belgian)", LANG_FRENCH, SUBLANG_FRENCH_BELGIAN},
    {qzLANGUAGE_FRENCH_CANADIAN, "fr_CA", "French (Canadian)", LANG_FRENCH,
     SUBLANG_FRENCH_CANADIAN},
    {qzLANGUAGE_FRENCH_LUXEMBOURG, "fr_LU", "French (Luxembourg)", LANG_FRENCH,
     SUBLANG_FRENCH_LUXEMBOURG},
    {qzLANGUAGE_FRENCH_MONACO, "fr_MC", "French (Monaco)", LANG_FRENCH, SUBLANG_FRENCH_MONACO},
    {qzLANGUAGE_FRENCH_SWISS, "fr_CH", "French (Swiss)", LANG_FRENCH, SUBLANG_FRENCH_SWISS},
    {qzLANGUAGE_FRISIAN, "fy", "Frisian"},
    {qzLANGUAGE_GALICIAN, "gl_ES", "Galician"},
    {qzLANGUAGE_GEORGIAN, "ka", "Georgian", LANG_GEORGIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_GERMAN, "de_DE", "German", LANG_GERMAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_GERMAN_AUSTRIAN, "de_AT", "German (Austrian)", LANG_GERMAN,
     SUBLANG_GERMAN_AUSTRIAN},
    {qzLANGUAGE_GERMAN_BELGIUM, "de_BE", "German (Belgium)"},
    {qzLANGUAGE_GERMAN_LIECHTENSTEIN, "de_LI", "German (Liechtenstein)", LANG_GERMAN,
     SUBLANG_GERMAN_LIECHTENSTEIN},
    {qzLANGUAGE_GERMAN_LUXEMBOURG, "de_LU", "German (Luxembourg)", LANG_GERMAN,
     SUBLANG_GERMAN_LUXEMBOURG},
    {qzLANGUAGE_GERMAN_SWISS, "de_CH", "German (Swiss)", LANG_GERMAN, SUBLANG_GERMAN_SWISS},
    {qzLANGUAGE_GREEK, "el_GR", "Greek", LANG_GREEK, SUBLANG_DEFAULT},
    {qzLANGUAGE_GREENLANDIC, "kl_GL", "Greenlandic"},
    {qzLANGUAGE_GUARANI, "gn", "Guarani"},
    {qzLANGUAGE_GUJARATI, "gu", "Gujarati", LANG_GUJARATI, SUBLANG_DEFAULT},
    {qzLANGUAGE_HAUSA, "ha", "Hausa"},
    {qzLANGUAGE_HEBREW, "he_IL", "Hebrew", LANG_HEBREW, SUBLANG_DEFAULT},
    {qzLANGUAGE_HINDI, "hi_IN", "Hindi", LANG_HINDI, SUBLANG_DEFAULT},
    {qzLANGUAGE_HUNGARIAN, "hu_HU", "Hungarian", LANG_HUNGARIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_ICELANDIC, "is_IS", "Icelandic", LANG_ICELANDIC, SUBLANG_DEFAULT},
    {qzLANGUAGE_INDONESIAN, "id_ID", "Indonesian", LANG_INDONESIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_INTERLINGUA, "ia", "Interlingua"},
    {qzLANGUAGE_INTERLINGUE, "ie", "Interlingue"},
    {qzLANGUAGE_INUKTITUT, "iu", "Inuktitut"},
    {qzLANGUAGE_INUPIAK, "ik", "Inupiak"},
    {qzLANGUAGE_IRISH, "ga_IE", "Irish"},
    {qzLANGUAGE_ITALIAN, "it_IT", "Italian", LANG_ITALIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_ITALIAN_SWISS, "it_CH", "Italian (Swiss)", LANG_ITALIAN, SUBLANG_ITALIAN_SWISS},
    {qzLANGUAGE_JAPANESE, "ja_JP", "Japanese", LANG_JAPANESE, SUBLANG_DEFAULT},
    {qzLANGUAGE_JAVANESE, "jw", "Javanese"},
    {qzLANGUAGE_KANNADA, "kn", "Kannada", LANG_KANNADA, SUBLANG_DEFAULT},
    {qzLANGUAGE_KASHMIRI, "ks", "Kashmiri", LANG_KASHMIRI, SUBLANG_DEFAULT},
    {qzLANGUAGE_KASHMIRI_INDIA, "ks_IN", "Kashmiri (India)", LANG_KASHMIRI, SUBLANG_KASHMIRI_INDIA},
    {qzLANGUAGE_KAZAKH, "kk", "Kazakh", LANG_KAZAK, SUBLANG_DEFAULT},
    {qzLANGUAGE_KERNEWEK, "kw_GB", "Kernewek"},
    {qzLANGUAGE_KINYARWANDA, "rw", "Kinyarwanda"},
    {qzLANGUAGE_KIRGHIZ, "ky", "Kirghiz"},
    {qzLANGUAGE_KIRUNDI, "rn", "Kirundi"},
    {qzLANGUAGE_KONKANI, "", "Konkani", LANG_KONKANI, SUBLANG_DEFAULT},
    {qzLANGUAGE_KOREAN, "ko_KR", "Korean", LANG_KOREAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_KURDISH, "ku", "Kurdish"},
    {qzLANGUAGE_LAOTHIAN, "lo", "Laothian"},
    {qzLANGUAGE_LATIN, "la", "Latin"},
    {qzLANGUAGE_LATVIAN, "lv_LV", "Latvian", LANG_LATVIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_LINGALA, "ln", "Lingala"},
    {qzLANGUAGE_LITHUANIAN, "lt_LT", "Lithuanian", LANG_LITHUANIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_MACEDONIAN, "mk_MK", "Macedonian", LANG_MACEDONIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_MALAGASY, "mg", "Malagasy"},
    {qzLANGUAGE_MALAY, "ms_MY", "Malay", LANG_MALAY, SUBLANG_DEFAULT},
    {qzLANGUAGE_MALAYALAM, "ml", "Malayalam", LANG_MALAYALAM, SUBLANG_DEFAULT},
    {qzLANGUAGE_MALAY_BRUNEI_DARUSSALAM, "ms_BN", "Malay (Brunei Darussalam)", LANG_MALAY,
     SUBLANG_MALAY_BRUNEI_DARUSSALAM},
    {qzLANGUAGE_MALAY_MALAYSIA, "ms_MY", "Malay (Malaysia)", LANG_MALAY, SUBLANG_MALAY_MALAYSIA},
    {qzLANGUAGE_MALTESE, "mt_MT", "Maltese"},
    {qzLANGUAGE_MANIPURI, "", "Manipuri", LANG_MANIPURI, SUBLANG_DEFAULT},
    {qzLANGUAGE_MAORI, "mi", "Maori"},
    {qzLANGUAGE_MARATHI, "mr_IN", "Marathi", LANG_MARATHI, SUBLANG_DEFAULT},
    {qzLANGUAGE_MOLDAVIAN, "mo", "Moldavian"},
    {qzLANGUAGE_MONGOLIAN, "mn", "Mongolian"},
    {qzLANGUAGE_NAURU, "na", "Nauru"},
    {qzLANGUAGE_NEPALI, "ne", "Nepali", LANG_NEPALI, SUBLANG_DEFAULT},
    {qzLANGUAGE_NEPALI_INDIA, "ne_IN", "Nepali (India)", LANG_NEPALI, SUBLANG_NEPALI_INDIA},
    {qzLANGUAGE_NORWEGIAN_BOKMAL, "nb_NO", "Norwegian (Bokmal)", LANG_NORWEGIAN,
     SUBLANG_NORWEGIAN_BOKMAL},
    {qzLANGUAGE_NORWEGIAN_NYNORSK, "nn_NO", "Norwegian (Nynorsk)", LANG_NORWEGIAN,
     SUBLANG_NORWEGIAN_NYNORSK},
    {qzLANGUAGE_OCCITAN, "oc", "Occitan"},
    {qzLANGUAGE_ORIYA, "or", "Oriya", LANG_ORIYA, SUBLANG_DEFAULT},
    {qzLANGUAGE_OROMO, "om", "(Afan) Oromo"},
    {qzLANGUAGE_PASHTO, "ps", "Pashto, Pushto"},
    {qzLANGUAGE_POLISH, "pl_PL", "Polish", LANG_POLISH, SUBLANG_DEFAULT},
    {qzLANGUAGE_PORTUGUESE, "pt_PT", "Portuguese", LANG_PORTUGUESE, SUBLANG_PORTUGUESE_PORTUGAL},
    {qzLANGUAGE_PORTUGUESE_BRAZILIAN, "pt_BR", "Portuguese (Brazilian)", LANG_PORTUGUESE,
     SUBLANG_PORTUGUESE_BRAZILIAN},
    {qzLANGUAGE_PUNJABI, "pa", "Punjabi", LANG_PUNJABI, SUBLANG_DEFAULT},
    {qzLANGUAGE_QUECHUA, "qu", "Quechua"},
    {qzLANGUAGE_RHAETO_ROMANCE, "rm", "Rhaeto-Romance"},
    {qzLANGUAGE_ROMANIAN, "ro_RO", "Romanian", LANG_ROMANIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_RUSSIAN, "ru_RU", "Russian", LANG_RUSSIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_RUSSIAN_UKRAINE, "ru_UA", "Russian (Ukraine)"},
    {qzLANGUAGE_SAMOAN, "sm", "Samoan"},
    {qzLANGUAGE_SANGHO, "sg", "Sangho"},
    {qzLANGUAGE_SANSKRIT, "sa", "Sanskrit", LANG_SANSKRIT, SUBLANG_DEFAULT},
    {qzLANGUAGE_SCOTS_GAELIC, "gd", "Scots Gaelic"},
    {qzLANGUAGE_SERBIAN, "sr_YU", "Serbian", LANG_SERBIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_SERBIAN_CYRILLIC, "sr_YU", "Serbian (Cyrillic)", LANG_SERBIAN,
     SUBLANG_SERBIAN_CYRILLIC},
    {qzLANGUAGE_SERBIAN_LATIN, "sr_YU", "Serbian (Latin)", LANG_SERBIAN, SUBLANG_SERBIAN_LATIN},
    {qzLANGUAGE_SERBO_CROATIAN, "sh", "Serbo-Croatian"},
    {qzLANGUAGE_SESOTHO, "st", "Sesotho"},
    {qzLANGUAGE_SETSWANA, "tn", "Setswana"},
    {qzLANGUAGE_SHONA, "sn", "Shona"},
    {qzLANGUAGE_SINDHI, "sd", "Sindhi", LANG_SINDHI, SUBLANG_DEFAULT},
    {qzLANGUAGE_SINHALESE, "si", "Sinhalese"},
    {qzLANGUAGE_SISWATI, "ss", "Siswati"},
    {qzLANGUAGE_SLOVAK, "sk_SK", "Slovak", LANG_SLOVAK, SUBLANG_DEFAULT},
    {qzLANGUAGE_SLOVENIAN, "sl_SI", "Slovenian", LANG_SLOVENIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_SOMALI, "so", "Somali"},
    {qzLANGUAGE_SPANISH, "es_ES", "Spanish", LANG_SPANISH, SUBLANG_DEFAULT},
    {qzLANGUAGE_SPANISH_ARGENTINA, "es_AR", "Spanish (Argentina)", LANG_SPANISH,
     SUBLANG_SPANISH_ARGENTINA},
    {qzLANGUAGE_SPANISH_BOLIVIA, "es_BO", "Spanish (Bolivia)", LANG_SPANISH,
     SUBLANG_SPANISH_BOLIVIA},
    {qzLANGUAGE_SPANISH_CHILE, "es_CL", "Spanish (Chile)", LANG_SPANISH, SUBLANG_SPANISH_CHILE},
    {qzLANGUAGE_SPANISH_COLOMBIA, "es_CO", "Spanish (Colombia)", LANG_SPANISH,
     SUBLANG_SPANISH_COLOMBIA},
    {qzLANGUAGE_SPANISH_COSTA_RICA, "es_CR", "Spanish (Costa Rica)", LANG_SPANISH,
     SUBLANG_SPANISH_COSTA_RICA},
    {qzLANGUAGE_SPANISH_DOMINICAN_REPUBLIC, "es_DO", "Spanish (Dominican republic)", LANG_SPANISH,
     SUBLANG_SPANISH_DOMINICAN_REPUBLIC},
    {qzLANGUAGE_SPANISH_ECUADOR, "es_EC", "Spanish (Ecuador)", LANG_SPANISH,
     SUBLANG_SPANISH_ECUADOR},
    {qzLANGUAGE_SPANISH_EL_SALVADOR, "es_SV", "Spanish (El Salvador)", LANG_SPANISH,
     SUBLANG_SPANISH_EL_SALVADOR},
    {qzLANGUAGE_SPANISH_GUATEMALA, "es_GT", "Spanish (Guatemala)", LANG_SPANISH,
     SUBLANG_SPANISH_GUATEMALA},
    {qzLANGUAGE_SPANISH_HONDURAS, "es_HN", "Spanish (Honduras)", LANG_SPANISH,
     SUBLANG_SPANISH_HONDURAS},
    {qzLANGUAGE_SPANISH_MEXICAN, "es_MX", "Spanish (Mexican)", LANG_SPANISH,
     SUBLANG_SPANISH_MEXICAN},
    {qzLANGUAGE_SPANISH_MODERN, "es_ES", "Spanish (Modern)", LANG_SPANISH, SUBLANG_SPANISH_MODERN},
    {qzLANGUAGE_SPANISH_NICARAGUA, "es_NI", "Spanish (Nicaragua)", LANG_SPANISH,
     SUBLANG_SPANISH_NICARAGUA},
    {qzLANGUAGE_SPANISH_PANAMA, "es_PA", "Spanish (Panama)", LANG_SPANISH, SUBLANG_SPANISH_PANAMA},
    {qzLANGUAGE_SPANISH_PARAGUAY, "es_PY", "Spanish (Paraguay)", LANG_SPANISH,
     SUBLANG_SPANISH_PARAGUAY},
    {qzLANGUAGE_SPANISH_PERU, "es_PE", "Spanish (Peru)", LANG_SPANISH, SUBLANG_SPANISH_PERU},
    {qzLANGUAGE_SPANISH_PUERTO_RICO, "es_PR", "Spanish (Puerto Rico)", LANG_SPANISH,
     SUBLANG_SPANISH_PUERTO_RICO},
    {qzLANGUAGE_SPANISH_URUGUAY, "es_UY", "Spanish (Uruguay)", LANG_SPANISH,
     SUBLANG_SPANISH_URUGUAY},
    {qzLANGUAGE_SPANISH_US, "es_US", "Spanish (U.S.)"},
    {qzLANGUAGE_SPANISH_VENEZUELA, "es_VE", "Spanish (Venezuela)", LANG_SPANISH,
     SUBLANG_SPANISH_VENEZUELA},
    {qzLANGUAGE_SUNDANESE, "su", "Sundanese"},
    {qzLANGUAGE_SWAHILI, "sw_KE", "Swahili", LANG_SWAHILI, SUBLANG_DEFAULT},
    {qzLANGUAGE_SWEDISH, "sv_SE", "Swedish", LANG_SWEDISH, SUBLANG_DEFAULT},
    {qzLANGUAGE_SWEDISH_FINLAND, "sv_FI", "Swedish (Finland)", LANG_SWEDISH,
     SUBLANG_SWEDISH_FINLAND},
    {qzLANGUAGE_TAGALOG, "tl", "Tagalog"},
    {qzLANGUAGE_TAJIK, "tg", "Tajik"},
    {qzLANGUAGE_TAMIL, "ta", "Tamil", LANG_TAMIL, SUBLANG_DEFAULT},
    {qzLANGUAGE_TATAR, "tt", "Tatar", LANG_TATAR, SUBLANG_DEFAULT},
    {qzLANGUAGE_TELUGU, "te", "Telugu", LANG_TELUGU, SUBLANG_DEFAULT},
    {qzLANGUAGE_THAI, "th_TH", "Thai", LANG_THAI, SUBLANG_DEFAULT},
    {qzLANGUAGE_TIBETAN, "bo", "Tibetan"},
    {qzLANGUAGE_TIGRINYA, "ti", "Tigrinya"},
    {qzLANGUAGE_TONGA, "to", "Tonga"},
    {qzLANGUAGE_TSONGA, "ts", "Tsonga"},
    {qzLANGUAGE_TURKISH, "tr_TR", "Turkish", LANG_TURKISH, SUBLANG_DEFAULT},
    {qzLANGUAGE_TURKMEN, "tk", "Turkmen"},
    {qzLANGUAGE_TWI, "tw", "Twi"},
    {qzLANGUAGE_UIGHUR, "ug", "Uighur"},
    {qzLANGUAGE_UKRAINIAN, "uk_UA", "Ukrainian", LANG_UKRAINIAN, SUBLANG_DEFAULT},
    {qzLANGUAGE_URDU, "ur", "Urdu", LANG_URDU, SUBLANG_DEFAULT},
    {qzLANGUAGE_URDU_INDIA, "ur_IN", "Urdu (India)", LANG_URDU, SUBLANG_URDU_INDIA},
    {qzLANGUAGE_URDU_PAKISTAN, "ur_PK", "Urdu (Pakistan)", LANG_URDU, SUBLANG_URDU_PAKISTAN},
    {qzLANGUAGE_UZBEK, "uz", "Uzbek", LANG_UZBEK, SUBLANG_DEFAULT},
    {qzLANGUAGE_UZBEK_CYRILLIC, "uz", "Uzbek (Cyrillic)", LANG_UZBEK, SUBLANG_UZBEK_CYRILLIC},
    {qzLANGUAGE_UZBEK_LATIN, "uz", "Uzbek (Latin)", LANG_UZBEK, SUBLANG_UZBEK_LATIN},
    {qzLANGUAGE_VIETNAMESE, "vi_VN", "Vietnamese", LANG_VIETNAMESE, SUBLANG_DEFAULT},
    {qzLANGUAGE_VOLAPUK, "vo", "Volapuk"},
    {qzLANGUAGE_WELSH, "cy", "Welsh"},
    {qzLANGUAGE_WOLOF, "wo", "Wolof"},
    {qzLANGUAGE_XHOSA, "xh", "Xhosa"},
    {qzLANGUAGE_YIDDISH, "yi", "Yiddish"},
    {qzLANGUAGE_YORUBA, "yo", "Yoruba"},
    {qzLANGUAGE_ZHUANG, "za", "Zhuang"},
    {qzLANGUAGE_ZULU, "zu", "Zulu"},
};

// Ties the end of the language table to that of the library. It needs no state, since the table
// hangs on a static member of qzLocale, and nothing to do at the start, since the table is built
// on demand.
class qzLocaleModule : public qzModule {
    QZ_CLASS(qzLocaleModule)

public:
    bool OnInit() override { return true; }
    // Works whether or not the table was ever built, since deleting a null pointer does nothing.
    // Code that kept a qzLanguageInfo pointer from a lookup must be finished with it by now.
    void OnExit() override { qzLocale::DestroyLanguagesDB(); }
};

QZ_DYNAMIC_CLASS(qzLocaleModule, qzModule)

template <typename Predicate>
const qzLanguageInfo* FindLanguage(Predicate matches) {
    // The call has to come before the loop: until the first use, and again after
    // DestroyLanguagesDB(), ms_languagesDB is null and the loop would dereference it. Rows are
    // tried in table order, so a predicate may fit several rows and still give a definite answer.
    qzLocale::CreateLanguagesDB();
    for (const qzLanguageInfo& info : *qzLocale::ms_languagesDB) {
        if (matches(info))
            return &info;
    }
    return nullptr;
}

} // namespace

// One table shared by all locales and owned by this pointer. Null means not built yet or already
// destroyed, which is what CreateLanguagesDB() tests, so whoever deletes the array must also reset
// the pointer.
qzLanguageInfoArray* qzLocale::ms_languagesDB = nullptr;

void qzLocale::CreateLanguagesDB() {
    if (!ms_languagesDB) {
        // The pointer must be set before InitLanguagesDB() runs. That function adds rows through
        // AddLanguage(), which calls back into CreateLanguagesDB(); finding the pointer set, the
        // inner call returns at once. With the two steps swapped, each inner call would start
        // filling again and the recursion would not end.
        ms_languagesDB = new qzLanguageInfoArray;
        InitLanguagesDB();
    }
}

// Also drops the languages added with AddLanguage(). A later lookup builds the table again, but
// from kLanguages alone, so a program's own rows would have to be added once more.
void qzLocale::DestroyLanguagesDB() {
    // The static pointer becomes null before the array is destroyed, so nothing that runs during
    // the deletion can reach the dying table through it, and a second call finds null and deletes
    // nothing.
    delete std::exchange(ms_languagesDB, nullptr);
}

// Copies the rows in the order of kLanguages, which GetSystemLanguage() depends on: English and
// English (U.K.) both carry LANG_ENGLISH with SUBLANG_ENGLISH_UK, and a British system is reported
// as qzLANGUAGE_ENGLISH because that row comes first. Only CreateLanguagesDB() should call this,
// since a run on a filled table would add every row a second time.
void qzLocale::InitLanguagesDB() {
    for (const Language& row : kLanguages) {
        // The last three values change places: "German (Swiss)", LANG_GERMAN, SUBLANG_GERMAN_SWISS
        // in the row is passed as LANG_GERMAN, SUBLANG_GERMAN_SWISS, "German (Swiss)". Take care
        // when editing this, as the compiler would accept the two Windows numbers, or the two
        // strings, the wrong way round.
        AddLanguage(
            {row.id, row.canonicalName, row.winLanguage, row.winSublanguage, row.description});
    }
}

// Serves both the built-in rows and those of a program. There is no check for duplicates: a row
// whose id or Windows identifier is already in the table is added, yet the lookups go on returning
// the earlier one.
void qzLocale::AddLanguage(const qzLanguageInfo& info) {
    // Makes sure that the built-in rows are in place before a program's own. If only an empty
    // array were created here, CreateLanguagesDB() would later see a pointer that is set and leave
    // the built-in languages out.
    CreateLanguagesDB();
    ms_languagesDB->Add(info);
}

// Compares the plain number and gives null for one that is not in the table. Special values are
// not resolved: no built-in row has qzLANGUAGE_DEFAULT or qzLANGUAGE_UNKNOWN, so qzLocale::Init()
// replaces the first by GetSystemLanguage() and rejects the second before it calls this.
const qzLanguageInfo* qzLocale::GetLanguageInfo(int language) {
    return FindLanguage([&](const qzLanguageInfo& info) { return info.id == language; });
}

// Looks for the user's default locale, which follows the regional settings and may differ from the
// display language of Windows. Both parts of the identifier must agree, with no fall-back to the
// primary language: English (India) is 0x4009, which no built-in row gives, so the result is
// qzLANGUAGE_UNKNOWN unless a program has added such a row.
int qzLocale::GetSystemLanguage() {
    // Keeps the low 16 bits and so drops the sort order, which the rows do not describe. German
    // with phone book sorting has the LCID 0x00010407; what is left is 0x0407, the same as
    // LANG_GERMAN with SUBLANG_DEFAULT, and qzLANGUAGE_GERMAN is found.
    const LANGID user = LANGIDFROMLCID(::GetUserDefaultLCID());
    const qzLanguageInfo* const found = FindLanguage([&](const qzLanguageInfo& info) {
        // Rows without Windows numbers give MAKELANGID(0, 0), which is 0. Without the first test,
        // a language identifier of 0 would match the earliest of them and report Abkhazian; with
        // it, 0 matches no row.
        return user != 0 && MAKELANGID(info.winLanguage, info.winSublanguage) == user;
    });
    return found ? found->id : qzLANGUAGE_UNKNOWN;
}
