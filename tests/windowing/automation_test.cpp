#include <qz/windowing/automation.h>

#include "support/log_capture.h"
#include "windowing/com_object.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

using namespace qz::test;

namespace {

std::string Describe(VARIANT& value) {
    if (value.vt == (VT_ARRAY | VT_VARIANT)) {
        std::string list = "[";
        for (ULONG i = 0; i < value.parray->rgsabound->cElements; ++i)
            list += Describe(static_cast<VARIANT*>(value.parray->pvData)[i]);
        return list + "] ";
    }
    VARIANT text = {};
    if (value.vt == VT_DISPATCH || FAILED(::VariantChangeType(&text, &value, 0, VT_BSTR)))
        return std::to_string(value.vt) + " ";
    const std::string narrow(text.bstrVal, text.bstrVal + ::SysStringLen(text.bstrVal));
    ::VariantClear(&text);
    return std::to_string(value.vt) + ":" + narrow + " ";
}

/// Writes down its calls. The id of a name is its first letter; "Missing" is unknown.
struct Recorder : qz::ComObject<IDispatch> {
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        for (UINT i = 0; i < count; ++i)
            ids[i] = names[i][0];
        return *ids == 'M' ? DISP_E_UNKNOWNNAME : S_OK;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD action, DISPPARAMS* given, VARIANT* result,
                        EXCEPINFO*, UINT*) override {
        calls += static_cast<char>(id) + std::to_string(action) + "( ";
        for (UINT i = 0; i < given->cArgs; ++i) {
            if (i < given->cNamedArgs)
                calls += std::to_string(given->rgdispidNamedArgs[i]) + "=";
            calls += Describe(given->rgvarg[i]);
        }
        if (given->cArgs && given->rgvarg[0].vt == VT_BSTR && given->rgvarg[0].bstrVal)
            lastText = given->rgvarg[0].bstrVal;
        calls += result ? ")" : ")void";
        if (result && answer)
            answer(*result);
        return S_OK;
    }

    ULONG CountReferences() {
        AddRef();
        return Release();
    }

    void StoreIn(VARIANT& value) {
        value.vt = VT_DISPATCH;
        value.pdispVal = qz::WithReference(this);
    }

    std::string calls;
    std::wstring lastText;
    std::function<void(VARIANT&)> answer;
};

class Automation : public testing::Test {
protected:
    ~Automation() override { EXPECT_EQ(server->CountReferences(), 1u); }

    std::string TakeCalls() { return std::exchange(server->calls, ""); }

    Recorder* const server = qz::WithReference(new Recorder);
    qzAutomationObject object{static_cast<IDispatch*>(server)};
    LogCapture log;
};

CLSID DictionaryClass() {
    CLSID id = {};
    ::CLSIDFromProgID(L"Scripting.Dictionary", &id);
    return id;
}

} // namespace

TEST_F(Automation, DrivesADictionary) {
    qzAutomationObject dictionary;
    EXPECT_TRUE(dictionary.CallMethod("Add").IsNull());
    EXPECT_FALSE(dictionary.CreateInstance("No.Such.Class"));
    EXPECT_FALSE(dictionary.GetInstance("Scripting.Dictionary"));
    EXPECT_EQ(log.Text(), "Cannot obtain CLSID from ProgID\nCannot find an active object");

    // The dictionary lives in a DLL, so this process stands in for its server.
    qz::ComPtr<IUnknown> factory;
    ASSERT_EQ(::CoGetClassObject(DictionaryClass(), CLSCTX_INPROC_SERVER, nullptr, IID_IUnknown,
                                 reinterpret_cast<void**>(factory.Receive())),
              S_OK);
    DWORD served = 0;
    ASSERT_EQ(::CoRegisterClassObject(DictionaryClass(), factory, CLSCTX_LOCAL_SERVER,
                                      REGCLS_MULTI_SEPARATE, &served),
              S_OK);
    EXPECT_TRUE(dictionary.CreateInstance("Scripting.Dictionary"));
    ::CoRevokeClassObject(served);
    EXPECT_FALSE(dictionary.CreateInstance("Scripting.Dictionary"));

    dictionary.CallMethod("Add", "one", 1.5);
    EXPECT_TRUE(dictionary.PutProperty("Item", "two", "second"));
    EXPECT_EQ(dictionary.GetProperty("Count"), qzVariant(2));
    EXPECT_EQ(dictionary.GetProperty("Item", "one"), qzVariant(1.5));
    EXPECT_EQ(dictionary.CallMethod("Exists", "three"), qzVariant(false));
    EXPECT_EQ(dictionary.CallMethod("Items")[1], qzVariant("second"));
    qzVariant unused;
    const qzVariant again[] = {"one", 2};
    EXPECT_FALSE(dictionary.Invoke("Add", qzAUTOMATION_CALL, unused, 2, again));

    DWORD running = 0;
    ASSERT_EQ(::RegisterActiveObject(static_cast<IDispatch*>(dictionary.GetDispatchPtr()),
                                     DictionaryClass(), ACTIVEOBJECT_STRONG, &running),
              S_OK);
    qzAutomationObject attached;
    EXPECT_TRUE(attached.GetInstance("Scripting.Dictionary"));
    EXPECT_EQ(attached.GetProperty("Count"), qzVariant(2));
    ::RevokeActiveObject(running, nullptr);
}

TEST_F(Automation, ArgumentsArriveInOlesOrder) {
    object.CallMethod("Call", 1, qzNullVariant, true, "text", 'A');
    EXPECT_EQ(TakeCalls(), "C1( 16:65 8:text 11:-1 3:1 )");
    object.GetProperty("Get", 1, qzVariant(2, "a"), qzVariant(3, "b"));
    EXPECT_EQ(TakeCalls(), "G2( 98=3:3 97=3:2 3:1 )");
    object.PutProperty("Put", qzVariant(1, "a"), qzVariant(2, "b"));
    EXPECT_EQ(TakeCalls(), "P4( -3=3:2 3:1 )void");
    // A put names the value as its argument, which has to be there.
    EXPECT_FALSE(object.PutProperty("Put", 0, nullptr));
    EXPECT_EQ(TakeCalls(), "");

    qzVariant list;
    list.NullList();
    list.Append(object.GetDispatchPtr());
    list.Append(qzStringList("x", "y", nullptr));
    list.Append(qzNullVariant);
    object.CallMethod("Call", list, object.GetDispatchPtr());
    EXPECT_EQ(TakeCalls(), "C1( 9 [9 [8:x 8:y ] 1 ] )");

    list.Append(qzArrayString());
    EXPECT_FALSE(object.PutProperty("Put", list, object.GetDispatchPtr()));
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(Automation, MultibyteTextArrivesWholeOrTheCallFails) {
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "Japanese_Japan.932"));
    server->answer = [](VARIANT& value) {
        value.vt = VT_BSTR;
        value.bstrVal = ::SysAllocString(L"\u3042\u3044");
    };
    EXPECT_EQ(object.GetProperty("Get"), "\x82\xA0\x82\xA2");

    EXPECT_TRUE(object.PutProperty("Put", "\x82\xA0"));
    EXPECT_TRUE(object.PutProperty("Put", ""));
    EXPECT_FALSE(object.PutProperty("Put", "half of a character: \x82"));
    std::setlocale(LC_CTYPE, "C");
}

TEST_F(Automation, WithoutALocaleTextIsInTheAnsiCodePageLikeTheRestOfTheLibrary) {
    if (::GetACP() != 1252)
        GTEST_SKIP() << "the bytes below are those of code page 1252";
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    server->answer = [](VARIANT& value) {
        value.vt = VT_BSTR;
        value.bstrVal = ::SysAllocString(L"it\u2019s 5\u20AC caf\u00E9 \u4E2D\U0001F600.");
    };
    EXPECT_EQ(object.GetProperty("Get"), "it\x92s 5\x80 caf\xE9 ??.");

    EXPECT_TRUE(object.PutProperty("Put", "it\x92s 5\x80 caf\xE9"));
    EXPECT_EQ(server->lastText, L"it\u2019s 5\u20AC caf\u00E9");
}

TEST_F(Automation, NumbersArriveWhateverTheirWidth) {
    const std::pair<VARIANT, qzVariant> answers[] = {
        {[] {
             VARIANT v = {};
             v.vt = VT_R4;
             v.fltVal = 10.5f;
             return v;
         }(),
         qzVariant(10.5)},
        {[] {
             VARIANT v = {};
             v.vt = VT_CY;
             v.cyVal.int64 = 123456;
             return v;
         }(),
         qzVariant(12.3456)},
        {[] {
             VARIANT v = {};
             v.vt = VT_UI1;
             v.bVal = 200;
             return v;
         }(),
         qzVariant(200)},
        {[] {
             VARIANT v = {};
             v.vt = VT_UI2;
             v.uiVal = 65535;
             return v;
         }(),
         qzVariant(65535)},
        {[] {
             VARIANT v = {};
             v.vt = VT_INT;
             v.intVal = -7;
             return v;
         }(),
         qzVariant(-7)},
        {[] {
             VARIANT v = {};
             v.vt = VT_I1;
             v.cVal = 'z';
             return v;
         }(),
         qzVariant('z')},
        {[] {
             VARIANT v = {};
             v.vt = VT_UI4;
             v.ulVal = 4000000000u;
             return v;
         }(),
         qzVariant(4000000000.0)},
        {[] {
             VARIANT v = {};
             v.vt = VT_UINT;
             v.uintVal = 42;
             return v;
         }(),
         qzVariant(42)},
        {[] {
             VARIANT v = {};
             v.vt = VT_I8;
             v.llVal = -5000000000LL;
             return v;
         }(),
         qzVariant(-5000000000.0)},
        {[] {
             VARIANT v = {};
             v.vt = VT_UI8;
             v.ullVal = 65536;
             return v;
         }(),
         qzVariant(65536)},
        {[] {
             VARIANT v = {};
             ::VarDecFromR8(-12.25, &v.decVal);
             v.vt = VT_DECIMAL;
             return v;
         }(),
         qzVariant(-12.25)},
    };
    for (const auto& [answer, expected] : answers) {
        SCOPED_TRACE(answer.vt);
        server->answer = [&answer = answer](VARIANT& value) { value = answer; };
        EXPECT_EQ(object.GetProperty("Get"), expected);
    }
    EXPECT_TRUE(log.IsEmpty()) << log.Text();
}

TEST_F(Automation, PathsLeadThroughObjects) {
    server->answer = [&](VARIANT& result) { server->StoreIn(result); };
    EXPECT_TRUE(object.PutProperty("First.Second.Third", 7));
    EXPECT_EQ(TakeCalls(), "F2( )S2( )T4( -3=3:7 )void");
    EXPECT_FALSE(object.PutProperty("First.Missing.Third", 7));

    qzAutomationObject inner;
    EXPECT_TRUE(object.GetObject(inner, "One") && object.GetObject(inner, "Two"));
    EXPECT_EQ(server->CountReferences(), 2u);
}

TEST_F(Automation, ResultsAreConvertedWholeOrNotAtAll) {
    qzVariant result("stale");
    const auto call = [&] { return object.Invoke("Get", qzAUTOMATION_GET, result, 0, nullptr); };
    EXPECT_TRUE(call());
    EXPECT_EQ(result, "stale");

    server->answer = [](VARIANT& value) {
        value.vt = VT_BSTR;
        value.bstrVal = ::SysAllocString(L"a\u4E2Db\U0001F600c");
    };
    EXPECT_TRUE(call());
    EXPECT_EQ(result, "a?b?c");

    VARTYPE secondType = VT_I2;
    server->answer = [&](VARIANT& value) {
        value.vt = VT_ARRAY | VT_VARIANT;
        value.parray = ::SafeArrayCreateVector(VT_VARIANT, 1, 2);
        auto* elements = static_cast<VARIANT*>(value.parray->pvData);
        server->StoreIn(elements[0]);
        elements[1].vt = secondType;
        elements[1].iVal = -5;
    };
    ASSERT_TRUE(call());
    EXPECT_EQ(result[1], qzVariant(-5));
    EXPECT_EQ(static_cast<IDispatch*>(result[0].GetVoidPtr())->Release(), 1u);
    EXPECT_EQ(object.GetDispatchProperty("List"), nullptr);
    EXPECT_TRUE(log.IsEmpty());

    secondType = VT_BYREF | VT_I2;
    EXPECT_FALSE(call());
    EXPECT_TRUE(result.IsNull());
    EXPECT_EQ(log.Text(), "qzAutomationObject::ConvertOleToVariant: Unknown variant value type\n"
                          "ReleaseVariant: Unknown type");
}
