// C types as the COFF symbol table encodes them: a basic type and up to six derivations in 16 bits.
#pragma once

#include <cstdint>

namespace kaldran::debugger {

enum class BasicType : std::uint8_t {
    Void,
    None,
    Char,
    Short,
    Int,
    Long,
    Float,
    Double,
    Struct,
    Union,
    Enum,
    LongDouble,
    UnsignedChar,
    UnsignedShort,
    UnsignedInt,
    UnsignedLong,
};

enum class Derivation : std::uint8_t { None, Pointer, Function, Array };

// The DSP addresses nothing smaller than a word, so every scalar and every pointer has this size.
constexpr std::uint32_t kScalarBits = 32;

// Bits 0-3 hold the basic type. The 2-bit fields above it hold the derivations, the outermost one first: "array of
// pointers to int" has Array in bits 4-5 and Pointer in bits 6-7.
struct CTypeWord {
    std::uint16_t value = 0;

    constexpr CTypeWord() = default;
    constexpr CTypeWord(BasicType type) : value(static_cast<std::uint16_t>(type)) {}
    constexpr explicit CTypeWord(std::uint16_t word) : value(word) {}

    constexpr bool operator==(const CTypeWord&) const = default;

    constexpr BasicType basic() const { return static_cast<BasicType>(value & kBasicMask); }
    constexpr Derivation derivation() const { return static_cast<Derivation>(value >> kBasicBits & kDerivationMask); }

    constexpr bool is_derived() const { return value > kBasicMask; }
    constexpr bool is_pointer() const { return derivation() == Derivation::Pointer; }
    constexpr bool is_function() const { return derivation() == Derivation::Function; }
    constexpr bool is_array() const { return derivation() == Derivation::Array; }

    // None of these holds for a derived type. Enumerations are signed integers.
    constexpr bool is_signed() const { return within(BasicType::None, BasicType::Long) || *this == BasicType::Enum; }
    constexpr bool is_unsigned() const { return within(BasicType::UnsignedChar, BasicType::UnsignedLong); }
    constexpr bool is_integral() const { return is_signed() || is_unsigned(); }
    constexpr bool is_struct_or_union() const { return within(BasicType::Struct, BasicType::Union); }
    constexpr bool is_floating() const
    {
        return within(BasicType::Float, BasicType::Double) || *this == BasicType::LongDouble;
    }

    // Whether the basic type is a structure, a union or an enumeration, whatever is derived from it.
    constexpr bool has_tag() const { return CTypeWord(basic()).within(BasicType::Struct, BasicType::Enum); }

    // The type less its outermost derivation: what a pointer points to, an array's element, a function's result.
    constexpr CTypeWord target() const { return with_derivations(derivations() >> kDerivationBits); }

    // The innermost of six derivations is lost.
    constexpr CTypeWord derived(Derivation outermost) const
    {
        return with_derivations(derivations() << kDerivationBits | static_cast<unsigned>(outermost));
    }

    constexpr CTypeWord pointer_to() const { return derived(Derivation::Pointer); }

    constexpr CTypeWord without_arrays() const { return is_array() ? target().without_arrays() : *this; }

private:
    static constexpr unsigned kBasicBits = 4;
    static constexpr unsigned kBasicMask = 0xF;
    static constexpr unsigned kDerivationBits = 2;
    static constexpr unsigned kDerivationMask = 0x3;

    constexpr unsigned derivations() const { return unsigned{value} >> kBasicBits; }

    constexpr CTypeWord with_derivations(unsigned fields) const
    {
        return CTypeWord(static_cast<std::uint16_t>(fields << kBasicBits | (value & kBasicMask)));
    }

    constexpr bool within(BasicType first, BasicType last) const
    {
        return value >= CTypeWord(first).value && value <= CTypeWord(last).value;
    }
};

} // namespace kaldran::debugger
