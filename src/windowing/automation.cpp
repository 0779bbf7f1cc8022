#include <qz/windowing/automation.h>

#include <qz/core/log.h>

#include "windowing/ole_variant.h"

#include <algorithm>
#include <vector>

namespace {

using Arguments = std::vector<const qzVariant*>;

void FreeString(BSTR text) {
    ::SysFreeString(text);
}

using UniqueString = qz::Unique<BSTR, FreeString>;

/// VARIANTs that begin cleared and are released with their owner.
struct OleValues {
    explicit OleValues(size_t count) : values(count) {}
    OleValues(const OleValues&) = delete;
    OleValues& operator=(const OleValues&) = delete;
    ~OleValues() {
        for (VARIANT& value : values)
            qz::ReleaseVariant(value);
    }

    std::vector<VARIANT> values;
};

Arguments WithoutNulls(Arguments arguments) {
    const auto isNull = [](const qzVariant* argument) { return argument->IsNull(); };
    arguments.erase(std::remove_if(arguments.begin(), arguments.end(), isNull), arguments.end());
    return arguments;
}

template <typename T>
int CountOf(const std::vector<T>& items) {
    return static_cast<int>(items.size());
}

/// The id of the member, then those of the named arguments. Empty if a name is unknown.
std::vector<DISPID> LookUpIds(IDispatch& object, const qzString& member,
                              const Arguments& arguments) {
    std::vector<UniqueString> owners;
    owners.emplace_back(qz::BasicString(member).MakeBSTR());
    for (const qzVariant* argument : arguments)
        if (!argument->GetName().IsEmpty())
            owners.emplace_back(qz::BasicString(argument->GetName()).MakeBSTR());

    std::vector<BSTR> names(owners.begin(), owners.end());
    std::vector<DISPID> ids(names.size());
    if (std::count(names.begin(), names.end(), nullptr) != 0 ||
        FAILED(object.GetIDsOfNames(IID_NULL, names.data(), CountOf(names), LOCALE_SYSTEM_DEFAULT,
                                    ids.data())))
        ids.clear();
    return ids;
}

/// The arguments stand in OLE's order, the last first.
bool InvokeMember(IDispatch& object, const qzString& member, int action, qzVariant& result,
                  const Arguments& arguments) {
    std::vector<DISPID> ids = LookUpIds(object, member, arguments);
    if (ids.empty())
        return false;
    const bool isPut = action & (qzAUTOMATION_PUT | qzAUTOMATION_PUT_REFERENCE);
    if (isPut && arguments.empty())
        return false;
    if (isPut)
        ids = {ids[0], DISPID_PROPERTYPUT};

    OleValues passed(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i)
        if (!qz::ConvertVariantToOle(*arguments[i], passed.values[i]))
            return false;

    DISPPARAMS parameters = {passed.values.data(), ids.data() + 1,
                             static_cast<UINT>(arguments.size()),
                             static_cast<UINT>(ids.size() - 1)};
    OleValues returned(1);
    EXCEPINFO exception = {};
    UINT badArgument = 0;
    const HRESULT outcome = object.Invoke(
        ids[0], IID_NULL, LOCALE_SYSTEM_DEFAULT, static_cast<WORD>(action), &parameters,
        isPut ? nullptr : returned.values.data(), &exception, &badArgument);
    for (const BSTR text :
         {exception.bstrSource, exception.bstrDescription, exception.bstrHelpFile})
        FreeString(text);
    return SUCCEEDED(outcome) && qz::ConvertOleToVariant(returned.values[0], result);
}

void* TakeObject(const qzVariant& value) {
    if (!value.IsType("void*"))
        qz::ReleaseObjects(value);
    return value.GetVoidPtr();
}

bool Attach(qzAutomationObject& object, void* dispatch) {
    if (dispatch)
        object.SetDispatchPtr(dispatch);
    return dispatch != nullptr;
}

bool Check(HRESULT result, const char* warning) {
    if (FAILED(result))
        qzLogWarning("%s", warning);
    return SUCCEEDED(result);
}

bool FindClass(const qzString& progId, CLSID& id) {
    return Check(::CLSIDFromProgID(qz::BasicString(progId).Get(), &id),
                 "Cannot obtain CLSID from ProgID");
}

} // namespace

qzAutomationObject::~qzAutomationObject() {
    SetDispatchPtr(nullptr);
}

void qzAutomationObject::SetDispatchPtr(void* dispatch) {
    if (void* old = std::exchange(m_dispatch, dispatch))
        static_cast<IDispatch*>(old)->Release();
}

bool qzAutomationObject::GetInstance(const qzString& progId) {
    CLSID id;
    qz::ComPtr<IUnknown> running;
    return !m_dispatch && FindClass(progId, id) &&
           Check(::GetActiveObject(id, nullptr, running.Receive()),
                 "Cannot find an active object") &&
           Check(running->QueryInterface(IID_IDispatch, &m_dispatch),
                 "Cannot find IDispatch interface");
}

bool qzAutomationObject::CreateInstance(const qzString& progId) {
    CLSID id;
    return !m_dispatch && FindClass(progId, id) &&
           Check(::CoCreateInstance(id, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &m_dispatch),
                 "Cannot start an instance of this class.");
}

bool qzAutomationObject::Invoke(const qzString& member, int action, qzVariant& retValue, int noArgs,
                                const qzVariant args[], const qzVariant* const ptrArgs[]) const {
    if (!m_dispatch || (noArgs > 0 && !args && !ptrArgs))
        return false;

    if (member.Find('.') != qzNOT_FOUND) {
        qzAutomationObject inner;
        return GetObject(inner, member.BeforeFirst('.')) &&
               inner.Invoke(member.AfterFirst('.'), action, retValue, noArgs, args, ptrArgs);
    }

    Arguments reversed;
    for (int i = noArgs - 1; i >= 0; --i)
        reversed.push_back(args ? &args[i] : ptrArgs[i]);
    return InvokeMember(*static_cast<IDispatch*>(m_dispatch), member, action, retValue, reversed);
}

qzVariant qzAutomationObject::Evaluate(const qzString& member, int action, int noArgs,
                                       const qzVariant args[],
                                       const qzVariant* const ptrArgs[]) const {
    qzVariant result;
    Invoke(member, action, result, noArgs, args, ptrArgs);
    return result;
}

qzVariant qzAutomationObject::CallMethod(const qzString& member, int noArgs,
                                         const qzVariant args[]) const {
    return Evaluate(member, qzAUTOMATION_CALL, noArgs, args, nullptr);
}

qzVariant qzAutomationObject::CallMethodArray(const qzString& member, int noArgs,
                                              const qzVariant* const args[]) const {
    return Evaluate(member, qzAUTOMATION_CALL, noArgs, nullptr, args);
}

qzVariant qzAutomationObject::CallMethod(const qzString& member, const qzVariant& a1,
                                         const qzVariant& a2, const qzVariant& a3,
                                         const qzVariant& a4, const qzVariant& a5,
                                         const qzVariant& a6) const {
    const Arguments given = WithoutNulls({&a1, &a2, &a3, &a4, &a5, &a6});
    return CallMethodArray(member, CountOf(given), given.data());
}

qzVariant qzAutomationObject::GetProperty(const qzString& property, int noArgs,
                                          const qzVariant args[]) const {
    return Evaluate(property, qzAUTOMATION_GET, noArgs, args, nullptr);
}

qzVariant qzAutomationObject::GetPropertyArray(const qzString& property, int noArgs,
                                               const qzVariant* const args[]) const {
    return Evaluate(property, qzAUTOMATION_GET, noArgs, nullptr, args);
}

qzVariant qzAutomationObject::GetProperty(const qzString& property, const qzVariant& a1,
                                          const qzVariant& a2, const qzVariant& a3,
                                          const qzVariant& a4, const qzVariant& a5,
                                          const qzVariant& a6) const {
    const Arguments given = WithoutNulls({&a1, &a2, &a3, &a4, &a5, &a6});
    return GetPropertyArray(property, CountOf(given), given.data());
}

bool qzAutomationObject::PutProperty(const qzString& property, int noArgs, const qzVariant args[]) {
    qzVariant unused;
    return Invoke(property, qzAUTOMATION_PUT, unused, noArgs, args);
}

bool qzAutomationObject::PutPropertyArray(const qzString& property, int noArgs,
                                          const qzVariant* const args[]) {
    qzVariant unused;
    return Invoke(property, qzAUTOMATION_PUT, unused, noArgs, nullptr, args);
}

bool qzAutomationObject::PutProperty(const qzString& property, const qzVariant& a1,
                                     const qzVariant& a2, const qzVariant& a3, const qzVariant& a4,
                                     const qzVariant& a5, const qzVariant& a6) {
    const Arguments given = WithoutNulls({&a1, &a2, &a3, &a4, &a5, &a6});
    return PutPropertyArray(property, CountOf(given), given.data());
}

void* qzAutomationObject::GetDispatchProperty(const qzString& property, int noArgs,
                                              const qzVariant args[]) const {
    return TakeObject(GetProperty(property, noArgs, args));
}

void* qzAutomationObject::GetDispatchProperty(const qzString& property, int noArgs,
                                              const qzVariant* const args[]) const {
    return TakeObject(GetPropertyArray(property, noArgs, args));
}

bool qzAutomationObject::GetObject(qzAutomationObject& object, const qzString& property, int noArgs,
                                   const qzVariant args[]) const {
    return Attach(object, GetDispatchProperty(property, noArgs, args));
}

bool qzAutomationObject::GetObject(qzAutomationObject& object, const qzString& property, int noArgs,
                                   const qzVariant* const args[]) const {
    return Attach(object, GetDispatchProperty(property, noArgs, args));
}
