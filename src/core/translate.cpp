#include <qz/core/translate.h>

const char* qzTranslate(const char* text) {
    return text;
}
