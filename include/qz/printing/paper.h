/// \file
/// The table of known papers. Sizes are in tenths of a millimetre.
#pragma once

#include <qz/core/geometry.h>
#include <qz/core/list.h>
#include <qz/dialogs/paper_size.h>

class QZ_API qzPrintPaperType : public qzObject {
    QZ_CLASS(qzPrintPaperType)

public:
    qzPrintPaperType() = default;
    qzPrintPaperType(qzPaperSize id, int platformId, const qzString& name, int width, int height)
        : m_id(id), m_platformId(platformId), m_size(width, height), m_name(name) {}

    qzPaperSize GetId() const { return m_id; }
    /// The DMPAPER number, or 0.
    int GetPlatformId() const { return m_platformId; }
    /// Untranslated.
    const qzString& GetName() const { return m_name; }
    int GetWidth() const { return m_size.width; }
    int GetHeight() const { return m_size.height; }
    qzSize GetSize() const { return m_size; }
    /// In whole millimetres.
    qzSize GetSizeMM() const;
    /// In whole points.
    qzSize GetSizeDeviceUnits() const;

private:
    qzPaperSize m_id = qzPAPER_NONE;
    int m_platformId = 0;
    qzSize m_size{0, 0};
    qzString m_name;
};

/// Owns its entries, which are keyed by their untranslated names. Every search gives the first
/// exact match; without one it gives null, qzPAPER_NONE, (0, 0) or an empty text.
class QZ_API qzPrintPaperDatabase : public qzList {
    QZ_CLASS(qzPrintPaperDatabase)

public:
    qzPrintPaperDatabase();

    /// Appends the standard papers.
    void CreateDatabase();
    void ClearDatabase() { Clear(); }

    void AddPaperType(qzPaperSize id, const qzString& name, int width, int height);
    void AddPaperType(qzPaperSize id, int platformId, const qzString& name, int width, int height);

    qzPrintPaperType* FindPaperType(const qzString& name) const;
    qzPrintPaperType* FindPaperType(qzPaperSize id) const;
    qzPrintPaperType* FindPaperType(const qzSize& size) const;
    qzPrintPaperType* FindPaperTypeByPlatformId(int platformId) const;

    qzPaperSize ConvertNameToId(const qzString& name) const;
    /// The name is translated.
    qzString ConvertIdToName(qzPaperSize id) const;
    qzSize GetSize(qzPaperSize id) const;
    qzPaperSize GetSize(const qzSize& size) const;
};

/// Null before the library is initialised and after its clean-up.
extern QZ_API qzPrintPaperDatabase* qzThePrintPaperDatabase;
