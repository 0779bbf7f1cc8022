/*
 * Holds the table of known paper sizes and answers searches by name, id, size or platform id. A
 * module creates the global database at start-up, fills it from the constant table and deletes it
 * at exit. Sizes are stored in tenths of a millimetre and converted only when millimetres or
 * points are asked for. The searches go through one helper that walks the list in the order of
 * insertion, so the order of the table decides between papers that match equally. The conversions
 * between id, name and size build on these searches and turn a miss into an empty answer.
 */
#include <qz/printing/paper.h>

#include <qz/core/module.h>
#include <qz/core/translate.h>
#include <qz/win32.h>

namespace {

constexpr int kTenthsPerMM = 10;
// A point is 1/72 inch and an inch is 25.4 mm, which makes about 2.835 points to the millimetre.
constexpr double kPointsPerMM = 72 / 25.4;

// Width and height are in tenths of a millimetre: Letter is 2159 by 2794, or 215.9 by 279.4 mm.
// The platform id is the DMPAPER_ constant that Windows uses for the same paper.
struct StandardPaper {
    qzPaperSize id;
    int platformId;
    int width;
    int height;
    const char* name;
};

// Of several papers of one size, a search finds the first.
constexpr StandardPaper kStandardPapers[] = {
    {qzPAPER_LETTER, DMPAPER_LETTER, 2159, 2794, "Letter, 8 1/2 x 11 in"},
    {qzPAPER_LEGAL, DMPAPER_LEGAL, 2159, 3556, "Legal, 8 1/2 x 14 in"},
    {qzPAPER_A4, DMPAPER_A4, 2100, 2970, "A4 sheet, 210 x 297 mm"},
    {qzPAPER_C_SHEET, DMPAPER_CSHEET, 4318, 5588, "C sheet, 17 x 22 in"},
    {qzPAPER_D_SHEET, DMPAPER_DSHEET, 5588, 8636, "D sheet, 22 x 34 in"},
    {qzPAPER_E_SHEET, DMPAPER_ESHEET, 8636, 11176, "E sheet, 34 x 44 in"},
    {qzPAPER_LETTER_SMALL, DMPAPER_LETTERSMALL, 2159, 2794, "Letter Small, 8 1/2 x 11 in"},
    {qzPAPER_TABLOID, DMPAPER_TABLOID, 2794, 4318, "Tabloid, 11 x 17 in"},
    {qzPAPER_LEDGER, DMPAPER_LEDGER, 4318, 2794, "Ledger, 17 x 11 in"},
    {qzPAPER_STATEMENT, DMPAPER_STATEMENT, 1397, 2159, "Statement, 5 1/2 x 8 1/2 in"},
    {qzPAPER_EXECUTIVE, DMPAPER_EXECUTIVE, 1842, 2667, "Executive, 7 1/4 x 10 1/2 in"},
    {qzPAPER_A3, DMPAPER_A3, 2970, 4200, "A3 sheet, 297 x 420 mm"},
    {qzPAPER_A4_SMALL, DMPAPER_A4SMALL, 2100, 2970, "A4 small sheet, 210 x 297 mm"},
    {qzPAPER_A5, DMPAPER_A5, 1480, 2100, "A5 sheet, 148 x 210 mm"},
    {qzPAPER_B4, DMPAPER_B4, 2500, 3540, "B4 sheet, 250 x 354 mm"},
    {qzPAPER_B5, DMPAPER_B5, 1820, 2570, "B5 sheet, 182 x 257 millimeter"},
    {qzPAPER_FOLIO, DMPAPER_FOLIO, 2159, 3302, "Folio, 8 1/2 x 13 in"},
    {qzPAPER_QUARTO, DMPAPER_QUARTO, 2150, 2750, "Quarto, 215 x 275 mm"},
    {qzPAPER_10_BY_14, DMPAPER_10X14, 2540, 3556, "10 x 14 in"},
    {qzPAPER_11_BY_17, DMPAPER_11X17, 2794, 4318, "11 x 17 in"},
    {qzPAPER_NOTE, DMPAPER_NOTE, 2159, 2794, "Note, 8 1/2 x 11 in"},
    {qzPAPER_ENVELOPE_9, DMPAPER_ENV_9, 984, 2254, "#9 Envelope, 3 7/8 x 8 7/8 in"},
    {qzPAPER_ENVELOPE_10, DMPAPER_ENV_10, 1048, 2413, "#10 Envelope, 4 1/8 x 9 1/2 in"},
    {qzPAPER_ENVELOPE_11, DMPAPER_ENV_11, 1143, 2635, "#11 Envelope, 4 1/2 x 10 3/8 in"},
    {qzPAPER_ENVELOPE_12, DMPAPER_ENV_12, 1206, 2794, "#12 Envelope, 4 3/4 x 11 in"},
    {qzPAPER_ENVELOPE_14, DMPAPER_ENV_14, 1270, 2921, "#14 Envelope, 5 x 11 1/2 in"},
    {qzPAPER_ENVELOPE_DL, DMPAPER_ENV_DL, 1100, 2200, "DL Envelope, 110 x 220 mm"},
    {qzPAPER_ENVELOPE_C5, DMPAPER_ENV_C5, 1620, 2290, "C5 Envelope, 162 x 229 mm"},
    {qzPAPER_ENVELOPE_C3, DMPAPER_ENV_C3, 3240, 4580, "C3 Envelope, 324 x 458 mm"},
    {qzPAPER_ENVELOPE_C4, DMPAPER_ENV_C4, 2290, 3240, "C4 Envelope, 229 x 324 mm"},
    {qzPAPER_ENVELOPE_C6, DMPAPER_ENV_C6, 1140, 1620, "C6 Envelope, 114 x 162 mm"},
    {qzPAPER_ENVELOPE_C65, DMPAPER_ENV_C65, 1140, 2290, "C65 Envelope, 114 x 229 mm"},
    {qzPAPER_ENVELOPE_B4, DMPAPER_ENV_B4, 2500, 3530, "B4 Envelope, 250 x 353 mm"},
    {qzPAPER_ENVELOPE_B5, DMPAPER_ENV_B5, 1760, 2500, "B5 Envelope, 176 x 250 mm"},
    {qzPAPER_ENVELOPE_B6, DMPAPER_ENV_B6, 1760, 1250, "B6 Envelope, 176 x 125 mm"},
    {qzPAPER_ENVELOPE_ITALY, DMPAPER_ENV_ITALY, 1100, 2300, "Italy Envelope, 110 x 230 mm"},
    {qzPAPER_ENVELOPE_MONARCH, DMPAPER_ENV_MONARCH, 984, 1905,
     "Monarch Envelope, 3 7/8 x 7 1/2 in"},
    {qzPAPER_ENVELOPE_6_3_4, DMPAPER_ENV_PERSONAL, 921, 1651, "6 3/4 Envelope, 3 5/8 x 6 1/2 in"},
    {qzPAPER_US_FANFOLD, DMPAPER_FANFOLD_US, 3778, 2794, "US Std Fanfold, 14 7/8 x 11 in"},
    {qzPAPER_GERMAN_FANFOLD, DMPAPER_FANFOLD_STD_GERMAN, 2159, 3048,
     "German Std Fanfold, 8 1/2 x 12 in"},
    {qzPAPER_GERMAN_LEGAL_FANFOLD, DMPAPER_FANFOLD_LGL_GERMAN, 2159, 3302,
     "German Legal Fanfold, 8 1/2 x 13 in"},
};

int ToPoints(int tenths) {
    // The fraction is cut off, not rounded: the 2970 of an A4 sheet comes to 841.89 points and
    // gives 841.
    return static_cast<int>(static_cast<long double>(tenths) * 0.1 * kPointsPerMM);
}

template <typename Predicate>
qzPrintPaperType* FindFirst(const qzList& papers, Predicate matches) {
    // The casts rely on the list holding nothing but qzPrintPaperType objects, which is what
    // AddPaperType() appends. A new kind of entry would break every search.
    return static_cast<qzPrintPaperType*>(papers.FirstThat([&](const qzObject* entry) {
        return matches(*static_cast<const qzPrintPaperType*>(entry));
    }));
}

// Lets the conversions pass on a failed search as qzPAPER_NONE without a null check of their own.
qzPaperSize IdOf(const qzPrintPaperType* paper) {
    return paper ? paper->GetId() : qzPAPER_NONE;
}

// Ties the life of the global database to that of the module: code that runs before OnInit() or
// after OnExit() finds a null pointer.
class qzPrintPaperModule : public qzModule {
    QZ_CLASS(qzPrintPaperModule)

public:
    bool OnInit() override {
        qzThePrintPaperDatabase = new qzPrintPaperDatabase;
        // The constructor leaves the list empty, so the standard papers have to be added in a
        // separate step.
        qzThePrintPaperDatabase->CreateDatabase();
        return true;
    }

    void OnExit() override {
        delete qzThePrintPaperDatabase;
        // Cleared so that later code sees null and not a pointer to the deleted database.
        qzThePrintPaperDatabase = nullptr;
    }
};

QZ_DYNAMIC_CLASS(qzPrintPaperModule, qzModule)

} // namespace

qzPrintPaperDatabase* qzThePrintPaperDatabase = nullptr;

QZ_DYNAMIC_CLASS(qzPrintPaperType, qzObject)

qzSize qzPrintPaperType::GetSizeMM() const {
    // Whole millimetres only, with the tenths cut off: Letter, 2159 by 2794, gives 215 by 279. Use
    // GetSize() where the exact size matters, as in a search by size.
    return qzSize(m_size.width / kTenthsPerMM, m_size.height / kTenthsPerMM);
}

qzSize qzPrintPaperType::GetSizeDeviceUnits() const {
    // The device units are points, whatever the resolution of the printer: an A4 sheet gives 595
    // by 841.
    return qzSize(ToPoints(m_size.width), ToPoints(m_size.height));
}

QZ_DYNAMIC_CLASS(qzPrintPaperDatabase, qzList)

qzPrintPaperDatabase::qzPrintPaperDatabase() : qzList(qzKEY_STRING) {
    // The list owns its papers, which AddPaperType() creates with new, so they go when the
    // database is deleted.
    DeleteContents(true);
}

void qzPrintPaperDatabase::CreateDatabase() {
    for (const StandardPaper& paper : kStandardPapers)
        AddPaperType(paper.id, paper.platformId, paper.name, paper.width, paper.height);
}

void qzPrintPaperDatabase::AddPaperType(qzPaperSize id, const qzString& name, int width,
                                        int height) {
    // Platform id 0 marks a paper without a Windows counterpart; the DMPAPER_ constants start at
    // 1, so it cannot be taken for a standard one.
    AddPaperType(id, 0, name, width, height);
}

void qzPrintPaperDatabase::AddPaperType(qzPaperSize id, int platformId, const qzString& name,
                                        int width, int height) {
    // Nothing is checked for duplicates. A paper added later goes to the end, so a standard paper
    // with the same id, name or size is still found before it.
    Append(name, new qzPrintPaperType(id, platformId, name, width, height));
}

qzPrintPaperType* qzPrintPaperDatabase::FindPaperType(const qzString& name) const {
    // Compares with the stored, untranslated name, whereas ConvertIdToName() returns the
    // translated one.
    return FindFirst(*this, [&](const auto& paper) { return paper.GetName() == name; });
}

qzPrintPaperType* qzPrintPaperDatabase::FindPaperType(qzPaperSize id) const {
    return FindFirst(*this, [&](const auto& paper) { return paper.GetId() == id; });
}

qzPrintPaperType* qzPrintPaperDatabase::FindPaperType(const qzSize& size) const {
    // Both sides must match exactly, in tenths of a millimetre and in this orientation. 2159 by
    // 2794 finds Letter, ahead of Letter Small and Note, but 2794 by 2159 finds none of the
    // standard papers.
    return FindFirst(*this, [&](const auto& paper) { return paper.GetSize() == size; });
}

qzPrintPaperType* qzPrintPaperDatabase::FindPaperTypeByPlatformId(int platformId) const {
    return FindFirst(*this, [&](const auto& paper) { return paper.GetPlatformId() == platformId; });
}

qzPaperSize qzPrintPaperDatabase::ConvertNameToId(const qzString& name) const {
    return IdOf(FindPaperType(name));
}

qzString qzPrintPaperDatabase::ConvertIdToName(qzPaperSize id) const {
    const qzPrintPaperType* paper = FindPaperType(id);
    return paper ? qzTranslate(paper->GetName().c_str()) : "";
}

qzSize qzPrintPaperDatabase::GetSize(qzPaperSize id) const {
    const qzPrintPaperType* paper = FindPaperType(id);
    // An unknown id gives a size of 0 by 0, so check for it before dividing by either side.
    return paper ? paper->GetSize() : qzSize(0, 0);
}

// The reverse of the overload above: from a size in tenths of a millimetre to an id, or
// qzPAPER_NONE if no paper fits exactly.
qzPaperSize qzPrintPaperDatabase::GetSize(const qzSize& size) const {
    return IdOf(FindPaperType(size));
}
