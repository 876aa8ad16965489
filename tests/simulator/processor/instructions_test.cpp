// One instruction at a time: what it changes, that it changes nothing else, and how long it takes.
#include "debugger/views/assembler/patch_assembler.h"
#include "hardware/decode_table.h"
#include "hardware/float_format.h"
#include "tests/support/machine/test_machine.h"

#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

// Registers, exponents and words of memory ("@40") by name, in hexadecimal. What is not named is 0.
using Snapshot = std::map<std::string, std::uint32_t>;

// The instruction lies above the words that visit_places compares, so it does not turn up as a
// change itself. A case that names no PC ends at 101, which is also the return address that the
// calls push.
constexpr WordAddress kHere{0x100};
// Words 0 to 7F are set and compared. They include the interrupt and trap vectors that the
// transfer cases use, up to word 3F. A write beyond 7F goes unnoticed, so the cases keep their
// data below it.
constexpr std::uint32_t kDataWords = 0x80;

// `before` and `changes` are lists such as "R0=2 ST=1". `changes` names what differs afterwards
// and needs =0 for a place that becomes zero; an empty string says that nothing but PC moved.
// check advances PC by itself, so a case names PC when control goes elsewhere. `cycles` may be
// left out for the usual single cycle.
struct Case {
    const char* line;
    const char* before;
    const char* changes;
    unsigned cycles = 1;
};

// Lays the settings over a copy of the snapshot. check uses it three times: for the starting
// state, for the expected state and, with no settings, to bring what it found into the same form.
Snapshot changed(Snapshot snapshot, const char* settings)
{
    std::istringstream words(settings);
    for (std::string word; words >> word;) {
        const std::size_t equals = word.find('=');
        snapshot[word.substr(0, equals)] = static_cast<std::uint32_t>(std::stoul(word.substr(equals + 1), nullptr, 16));
    }
    // Dropping zeros makes "R0=0" and an unnamed R0 compare equal. A snapshot with R0=5 that gets
    // "R0=0" ends up without an R0, just like one that had none.
    std::erase_if(snapshot, [](const auto& entry) { return entry.second == 0; });
    return snapshot;
}

// Calls `visit` with the name of each place that a case can set, and its value to read or change.
template <typename Visitor>
void visit_places(TestMachine& machine, Visitor visit)
{
    // The loop includes PC, and the names come from DasmRegNames, so a case has to spell a
    // register as that table does.
    for (unsigned code = 0; code <= kRegPc; ++code)
        visit(std::string(DasmRegNames[code]), machine.reg(code));
    for (unsigned code = 0; code <= kRegR7; ++code) {
        std::int8_t& exponent = machine.state().dsp.exponents[code];
        // The signed byte is shown as its bit pattern, so -128 reads E0=80 and not FFFFFF80. The
        // visitor works on this copy, and the line after the call stores it back; without that
        // line a case could not set an exponent.
        std::uint32_t bits = static_cast<std::uint8_t>(exponent);
        visit("E" + std::to_string(code), bits);
        exponent = static_cast<std::int8_t>(bits);
    }
    // Capital hexadecimal digits are part of the name: word 7F is "@7F". A case that wrote "@7f"
    // would name a place that is not visited.
    for (std::uint32_t address = 0; address < kDataWords; ++address)
        visit((std::ostringstream() << "@" << std::hex << std::uppercase << address).str(),
              machine.state().memory[address]);
}

// A line is an instruction, or ".word" and a word in hexadecimal.
std::uint32_t word_of(const std::string& line)
{
    // This way in is for words that a case wants exactly as given, such as 66000001, which takes
    // no cycles in Transfers.
    if (line.starts_with(".word "))
        return static_cast<std::uint32_t>(std::stoul(line.substr(6), nullptr, 16));
    // The line is assembled for the address where check puts the word, so a target given relative
    // to PC comes out right.
    const auto assembled = debugger::pasm_assemble(line, kHere);
    // A line that does not assemble throws, which fails the test and shows the assembler's message
    // instead of running some other word.
    if (const auto* error = std::get_if<debugger::PasmError>(&assembled))
        throw std::invalid_argument(line + ": " + std::string(error->text));
    return std::get<std::uint32_t>(assembled);
}

void check(std::initializer_list<Case> cases)
{
    for (const auto& [line, before, changes, cycles] : cases) {
        SCOPED_TRACE(testing::Message() << line << " with " << before);
        // Each case gets a machine of its own, so nothing carries over from the case before.
        TestMachine machine;
        Snapshot start = changed({{"PC", kHere.value}}, before);
        // start[name] adds a 0 for each place the case leaves out, so the whole visited state is
        // written and not just the listed part. A misspelt name with a value stays in `start` but
        // cannot occur in `found`, so the comparison fails.
        visit_places(machine, [&start](const std::string& name, std::uint32_t& value) { value = start[name]; });
        machine.poke(kHere, word_of(line));

        // One step is either the instruction at PC or the entry into a pending interrupt. The NOP
        // cases with bits in both IE and IF and with GIE set count 4 cycles for the entry, and the
        // NOP itself does not run.
        EXPECT_EQ(machine.machine().processor.run(1).cycles, cycles);

        Snapshot found;
        visit_places(machine, [&found](const std::string& name, std::uint32_t value) { found[name] = value; });
        // The expected state starts with PC on the next word, and the case's changes are laid over
        // it. A PC entry therefore replaces this step and is not added to it.
        ++start["PC"];
        EXPECT_EQ(changed(found, ""), changed(start, changes));
    }
}

// In ST: C is 1, V 2, Z 4, N 8, UF 10, LV 20, LUF 40, OVM 80, RM 100 and GIE 2000.

TEST(Instructions, IntegerArithmetic)
{
    // ADDI 1 to 7FFFFFFF gives 80000000 with ST=2A, which is N 8, V 2 and LV 20. With OVM set the
    // result stays 7FFFFFFF, so the case lists just ST=A2. LV stays set when a later sum clears V.
    // A result in an AR register leaves ST alone. MPYI takes the low 24 bits as signed numbers:
    // FFFFFE times 3 is -6. SUBC shifts: 7 less 5 is 2, doubled plus 1 is 5. A conditional load
    // that fails still updates its address register.
    check({
        {"LDI -2,R1", "ST=77 E1=5", "R1=FFFFFFFE ST=69"},
        {"LDI 0,AR1", "AR1=5 ST=8", "AR1=0"},
        {"LDI 0,ST", "ST=7F", "ST=0"},
        {"ADDI 1,R0", "R0=FFFFFFFF", "R0=0 ST=5"},
        {"ADDI 1,R0", "R0=7FFFFFFF", "R0=80000000 ST=2A"},
        {"ADDI 1,R0", "R0=7FFFFFFF ST=80", "ST=A2"},
        {"ADDC R1,R0", "R0=FFFFFFFF R1=FFFFFFFF ST=1", "ST=9"},
        {"SUBI 3,R0", "R0=2", "R0=FFFFFFFF ST=9"},
        {"SUBI 1,R0", "R0=80000000 ST=80", "ST=AA"},
        {"SUBB R1,R0", "R0=5 R1=FFFFFFFF ST=1", ""},
        {"SUBRI 3,R0", "R0=2 ST=1", "R0=1 ST=0"},
        {"SUBRB 3,R0", "R0=2 ST=1", "R0=0 ST=4"},
        {"NEGI R1,R0", "R1=80000000", "R0=80000000 ST=2B"},
        {"NEGB R1,R0", "R1=2 ST=1", "R0=FFFFFFFD ST=9"},
        {"CMPI 5,AR0", "AR0=4", "ST=9"},
        {"ABSI -7,R0", "ST=1", "R0=7"},
        {"ABSI R1,R0", "R1=80000000 ST=80", "R0=7FFFFFFF ST=A2"},
        {"MPYI R1,R0", "R0=12FFFFFE R1=34000003", "R0=FFFFFFFA ST=8"},
        {"MPYI R0,R0", "R0=10001", "R0=20001 ST=22"},
        {"MPYI R1,R0", "R0=10000 R1=FF0000 ST=80", "R0=80000000 ST=AA"},
        {"SUBC 5,R0", "R0=7 ST=4", "R0=5"},
        {"SUBC -1,R0", "R0=7", "R0=E"},
        {"LDIZ 9,R0", "ST=4", "R0=9"},
        {"LDINZ *AR0++,R0", "ST=4 AR0=40 @40=9", "AR0=41"},
        {"ADDI 1,R0", "R0=1 ST=22", "R0=2 ST=20"},
        {"ADDI -1,R0", "R0=1", "R0=0 ST=5"},
        {"ADDI 1,AR0", "AR0=FFFFFFFF ST=8", "AR0=0"},
        {"ADDC 0,R0", "R0=FFFFFFFF ST=1", "R0=0 ST=5"},
        {"SUBB 0,R0", "ST=1", "R0=FFFFFFFF ST=9"},
        {"SUBRB R1,R0", "R0=3 R1=5 ST=1", "R0=1 ST=0"},
        {"SUBRI R1,R0", "R0=1 R1=80000000", "R0=7FFFFFFF ST=22"},
        {"SUBRI R1,R0", "R0=1 R1=80000000 ST=80", "R0=80000000 ST=AA"},
        {"NEGB 0,R0", "ST=1", "R0=FFFFFFFF ST=9"},
        {"CMPI R1,AR0", "AR0=5 R1=5", "ST=4"},
        {"ABSI 0,R0", "ST=8", "ST=4"},
        {"ABSI R1,AR0", "R1=80000000", "AR0=80000000"},
        {"MPYI -1,R0", "R0=FFFFFF", "R0=1"},
        {"MPYI R1,R0", "R0=800000 R1=800000", "R0=0 ST=26"},
        {"MPYI R1,R0", "R0=800000 R1=800000 ST=80", "R0=7FFFFFFF ST=A2"},
        {"SUBC R1,R0", "R0=80000000 R1=7FFFFFFF", "R0=3"},
        {"SUBC R1,R0", "R0=FFFFFFFF R1=FFFFFFFF", "R0=1"},
    });
}

TEST(Instructions, LogicAndShifts)
{
    // Immediates here are 16 bits without sign, so AND -1 keeps FFFF. Logic clears V but leaves C.
    // A shift count is the low 7 bits, signed: 40h is -64, 7Fh is -1 and 80h is 0, which clears C.
    // C takes the last bit shifted out: LSH -32 of 80000000 sets it, LSH -33 does not. ROLC brings
    // the old C in at the bottom, so 2 with C set becomes 5 with C clear.
    check({
        {"AND 0FF00h,R0", "R0=FFFFFFFF ST=3", "R0=FF00 ST=1"},
        {"ANDN 8000h,R0", "R0=FFFFFFFF", "R0=FFFF7FFF ST=8"},
        {"OR 8001h,R0", "R0=3", "R0=8003"},
        {"XOR 8001h,R0", "R0=8001", "R0=0 ST=4"},
        {"NOT 8000h,R0", "", "R0=FFFF7FFF ST=8"},
        {"TSTB 8000h,IE", "IE=FFFF0000", "ST=4"},
        {"ASH 0,R0", "R0=1 ST=1", "ST=0"},
        {"ASH 1,R0", "R0=C0000000", "R0=80000000 ST=9"},
        {"ASH -2,R0", "R0=80000002", "R0=E0000000 ST=9"},
        {"ASH -64,R0", "R0=80000000", "R0=FFFFFFFF ST=9"},
        {"LSH -32,R0", "R0=80000000", "R0=0 ST=5"},
        {"LSH -33,R0", "R0=80000000", "R0=0 ST=4"},
        {"LSH 32,R0", "R0=1", "R0=0 ST=5"},
        {"LSH R1,R0", "R0=10 R1=17F", "R0=8"},
        {"ROL R0", "R0=80000000", "R0=1 ST=1"},
        {"ROR R0", "R0=1", "R0=80000000 ST=9"},
        {"ROLC R0", "R0=2 ST=1", "R0=5 ST=0"},
        {"RORC R0", "R0=1", "R0=0 ST=5"},
        {"AND -1,R0", "R0=FFFFFFFF", "R0=FFFF"},
        {"OR -1,R0", "", "R0=FFFF"},
        {"XOR -1,R0", "R0=FFFFFFFF", "R0=FFFF0000 ST=8"},
        {"ANDN -1,R0", "R0=FFFFFFFF", "R0=FFFF0000 ST=8"},
        {"NOT -1,R0", "", "R0=FFFF0000 ST=8"},
        {"TSTB -1,R0", "R0=10000", "ST=4"},
        {"ASH 31,R0", "R0=1", "R0=80000000 ST=8"},
        {"ASH -1,R0", "R0=1", "R0=0 ST=5"},
        {"ASH 63,R0", "R0=FFFFFFFF ST=1", "R0=0 ST=4"},
        {"ASH 40h,R0", "R0=80000000", "R0=FFFFFFFF ST=9"},
        {"ASH 80h,R0", "R0=1 ST=1", "ST=0"},
        {"LSH 7Fh,R0", "R0=3", "R0=1 ST=1"},
        {"ROL AR0", "AR0=80000001", "AR0=3"},
        {"ROLC R0", "R0=80000000", "R0=0 ST=5"},
        {"RORC R0", "ST=1", "R0=80000000 ST=8"},
    });
}

TEST(Instructions, Floats)
{
    // An unnamed float register holds 1.0, not 0: exponent 0 and mantissa 0. Zero is exponent 80.
    // -2.5 is E0=1 R0=E0000000, which is (-2 + 0.75) times 2. In memory the exponent is the top
    // byte, so 03200001 loads as E0=3 R0=20000100, and STF drops the low 8 mantissa bits without
    // rounding. MPYF ignores those bits of its operands. FIX rounds down, -2.5 to -3, and leaves
    // the exponent alone. ST=54 marks a result too small: LUF 40, UF 10 and Z 4.
    check({
        {"LDF -2.5,R0", "ST=1", "E0=1 R0=E0000000 ST=9"},
        {"LDF @40h,R0", "R0=FF @40=03200001", "E0=3 R0=20000100"},
        {"LDFN 0.0,R0", "ST=8", "E0=80"},
        {"STF R0,@40h", "E0=FF R0=123456FF", "@40=FF123456"},
        {"LDE R1,R0", "R0=1234 E1=7", "E0=7"},
        {"LDE R1,R0", "R0=1234 E1=80", "E0=80 R0=0"},
        {"LDM R1,R0", "E0=2 E1=7 R1=1234", "R0=1234"},
        {"ADDF R0,R0", "E0=7F", "R0=7FFFFFFF ST=22"},
        {"SUBF 1.0,R0", "", "E0=80 ST=4"},
        {"SUBRF 4.0,R0", "", "E0=1 R0=40000000"},
        {"CMPF 2.0,R0", "", "ST=8"},
        {"NEGF R1,R0", "E1=7F R1=80000000", "E0=7F R0=7FFFFFFF ST=22"},
        {"ABSF -1.0,R0", "E0=5 ST=8", "E0=0 ST=0"},
        {"MPYF R1,R0", "R0=FF R1=400000FF", "R0=40000000"},
        {"MPYF 0.5,R0", "E0=81", "E0=80 ST=54"},
        {"FIX -2.5,R0", "E0=9", "R0=FFFFFFFD ST=8"},
        {"FIX R1,AR0", "E1=81 R1=80000000", "AR0=FFFFFFFF"},
        {"FIX R1,R0", "E1=1E R1=80000000", "R0=80000000 ST=8"},
        {"FIX R1,R0", "E1=1F", "R0=7FFFFFFF ST=22"},
        {"FLOAT R1,R0", "R1=7FFFFFFF", "E0=1E R0=7FFFFFFE"},
        {"FLOAT -1,R0", "", "E0=FF R0=80000000 ST=8"},
        {"RND R0,R0", "R0=17F", "R0=100"},
        {"RND R0,R0", "R0=7FFFFF80", "E0=1 R0=0"},
        {"NORM R1,R0", "E1=4 R1=00003AF5", "E0=F2 R0=6BD40000"},
        {"NORM R1,R0", "E1=82 R1=1", "E0=80 ST=54"},
        {"PUSHF R0", "SP=40 E0=1 R0=400000FF", "SP=41 @41=01400000"},
        {"POPF R0", "SP=41 @41=FF800000", "SP=40 E0=FF R0=80000000 ST=8"},
        {"LDF @40h,R0", "@40=80123456", "E0=80 R0=12345600 ST=4"},
        {"LDFI *AR0,R0", "AR0=40 @40=01400000", "E0=1 R0=40000000"},
        {"LDE 2.0,R0", "R0=12345", "E0=1"},
        {"LDE 0.0,R0", "E0=3 R0=12345", "E0=80 R0=0"},
        {"LDM @40h,R0", "E0=3 @40=05ABCDEF", "R0=ABCDEF00"},
        {"ADDF 1.0,R0", "ST=50", "E0=1 ST=40"},
        {"ADDF 1.0,R0", "E0=FF R0=80000000", "E0=80 R0=0 ST=4"},
        {"ADDF R0,R0", "E0=7F R0=80000000", "ST=2A"},
        {"SUBF R1,R0", "E0=81 R0=40000000 E1=81", "E0=80 R0=0 ST=54"},
        {"SUBRF R1,R0", "E0=1 E1=0", "E0=FF R0=80000000 ST=8"},
        {"CMPF R1,R0", "E0=1 E1=1", "ST=4"},
        {"CMPF R1,R0", "E0=7F E1=7F R1=80000000", "ST=22"},
        {"NEGF R0,R0", "E0=7F", "E0=7E R0=80000000 ST=8"},
        {"NEGF R1,R0", "E1=81", "E0=80 ST=54"},
        {"NEGF R1,R0", "E1=81 R1=80000000", "E0=82"},
        {"ABSF R1,R0", "E1=7F R1=80000000", "E0=7F R0=7FFFFFFF ST=22"},
        {"MPYF 1.5,R0", "R0=40000000", "E0=1 R0=10000000"},
        {"MPYF R0,R0", "E0=FF R0=80000000", "E0=0 R0=0"},
        {"MPYF 2.0,R0", "E0=7F", "E0=7F R0=7FFFFFFF ST=22"},
        {"MPYF -2.0,R0", "E0=7F", "E0=7F R0=80000000 ST=8"},
        {"FIX R1,R0", "E1=FE R1=80000000", "R0=FFFFFFFF ST=8"},
        {"FIX R1,R0", "E1=FF R1=7FFFFFFF R0=5", "R0=0 ST=4"},
        {"FIX R1,R0", "E1=1F R1=FFFFFFFF", "R0=80000000 ST=2A"},
        {"FLOAT 0,R0", "E0=5 R0=5", "E0=80 R0=0 ST=4"},
        {"FLOAT R1,R0", "R1=80000000", "E0=1E R0=80000000 ST=8"},
        {"RND R0,R0", "R0=80", "R0=100"},
        {"RND R0,R0", "R0=80000080", "R0=80000100 ST=8"},
        {"RND R0,R0", "E0=7F R0=7FFFFF80", "R0=7FFFFFFF ST=22"},
        {"NORM R1,R0", "R1=FFFFFFFF", "E0=E0 R0=80000000 ST=8"},
        {"NORM R1,R0", "E1=5", "E0=80 ST=4"},
        {"NORM R1,R0", "R1=40000000", "E0=FF"},
    });
}

TEST(Instructions, Addressing)
{
    // DP counts with its low 8 bits, so DP=100 still means page 0. Address sums change 24 bits and
    // keep the top byte: 12FFFFFF plus 41 gives 12000040. For a circular step with BK=6 the buffer
    // starts at a multiple of 8: from 4C, index 4 plus 3 is 7, less 6 is 1, hence 49. With BK=0
    // the register stays put. A bit-reversed step carries downwards: C plus 8 in the low digit
    // gives 2. STI AR1,*AR1++ stores the value from before the step.
    check({
        {"LDI @40h,AR7", "DP=100 @40=7", "AR7=7"},
        {"LDI @40h,AR7", "DP=1 @40=7 AR7=1", "AR7=0"},
        {"LDI *-AR1(2),AR7", "AR1=42 @40=7", "AR7=7"},
        {"LDI *++AR1(41h),AR7", "AR1=12FFFFFF @40=7", "AR1=12000040 AR7=7"},
        {"LDI *--AR1(IR0),AR7", "AR1=43 IR0=3 @40=7", "AR1=40 AR7=7"},
        {"LDI *+AR1(IR1),AR7", "AR1=43 IR1=FFFFFFFD @40=7", "AR7=7"},
        {"LDI *AR1--(IR1),AR7", "AR1=40 IR1=3 @40=7", "AR1=3D AR7=7"},
        {"NOP *AR1++(3)%", "AR1=4C BK=6", "AR1=49"},
        {"NOP *AR1--(1)%", "AR1=50 BK=8", "AR1=57"},
        {"NOP *AR1++(IR0)%", "AR1=41 BK=3 IR0=FFFFFFF8", "AR1=42"},
        {"NOP *AR1++(3)%", "AR1=41", ""},
        {"NOP *AR1++(IR0)B", "AR1=4C IR0=8", "AR1=42"},
        {"STI AR1,*AR1++", "AR1=40", "AR1=41 @40=40"},
        {"PUSH SP", "SP=40", "SP=41 @41=40"},
        {"POP R0", "SP=40 R0=1", "SP=3F R0=0 ST=4"},
        {"LDI *-AR1(0FFh),AR7", "AR1=13F @40=7", "AR7=7"},
        {"NOP *++AR1(IR1)", "AR1=40 IR1=FFFFFFFF", "AR1=3F"},
        {"NOP *--AR1(1)", "AR1=12000000", "AR1=12FFFFFF"},
        {"NOP *AR1--(IR1)%", "AR1=40 BK=4 IR1=1", "AR1=43"},
        {"NOP *AR1++(5)%", "AR1=45 BK=6", "AR1=44"},
        {"NOP *AR1++(6)%", "AR1=42 BK=6", ""},
        {"NOP *AR1++(1)%", "AR1=FF000045 BK=6", "AR1=FF000040"},
        {"NOP *AR1++(IR0)%", "AR1=40 BK=10 IR0=FFFFFFFF", "AR1=4F"},
        {"NOP *AR1--(IR0)%", "AR1=4F BK=10 IR0=FFFFFFFF", "AR1=40"},
        {"NOP *AR1++(IR0)B", "AR1=FF000007 IR0=4", "AR1=FF000000"},
        {"NOP *AR1++(IR0)B", "IR0=FF000004", "AR1=4"},
        {"STI R0,@7Fh", "DP=FFFFFF00 R0=5", "@7F=5"},
    });
}

TEST(Instructions, ThreeOperands)
{
    // The first operand is taken from the second, so SUBI3 R1,R2,R0 gives 5 less 1, and in a shift
    // the first operand is the count. Both operands are read before any address register changes:
    // in SUBB3 AR1,*AR1++,R0 the AR1 that is subtracted is still 40, and 45 less 40 less the
    // borrow is 4. *+AR1 beside *AR1++ likewise means word 41.
    check({
        {"SUBI3 R1,R2,R0", "R1=1 R2=5", "R0=4"},
        {"SUBB3 AR1,*AR1++,R0", "AR1=40 @40=45 ST=1", "R0=4 AR1=41 ST=0"},
        {"ANDN3 *AR1,R2,AR0", "AR1=40 @40=1 R2=3", "AR0=2"},
        {"ASH3 *+AR1,*AR1++,R0", "AR1=40 @40=3 @41=2", "R0=C AR1=41"},
        {"LSH3 R1,R2,R0", "R1=FFFFFFFF R2=80000000", "R0=40000000"},
        {"ADDC3 R1,R2,R0", "R1=1 R2=5 ST=1", "R0=7 ST=0"},
        {"SUBF3 R1,R2,R0", "E2=2", "E0=1 R0=40000000"},
        {"CMPI3 R1,R2", "R1=5 R2=4", "ST=9"},
        {"CMPF3 *AR1,R2", "AR1=40 @40=01000000", "ST=8"},
        {"TSTB3 R1,R2", "R1=5 R2=2", "ST=4"},
        {"ADDI3 R1,R2,AR0", "R1=FFFFFFFF R2=1", "AR0=0"},
        {"OR3 *AR0++,*AR1--,R0", "AR0=40 AR1=41 @40=1 @41=2", "R0=3 AR0=41 AR1=40"},
        {"ASH3 R1,R2,R0", "R1=FFFFFFFF R2=80000000", "R0=C0000000 ST=8"},
        {"MPYI3 R1,R2,R0", "R1=FF000002 R2=3", "R0=6"},
        {"SUBB3 R1,R2,R0", "R1=1 ST=1", "R0=FFFFFFFE ST=9"},
        {"CMPI3 *AR0,R1", "AR0=40 @40=5 R1=5", "ST=4"},
    });
}

TEST(Instructions, ParallelPairs)
{
    // Memory gives 2 and 3, R4 and R5 hold 5 and 11, and ST=D has C, Z and N set. A pair that
    // updates N and Z but leaves C alone ends at ST=1.
    constexpr const char* kSources = "AR0=40 AR1=41 @40=2 @41=3 R4=5 R5=B ST=D";
    // Both halves read their sources before either writes. MPYI3 into R0 beside ADDI3 R0,R2,R2
    // adds the old R0, 1 and 2 making 3, although the product 10000 times 10000 leaves 0 in R0
    // with V and LV set. A store beside a load writes the register's old value: LDI *AR0,R4 || STI
    // R4,*AR0 exchanges 2 and 5. Addresses are formed the same way, so *+AR0 beside *AR0++ is word
    // 41 and not 42.
    check({
        {"MPYI3 *AR0,*AR1,R0 || SUBI3 R4,R5,R2", kSources, "R0=6 R2=6 ST=1"},
        {"MPYI3 R4,*AR0,R1 || SUBI3 R5,*AR1,R3", kSources, "R1=A R3=FFFFFFF8 ST=1"},
        {"MPYI3 R4,R5,R0 || SUBI3 *AR0,*AR1,R2", kSources, "R0=37 R2=1 ST=1"},
        {"MPYI3 *AR0,R4,R0 || SUBI3 *AR1,R5,R2", kSources, "R0=A R2=8 ST=1"},
        {"MPYI3 *AR0,*AR0,R0 || ADDI3 R0,R2,R2", "AR0=40 @40=10000 R0=1 R2=2", "R0=0 R2=3 ST=22"},
        {"MPYF3 *AR0,*AR0,R0 || SUBF3 R0,R2,R2", "AR0=40 @40=81000000 E2=1", "E0=80 E2=0 ST=50"},
        {"LDI *AR0++,R1 || LDI *+AR0,R2", "AR0=40 @41=3 R1=1", "AR0=41 R1=0 R2=3"},
        {"STI R4,*AR0 || STI R5,*AR1--", kSources, "@40=5 @41=B AR1=40"},
        {"LDI *AR0,R4 || STI R4,*AR0", kSources, "R4=2 @40=5"},
        {"LDF *AR0,R1 || STF R1,*AR1", "AR0=40 AR1=41 @40=80000000 E1=2", "E1=80 @41=02000000"},
        {"NEGI *AR0,R4 || STI R4,*AR1", kSources, "R4=FFFFFFFE @41=5 ST=9"},
        {"FIX *AR0,R1 || STI R1,*AR1", "AR0=40 AR1=41 @40=03200000 R1=7", "R1=A @41=7"},
        {"FLOAT *AR0,R1 || STF R1,*AR1", "AR0=40 AR1=41 @40=A E1=2", "E1=3 R1=20000000 @41=02000000"},
        {"SUBI3 R4,*AR0,R1 || STI R5,*AR1", kSources, "R1=FFFFFFFD @41=B ST=9"},
        {"LSH3 R4,*AR0,R1 || STI R5,*AR1", kSources, "R1=40 @41=B ST=0"},
        {"XOR3 *AR1,R4,R1 || STI R5,*AR1", kSources, "R1=6 @41=B ST=1"},
        {"MPYI3 *AR0,*AR1,R1 || ADDI3 R4,R5,R3", kSources, "R1=6 R3=10 ST=1"},
        {"MPYF3 *AR0,*AR1,R0 || ADDF3 R4,R5,R2", "AR0=40 AR1=41 @40=7F000000 @41=01000000 E4=7F E5=7F",
         "E0=7F R0=7FFFFFFF E2=7F R2=7FFFFFFF ST=22"},
        {"LDI *AR0++(IR0),R1 || LDI *AR1--(IR1),R2", "AR0=40 AR1=41 IR0=2 IR1=3 @40=7 @41=9",
         "AR0=42 AR1=3E R1=7 R2=9"},
        {"STF R0,*AR0 || STF R1,*AR1", "AR0=40 AR1=41 E0=1 R0=40000000 E1=FF R1=80000000", "@40=01400000 @41=FF800000"},
        {"ABSF *AR0,R1 || STF R1,*AR1", "AR0=40 AR1=41 @40=FF800000 E1=1 R1=40000000", "E1=0 R1=0 @41=01400000"},
        {"ABSI *AR0,R1 || STI R1,*AR1", "AR0=40 AR1=41 @40=80000000", "R1=80000000 ST=2A"},
        {"NOT *AR0,R1 || STI R2,*AR1", "AR0=40 AR1=41 @40=FFFF R2=3", "R1=FFFF0000 @41=3 ST=8"},
        {"NEGF *AR0,R1 || STF R5,*AR1", "AR0=40 AR1=41 E5=80", "E1=FF R1=80000000 @41=80000000 ST=8"},
        {"ASH3 R4,*AR0,R1 || STI R5,*AR1", "AR0=40 AR1=41 @40=80000000 R4=FFFFFFFF R5=B", "R1=C0000000 @41=B ST=8"},
        {"SUBF3 R4,*AR0,R1 || STF R5,*AR1", "AR0=40 AR1=41 @40=01000000 E5=80", "@41=80000000"},
        {"ADDI3 *AR0,R4,R1 || STI R5,*AR1", "AR0=40 AR1=41 @40=FFFFFFFF R4=1 R5=B", "R1=0 @41=B ST=5"},
        {"AND3 *AR0,R4,R1 || STI R5,*AR1", kSources, "R1=0 @41=B ST=5"},
        {"OR3 *AR0,R4,R1 || STI R5,*AR1", kSources, "R1=7 @41=B ST=1"},
        {"MPYI3 *AR0,R4,R1 || STI R5,*AR1", kSources, "R1=A @41=B ST=1"},
        {"ADDF3 *AR0,R4,R1 || STF R5,*AR1", "AR0=40 AR1=41 @40=01000000 E4=80 E5=80", "E1=1 @41=80000000"},
        {"MPYF3 *AR0,R4,R1 || STF R5,*AR1", "AR0=40 AR1=41 @40=01000000 E5=80", "E1=1 @41=80000000"},
    });
}

TEST(Instructions, Transfers)
{
    // A branch costs 4 cycles whether taken or not. After a delayed branch PC is just the next
    // word, as its jump lies beyond this one step. DB counts in 24 bits and stops jumping once the
    // count is negative: 12000000 becomes 12FFFFFF. TRAP 3 goes through word 23 and clears GIE. An
    // interrupt pushes 100, not 101, because the NOP has yet to run: IE=E and IF=D share bits 2
    // and 3, the lower one wins, its vector is word 3, and IF keeps 9.
    check({
        {"BR 1234h", "", "PC=1234", 4},
        {"BZ 0F0h", "ST=4", "PC=F0", 4},
        {"BZ 0F0h", "", "", 4},
        {"BU R1", "R1=12345678", "PC=345678", 4},
        {"BRD 1234h", "", ""},
        {"DB AR1,0F0h", "AR1=12000001", "AR1=12000000 PC=F0", 4},
        {"DB AR1,0F0h", "AR1=12000000", "AR1=12FFFFFF", 4},
        {"DBZ AR1,0F0h", "AR1=5", "AR1=4", 4},
        {"CALL 200h", "SP=40", "PC=200 SP=41 @41=101", 4},
        {"CALLU R1", "SP=40 R1=200", "PC=200 SP=41 @41=101", 5},
        {"CALLZ 200h", "", "", 5},
        {"TRAP 3", "SP=40 @23=200 ST=2001", "PC=200 SP=41 @41=101 ST=1", 5},
        {"TRAPZ 3", "ST=2000", "", 5},
        {"RETS", "SP=41 @41=200", "PC=200 SP=40", 4},
        {"RETI", "SP=41 @41=200", "PC=200 SP=40 ST=2000", 4},
        {"RETIZ", "SP=41", "", 4},
        {"RPTB 120h", "", "RS=101 RE=120 ST=100", 4},
        {"RPTS 0FFFFh", "", "RS=101 RE=101 RC=FFFF ST=100", 4},
        {"NOP", "RS=F0 RE=100 RC=1 ST=100", "PC=F0 RC=0"},
        {"NOP", "RS=F0 RE=100 ST=100", "RC=FFFFFFFF ST=0"},
        {"IDLE", "", "ST=2000"},
        {"SWI", "RS=F0 RE=100 RC=1 ST=100", "", 0},
        {"NOP", "ST=2000 IE=E IF=D SP=40 @3=200", "PC=200 SP=41 @41=100 IF=9 ST=0", 4},
        {"NOP", "IE=1 IF=1", ""},
        {"BZD 0F0h", "ST=4", ""},
        {"DBD AR1,0F0h", "AR1=1", "AR1=0"},
        {"DB AR1,R2", "AR1=0 R2=30", "AR1=FFFFFF", 4},
        {"DBNZ AR1,R2", "AR1=3 R2=30 ST=4", "AR1=2", 4},
        {"DBNZ AR1,R2", "AR1=3 R2=30", "AR1=2 PC=30", 4},
        {"CALLNZ 200h", "SP=40", "PC=200 SP=41 @41=101", 5},
        {"TRAPU 31", "SP=40 @3F=200 ST=2000", "PC=200 SP=41 @41=101 ST=0", 5},
        {"RETSNZ", "SP=41 @41=200", "PC=200 SP=40", 4},
        {"RETINZ", "SP=41 @41=200 ST=4", "", 4},
        {"RPTS R1", "R1=FFFFFFFF", "RS=101 RE=101 RC=FFFFFFFF ST=100", 4},
        {"RPTS *AR0++", "AR0=40 @40=5", "AR0=41 RS=101 RE=101 RC=5 ST=100", 4},
        {"IACK *AR0++", "AR0=40", "AR0=41"},
        {"IDLE2", "", "ST=2000"},
        {"LOPOWER", "", ""},
        {"MAXSPEED", "", ""},
        {".word 10800002", "", ""},
        {".word 1E000000", "R0=5", ""},
        {".word 66000001", "", "", 0},
        {"NOP", "ST=2000 IE=FFFFFFFF IF=80000000 SP=40 @20=300", "PC=300 SP=41 @41=100 IF=0 ST=0", 4},
    });
}

TEST(Instructions, EveryConditionUnderEveryStatus)
{
    TestMachine machine;
    // Below 0x80 lie all 128 combinations of the seven flags from C to LUF.
    for (std::uint32_t status = 0; status < 0x80; ++status) {
        const auto flag = [status](int bit) { return (status >> bit & 1) != 0; };
        const bool c = flag(0), v = flag(1), z = flag(2), n = flag(3), uf = flag(4), lv = flag(5), luf = flag(6);
        // The place in this table is the condition code. Codes 10 and 11 both hold while N is
        // clear. The table ends at code 20, and the codes from 21 to 31 must load nothing.
        const bool holds[] = {true, c,  c || z, !c && !z, !c, z,   !z, n,    n || z, !n && !z, !n,
                              !n,   !v, v,      !uf,      uf, !lv, lv, !luf, luf,    z || uf};
        for (std::uint32_t code = 0; code < 32; ++code) {
            machine.reg(kRegSt) = status;
            machine.reg(kRegR0) = 0;
            // LDIU has condition code 0 in bits 23 to 27, so OR is enough to put any other code
            // there. R0 ends as 1 if the load took place and stays 0 if not.
            machine.machine().processor.execute(word_of("LDIU 1,R0") | code << 23);
            ASSERT_EQ(machine.reg(kRegR0), code < std::size(holds) && holds[code]) << code << " with " << status;
        }
    }
}

double value_of(ExtendedFloat number)
{
    // A positive mantissa stands for 1 plus the fraction and a negative one for -2 plus the
    // fraction, so 80000000 with exponent 0 is -2. A double has room for all 32 bits. Zero needs
    // its own case because the formula would turn exponent -128 into a tiny number.
    const double fraction = std::ldexp(number.mantissa & ~kFloatSignBit, -31);
    return number.is_zero() ? 0 : std::ldexp((number.is_negative() ? -2 : 1) + fraction, number.exponent);
}

TEST(Instructions, FloatArithmeticAgreesWithTheHost)
{
    TestMachine machine;
    std::mt19937 random(2);
    // Exponents run from -40 to 40, so neither sums nor products come near the ends of the range.
    // The full mantissa goes into the register, but the value returned counts just the kept bits,
    // since MPYF3 ignores the low 8 bits of its operands and ADDF3 and SUBF3 do not.
    const auto set_random = [&](unsigned code, std::uint32_t kept_bits) {
        const ExtendedFloat number{static_cast<std::int8_t>(static_cast<int>(random() % 81) - 40),
                                   static_cast<std::uint32_t>(random())};
        machine.state().dsp.exponents[code] = number.exponent;
        machine.reg(code) = number.mantissa;
        return value_of({number.exponent, number.mantissa & kept_bits});
    };
    const struct {
        std::uint32_t word;
        std::uint32_t operand_bits;
        std::function<double(double, double)> exact;
    } operations[] = {
        {word_of("ADDF3 R2,R1,R0"), 0xFFFFFFFF, std::plus()},
        {word_of("SUBF3 R2,R1,R0"), 0xFFFFFFFF, std::minus()},
        {word_of("MPYF3 R2,R1,R0"), 0xFFFFFF00, std::multiplies()},
    };
    for (const auto& operation : operations) {
        for (int round = 0; round < 20000; ++round) {
            // Drawing the left operand in a statement of its own fixes the order of the random
            // numbers. As two arguments of one call they could be drawn in either order.
            const double left = set_random(1, operation.operand_bits);
            const double exact = operation.exact(left, set_random(2, operation.operand_bits));
            machine.machine().processor.execute(operation.word);
            // The result may differ from the exact one by the weight of its last mantissa bit, 31
            // places below the leading one.
            ASSERT_NEAR(value_of({machine.state().dsp.exponents[0], machine.reg(0)}), exact,
                        std::ldexp(1.0, std::ilogb(exact) - 31));
        }
    }
}

// What a float result of `exact` must be and which of N, Z, V, UF, LV and LUF it sets, when the result does not lie
// so near a limit of the range that truncating could carry it across.
struct FloatExpectation {
    // Set when the outcome could fall on either side of a limit. The caller then skips the round,
    // and the other two members mean nothing.
    bool near_a_limit = false;
    std::optional<ExtendedFloat> value; // else the exact value, within the last mantissa bit
    std::uint32_t status = 0;
};

// The weight of the last mantissa bit of a float near `value`.
double last_bit(double value)
{
    // Zero has no leading bit to measure from, so it gets a tolerance of 0 and must be met
    // exactly.
    return value == 0 ? 0 : std::ldexp(1.0, std::ilogb(value) - kFloatFractionBits);
}

FloatExpectation float_expectation(double exact)
{
    // These are powers of two around the range: a positive result has to stay below 2 to the 128,
    // and 2 to the -127 is the smallest positive one, as exponent -128 is taken by zero.
    const double largest = std::ldexp(1.0, 128), smallest = std::ldexp(1.0, -127);
    const double unit = last_bit(exact);
    if (std::abs(std::abs(exact) - largest) <= unit || std::abs(std::abs(exact) - smallest) <= unit)
        return {.near_a_limit = true};
    if (exact >= largest)
        return {false, kLargestFloat, 0x22};
    // Strictly less, unlike the positive side: -2 to the 128 is still a number of this format,
    // with exponent 7F and mantissa 80000000. 2A is the 22 of a positive overflow plus N.
    if (exact < -largest)
        return {false, kMostNegativeFloat, 0x2A};
    // The signs differ here too. 2 to the -127 can be held, but its negative cannot, because a
    // negative mantissa stays below -1; so the lower bound belongs to the results that vanish.
    if (exact != 0 && exact < smallest && exact >= -smallest)
        return {false, ExtendedFloat{}, 0x54};
    return {false, std::nullopt, (exact < 0 ? 8U : 0U) | (exact == 0 ? 4U : 0U)};
}

// Over the whole range of exponents, so that results overflow and underflow as often as not.
TEST(Instructions, FloatResultsSaturateOrVanishAtTheEndsOfTheRange)
{
    TestMachine machine;
    std::mt19937 random(5);
    const auto any_float = [&random] {
        // Every exponent occurs, including -128 with a mantissa that is not 0, which still has to
        // count as zero.
        return ExtendedFloat{static_cast<std::int8_t>(random()), static_cast<std::uint32_t>(random())};
    };
    const auto cut = [](ExtendedFloat number) { return value_of({number.exponent, number.mantissa & 0xFFFFFF00}); };
    const auto run = [&machine](const char* line, ExtendedFloat left, ExtendedFloat right) {
        machine.state().dsp.exponents[1] = left.exponent;
        machine.reg(1) = left.mantissa;
        machine.state().dsp.exponents[2] = right.exponent;
        machine.reg(2) = right.mantissa;
        // LV and LUF stay set once they are raised, so a leftover from the previous round would
        // spoil the comparison of ST.
        machine.reg(kRegSt) = 0;
        machine.machine().processor.execute(word_of(line));
        return ExtendedFloat{machine.state().dsp.exponents[0], machine.reg(0)};
    };
    const struct {
        const char* line;
        std::function<double(ExtendedFloat, ExtendedFloat)> exact;
    } operations[] = {
        {"ADDF3 R2,R1,R0", [](ExtendedFloat a, ExtendedFloat b) { return value_of(a) + value_of(b); }},
        {"SUBF3 R2,R1,R0", [](ExtendedFloat a, ExtendedFloat b) { return value_of(a) - value_of(b); }},
        {"MPYF3 R2,R1,R0", [&cut](ExtendedFloat a, ExtendedFloat b) { return cut(a) * cut(b); }},
        {"NEGF R2,R0", [](ExtendedFloat, ExtendedFloat b) { return -value_of(b); }},
        {"ABSF R2,R0", [](ExtendedFloat, ExtendedFloat b) { return std::abs(value_of(b)); }},
        {"NORM R2,R0",
         [](ExtendedFloat, ExtendedFloat b) {
             // NORM takes the mantissa as a plain signed fraction, without the implied leading bit
             // that value_of adds. 40000000 with exponent 0 is therefore 0.5, which comes out as
             // exponent FF and mantissa 0.
             return std::ldexp(static_cast<std::int32_t>(b.mantissa), b.exponent - kFloatFractionBits);
         }},
    };
    for (const auto& operation : operations) {
        for (int round = 0; round < 20000; ++round) {
            const ExtendedFloat left = any_float(), right = any_float();
            const double exact = operation.exact(left, right);
            const FloatExpectation expected = float_expectation(exact);
            if (expected.near_a_limit)
                continue;
            const ExtendedFloat result = run(operation.line, left, right);
            SCOPED_TRACE(testing::Message() << operation.line << " giving " << exact);
            // A result that saturates or vanishes is one particular number and must match bit for
            // bit. Any other may be off by its last mantissa bit.
            if (expected.value)
                ASSERT_EQ(result, *expected.value);
            else
                ASSERT_NEAR(value_of(result), exact, last_bit(exact));
            ASSERT_EQ(machine.reg(kRegSt), expected.status);
        }
    }
}

TEST(Instructions, FixAndRndAgreeWithTheHostOverTheWholeRange)
{
    TestMachine machine;
    std::mt19937 random(6);
    for (int round = 0; round < 50000; ++round) {
        const ExtendedFloat number{static_cast<std::int8_t>(random()), static_cast<std::uint32_t>(random())};
        const double value = value_of(number);
        // Sets R1 and clears ST anew for each instruction, so RND does not see what FIX left in
        // the status.
        const auto run = [&](const char* line) {
            machine.state().dsp.exponents[1] = number.exponent;
            machine.reg(1) = number.mantissa;
            machine.reg(kRegSt) = 0;
            machine.machine().processor.execute(word_of(line));
            return ExtendedFloat{machine.state().dsp.exponents[0], machine.reg(0)};
        };
        SCOPED_TRACE(testing::Message() << value);

        const double floor = std::floor(value);
        const std::int32_t integer = static_cast<std::int32_t>(run("FIX R1,R0").mantissa);
        // Outside the 32-bit range FIX saturates by itself, although run leaves OVM clear: 22 is V
        // and LV, and 2A adds N on the negative side.
        if (floor > INT32_MAX || floor < INT32_MIN) {
            ASSERT_EQ(integer, floor > 0 ? INT32_MAX : INT32_MIN);
            ASSERT_EQ(machine.reg(kRegSt), floor > 0 ? 0x22U : 0x2AU);
        } else {
            ASSERT_EQ(integer, floor);
            ASSERT_EQ(machine.reg(kRegSt), (floor < 0 ? 8U : 0U) | (floor == 0 ? 4U : 0U));
        }

        // To the nearest multiple of the last of 24 mantissa bits, a half upwards.
        const double unit = std::ldexp(1.0, number.exponent - 23);
        const double rounded = number.is_zero() ? 0 : std::floor(value / unit + 0.5) * unit;
        const ExtendedFloat result = run("RND R1,R0");
        // Rounding up can leave the range at the top, as with exponent 7F and mantissa 7FFFFF80.
        // The saturated mantissa 7FFFFFFF has its low 8 bits set, so the check that they are clear
        // belongs to the other branch.
        if (rounded >= std::ldexp(1.0, 128)) {
            ASSERT_EQ(result, kLargestFloat);
            ASSERT_EQ(machine.reg(kRegSt), 0x22U);
        } else {
            ASSERT_EQ(value_of(result), rounded);
            ASSERT_EQ(result.mantissa & kFloatExtensionMask, 0U);
            ASSERT_EQ(machine.reg(kRegSt), (rounded < 0 ? 8U : 0U) | (rounded == 0 ? 4U : 0U));
        }
    }
}

TEST(Instructions, InterlockedAccessesAndIackSignalTheBoard)
{
    // LDII and LDFI take the lock, while STII, STFI and SIGI release it. The plain LDI starts with
    // the lock held to show that an ordinary access leaves it alone, and IACK raises its own
    // signal without touching the lock.
    const struct {
        const char* line;
        bool locked_before;
        bool locked_after;
        bool acknowledged;
    } cases[] = {
        {"LDII *AR0,R0", false, true, false}, {"LDFI *AR0,R0", false, true, false},
        {"STII R0,*AR0", true, false, false}, {"STFI R0,*AR0", true, false, false},
        {"SIGI", true, false, false},         {"LDI *AR0,R0", true, true, false},
        {"IACK *AR0", false, false, true},
    };
    for (const auto& [line, locked_before, locked_after, acknowledged] : cases) {
        SCOPED_TRACE(line);
        TestMachine machine;
        machine.reg(kRegAr0) = 0x40;
        machine.state().dsp.signals.memory_lock = locked_before;
        machine.machine().processor.execute(word_of(line));
        EXPECT_EQ(machine.state().dsp.signals.memory_lock, locked_after);
        EXPECT_EQ(machine.state().dsp.signals.acknowledged, acknowledged);
    }
}

// Under the sanitizers this also shows that no word and no register value leads to undefined behaviour.
TEST(Instructions, AnyWordRunsAndOnlyAnInstructionDoesAnything)
{
    TestMachine machine("32l");
    sim::ProcessorState& dsp = machine.state().dsp;
    std::mt19937 random(3);
    const auto any_word = [&random] { return static_cast<std::uint32_t>(random()); };
    // The machine is not renewed between rounds, so each word meets whatever state the earlier
    // ones left. The fixed seed makes a failing round come up again in the next run.
    for (int round = 0; round < 200000; ++round) {
        // Small register fields make most of the words valid.
        const std::uint32_t word = round % 2 == 0 ? any_word() : any_word() & 0xFFE7A7A7;
        // The modulus leaves PC out of the direct changes; it moves through the words that are
        // run.
        dsp.registers[any_word() % kRegPc] = any_word();
        dsp.exponents[any_word() % dsp.exponents.size()] = static_cast<std::int8_t>(any_word());
        const sim::ProcessorState before = dsp;
        machine.machine().processor.execute(word);
        // A word that is no instruction must leave every register and exponent as it was. This has
        // to be checked before step below, which fetches and changes PC.
        if (!dasm_is_instruction(word)) {
            ASSERT_TRUE(dsp.registers == before.registers && dsp.exponents == before.exponents) << std::hex << word;
        }
        // The same word is now run again by way of memory, where fetching, repeats and interrupts
        // come into play too. PC is cut to an address first because a random word may have loaded
        // it with more bits than that.
        machine.poke(WordAddress(dsp.registers[kRegPc] & kAddressMask), word);
        ASSERT_LE(machine.machine().processor.step().cycles, 16U) << std::hex << word;
    }
}

} // namespace
} // namespace kaldran::test
