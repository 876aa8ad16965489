#include "debugger/views/assembler/opcodes.h"

#include "platform/format.h"
#include "platform/text.h"

#include <unordered_map>

namespace kaldran::debugger {
namespace {

// Some of these belong to later members of the family. They assemble, and the disassembler reads them as something
// else.
constexpr PasmOpcode kOpcodes[] = {
    {"ABSF", PASM_CLASS_UNARY, 0x0000, kPasmFloat},
    {"ABSI", PASM_CLASS_UNARY, 0x0080},
    {"ADDC", PASM_CLASS_ARITH2, 0x0100},
    {"ADDC3", PASM_CLASS_ARITH3, 0x2000},
    {"ADDF", PASM_CLASS_ARITH2, 0x0180, kPasmFloat},
    {"ADDF3", PASM_CLASS_ARITH3, 0x2080, kPasmFloat},
    {"ADDI", PASM_CLASS_ARITH2, 0x0200},
    {"ADDI3", PASM_CLASS_ARITH3, 0x2100},
    {"AND", PASM_CLASS_ARITH2, 0x0280},
    {"AND3", PASM_CLASS_ARITH3, 0x2180},
    {"ANDN", PASM_CLASS_ARITH2, 0x0300},
    {"ANDN3", PASM_CLASS_ARITH3, 0x2200},
    {"ASH", PASM_CLASS_ARITH2, 0x0380},
    {"ASH3", PASM_CLASS_ARITH3, 0x2280},
    {"B", PASM_CLASS_BCOND, 0x6800},
    {"BD", PASM_CLASS_BCOND, 0x6820, kPasmDelayed},
    {"BR", PASM_CLASS_BR, 0x6000},
    {"BRD", PASM_CLASS_BR, 0x6100, kPasmDelayed},
    {"CALL", PASM_CLASS_BR, 0x6200},
    {"CMPF", PASM_CLASS_CMP2, 0x0400, kPasmFloat},
    {"CMPF3", PASM_CLASS_CMP3, 0x2300, kPasmFloat},
    {"CMPI", PASM_CLASS_CMP2, 0x0480},
    {"CMPI3", PASM_CLASS_CMP3, 0x2380},
    {"DB", PASM_CLASS_DBCOND, 0x6C00},
    {"DBD", PASM_CLASS_DBCOND, 0x6C20, kPasmDelayed},
    {"FIX", PASM_CLASS_UNARY, 0x0500, kPasmFloat},
    {"FLOAT", PASM_CLASS_UNARY, 0x0580},
    {"FRIEEE", PASM_CLASS_UNARY, 0x1C00},
    {"IACK", PASM_CLASS_MEM, 0x1B00},
    {"IDLE", PASM_CLASS_NONE, 0x0600},
    {"IDLE2", PASM_CLASS_NONE, 0x0600, kPasmLowOne},
    {"LAJ", PASM_CLASS_BR, 0x6300, kPasmDelayed},
    {"LAT", PASM_CLASS_TRAP, 0x7480},
    {"LDA", PASM_CLASS_LOAD, 0x1E80},
    {"LDE", PASM_CLASS_LOAD, 0x0680, kPasmFloat},
    {"LDEP", PASM_CLASS_LDEP, 0x7600},
    {"LDF", PASM_CLASS_LOAD, 0x0700, kPasmFloat},
    {"LDF1", PASM_CLASS_LOAD, 0x0701, kPasmFloat | kPasmHalf},
    {"LDF2", PASM_CLASS_LOAD, 0x0702, kPasmFloat | kPasmHalf},
    {"LDFI", PASM_CLASS_LOAD, 0x0780, kPasmFloat},
    {"LDHI", PASM_CLASS_UNARY, 0x1FE0},
    {"LDI", PASM_CLASS_LOAD, 0x0800},
    {"LDI1", PASM_CLASS_LOAD, 0x0801, kPasmHalf},
    {"LDI2", PASM_CLASS_LOAD, 0x0802, kPasmHalf},
    {"LDII", PASM_CLASS_LOAD, 0x0880},
    {"LDM", PASM_CLASS_LOAD, 0x0900, kPasmFloat},
    {"LDP", PASM_CLASS_LDP, 0x5000},
    {"LDPE", PASM_CLASS_LDEP, 0x7680},
    {"LDPK", PASM_CLASS_MEM, 0x1F70},
    {"LOPOWER", PASM_CLASS_NONE, 0x1080, kPasmLowOne},
    {"LSH", PASM_CLASS_ARITH2, 0x0980},
    {"LSH3", PASM_CLASS_ARITH3, 0x2400},
    {"MAXSPEED", PASM_CLASS_NONE, 0x1080},
    {"MPYF", PASM_CLASS_ARITH2, 0x0A00, kPasmFloat},
    {"MPYF3", PASM_CLASS_ARITH3, 0x2480, kPasmFloat},
    {"MPYI", PASM_CLASS_ARITH2, 0x0A80},
    {"MPYI3", PASM_CLASS_ARITH3, 0x2500},
    {"MPYSHI", PASM_CLASS_ARITH2, 0x1D80},
    {"MPYSHI3", PASM_CLASS_ARITH3, 0x2880},
    {"MPYUHI", PASM_CLASS_ARITH2, 0x1E00},
    {"MPYUHI3", PASM_CLASS_ARITH3, 0x2900},
    {"NEGB", PASM_CLASS_UNARY, 0x0B00},
    {"NEGF", PASM_CLASS_UNARY, 0x0B80, kPasmFloat},
    {"NEGI", PASM_CLASS_UNARY, 0x0C00},
    {"NOP", PASM_CLASS_MEM, 0x0C80},
    {"NORM", PASM_CLASS_UNARY, 0x0D00, kPasmFloat},
    {"NOT", PASM_CLASS_UNARY, 0x0D80},
    {"OR", PASM_CLASS_ARITH2, 0x1000},
    {"OR3", PASM_CLASS_ARITH3, 0x2580},
    {"POP", PASM_CLASS_REG, 0x0E20},
    {"POPF", PASM_CLASS_REG, 0x0EA0, kPasmFloat},
    {"PUSH", PASM_CLASS_REG, 0x0F20},
    {"PUSHF", PASM_CLASS_REG, 0x0FA0, kPasmFloat},
    {"RCPF", PASM_CLASS_UNARY, 0x1D00, kPasmFloat},
    {"RETI", PASM_CLASS_NONE, 0x7800},
    {"RETID", PASM_CLASS_NONE, 0x7820, kPasmDelayed},
    {"RETS", PASM_CLASS_NONE, 0x7880},
    {"RND", PASM_CLASS_UNARY, 0x1100, kPasmFloat},
    {"ROL", PASM_CLASS_REG, 0x11E0},
    {"ROLC", PASM_CLASS_REG, 0x1260},
    {"ROR", PASM_CLASS_REG, 0x12E0},
    {"RORC", PASM_CLASS_REG, 0x1360},
    {"RPTB", PASM_CLASS_RPTB, 0x6400},
    {"RPTBD", PASM_CLASS_RPTB, 0x6500, kPasmDelayed},
    {"RPTS", PASM_CLASS_RPTS, 0x139B},
    {"RSQRF", PASM_CLASS_UNARY, 0x1C80, kPasmFloat},
    {"SIGI", PASM_CLASS_UNARY, 0x1600},
    {"STF", PASM_CLASS_STORE, 0x1400, kPasmFloat},
    {"STF1", PASM_CLASS_STORE, 0x1401, kPasmFloat | kPasmHalf},
    {"STF2", PASM_CLASS_STORE, 0x1402, kPasmFloat | kPasmHalf},
    {"STFI", PASM_CLASS_STORE, 0x1480, kPasmFloat},
    {"STI", PASM_CLASS_STORE, 0x1500},
    {"STI1", PASM_CLASS_STORE, 0x1501, kPasmHalf},
    {"STI2", PASM_CLASS_STORE, 0x1502, kPasmHalf},
    {"STII", PASM_CLASS_STORE, 0x1580},
    {"STIK", PASM_CLASS_STORE, 0x1500},
    {"SUBB", PASM_CLASS_ARITH2, 0x1680},
    {"SUBB3", PASM_CLASS_ARITH3, 0x2600},
    {"SUBC", PASM_CLASS_LOAD, 0x1700},
    {"SUBF", PASM_CLASS_ARITH2, 0x1780, kPasmFloat},
    {"SUBF3", PASM_CLASS_ARITH3, 0x2680, kPasmFloat},
    {"SUBI", PASM_CLASS_ARITH2, 0x1800},
    {"SUBI3", PASM_CLASS_ARITH3, 0x2700},
    {"SUBRB", PASM_CLASS_LOAD, 0x1880},
    {"SUBRF", PASM_CLASS_LOAD, 0x1900, kPasmFloat},
    {"SUBRI", PASM_CLASS_LOAD, 0x1980},
    {"SWI", PASM_CLASS_NONE, 0x6600},
    {"TOIEEE", PASM_CLASS_UNARY, 0x1B80, kPasmFloat},
    {"TRAP", PASM_CLASS_TRAP, 0x7400},
    {"TSTB", PASM_CLASS_CMP2, 0x1A00},
    {"TSTB3", PASM_CLASS_CMP3, 0x2780},
    {"XOR", PASM_CLASS_ARITH2, 0x1A80},
    {"XOR3", PASM_CLASS_ARITH3, 0x2800},
};

// One opcode for each condition: the condition's name goes between the stem and the suffix.
struct ConditionalForm {
    PasmOpcode stem;
    std::string_view suffix;
    unsigned shift;
};

constexpr unsigned kLoadConditionShift = 7;

constexpr ConditionalForm kConditionalForms[] = {
    {{"B", PASM_CLASS_BCOND, 0x6800}, "", 0},
    {{"B", PASM_CLASS_BCOND, 0x6820, kPasmDelayed}, "D", 0},
    {{"CALL", PASM_CLASS_BCOND, 0x7000}, "", 0},
    {{"DB", PASM_CLASS_DBCOND, 0x6C00}, "", 0},
    {{"DB", PASM_CLASS_DBCOND, 0x6C20, kPasmDelayed}, "D", 0},
    {{"LDI", PASM_CLASS_LOAD, 0x5000}, "", kLoadConditionShift},
    {{"LDF", PASM_CLASS_LOAD, 0x4000, kPasmFloat}, "", kLoadConditionShift},
    {{"RETI", PASM_CLASS_NONE, 0x7800}, "", 0},
    {{"RETS", PASM_CLASS_NONE, 0x7880}, "", 0},
    {{"TRAP", PASM_CLASS_TRAP, 0x7400}, "", 0},
};

struct Condition {
    std::string_view name;
    unsigned code;
};

constexpr Condition PasmCondTable[] = {
    {"U", 0},   {"LO", 1}, {"C", 1},    {"LS", 2},  {"HI", 3},   {"HS", 4},  {"NC", 4},    {"EQ", 5},   {"Z", 5},
    {"NZ", 6},  {"NE", 6}, {"N", 7},    {"LT", 7},  {"LE", 8},   {"GT", 9},  {"P", 9},     {"GE", 10},  {"NN", 10},
    {"NV", 12}, {"V", 13}, {"NUF", 14}, {"UF", 15}, {"NLV", 16}, {"LV", 17}, {"NLUF", 18}, {"LUF", 19}, {"ZUF", 20},
};

using OpcodeList = std::unordered_map<std::string, PasmOpcode>;

void pasm_op_add(OpcodeList& list, std::string_view mnemonic, const PasmOpcode& opcode)
{
    list.emplace(mnemonic, opcode);
}

void pasm_op_add_cond(OpcodeList& list, const ConditionalForm& form)
{
    for (const Condition& condition : PasmCondTable) {
        PasmOpcode opcode = form.stem;
        opcode.code = static_cast<std::uint16_t>(opcode.code + (condition.code << form.shift));
        pasm_op_add(list, pc_format("%s%s%s", form.stem.name, condition.name, form.suffix), opcode);
    }
}

OpcodeList make_opcode_list()
{
    OpcodeList list;
    for (const PasmOpcode& opcode : kOpcodes)
        pasm_op_add(list, opcode.name, opcode);
    for (const ConditionalForm& form : kConditionalForms)
        pasm_op_add_cond(list, form);
    return list;
}

const OpcodeList& opcode_list()
{
    static const OpcodeList list = make_opcode_list();
    return list;
}

} // namespace

void pasm_load_opcodes()
{
    opcode_list();
}

const PasmOpcode* pasm_op_lookup(std::string_view mnemonic)
{
    const OpcodeList& list = opcode_list();
    const auto found = list.find(to_upper(mnemonic));
    return found == list.end() ? nullptr : &found->second;
}

std::uint16_t pasm_par_code(const PasmOpcode& opcode)
{
    // MPYSHI and MPYUHI have three-operand forms too, but only under their own names.
    const bool implied = !opcode.name.ends_with("HI");
    const PasmOpcode* three_operand = implied ? pasm_op_lookup(std::string(opcode.name) + "3") : nullptr;
    return three_operand ? three_operand->code : opcode.code;
}

} // namespace kaldran::debugger
