/// \file
/// The value of a qzVariant that holds a date.
#pragma once

#include <qz/core/variant_data.h>
#include <qz/system/date_time.h>

/// Its text is the local date and time, which cannot be read back.
class QZ_API qzVariantDataDateTime : public qzVariantValue<qzDateTime> {
    QZ_CLASS(qzVariantDataDateTime)

public:
    using qzVariantValue::qzVariantValue;

    bool Write(qzString& text) const override;
    bool Read(qzString& text) override;
    qzString GetType() const override { return "datetime"; }
    virtual qzVariantData* NewEmpty() const { return new qzVariantDataDateTime; }
};
