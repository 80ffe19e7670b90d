/*
 * Builds the per-run objects and wires them together: the endpoints hand each received socket to
 * the dispatcher, and the dispatcher hands trap bodies to trapReceiver. The other methods prepare
 * the lists, open and close the endpoints, load the settings and run discovery on the shared
 * settings and tables.
 */
#include "app/program.h"

#include "app/device_rows.h"
#include "protocol/discovery.h"
#include "protocol/settings_file.h"

namespace tamblor {

Program::Program(SocketOps& sockets_, UiOps& ui_, Scheduler& scheduler_)
    : sockets(sockets_), ui(ui_), scheduler(scheduler_),
      endpoints(sockets_, ui_, [this](SocketHandle socket) { dispatcher.dispatchDatagram(socket); }),
      dispatcher(sockets_, ui_, settings, endpoints, *lists, pending) {
    dispatcher.setTrapHandler(
        [this](std::span<const uint8_t> body, size_t length) { trapReceiver.handleTrap(body, length); });
}

void Program::prepareLists() {
    InsertDiscoveryColumns(lists->discoveryView);
    InsertMonitorColumns(lists->monitorView);
    ClearTable(lists->discovery);
    ClearTable(lists->monitor);
}

void Program::openEndpoints() {
    endpoints.openBroadcast(settings.basePort);
    endpoints.openUnicast(settings.unicastPort);
    endpointsOpen_ = true;
}

void Program::closeEndpoints() {
    // endpointsOpen_ makes a second call, or a call before openEndpoints, do nothing.
    if (!endpointsOpen_) return;
    endpoints.closeAll();
    endpointsOpen_ = false;
}

bool Program::loadSettings() { return LoadSettingsFile(settingsDirectory, ui, settings) == 0; }

void Program::discover() { RunDiscovery(sockets, ui, settings, endpoints, *lists); }

}  // namespace tamblor
