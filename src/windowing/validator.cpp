#include <qz/windowing/validator.h>

#include <qz/windowing/window.h>

QZ_DYNAMIC_CLASS(qzValidator, qzEvtHandler)

bool qzValidator::ms_isSilent = false;

const qzValidator qzDefaultValidator;

qzValidator::qzValidator() = default;

qzValidator::~qzValidator() = default;

qzObject* qzValidator::Clone() const {
    return nullptr;
}

bool qzValidator::Validate(qzWindow*) {
    return false;
}

bool qzValidator::TransferToWindow() {
    return false;
}

bool qzValidator::TransferFromWindow() {
    return false;
}

void qzValidator::SetWindow(qzWindowBase* window) {
    m_validatorWindow = static_cast<qzWindow*>(window);
}
