// Writes object files symbol by symbol, for tables that no assembler would make: damaged ones, and huge ones.
#pragma once

#include "debugger/program/coff/coff_writer.h"
#include "debugger/program/coff/ctype_word.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kaldran::test {

constexpr std::uint32_t kTextStart = 0x1000;

class ObjectBuilder {
public:
    using StorageClass = debugger::StorageClass;
    using CTypeWord = debugger::CTypeWord;

    struct Line {
        std::uint32_t offset; // from the function's start
        std::uint16_t line;   // 1 is its first line
    };

    struct Function {
        std::string name;
        std::uint32_t size = 16;
        std::uint16_t first_line = 1;
        std::uint16_t last_line = 9;
        std::vector<Line> lines = {};
        std::uint32_t save_mask = 0;
        std::uint32_t frame_size = 0;
        std::uint16_t type = 0x24; // returning int
    };

    ObjectBuilder();

    // Each returns the index of the symbol that it adds.
    std::uint32_t add(debugger::CoffSymbol symbol, std::optional<debugger::CoffAux> aux = std::nullopt);
    std::uint32_t file(const std::string& name);
    std::uint32_t variable(const std::string& name, StorageClass storage, std::uint32_t value,
                           CTypeWord type = debugger::BasicType::Int, debugger::CoffAux aux = {.size = 32});
    std::uint32_t label(const std::string& name, std::uint32_t address);
    std::uint32_t mark(const std::string& name, std::uint32_t address); // ".bb" or ".eb"

    // Whatever is added between a beginning and its end belongs to it. A function's code is NOPs, and follows that of
    // the one before.
    std::uint32_t begin_tag(const std::string& name, StorageClass storage = StorageClass::StructTag);
    void end_tag(std::uint32_t tag);
    std::uint32_t begin_function(const Function& function);
    void end_function();

    debugger::CoffAux& aux(std::uint32_t index);
    Bytes bytes() const { return debugger::coff_write(output); }

    debugger::CoffOutput output;

private:
    std::vector<std::size_t> places_; // for each index of the table, the symbol's place in `output`
    Function function_;
    std::uint32_t function_index_ = 0;
};

} // namespace kaldran::test
