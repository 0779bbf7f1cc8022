/// \file
/// The value of a qzVariant that holds a date.
#pragma once

#include <qz/core/variant_data.h>
#include <qz/system/date_time.h>

/// Its text is the local date and time with the local clock's distance from Greenwich,
/// "2026-10-25 02:30:00.250+02:00" (the milliseconds only when there are any), which reads back
/// as the same instant. The invalid date's text is empty. Read also takes such a text with 'T'
/// between date and time, "Z" or no zone (local time), and the "%c" text of earlier versions.
class QZ_API qzVariantDataDateTime : public qzVariantValue<qzDateTime> {
    QZ_CLASS(qzVariantDataDateTime)

public:
    using qzVariantValue::qzVariantValue;

    bool Write(qzString& text) const override;
    bool Read(qzString& text) override;
    qzString GetType() const override { return "datetime"; }
    virtual qzVariantData* NewEmpty() const { return new qzVariantDataDateTime; }
};
