#pragma once
// Everything one run of the program owns: tables, endpoint state, pending
// operations and the settings. Tests build a fresh one per case.
#include <memory>

#include "platform/scheduler.h"
#include "platform/socket_ops.h"
#include "platform/ui_ops.h"
#include "protocol/device_tables.h"
#include "protocol/dispatcher.h"
#include "protocol/endpoints.h"
#include "protocol/pending.h"

namespace tamblor {

class Program {
public:
    Program(SocketOps& sockets, UiOps& ui, Scheduler& scheduler);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Columns of both lists and empty tables, as after start-up.
    void prepareLists();
    // Opens the broadcast endpoint, then the unicast one, on the loaded ports.
    void openEndpoints();
    // Closes both endpoints once; safe to call again.
    void closeEndpoints();
    // The Discovery button.
    void discover();

    SocketOps& sockets;
    UiOps& ui;
    Scheduler& scheduler;

    NetworkSettings settings;
    PendingOperations pending;
    // Large (two tables of 256 records): kept off the stack.
    std::unique_ptr<DeviceLists> lists = std::make_unique<DeviceLists>();
    Endpoints endpoints;
    Dispatcher dispatcher;

private:
    bool endpointsOpen_ = false;
};

}  // namespace tamblor
