/*
 * Serves graphics requests from the DSP program. BgiGraphics looks up the request's operation code
 * in kOperations and runs the matching function with a Call, which bundles the service state, the
 * library, the request and the reply. Arguments come from word-sized slots behind the request's
 * head, and many operations pass them straight to a library function through direct. The others
 * answer queries, keep images by number or change between graphics and text mode. enter_text and
 * leave_text work as a pair over the saved settings and screen bands, and in_graphics_mode decides
 * which operations are carried out.
 */
#include "nethost/bgigraph.h"

#include "nethost/graphics_operations.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text.h"
#include "platform/program.h"
#include "platform/screen.h"

#include <utility>

namespace kaldran::nethost {
namespace {

using namespace graphics;

constexpr std::size_t kOperationCode = 4;

// With four-byte words, slot 0 starts at byte 8 and slot 2 at byte 16.
constexpr std::size_t slot_offset(std::size_t slot)
{
    constexpr std::size_t kFirstSlot = 8;
    return kFirstSlot + slot * kBytesPerWord;
}

// One request. An operation appends its result words to the reply.
struct Call {
    GraphicsService& service;
    Graphics& library;
    const HostRequest& request;
    HostReply& reply;

    // A slot is a whole word, but its value is the short in the first two bytes. polygon uses the
    // other half as well.
    int slot(std::size_t index) const { return request.short_at(slot_offset(index)); }
    std::string_view string_at_slot(std::size_t index) const { return request.string_at(slot_offset(index)); }

    // The bytes run on past the slot's own word: eight bytes from slot 2 fill slots 2 and 3.
    template <std::size_t Count>
    std::array<std::uint8_t, Count> bytes_at_slot(std::size_t index) const
    {
        std::array<std::uint8_t, Count> bytes{};
        std::copy_n(&request.bytes[slot_offset(index)], Count, bytes.begin());
        return bytes;
    }

    // Each value is cut to a signed 16-bit number first, so anything above 32767 turns negative.
    template <typename... Values>
    void answer(Values... values) const
    {
        reply.append_words(static_cast<std::int16_t>(values)...);
    }

    // Each step loads a whole word, so the length must be a multiple of the word size.
    void answer_bytes(ByteView bytes) const
    {
        for (std::size_t offset = 0; offset < bytes.size(); offset += kBytesPerWord)
            reply.append_words(load_le32(bytes, offset));
    }

    // Calls a function of the library with the argument slots in order.
    template <typename State, typename Result, typename... Arguments>
    Result pass_slots(Result (*function)(State&, Arguments...)) const
    {
        return pass_these_slots(function, std::index_sequence_for<Arguments...>());
    }

    // Expands to one slot per parameter after the library: setviewport, which takes five, gets
    // slots 0 to 4.
    template <typename Function, std::size_t... Index>
    auto pass_these_slots(Function function, std::index_sequence<Index...> /*slots*/) const
    {
        return function(library, slot(Index)...);
    }
};

// Gives each library function the one signature that kOperations can hold. A result of the
// function is dropped.
template <auto Function>
void direct(const Call& call)
{
    call.pass_slots(Function);
}

void initialise(const Call& call)
{
    // Bands put aside from an earlier screen must not be drawn onto the new one.
    call.service.bands = {};
    initgraph(call.library, call.slot(0), call.slot(1), call.service.driver_path);
    // After a failed start the flag is false, and only operations marked kAlsoInTextMode are
    // carried out.
    call.service.in_graphics_mode = graphresult(call.library) == GraphicsError::None;
}

void restore_text_mode(const Call& call)
{
    restorecrtmode(call.library);
    call.service.in_graphics_mode = false;
}

// The whole screen is too large for one image.
void save_bands(GraphicsService& service)
{
    const Point last = service.saved.last_pixel;
    int top = 0;
    for (std::size_t index = 0; index < service.bands.size(); ++index) {
        // Multiplying before dividing spreads the rounding: with a last line of 479 the bands end
        // at 119, 239, 359 and 479, so the last one always reaches the bottom.
        const int bottom = static_cast<int>(index + 1) * last.y / kScreenBands;
        // One band that is too large ends the saving. Those stored so far stay, and leave_text
        // puts back just these.
        if (imagesize(service.library, 0, top, last.x, bottom) == kImageTooLarge)
            return;
        service.bands[index] = {top, getimage(service.library, 0, top, last.x, bottom)};
        top = bottom + 1;
    }
}

void enter_text(const Call& call)
{
    // The word is appended before the mode is checked, so a request made in text mode gets it too.
    call.answer(0);
    if (!call.service.in_graphics_mode)
        return;
    Graphics& library = call.library;
    call.service.bands = {};
    call.service.saved = {.last_pixel = {getmaxx(library), getmaxy(library)},
                          .position = {getx(library), gety(library)},
                          .colour = getcolor(library),
                          .background = getbkcolor(library),
                          .palette = getpalette(library),
                          .viewport = getviewsettings(library)};
    // Image coordinates are relative to the viewport, so it is opened to the whole screen for the
    // bands. The program's own viewport must already be in `saved` by now.
    setviewport(library, 0, 0, getmaxx(library), getmaxy(library), 0);
    // The picture has to be read before the switch to text mode loses it.
    save_bands(call.service);
    restore_text_mode(call);
}

void leave_text(const Call& call)
{
    Graphics& library = call.library;
    const SavedScreen& saved = call.service.saved;
    // Setting the mode clears the screen and returns the settings to their defaults, so everything
    // below has to come after it.
    setgraphmode(library, getgraphmode(library));
    // The exchange empties the store, so a second request to leave text mode draws no old bands.
    for (const std::optional<ScreenBand>& band : std::exchange(call.service.bands, {})) {
        if (band)
            putimage(library, 0, band->top, band->image, kPutCopy);
    }
    const Rect& view = saved.viewport.area;
    // The bands were taken in whole-screen coordinates, so the viewport waits until they are
    // drawn. It comes before moveto because setting it moves the current position to its corner.
    setviewport(library, view.left, view.top, view.right, view.bottom, saved.viewport.clip);
    moveto(library, saved.position.x, saved.position.y);
    setcolor(library, saved.colour);
    // The background colour is palette entry 0, which may have been changed after it.
    setbkcolor(library, saved.background);
    setallpalette(library, saved.palette);
    call.service.in_graphics_mode = true;
}

void tell_error(const Call& call)
{
    call.answer(graphresult(call.library));
}

void tell_position(const Call& call)
{
    call.answer(getx(call.library), gety(call.library));
}

void tell_best_mode(const Call& call)
{
    call.answer(detectgraph().driver, detectgraph().number);
}

void tell_palette(const Call& call)
{
    call.answer_bytes(getpalette(call.library).colours);
}

void tell_fill(const Call& call)
{
    const FillSettings fill = getfillsettings(call.library);
    call.answer(fill.style, fill.colour);
    // The pattern follows style and colour, with its bytes packed into words.
    call.answer_bytes(getfillpattern(call.library));
}

void tell_viewport(const Call& call)
{
    const auto [area, clip] = getviewsettings(call.library);
    call.answer(area.left, area.top, area.right, area.bottom, clip);
}

void tell_mode(const Call& call)
{
    const Graphics& library = call.library;
    const Point aspect = getaspectratio(library);
    call.answer(getgraphmode(library), getmaxcolor(library), getmaxx(library), getmaxy(library), aspect.x, aspect.y);
}

void tell_arc(const Call& call)
{
    const auto [centre, start, end] = getarccoords(call.library);
    call.answer(centre.x, centre.y, start.x, start.y, end.x, end.y);
}

void tell_settings(const Call& call)
{
    const LineSettings lines = getlinesettings(call.library);
    const TextSettings text = gettextsettings(call.library);
    call.answer(getbkcolor(call.library), getcolor(call.library), lines.style);
    // The pattern can use all sixteen bits, so it bypasses answer, which would turn 0xFFFF into
    // -1.
    call.reply.append_words(lines.pattern);
    call.answer(lines.thickness, text.font, text.direction, text.size, text.horizontal, text.vertical);
}

void set_whole_palette(const Call& call)
{
    // The request carries only the colour bytes, from slot 0 on; the number of entries comes from
    // the library.
    setallpalette(call.library, {getpalettesize(call.library), call.bytes_at_slot<kMostPaletteEntries>(0)});
}

void set_fill(const Call& call)
{
    call.pass_slots(setfillstyle);
    // Slots 0 and 1 are style and colour in either case. The pattern bytes from slot 2 on are read
    // just for the user style.
    if (call.slot(0) == kUserFillStyle)
        setfillpattern(call.library, call.bytes_at_slot<sizeof(FillPattern)>(2), call.slot(1));
}

// Null for a number that no slot has.
std::optional<Image>* image_slot(const Call& call, int number)
{
    GfxImageSlots& slots = call.service.images;
    // Numbers 1 to 100 lead to slots 0 to 99. 0 is left free to tell the program that a grab has
    // failed.
    return number >= 1 && number <= std::ssize(slots) ? &slots[static_cast<std::size_t>(number - 1)] : nullptr;
}

void grab_image(const Call& call)
{
    GfxImageSlots& slots = call.service.images;
    const auto empty = std::ranges::find(slots, false, &std::optional<Image>::has_value);
    // The store and the size are both checked before the image is taken, so a refusal leaves the
    // slots as they were.
    if (empty == slots.end() || call.pass_slots(imagesize) == kImageTooLarge)
        return call.answer(0);
    *empty = call.pass_slots(getimage);
    // The first free slot is used, so numbers are given out again: with images 1 and 3 held, the
    // next one is 2.
    call.answer(empty - slots.begin() + 1);
}

void put_image(const Call& call)
{
    // The slots hold x, y, image number and write mode. A number out of range or without an image
    // draws nothing.
    if (const std::optional<Image>* slot = image_slot(call, call.slot(2)); slot && *slot)
        putimage(call.library, call.slot(0), call.slot(1), **slot, call.slot(3));
}

void free_image(const Call& call)
{
    // Resetting an empty slot changes nothing, so freeing an image twice has no effect.
    if (std::optional<Image>* slot = image_slot(call, call.slot(0)))
        slot->reset();
}

// Points that the count promises but the request lacks are left out.
template <auto Function>
void polygon(const Call& call)
{
    // Slot 0 holds the count, and each later slot one point.
    const std::size_t sent = call.request.data_from(slot_offset(1)).size() / kBytesPerWord;
    std::vector<Point> points;
    // A count of 5 with three points sent gives three, and a count of zero or less gives none. x
    // is in the slot's first half, y in the second.
    for (std::size_t slot = 1; slot <= sent && std::ssize(points) < call.slot(0); ++slot)
        points.push_back({call.slot(slot), call.request.short_at(slot_offset(slot) + sizeof(std::int16_t))});
    Function(call.library, points);
}

void write_text(const Call& call)
{
    outtext(call.library, call.string_at_slot(0));
}

void write_text_at(const Call& call)
{
    outtextxy(call.library, call.slot(0), call.slot(1), call.string_at_slot(2));
}

void tell_text_size(const Call& call)
{
    call.answer(textwidth(call.library, call.string_at_slot(0)), textheight(call.library, call.string_at_slot(0)));
}

void install_font(const Call& call)
{
    call.answer(installuserfont(call.library, call.string_at_slot(0)));
}

struct Operation {
    GraphicsOperation code;
    void (*perform)(const Call&);
    bool also_in_text_mode = false;
};

constexpr bool kAlsoInTextMode = true;

// The search takes the first entry with a matching code, so a code must stand here once. An entry
// without the flag runs in graphics mode only, and direct suits functions whose arguments are all
// plain slots.
constexpr Operation kOperations[] = {
    {GOP_LEAVE_TEXT, leave_text, kAlsoInTextMode},
    {GOP_GRAPHRESULT, tell_error},
    {GOP_ENTER_TEXT, enter_text, kAlsoInTextMode},
    {GOP_GETXY, tell_position},
    {GOP_DETECTGRAPH, tell_best_mode, kAlsoInTextMode},
    {GOP_GETPALETTE, tell_palette},
    {GOP_GETFILLSETTINGS, tell_fill},
    {GOP_GETVIEWSETTINGS, tell_viewport},
    {GOP_GETMODEINFO, tell_mode},
    {GOP_GETARCCOORDS, tell_arc},
    {GOP_GETSETTINGS, tell_settings},
    {GOP_INITGRAPH, initialise, kAlsoInTextMode},
    {GOP_SETALLPALETTE, set_whole_palette},
    {GOP_SETFILLSTYLE, set_fill},
    {GOP_GETIMAGE, grab_image},
    {GOP_SETVIEWPORT, direct<setviewport>},
    {GOP_CLEARDEVICE, direct<cleardevice>},
    {GOP_CLEARVIEWPORT, direct<clearviewport>},
    {GOP_CLOSEGRAPH, direct<closegraph>},
    {GOP_GRAPHDEFAULTS, direct<graphdefaults>},
    {GOP_RESTORECRTMODE, restore_text_mode},
    {GOP_SETACTIVEPAGE, direct<setactivepage>},
    {GOP_SETVISUALPAGE, direct<setvisualpage>},
    {GOP_SETBKCOLOR, direct<setbkcolor>},
    {GOP_SETCOLOR, direct<setcolor>},
    {GOP_SETGRAPHMODE, direct<setgraphmode>},
    {GOP_SETWRITEMODE, direct<setwritemode>},
    {GOP_FREEIMAGE, free_image},
    {GOP_LINEREL, direct<linerel>},
    {GOP_MOVEREL, direct<moverel>},
    {GOP_LINETO, direct<lineto>},
    {GOP_MOVETO, direct<moveto>},
    {GOP_SETTEXTJUSTIFY, direct<settextjustify>},
    {GOP_SETPALETTE, direct<setpalette>},
    {GOP_PUTPIXEL, direct<putpixel>},
    {GOP_FLOODFILL, direct<floodfill>},
    {GOP_CIRCLE, direct<circle>},
    {GOP_SETTEXTSTYLE, direct<settextstyle>},
    {GOP_SETLINESTYLE, direct<setlinestyle>},
    {GOP_BAR, direct<bar>},
    {GOP_RECTANGLE, direct<rectangle>},
    {GOP_LINE, direct<line>},
    {GOP_SETUSERCHARSIZE, direct<setusercharsize>},
    {GOP_FILLELLIPSE, direct<fillellipse>},
    {GOP_PUTIMAGE, put_image},
    {GOP_SETRGBPALETTE, direct<setrgbpalette>},
    {GOP_ARC, direct<arc>},
    {GOP_PIESLICE, direct<pieslice>},
    {GOP_ELLIPSE, direct<ellipse>},
    {GOP_BAR3D, direct<bar3d>},
    {GOP_SECTOR, direct<sector>},
    {GOP_DRAWPOLY, polygon<drawpoly>},
    {GOP_FILLPOLY, polygon<fillpoly>},
    {GOP_OUTTEXT, write_text},
    {GOP_INSTALLUSERFONT, install_font},
    {GOP_TEXTSIZE, tell_text_size},
    {GOP_OUTTEXTXY, write_text_at},
};

void set_up(GraphicsService& service)
{
    // Without BGIPATH the service warns and goes on with an empty driver path.
    const std::optional<std::string> path = environment_value("BGIPATH");
    if (!path)
        print("-- Warning : BGIPATH undefined\n");
    service.driver_path = path.value_or("");
}

} // namespace

void BgiGraphics(GraphicsService& service, const HostRequest& request, HostReply& reply)
{
    // The flag is cleared before the set-up runs, so the environment is read, and a warning
    // printed, once for each service.
    if (std::exchange(service.first_use, false))
        set_up(service);
    // Set before the lookup, so that an unknown code, or one refused in text mode, is answered
    // with 0 as well.
    reply.set_result(0);
    const Operation* operation =
        std::ranges::find(kOperations, load_le16(request.bytes, kOperationCode), &Operation::code);
    // The end test must come first, because an unknown code leaves no entry to read the flag from.
    if (operation != std::end(kOperations) && (service.in_graphics_mode || operation->also_in_text_mode))
        operation->perform({service, service.library, request, reply});
}

} // namespace kaldran::nethost
