#include <qz/windowing/data_object.h>

#include "support/log_capture.h"
#include "support/ole.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

using namespace qz::test;
using namespace std::string_literals;

namespace {

const std::string kNarrowList = Longs({20, 0, 0, 0, 0});
const std::string kWideList = Longs({20, 0, 0, 0, 1});

qzDataFormat OwnFormat() {
    return qzDataFormat("Test record");
}

} // namespace

TEST(DataObject, FormatsHaveNames) {
    const LogCapture log;
    EXPECT_EQ(OwnFormat().GetId(), "Test record");
    EXPECT_EQ(qzDataFormat(qzDF_TEXT).GetId(), "");
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(qzDataFormat(31).GetId(), "");
    EXPECT_EQ(log.Text(), "The clipboard format '31' doesn't exist.");
}

TEST(DataObject, BlocksHaveTheLayoutsThatOtherProgramsExpect) {
    EXPECT_EQ(TakeBlock(qzTextDataObject("hello"), CF_TEXT), "hello\0"s);

    qzFileDataObject files;
    EXPECT_EQ(TakeBlock(files, CF_HDROP), "");
    files.AddFile("a");
    files.AddFile("bc");
    EXPECT_EQ(TakeBlock(files, CF_HDROP), kNarrowList + "a\0bc\0\0"s);
    EXPECT_EQ(GiveBlock(files, CF_HDROP, kWideList + Words({'x', 'y', 0, 0})), S_OK);
    EXPECT_EQ(TakeBlock(files, CF_HDROP), kNarrowList + "xy\0\0"s);

    qzCustomDataObject record(OwnFormat());
    EXPECT_EQ(GiveBlock(record, OwnFormat(), Longs({7}) + "abcdef"), S_OK);
    EXPECT_EQ(TakeBlock(record, OwnFormat()), Longs({7}) + "abc");

    const qzDataFormat link("UniformResourceLocator");
    qzURLDataObject url;
    url.SetURL("http://a/");
    EXPECT_EQ(TakeBlock(url, CF_TEXT), "http://a/\0"s);
    EXPECT_EQ(GiveBlock(url, link, "http://b/\0rest"s), S_OK);
    EXPECT_EQ(url.GetURL(), "http://b/");
    EXPECT_EQ(TakeBlock(url, link), "http://b/\0"s);
    EXPECT_EQ(GiveBlock(url, CF_TEXT, "plain\0"s), S_OK);
    EXPECT_EQ(url.GetURL(), "plain");
}

TEST(DataObject, MalformedBlocksAreRefused) {
    const std::string dib = Dib(2, 2, 24, BI_RGB, "", std::string(16, 'x'));
    const std::pair<unsigned, std::string> blocks[] = {
        {CF_TEXT, "no end"},
        {OwnFormat(), "ab"},
        {OwnFormat(), Longs({3}) + "abcd"},
        {OwnFormat(), Longs({9}) + "abcd"},
        {CF_HDROP, Longs({20, 0})},
        {CF_HDROP, Longs({200, 0, 0, 0, 0}) + "a\0\0"s},
        {CF_HDROP, kNarrowList + "a\0b"s},
        {CF_HDROP, kWideList + Words({'a', 0}) + '\0'},
        {CF_DIB, dib.substr(0, dib.size() - 1)},
        {CF_DIB, Patched(dib, 4, Longs({0x7FFFFFFF}))},
        {CF_BITMAP, Longs({1, 2})},
        {CF_UNICODETEXT, Words({'a', 0})},
    };
    auto* text = new qzTextDataObject("kept");
    qzDataObjectComposite all;
    all.Add(text);
    all.Add(new qzCustomDataObject(OwnFormat()));
    all.Add(new qzFileDataObject);
    all.Add(new qzBitmapDataObject);
    all.Add(new qzBitmapDataObject2);
    for (const auto& [format, bytes] : blocks)
        EXPECT_TRUE(FAILED(GiveBlock(all, format, bytes))) << testing::PrintToString(bytes);
    EXPECT_EQ(text->GetText(), "kept");
    EXPECT_EQ(GiveBlock(all, CF_BITMAP, dib), S_OK);
}

TEST(DataObject, DibsOfEveryLayoutBecomeTheSamePicture) {
    const std::string masks = Longs({0xF800, 0x7E0, 0x1F});
    const std::string dibs[] = {
        Dib(2, 2, 8, BI_RGB, FourColours(), Bytes({0, 1, 0, 0, 2, 3, 0, 0})),
        Dib(2, -2, 8, BI_RGB, FourColours(), Bytes({2, 3, 0, 0, 0, 1, 0, 0}), 108),
        Dib(2, 2, 16, BI_BITFIELDS, masks, Words({0, 0xFFFF, 0xF800, 0x7E0})),
        TakeBlock(qzBitmapDataObject(Picture("RG/KW")), CF_DIB),
    };
    for (const std::string& dib : dibs) {
        const qzBitmap bitmap =
            qzConvertDIBToBitmap(reinterpret_cast<const BITMAPINFO*>(dib.data()));
        EXPECT_EQ(bitmap.GetHeight(), 2);
        EXPECT_EQ(Letters(bitmap.ConvertToImage()), "RG/KW");
    }
    EXPECT_EQ(qzConvertBitmapToDIB(nullptr, qzBitmap(9, 3, 1)), 40u + 2 * 4 + 3 * 4);
    EXPECT_EQ(qzConvertBitmapToDIB(nullptr, qzBitmap()), 0u);
}

TEST(DataObject, EveryBitmapHandleHasOneOwner) {
    const qzBitmapDataObject2 source(Picture("RG"));
    FORMATETC request = Request(CF_BITMAP, TYMED_ENHMF);
    EXPECT_EQ(source.GetInterface()->QueryGetData(&request), DV_E_TYMED);
    request.tymed = TYMED_GDI;
    STGMEDIUM medium = {};
    ASSERT_EQ(source.GetInterface()->GetData(&request, &medium), S_OK);
    const HBITMAP handle = medium.hBitmap;
    EXPECT_NE(handle, source.GetBitmap().GetHBITMAP());

    EXPECT_TRUE(FAILED(qzTextDataObject().GetInterface()->SetData(&request, &medium, TRUE)));
    EXPECT_TRUE(
        FAILED(qzDataObjectSimple(CF_BITMAP).GetInterface()->SetData(&request, &medium, TRUE)));
    EXPECT_EQ(qzBitmapDataObject2().GetInterface()->SetData(&request, &medium, FALSE), S_OK);
    ASSERT_EQ(medium.hBitmap, handle);

    qzBitmapDataObject2 target;
    EXPECT_EQ(target.GetInterface()->SetData(&request, &medium, TRUE), S_OK);
    EXPECT_EQ(Letters(target.GetBitmap().ConvertToImage()), "RG");
    EXPECT_GT(target.GetBitmap().GetDepth(), 1);

    // A handle of another kind is refused and stays with the caller.
    STGMEDIUM brush = {TYMED_GDI, {}, nullptr};
    brush.hBitmap = reinterpret_cast<HBITMAP>(::CreateSolidBrush(RGB(1, 2, 3)));
    qzBitmapDataObject2 refusing;
    EXPECT_TRUE(FAILED(refusing.GetInterface()->SetData(&request, &brush, TRUE)));
    EXPECT_FALSE(refusing.GetBitmap().Ok());
    EXPECT_EQ(::GetObjectType(brush.hBitmap), DWORD{OBJ_BRUSH});
    ::ReleaseStgMedium(&brush);
}

TEST(DataObject, GetDataHereStaysWithinTheCallersMedium) {
    const qzTextDataObject text("too long");
    const qz::UniqueGlobal block(MakeBlock("12345678"));
    FORMATETC request = Request(CF_TEXT);
    STGMEDIUM medium = {TYMED_HGLOBAL, {}, nullptr};
    medium.hGlobal = block;
    EXPECT_EQ(text.GetInterface()->GetDataHere(&request, &medium), STG_E_MEDIUMFULL);
    medium.tymed = TYMED_GDI;
    EXPECT_EQ(text.GetInterface()->GetDataHere(&request, &medium), DV_E_FORMATETC);
    EXPECT_EQ(BlockBytes(block), "12345678");
}

TEST(DataObject, TheEnumeratorKeepsTheContract) {
    qzDataObjectComposite all;
    EXPECT_EQ(all.GetPreferredFormat(), qzFormatInvalid);
    all.Add(new qzTextDataObject);
    all.Add(new qzBitmapDataObject2, true);
    all.Add(new qzFileDataObject);
    EXPECT_EQ(all.GetPreferredFormat(), qzDF_BITMAP);

    qz::ComPtr<IEnumFORMATETC> formats, clone;
    ASSERT_EQ(all.GetInterface()->EnumFormatEtc(DATADIR_GET, formats.Receive()), S_OK);
    FORMATETC found[3];
    ULONG count = 0;
    EXPECT_EQ(formats->Next(2, found, &count), S_OK);
    EXPECT_EQ(found[0].tymed, DWORD{TYMED_HGLOBAL});
    EXPECT_EQ(found[1].tymed, DWORD{TYMED_GDI});
    formats->Clone(clone.Receive());
    EXPECT_EQ(formats->Skip(1), S_OK);
    EXPECT_EQ(formats->Skip(1), S_FALSE);
    EXPECT_EQ(clone->Next(3, found, &count), S_FALSE);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(found[0].cfFormat, CF_HDROP);
}

TEST(DataObject, AnInterfaceThatOutlivesItsObjectFailsCleanly) {
    const qz::ComPtr<IDataObject> orphan(qz::WithReference(qzTextDataObject("x").GetInterface()));
    FORMATETC request = Request(CF_TEXT);
    STGMEDIUM medium = {};
    qz::ComPtr<IEnumFORMATETC> formats;
    EXPECT_TRUE(FAILED(orphan->GetData(&request, &medium)));
    EXPECT_TRUE(FAILED(orphan->SetData(&request, &medium, FALSE)));
    EXPECT_TRUE(FAILED(orphan->EnumFormatEtc(DATADIR_GET, formats.Receive())));
}
