/// \file
/// Where texts go that must reach the user outside the log, such as a command line's usage.
#pragma once

#include <qz/core/defs.h>

class QZ_API qzMessageOutput {
public:
    virtual ~qzMessageOutput() = default;
    virtual void Printf(const char* format, ...) QZ_PRINTF(2, 3) = 0;

    /// The current output; the application creates one on first use. Null without an application.
    static qzMessageOutput* Get();
    /// Returns the previous output, which the caller then owns.
    static qzMessageOutput* Set(qzMessageOutput* output);

    static qzMessageOutput* ms_msgOut;
};

/// Writes the text to standard error as it is.
class QZ_API qzMessageOutputStderr : public qzMessageOutput {
public:
    void Printf(const char* format, ...) override QZ_PRINTF(2, 3);
};

/// Shows the text in a modal message box. Main thread only.
class QZ_API qzMessageOutputMessageBox : public qzMessageOutput {
public:
    void Printf(const char* format, ...) override QZ_PRINTF(2, 3);
};

/// Logs the text as a message, with eight spaces for each tab.
class QZ_API qzMessageOutputLog : public qzMessageOutput {
public:
    void Printf(const char* format, ...) override QZ_PRINTF(2, 3);
};
