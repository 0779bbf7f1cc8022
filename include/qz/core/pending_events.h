/// \file
/// The list through which the application finds the handlers that have events queued.
#pragma once

#include <qz/core/critical_section.h>
#include <qz/core/list.h>

/// One node for each qzEvtHandler::AddPendingEvent(). Null before the first and after clean-up.
extern QZ_API qzList* qzPendingEventHandlers;
/// Guards the list. Null while the library is not initialised; only one thread may post then.
extern QZ_API qzCriticalSection* qzPendingEventHandlersLock;
