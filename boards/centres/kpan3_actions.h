// The actions that only KPAN3 has.
#pragma once

#include "boards/access/k3x.h"
#include "boards/centres/centre.h"

namespace kaldran::boards {

// -r: puts the host interface into its start state, and leaves a DSP that idles when it is released.
void cc3x_reset_host_interface(Centre& centre, K3xApiState& api);

// -fds, -fdsm and -fdsr.
void cc3x_show_dsp_status(Centre& centre, K3xApiState& api);

// -fc, -fcr, -fcr0 and -fcr1.
void cc3x_compat_actions(Centre& centre, K3xApiState& api);

// -ep, -ei, -ex and -er. An EMUCTL's base is settled in every run.
void cc3x_emulator_actions(Centre& centre, K3xApiState& api);

// -ba and -bal.
void cc3x_mapper_actions(Centre& centre, K3xApiState& api);

} // namespace kaldran::boards
