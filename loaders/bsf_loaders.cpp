// The five BSF loaders: each is a description and a board for the one engine.

#include "dsp/bsf_loader_30.h"
#include "dsp/bsf_loader_32.h"
#include "dsp/bsf_loader_3x.h"
#include "loaders/bsf_engine.h"
#include "loaders/k30_board.h"
#include "loaders/k32_board.h"
#include "loaders/k3x_board.h"
#include "loaders/loaders.h"

namespace kaldran::loaders {
namespace {

constexpr std::string_view kK30UsageEnd = "   -icfPATH - set disk path for the $IC$XXX.K30 file\n"
                                          "              (default is disk path for the %s.EXE file)\n"
                                          "\n   -?       - current help \n";
constexpr std::string_view kK32UsageEnd = "\n   -?       - current help \n";
constexpr std::string_view kK3xUsageEnd = "\nother options:\n"
                                          "   -?       - print help\n\n";

constexpr BsfLoader kKload30 = {
    .texts = {"KLOAD30", "KALDRAN-30 BSF File Loader", "v.2.1", "QDSP30", kK30UsageEnd},
    .image = dsp::bsf_loader_30::kWords,
    .ready_id = ReadyId::Qdsp30,
};

constexpr BsfLoader kKload30A = {
    .texts = {"KLOAD30A", "KALDRAN-30 BSF File Loader", "v.1.1", "QDSP30", kK30UsageEnd},
    .image = dsp::bsf_loader_30::kWords,
    .ready_id = ReadyId::Qdsp30,
};

constexpr BsfLoader kKload3 = {
    .texts = {"KLOAD3", "KALDRAN-3x BSF Loader", "v.3.1", "QDSP3x", kK3xUsageEnd},
    .image = dsp::bsf_loader_3x::kWords,
};

constexpr BsfLoader kKload32 = {
    .texts = {"KLOAD32", "KALDRAN-32L BSF File Loader", "v.1.1B", "QDSP3x", kK32UsageEnd},
    .image = dsp::bsf_loader_32::kWords,
    .on_chip = {kOnChipArea.first, WordAddress(kAddressMask)},
};

constexpr BsfLoader kKload3Z = {
    .texts = {"KLOAD3Z", "KALDRAN-32L BSF File Loader", "v.1.1", "QDSP3x", kK32UsageEnd},
    .image = dsp::bsf_loader_3x::kWords,
};

} // namespace

int ld30_main(Bus& bus, const Arguments& arguments)
{
    K30LoaderBoard board(bus, kK30Revision, "K30.H>> ");
    return ld_bsf_main(kKload30, board, arguments);
}

int ld30a_main(Bus& bus, const Arguments& arguments)
{
    K30LoaderBoard board(bus, kK30ARevision, ">> ");
    return ld_bsf_main(kKload30A, board, arguments);
}

int ld3_main(Bus& bus, const Arguments& arguments)
{
    K3xLoaderBoard board(bus);
    return ld_bsf_main(kKload3, board, arguments);
}

int ld32_main(Bus& bus, const Arguments& arguments)
{
    K32LoaderBoard board(bus, kFamily32L);
    return ld_bsf_main(kKload32, board, arguments);
}

int ld3z_main(Bus& bus, const Arguments& arguments)
{
    K32LoaderBoard board(bus, kFamily3xZ);
    return ld_bsf_main(kKload3Z, board, arguments);
}

} // namespace kaldran::loaders
