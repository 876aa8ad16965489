#include "debugger/program/expr/declarations.h"

#include "debugger/program/expr/type_size.h"
#include "debugger/program/expr/type_walk.h"
#include "debugger/program/symbols/modules.h"

namespace kaldran::debugger {
namespace {

constexpr std::string_view kBasicTypeTexts[] = {
    "void ",          "",
    "char ",          "short ",
    "int ",           "long ",
    "float ",         "double ",
    "struct ",        "union ",
    "enum ",          "long double ",
    "unsigned char ", "unsigned short ",
    "unsigned int ",  "unsigned long ",
};

constexpr std::size_t kIndent = 4;

// The compiler makes up a name for a tag that the program has left without one.
bool is_anonymous(const TagSym* tag)
{
    return tag && tag->name.starts_with('.');
}

// The name with its "*", "()" and "[n]".
std::string ctype_declarator(const VariableSym& variable)
{
    std::string text = variable.name;
    std::size_t dimension = 0;
    bool after_pointer = false;
    for (CTypeWord type = variable.type; type.is_derived(); type = type.target()) {
        if (after_pointer && !type.is_pointer())
            text = "(" + text + ")";
        after_pointer = type.is_pointer();
        if (type.is_pointer())
            text = "*" + text;
        else if (type.is_function())
            text += "()";
        else if (dimension < variable.dimensions.size())
            text += pc_format("[%u]", variable.dimensions[dimension++]);
        else
            text += "[??]";
    }
    return text;
}

std::string with_storage_class(const VariableSym& variable, const std::string& text, bool another_follows)
{
    switch (variable.storage_class) {
    case StorageClass::Static:
        return "static " + text + ";";
    case StorageClass::Register:
    case StorageClass::RegisterParameter:
        return "register " + text + ";";
    case StorageClass::Typedef:
        return "typedef " + text + ";";
    case StorageClass::EnumConstant:
        return text + pc_format(" = %ld%s", variable.value, another_follows ? "," : "");
    case StorageClass::BitField:
        return text + pc_format(" : %d;", variable.size_bits);
    default:
        return text + ";";
    }
}

// ---- Definitions. Each of these gives false when the listing has to end. ----

bool print_line(std::size_t level, const std::string& text)
{
    cmd_printf(FIELD_TEXT, "\r%s%s", std::string(level * kIndent, ' '), text);
    return level == 0 || ctype_walk_may_go_on();
}

bool print_symbol(const VariableSym& variable, std::size_t level, bool another_follows = false);

// All but the closing line.
bool print_tag(TagSym& tag, std::size_t level)
{
    const std::string_view keyword = tag.type == BasicType::Struct ? "struct"
                                     : tag.type == BasicType::Enum ? "enum"
                                                                   : "union";
    if (!ctype_walk_may_descend(level + 1) ||
        !print_line(level, pc_format("%s %s {", keyword, is_anonymous(&tag) ? "" : tag.name)))
        return false;
    const std::vector<VariableSym>& members = sym_members(tag);
    for (const VariableSym& member : members) {
        if (!print_symbol(member, level + 1, &member != &members.back()))
            return false;
    }
    return true;
}

// A tag without a name cannot be referred to, so its definition stands in the declaration.
bool print_symbol(const VariableSym& variable, std::size_t level, bool another_follows)
{
    const std::string declaration = ctype_print_declaration(variable, another_follows);
    TagSym* tag = ctype_tag(variable);
    if (!is_anonymous(tag))
        return print_line(level, declaration);
    return print_tag(*tag, level) && print_line(level, "} " + declaration);
}

VariableSym as_variable(const FunctionSym& function)
{
    return {.name = function.name,
            .value = function.start.value,
            .section = function.section,
            .type = function.type,
            .storage_class = StorageClass::External,
            .file = function.file,
            .tag_index = function.return_tag_index};
}

} // namespace

std::string ctype_print_declaration(const VariableSym& variable, bool another_follows)
{
    if (variable.type == BasicType::Int && variable.size_bits == 0 &&
        variable.storage_class != StorageClass::EnumConstant)
        return pc_format("label %s:", variable.name);

    const TagSym* tag = ctype_tag(variable);
    if (is_anonymous(tag))
        return ctype_declarator(variable) + ";";
    const std::string_view basic = kBasicTypeTexts[static_cast<std::size_t>(variable.type.basic())];
    const std::string text = pc_format("%s%s%s", basic, tag ? tag->name + " " : "", ctype_declarator(variable));
    return with_storage_class(variable, text, another_follows);
}

void ctype_print_definition(const ExprNode& node)
{
    if (node.symbol)
        print_symbol(*node.symbol, 0);
    else if (node.tag && print_tag(*node.tag, 0))
        print_line(0, "};");
    else if (!node.tag && node.function)
        print_symbol(as_variable(*node.function), 0);
    cmd_print(FIELD_TEXT, "\r");
}

} // namespace kaldran::debugger
