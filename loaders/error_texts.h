// The loaders' error lines, without their line end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kaldran::loaders {

// For a failure that reads the same on every board, in a BSF loader and in KOBJLD3.
std::string ld_error_text(int status);
std::string ldc_error_text(int status);

// For those whose text depends on the board, and nothing for any other: on the boards of the KALDRAN-30 module and the
// KALDRAN-32L layer, where the layer's own failures begin with `layer_prefix`, and on those of the K3X-API.
std::optional<std::string> ld_board_error_line(int status, std::string_view board_name, std::string_view layer_prefix);
std::optional<std::string> ld3_board_error_line(int status);

} // namespace kaldran::loaders
