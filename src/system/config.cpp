#include <qz/system/config.h>

#include <qz/core/app_base.h>
#include <qz/core/log.h>
#include <qz/core/string_array.h>
#include <qz/core/translate.h>
#include <qz/system/environment.h>
#include <qz/system/registry_config.h>

#include "core/fault_report.h"
#include "core/number_text.h"
#include "system/config_support.h"

#include <cstring>
#include <utility>

qzConfigBase* qzConfigBase::ms_pConfig = nullptr;
bool qzConfigBase::ms_bAutoCreate = true;

namespace {

template <typename Value>
bool ReadOrDefault(const qzConfigBase& config, const qzString& key, Value* value,
                   Value defaultValue) {
    if (!value)
        return false;
    if (config.Read(key, value))
        return true;
    if (config.IsRecordingDefaults())
        const_cast<qzConfigBase&>(config).Write(key, defaultValue);
    *value = defaultValue;
    return false;
}

} // namespace

qzString qz::AppNameOrDefault(const qzString& name) {
    return name.IsEmpty() && qzTheApp ? qzTheApp->GetAppName() : name;
}

qzString qz::VendorNameOrDefault(const qzString& name) {
    return name.IsEmpty() && qzTheApp ? qzTheApp->GetVendorName() : name;
}

bool qz::HasLineBreak(const qzString& text) {
    return text.View().find_first_of("\r\n") != std::string_view::npos;
}

bool qz::IsPlainGroupName(const qzString& name) {
    return !name.IsEmpty() && name != "." && name != ".." &&
           name.Find(qzCONFIG_SEPARATOR) == qzNOT_FOUND;
}

void qz::SplitPathFrom(const qzString& current, const qzString& path, qzArrayString& groups) {
    const bool relative = !path.IsEmpty() && path[0] != qzCONFIG_SEPARATOR;
    qzSplitPath(groups, relative ? current + qzCONFIG_SEPARATOR + path : path);
}

void qz::ClimbOneGroup(qzArrayString& groups, const char* path, FaultReport* faults) {
    constexpr char kExtraDots[] = "'%s' has extra '..', ignored.";
    if (!groups.IsEmpty())
        groups.RemoveAt(groups.GetCount() - 1);
    else if (!faults || faults->IsFirst(kExtraDots))
        qzLogWarning(qzTranslate(kExtraDots), path);
}

qzString qz::JoinPath(const qzArrayString& groups) {
    qzString path;
    for (const qzString& group : groups)
        path << qzCONFIG_SEPARATOR << group;
    return path;
}

std::vector<qzString> qz::PathComponents(const char* path) {
    std::vector<qzString> components;
    while (path && *path) {
        const size_t length = std::strcspn(path, "/");
        if (length > 0)
            components.emplace_back(path, path + length);
        path += length + (path[length] != '\0');
    }
    return components;
}

void qz::SplitPath(qzArrayString& parts, const char* path, FaultReport* faults) {
    parts.Empty();
    for (const qzString& component : PathComponents(path)) {
        if (component == "..")
            ClimbOneGroup(parts, path, faults);
        else if (component != ".")
            parts.Add(component);
    }
}

void qzSplitPath(qzArrayString& parts, const char* path) {
    qz::SplitPath(parts, path, nullptr);
}

qzConfigPathChanger::qzConfigPathChanger(const qzConfigBase* config, const qzString& key)
    : m_config(const_cast<qzConfigBase*>(config)), m_name(key.AfterLast(qzCONFIG_SEPARATOR)),
      m_changed(key.Find(qzCONFIG_SEPARATOR) != qzNOT_FOUND) {
    if (!m_changed)
        return;

    m_oldPath = m_config->GetPath();
    if (m_oldPath.Last() != qzCONFIG_SEPARATOR)
        m_oldPath += qzCONFIG_SEPARATOR;

    const qzString path = key.BeforeLast(qzCONFIG_SEPARATOR);
    m_config->SetPath(path.IsEmpty() ? qzString(qzCONFIG_SEPARATOR) : path);
}

qzConfigPathChanger::~qzConfigPathChanger() {
    if (m_changed)
        m_config->SetPath(m_oldPath);
}

qzConfigBase* qzConfigBase::Set(qzConfigBase* config) {
    return std::exchange(ms_pConfig, config);
}

qzConfigBase* qzConfigBase::Get(bool createOnDemand) {
    return createOnDemand ? Create() : ms_pConfig;
}

qzConfigBase* qzConfigBase::Create() {
    if (ms_bAutoCreate && !ms_pConfig)
        ms_pConfig = new qzRegConfig(qz::AppNameOrDefault({}), qz::VendorNameOrDefault({}));
    return ms_pConfig;
}

qzConfigBase::qzConfigBase(const qzString& appName, const qzString& vendorName, const qzString&,
                           const qzString&, long style)
    : m_appName(appName), m_vendorName(vendorName), m_style(style) {}

qzConfigBase::~qzConfigBase() = default;

qzConfigEntryType qzConfigBase::GetEntryType(const qzString& key) const {
    return HasEntry(key) ? ENTRY_STRING : ENTRY_NONE;
}

qzString qzConfigBase::ExpandEnvVars(const qzString& text) const {
    return m_expandEnvVars ? qzExpandEnvVars(text) : text;
}

bool qzConfigBase::Read(const qzString& key, qzString* value) const {
    if (!value || !DoReadString(key, value))
        return false;
    *value = ExpandEnvVars(*value);
    return true;
}

bool qzConfigBase::Read(const qzString& key, long* value) const {
    return value && DoReadLong(key, value);
}

bool qzConfigBase::Read(const qzString& key, int* value) const {
    return value && DoReadInt(key, value);
}

bool qzConfigBase::Read(const qzString& key, double* value) const {
    return value && DoReadDouble(key, value);
}

bool qzConfigBase::Read(const qzString& key, bool* value) const {
    return value && DoReadBool(key, value);
}

bool qzConfigBase::Read(const qzString& key, qzString* value, const qzString& defaultValue) const {
    const bool found = ReadOrDefault(*this, key, value, defaultValue);
    if (value && !found)
        *value = ExpandEnvVars(*value);
    return found;
}

bool qzConfigBase::Read(const qzString& key, long* value, long defaultValue) const {
    return ReadOrDefault(*this, key, value, defaultValue);
}

bool qzConfigBase::Read(const qzString& key, int* value, int defaultValue) const {
    return ReadOrDefault(*this, key, value, defaultValue);
}

bool qzConfigBase::Read(const qzString& key, double* value, double defaultValue) const {
    return ReadOrDefault(*this, key, value, defaultValue);
}

bool qzConfigBase::Read(const qzString& key, bool* value, bool defaultValue) const {
    return ReadOrDefault(*this, key, value, defaultValue);
}

qzString qzConfigBase::Read(const qzString& key, const qzString& defaultValue) const {
    qzString value;
    Read(key, &value, defaultValue);
    return value;
}

bool qzConfigBase::DoReadInt(const qzString& key, int* value) const {
    long number;
    if (!DoReadLong(key, &number))
        return false;
    *value = static_cast<int>(number);
    return true;
}

bool qzConfigBase::DoReadDouble(const qzString& key, double* value) const {
    qzString text;
    double number;
    if (!Read(key, &text) || !qz::ParseReal(text.View(), &number))
        return false;
    *value = number;
    return true;
}

bool qzConfigBase::DoReadBool(const qzString& key, bool* value) const {
    long number;
    if (!DoReadLong(key, &number))
        return false;
    *value = number != 0;
    return true;
}

bool qzConfigBase::DoWriteInt(const qzString& key, int value) {
    return DoWriteLong(key, value);
}

bool qzConfigBase::DoWriteDouble(const qzString& key, double value) {
    return DoWriteString(key, qz::RealText(value));
}

bool qzConfigBase::DoWriteBool(const qzString& key, bool value) {
    return DoWriteLong(key, value ? 1 : 0);
}
