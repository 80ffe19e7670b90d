#pragma once
#include "platform/socket_ops.h"
#include "platform/ui_ops.h"
#include "protocol/device_tables.h"
#include "protocol/endpoints.h"

namespace tamblor {

// The Discovery button: empties the discovery list and broadcasts one
// discovery request; the answers are filed by the dispatcher as they come.
void RunDiscovery(SocketOps& sockets, UiOps& ui, const NetworkSettings& settings, const Endpoints& endpoints,
                  DeviceLists& lists);

}  // namespace tamblor
