#pragma once

#ifdef QZ_CHECKED
/// Guarded blocks are slow, so after some thousands only a sample is guarded. This starts the
/// count again; it is called before each test and fuzz case.
extern "C" void RenewGuardHeap();
#else
inline void RenewGuardHeap() {}
#endif
