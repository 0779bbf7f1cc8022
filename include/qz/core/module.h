/// \file
/// Services that start and stop with the application.
#pragma once

#include <qz/core/list.h>

class qzModule;
using qzModuleList = qzTypedList<qzModule>;

/// Derive from this and give the class a record with QZ_DYNAMIC_CLASS: one instance is then made
/// and started before the application's OnInit(), and stopped after its OnExit(). The order of
/// the modules follows from the hash of their class names, so none may count on another.
class QZ_API qzModule : public qzObject {
    QZ_CLASS(qzModule)

public:
    /// Returning false stops the application from starting.
    virtual bool OnInit() = 0;
    virtual void OnExit() = 0;

    /// The module is deleted by CleanUpModules() unless it is unregistered first.
    static void RegisterModule(qzModule* module);
    /// Hands the module back to the caller without stopping it.
    static void UnregisterModule(qzModule* module);

    /// Registers an instance of every module class. The class records must have been indexed.
    static void RegisterModules();
    /// Starts the modules in order. If one fails, those before it are stopped in reverse order.
    static bool InitializeModules();
    /// Stops the modules in the order in which they were started, then deletes them. A module
    /// registered after the start was never started, and gets no OnExit().
    static void CleanUpModules();

private:
    friend class qzPluginLibrary;

    enum class State { Registered, Running, Stopped };

    static qzModule* RegisterInstanceOf(const qzClassInfo& info);
    static bool StartAll(const qzModuleList& modules);
    static bool IsRegistered(const qzModule* module);
    bool Start();
    void Stop();

    static qzModuleList m_modules;

    State m_state = State::Registered;
};
