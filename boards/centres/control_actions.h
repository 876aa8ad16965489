// The options that show and set CONTROL. Like every action, these do nothing unless they were asked for.
#pragma once

#include "boards/centres/centre.h"

namespace kaldran::boards {

void cc_add_control_options(Rules& rules);

// -c and -cr.
void cc30_show_control(Centre& centre, CentreBoard& board);
void cc30_show_reset(Centre& centre, CentreBoard& board);

// -cr0 and -cr1.
void cc_set_reset(Centre& centre, CentreBoard& board);

// Gives the reset field a value whatever was asked, and says that it was "set " or "restored ".
void cc_change_reset(Centre& centre, const HostInterface& host, std::string_view verb, std::uint8_t value);

// -cc, -cg, -cl, -cie and -cim in all their forms.
void cc_control_fields(Centre& centre, CentreBoard& board);

// All of the above in their order, where -cr0 and -cr1 are the only ways of setting the reset.
void cc_control_actions(Centre& centre, CentreBoard& board);

void cc_end_control_group(Centre& centre);

} // namespace kaldran::boards
