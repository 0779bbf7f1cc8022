#include <qz/core/app_base.h>

bool qzAppBase::OnInit() {
    return true;
}
