/// \file
/// Lets a program notice that another copy of it is running.
#pragma once

#include <memory>

#include <qz/core/string.h>

class qzSingleInstanceCheckerImpl;

/// Claims a name for as long as the object lives.
class QZ_API qzSingleInstanceChecker {
public:
    qzSingleInstanceChecker();
    qzSingleInstanceChecker(const qzSingleInstanceChecker&) = delete;
    qzSingleInstanceChecker& operator=(const qzSingleInstanceChecker&) = delete;
    ~qzSingleInstanceChecker();

    /// Claims the name, that of a Windows mutex, and gives up any earlier one. `path` is unused.
    bool Create(const qzString& name, const qzString& path = qzEmptyString);

    /// Whether somebody held the name when Create() was called.
    bool IsAnotherRunning() const;

private:
    std::unique_ptr<qzSingleInstanceCheckerImpl> m_impl;
};
