// The K3X-API's last status, and the texts of its codes.
#include "boards/access/k3x.h"
#include "platform/search.h"

namespace kaldran::boards {
namespace {

struct StatusText {
    int status;
    std::string_view text;
};

// The codes the library counts as its own. A board status without a row, such as BRD_E_NO_CONFIG
// (-2), fails k3x_is_status.
constexpr StatusText kStatusTexts[] = {
    {K3X_OK, "OK"},
    {K3X_E_PARAM, "invalid function parameter"},
    {K3X_E_SMP_OFF, "SMP I/F is OFF"},
    {K3X_E_HARDWARE, "hardware error"},
    {K3X_E_NOT_OPEN, "API is not open"},
    {K3X_E_NOT_FOUND, "KALDRAN-3x not found"},
    {K3X_E_NOT_ALLOWED, "function is not allowed"},
    {K3X_E_SB_AREA, "invalid SB address area"},
};

} // namespace

// Returns the status so that a caller can store and return it in one step. The error flag is
// sticky: after -3 and then 0 the last status is 0, but the flag remains set until
// k3x_clear_error_flag.
BoardStatus k3x_set_status(K3xApiState& api, BoardStatus status)
{
    api.last_status = status;
    if (status < 0)
        api.error_flag = true;
    return status;
}

BoardStatus k3x_get_status(const K3xApiState& api)
{
    return api.last_status;
}

bool k3x_get_error_flag(const K3xApiState& api)
{
    return api.error_flag;
}

void k3x_clear_error_flag(K3xApiState& api)
{
    api.error_flag = false;
}

bool k3x_is_status(int status)
{
    return find_by(kStatusTexts, &StatusText::status, status) != nullptr;
}

std::string k3x_status_text(int status)
{
    // Gives null for a code without a row. The prefix comes before every text, even that of
    // K3X_OK.
    const StatusText* found = find_by(kStatusTexts, &StatusText::status, status);
    return "K3X-API error>> " + std::string(found ? found->text : "invalid error code");
}

std::string k3x_last_status_text(const K3xApiState& api)
{
    return k3x_status_text(api.last_status);
}

} // namespace kaldran::boards
