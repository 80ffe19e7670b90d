/*
 * Runs one discovery round. It enables broadcast, builds a header-only discovery request, and
 * counts a poll for every watched switch. It empties the discovery list and table before sending,
 * so the answers the dispatcher files start from an empty list. If broadcast cannot be enabled,
 * nothing is cleared; a failed send only shows an error.
 */
#include "protocol/discovery.h"

#include <array>

#include "protocol/message.h"
#include "protocol/polling.h"
#include "protocol/texts.h"

namespace tamblor {

void RunDiscovery(SocketOps& sockets, UiOps& ui, const NetworkSettings& settings, const Endpoints& endpoints,
                  DeviceLists& lists) {
    if (!sockets.allowBroadcast(endpoints.broadcastSocket())) {
        ui.messageBox(text::kSetSockoptError, text::kCaptionError, MessageIcon::Error);
        return;
    }
    // Every switch listening on the configured switch port receives the request.
    const Ipv4Endpoint destination{kBroadcastAddress, settings.switchPort};
    std::array<uint8_t, kHeaderSize> request{};
    BuildRequestHeader(request, kCmdDiscovery, settings.managerId);

    // Watched switches hear the broadcast too: it counts as a poll for them.
    AccountAllPolls(lists.monitor);
    lists.discoveryView.deleteAllRows();
    ClearTable(lists.discovery);

    if (!sockets.sendTo(endpoints.broadcastSocket(), request, destination))
        ui.messageBox(text::kDiscoverySendFail, text::kCaptionError, MessageIcon::Error);
}

}  // namespace tamblor
