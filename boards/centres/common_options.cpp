/*
 * Builds one rule table: help, paging and the I/O base first, then the control, flag and SB rules,
 * with the board's limits passed to those that take them.
 */
#include "boards/centres/common_options.h"

#include "boards/centres/control_actions.h"
#include "boards/centres/flag_actions.h"
#include "boards/centres/sb_actions.h"

namespace kaldran::boards {

Rules cc_common_options(Requests& requests, const BoardLimits& limits)
{
    Rules rules = {
        {"-?", Ask::Help},
        {"-P", Ask::Paging},
        {"-IP", Ask::IoBase, limits.io_base},
    };
    cc_add_control_options(rules);
    cc_add_flag_options(rules);
    cc_add_sb_options(rules, requests, limits.smp_segment, limits.is_sb_word);
    return rules;
}

} // namespace kaldran::boards
