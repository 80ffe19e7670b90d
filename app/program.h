#pragma once
// Everything one run of the program owns: tables, endpoint state, pending
// operations and the settings. Tests build a fresh one per case.
#include <memory>
#include <string>

#include "platform/scheduler.h"
#include "platform/socket_ops.h"
#include "platform/ui_ops.h"
#include "protocol/device_tables.h"
#include "protocol/dispatcher.h"
#include "protocol/endpoints.h"
#include "protocol/pending.h"
#include "protocol/polling.h"
#include "protocol/traps.h"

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
    // Loads cfg/define.ecf from `settingsDirectory`; false when refused.
    bool loadSettings();

    SocketOps& sockets;
    UiOps& ui;
    Scheduler& scheduler;

    // The folder of define.ecf, monitor.cfg and syslog.log.
    std::string settingsDirectory;
    NetworkSettings settings;
    PendingOperations pending;
    // Seconds between poll cycles, chosen from the menu.
    int32_t refreshSeconds = 15;

    // The switch the last device action accepted: table 0 discovery, 1
    // monitor; the row counts noted by Configuration setting and Add item.
    int32_t selectedList = 0;
    int32_t selectedIndex = 0;
    int32_t discoveryRowCount = 0;
    int32_t monitorRowCount = 0;
    // Large (two tables of 256 records): kept off the stack.
    std::unique_ptr<DeviceLists> lists = std::make_unique<DeviceLists>();
    // Large as well (450000 bytes).
    std::unique_ptr<TrapTable> traps = std::make_unique<TrapTable>();
    // The trap window's sort direction, kept from one opening to the next.
    bool trapSortAscending = true;
    Endpoints endpoints;
    Dispatcher dispatcher;
    EventLog eventLog{settingsDirectory, ui};
    // Polling and liveness; started by the main window after the endpoints.
    StatusPoller poller{sockets, ui, scheduler, settings, endpoints, *lists, refreshSeconds, eventLog};
    // Every trap the dispatcher accepts ends here.
    TrapReceiver trapReceiver{*lists, *traps, eventLog, scheduler};

private:
    bool endpointsOpen_ = false;
};

}  // namespace tamblor
