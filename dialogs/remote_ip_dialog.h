#pragma once
// "Remote IP": the address of a switch that discovery did not reach.
#include <cstdint>

#include "platform/dialog_view.h"
#include "platform/ui_ops.h"
#include "protocol/device_record.h"

namespace tamblor {

// The class rule for a typed address (host order, first field highest):
// not 0, not class D or E, network part not 0 (nor 127 in class A), host
// part neither all zeros nor all ones.
[[nodiscard]] bool IsLegalAddress(uint32_t address);

class RemoteIpDialog final : public DialogLogic {
public:
    // On Apply with a legal address, `target` is cleared and becomes the new
    // monitor record, stamped with `managerStamp`.
    RemoteIpDialog(UiOps& ui, DeviceRecord& target, uint32_t managerStamp)
        : ui_(ui), target_(target), stamp_(managerStamp) {}

    void command(int id) override;

private:
    UiOps& ui_;
    DeviceRecord& target_;
    uint32_t stamp_;
};

}  // namespace tamblor
