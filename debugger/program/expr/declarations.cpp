/*
 * Builds C declarations from symbols and prints whole definitions line by line, nested unnamed
 * tags included. A declaration is the text of the basic type, the tag's name and the symbol's name
 * wrapped in its derivations, finished according to the storage class. A definition is walked with
 * an explicit stack of open tags: each step lists the next member of the innermost tag, which may
 * open another, or closes that tag. The depth of the stack sets the indent, and the walk ends when
 * the stack is empty or a walk limit refuses to go on.
 */
#include "debugger/program/expr/declarations.h"

#include "debugger/program/expr/type_size.h"
#include "debugger/program/expr/type_walk.h"
#include "debugger/program/symbols/modules.h"

#include <optional>
#include <utility>
#include <vector>

namespace kaldran::debugger {
namespace {

// Indexed by BasicType, so the order must match the enumeration. Each text but the empty one
// brings its own trailing space, which leaves no gap when there is no type to show.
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
std::string derived_name(const VariableSym& variable)
{
    std::string text = variable.name;
    std::size_t dimension = 0;
    bool after_pointer = false;
    // Goes from the outermost derivation inwards while the text grows outwards from the name. An
    // array of pointers gives p, p[4], *p[4]. A pointer to an array gives p, *p, (*p)[4], with
    // parentheses because a suffix binds tighter than the star.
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

// ---- Definitions ----

// A tag whose members are being listed.
struct OpenTag {
    // Not owned: the list that sym_members refers to has to outlive the walk.
    const std::vector<VariableSym>* members;
    std::string closing_line;
    std::size_t listed = 0;
};

using DefinitionWalk = std::vector<OpenTag>;

std::string indented(const DefinitionWalk& walk, const std::string& text)
{
    return std::string(walk.size() * kIndent, ' ') + text;
}

// Gives the line that opens the definition; nothing when it lies too deep.
std::optional<std::string> ctype_walk_push(DefinitionWalk& walk, TagSym& tag, const std::string& closing)
{
    if (!ctype_walk_may_descend(walk.size()))
        return std::nullopt;
    const std::string_view keyword = tag.type == BasicType::Struct ? "struct"
                                     : tag.type == BasicType::Enum ? "enum"
                                                                   : "union";
    // This line and the closing one are both indented before the push, so they stand one level
    // outside the members.
    std::string opening = indented(walk, pc_format("%s %s {", keyword, is_anonymous(&tag) ? "" : tag.name));
    walk.push_back({&sym_members(tag), indented(walk, closing)});
    return opening;
}

// A tag without a name cannot be referred to, so its definition stands in the declaration.
std::optional<std::string> first_line_of(DefinitionWalk& walk, const VariableSym& variable, bool another_follows)
{
    // For an unnamed tag this is only the derived name and a semicolon, so the closing line
    // becomes, say, "} *p;".
    const std::string declaration = ctype_print_declaration(variable, another_follows);
    TagSym* tag = ctype_tag(variable);
    return is_anonymous(tag) ? ctype_walk_push(walk, *tag, "} " + declaration) : indented(walk, declaration);
}

std::optional<std::string> ctype_walk_next_line(DefinitionWalk& walk)
{
    if (walk.empty() || !ctype_walk_may_go_on())
        return std::nullopt;
    OpenTag& open = walk.back();
    if (open.listed < open.members->size()) {
        // The count moves on before first_line_of runs, because that may push a tag and so leave
        // `open` dangling.
        const VariableSym& member = (*open.members)[open.listed++];
        return first_line_of(walk, member, open.listed < open.members->size());
    }
    std::string closing = std::move(open.closing_line);
    walk.pop_back();
    return closing;
}

std::size_t array_levels(CTypeWord type)
{
    std::size_t levels = 0;
    for (; type.is_derived(); type = type.target())
        levels += type.is_array() ? 1 : 0;
    return levels;
}

// An element, or what a pointer points to, is its symbol with the type of the expression, and the dimensions that
// the element has left.
VariableSym as_typed(const VariableSym& symbol, CTypeWord type)
{
    VariableSym typed = symbol;
    typed.type = type;
    // Dimensions stand outermost first, and those already indexed are dropped from the front: for
    // int a[3][4], the type of a[1] has one array level, so {3, 4} becomes {4}.
    const std::size_t levels = array_levels(type);
    if (levels < typed.dimensions.size())
        typed.dimensions.erase(typed.dimensions.begin(), typed.dimensions.end() - static_cast<std::ptrdiff_t>(levels));
    return typed;
}

// Lets a function go through the same printing as a variable; the function derivation in its type
// supplies the "()".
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
    // The comparison is with the whole type word, so a pointer to int or a function returning int
    // is not taken for a label.
    if (variable.type == BasicType::Int && variable.size_bits == 0 &&
        variable.storage_class != StorageClass::EnumConstant)
        return pc_format("label %s:", variable.name);

    const TagSym* tag = ctype_tag(variable);
    if (is_anonymous(tag))
        return derived_name(variable) + ";";
    const std::string_view basic = kBasicTypeTexts[static_cast<std::size_t>(variable.type.basic())];
    const std::string text = pc_format("%s%s%s", basic, tag ? tag->name + " " : "", derived_name(variable));
    return with_storage_class(variable, text, another_follows);
}

void ctype_print_definition(const ExprNode& node)
{
    DefinitionWalk walk;
    std::optional<std::string> line;
    if (node.symbol && node.op == TokenCode::ICON) // a label stands for its address
        line = first_line_of(walk, *node.symbol, false);
    else if (node.symbol)
        line = first_line_of(walk, as_typed(*node.symbol, node.type), false);
    else if (node.tag)
        line = ctype_walk_push(walk, *node.tag, "};");
    else if (node.function)
        line = first_line_of(walk, as_variable(*node.function), false);

    // A tag that lies too deep gives no line, which ends the whole listing and not just that
    // branch.
    for (; line; line = ctype_walk_next_line(walk))
        cmd_printf(FIELD_TEXT, "\r%s", *line);
    cmd_print(FIELD_TEXT, "\r");
}

} // namespace kaldran::debugger
