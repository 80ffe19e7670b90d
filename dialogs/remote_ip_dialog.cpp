/*
 * Checks the address typed in the Remote IP dialog and, when it is legal, turns it into a fresh
 * monitor record.
 */
#include "dialogs/remote_ip_dialog.h"

#include "app/texts.h"
#include "protocol/message.h"
#include "resources/resource_ids.h"

namespace tamblor {

bool IsLegalAddress(uint32_t v) {
    if (v == 0) return false;
    const auto illegalHost = [](uint32_t host, uint32_t allOnes) { return host == 0 || host == allOnes; };
    if ((v >> 31) == 0) {  // class A
        const uint32_t network = v >> 24;
        return network != 0 && network != 127 && !illegalHost(v & 0x00FFFFFF, 0x00FFFFFF);
    }
    if ((v >> 30) == 0b10) {  // class B
        return ((v >> 16) & 0x3FFF) != 0 && !illegalHost(v & 0xFFFF, 0xFFFF);
    }
    if ((v >> 29) == 0b110) {  // class C
        return ((v >> 8) & 0x1FFFFF) != 0 && !illegalHost(v & 0xFF, 0xFF);
    }
    return false;  // classes D and E
}

void RemoteIpDialog::command(int id) {
    if (id != kIdOk) return DialogLogic::command(id);
    const uint32_t address = view()->address(res::kRemoteIpAddress);
    if (!IsLegalAddress(address)) {
        ui_.messageBox(text::kIllegalIp, text::kCaptionSpaceError, MessageIcon::Error, MessageButtons::Ok,
                       BoxOwner::ActiveDialog);
        // An illegal address leaves the dialog open for another try.
        return;
    }
    target_ = DeviceRecord{};
    SetFieldText(target_.ipText, DottedText(address));
    target_.ipAddress = address;
    target_.managerId = stamp_;
    target_.rowState = kRowNew;
    target_.statusImage = kNoStatusImage;
    view()->endDialog(kIdOk);
}

}  // namespace tamblor
