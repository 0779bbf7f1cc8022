/// \file
/// Small services: ids, numbers as text, names, the machine, and values in .ini files.
/// Those that keep a result or a cache of their own are for the main thread.
#pragma once

#include <qz/core/long_long.h>
#include <qz/core/string.h>

// Ids for windows and commands

/// Counts up from 100.
QZ_API long qzNewId();
/// The id that qzNewId() will give next.
QZ_API long qzGetCurrentId();
/// Makes sure that qzNewId() gives only greater ids.
QZ_API void qzRegisterId(long id);

// Numbers as text

/// These four leave `number` alone when the text is null or empty.
QZ_API void StringToFloat(const char* text, float* number);
QZ_API void StringToDouble(const char* text, double* number);
QZ_API void StringToInt(const char* text, int* number);
QZ_API void StringToLong(const char* text, long* number);

/// The results of these four are valid until the same function is called again.
QZ_API const char* FloatToString(float number, const char* format = "%.2f");
QZ_API const char* DoubleToString(double number, const char* format = "%.2f");
QZ_API const char* IntToString(int number);
QZ_API const char* LongToString(long number);

/// The byte that the first two hexadecimal digits stand for. They are not checked.
QZ_API int qzHexToDec(const qzString& digits);
/// The low byte of `value` as two upper-case digits; `buffer` takes three characters.
QZ_API void qzDecToHex(int value, char* buffer);
QZ_API qzString qzDecToHex(int value);

/// The local time in the form "Wed Jan 02 02:03:55 1980".
QZ_API qzString qzNow();

// Names. A buffer is always terminated; a string is empty on failure.

/// The computer's name.
QZ_API bool qzGetHostName(char* buffer, int size);
QZ_API qzString qzGetHostName();
/// The host name with its domain, which may take a name look-up; else the computer's name.
QZ_API bool qzGetFullHostName(char* buffer, int size);
QZ_API qzString qzGetFullHostName();
/// The login name.
QZ_API bool qzGetUserId(char* buffer, int size);
QZ_API qzString qzGetUserId();
/// The entry UserName of the section Quazelkit in WIN.INI, else the login name.
QZ_API bool qzGetUserName(char* buffer, int size);
QZ_API qzString qzGetUserName();
/// The login name at the full host name.
QZ_API bool qzGetEmailAddress(char* buffer, int size);
QZ_API qzString qzGetEmailAddress();

/// The environment variable QZPREFIX; valid until the next call.
QZ_API const char* qzGetInstallPrefix();
/// The library's folder of data files below the installation prefix.
QZ_API qzString qzGetDataDir();

// The machine

/// The size of the disk that holds `path`, and how much of it is free for this user.
QZ_API bool qzGetDiskSpace(const qzString& path, qzLongLongNative* total = nullptr,
                           qzLongLongNative* free = nullptr);
/// Always one mebibyte.
QZ_API long qzGetFreeMemory();
QZ_API unsigned long qzGetProcessId();

enum qzOperatingSystem { qzOS_WINDOWS = 15, qzOS_WINDOWS_NT = 18, qzOS_WIN32S, qzOS_WINDOWS_95 };

/// A qzOperatingSystem. The numbers are stored only when they are known.
QZ_API int qzGetOsVersion(int* major = nullptr, int* minor = nullptr);
/// Such as "Windows NT 5.1 (build 2600, Service Pack 2)".
QZ_API qzString qzGetOsDescription();

enum qzShutdownFlags : int { qzSHUTDOWN_POWEROFF, qzSHUTDOWN_REBOOT };

/// Forces all programs to close and restarts Windows, whichever flag is given.
QZ_API bool qzShutdown(qzShutdownFlags flags);

QZ_API void qzBell();
/// Blocks the thread. The unit is milliseconds, despite the name.
QZ_API void qzUsleep(unsigned long milliseconds);
/// Has no effect on Windows, where a held key always repeats without key-up events.
QZ_API bool qzSetDetectableAutoRepeat(bool detectable);

// Values in .ini files; an empty file name means WIN.INI

/// False, with nothing written, when a text holds a line break or the entry an equals sign or a
/// leading bracket: written as it stands, it would start a section or an entry of its own. False
/// too for a text longer than qzIniConfig::kLongestText bytes, which Windows cannot keep whole.
QZ_API bool qzWriteResource(const qzString& section, const qzString& entry, const qzString& value,
                            const qzString& file = qzEmptyString);
/// Keeps four decimals.
QZ_API bool qzWriteResource(const qzString& section, const qzString& entry, float value,
                            const qzString& file = qzEmptyString);
QZ_API bool qzWriteResource(const qzString& section, const qzString& entry, long value,
                            const qzString& file = qzEmptyString);
QZ_API bool qzWriteResource(const qzString& section, const qzString& entry, int value,
                            const qzString& file = qzEmptyString);

/// False, with `value` untouched, for an entry that is missing or empty, or whose section or name
/// is longer than qzIniConfig::kLongestText bytes. `*value` is null or comes from new[]: it is
/// released and replaced by a text that the caller releases with delete[].
QZ_API bool qzGetResource(const qzString& section, const qzString& entry, char** value,
                          const qzString& file = qzEmptyString);
QZ_API bool qzGetResource(const qzString& section, const qzString& entry, float* value,
                          const qzString& file = qzEmptyString);
QZ_API bool qzGetResource(const qzString& section, const qzString& entry, long* value,
                          const qzString& file = qzEmptyString);
QZ_API bool qzGetResource(const qzString& section, const qzString& entry, int* value,
                          const qzString& file = qzEmptyString);
