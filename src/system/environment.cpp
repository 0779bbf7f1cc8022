#include <qz/system/environment.h>

#include <qz/streams/file_functions.h>

#include "core/system_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

/// Empty when the variable is not set.
qzString Variable(const char* name) {
    qzString value;
    qzGetEnv(name, &value);
    return value;
}

bool IsReferenceSign(char c) {
    return c == '$' || c == '%';
}

bool IsNameCharacter(char c) {
    return c == '_' || std::isalnum(static_cast<unsigned char>(c));
}

/// Appends the expansion of the reference at the start of `text` and returns the length of that
/// reference.
size_t ExpandReference(std::string_view text, qzString& result) {
    const std::string_view opening = text.substr(0, 2);
    const char bracket = opening == "$(" ? ')' : opening == "${" ? '}' : '\0';
    const char closing = text.front() == '%' ? '%' : bracket;

    const size_t start = bracket ? 2 : 1;
    size_t end = std::find_if_not(text.begin() + start, text.end(), IsNameCharacter) - text.begin();
    // Windows names hold other characters too, as in %ProgramFiles(x86)%, and its own expansion
    // takes all up to the closing sign. A blank still ends the name, as in "50% off 10%".
    if (closing == '%' && end < text.size() && text[end] != '%') {
        const size_t close = text.find('%', end);
        const std::string_view name = text.substr(start, close - start);
        if (close != std::string_view::npos && name.find_first_of(" \t=") == name.npos) {
            qzString value(text.substr(0, close + 1));
            qzGetEnv(qzString(name), &value);
            result += value;
            return close + 1;
        }
    }
    const qzString name(text.substr(start, end - start));
    if (closing && end < text.size() && text[end] == closing)
        ++end;

    qzString value(text.substr(0, end));
    qzGetEnv(name, &value);
    result += value;
    return end;
}

qzString ProgramDirectory() {
    char path[MAX_PATH + 1] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    qzString dir;
    qzSplitPath(path, &dir, nullptr, nullptr);
    return dir;
}

} // namespace

bool qzGetEnv(const qzString& name, qzString* value) {
    if (name.IsEmpty() || ::GetEnvironmentVariableA(name, nullptr, 0) == 0)
        return false;
    const auto query = [&](char* text, DWORD size) {
        return ::GetEnvironmentVariableA(name, text, size);
    };
    if (value)
        *value = qz::QuerySystemText(query).value_or(qzString());
    return true;
}

bool qzSetEnv(const qzString& name, const char* value) {
    if (name.IsEmpty() || name.find('=', 1) != qzString::npos)
        return false;

    // The C run time has a copy of its own, in which an empty value means "not set".
    const qzString text(value);
    _putenv(name + '=' + text);
    if (value)
        return ::SetEnvironmentVariableA(name, text);
    ::SetEnvironmentVariableA(name, nullptr);
    return !qzGetEnv(name, nullptr);
}

qzString qzExpandEnvVars(const qzString& text) {
    qzString result;
    result.Alloc(text.Length());
    for (std::string_view rest = text.View(); !rest.empty();) {
        if (IsReferenceSign(rest.front())) {
            rest.remove_prefix(ExpandReference(rest, result));
            continue;
        }
        if (rest.size() > 1 && rest.front() == '\\' && IsReferenceSign(rest[1]))
            rest.remove_prefix(1);
        result += rest.front();
        rest.remove_prefix(1);
    }
    return result;
}

qzString qzGetHomeDir() {
    qzString home;
    // A home path of one backslash is what Windows gives a user who has no home directory.
    if (!qzGetEnv("HOME", &home) && Variable("HOMEPATH") != "\\")
        home = Variable("HOMEDRIVE") + Variable("HOMEPATH");
    if (home.IsEmpty())
        home = Variable("USERPROFILE");
    return home.IsEmpty() ? ProgramDirectory() : home;
}

const char* qzGetHomeDir(qzString* dir) {
    if (!dir)
        return nullptr;
    *dir = qzGetHomeDir();
    return dir->c_str();
}

const char* qzGetUserHome(const qzString&) {
    static qzString home;
    return qzGetHomeDir(&home);
}
