// korvo-tool contact-sheet: every picture of one resolution folder in a single labelled grid,
// so the whole art of the game can be reviewed at a glance.
#include "Commands.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace korvotool {

namespace {

namespace fs = std::filesystem;

// Turns a folder tree of PNG files into one large image through cairo. The arguments settle the
// folder, output file and name prefix; the matching paths are collected and sorted, each picture
// is loaded, and only then is the grid sized, because its columns and rows depend on the count.
// Loaded surfaces stay in memory until all cells are drawn and are released by hand. A picture
// that fails to load keeps its cell and makes the exit code 1, although the sheet is still
// written.
constexpr int kBox = 160;       // thumbnail box
constexpr int kLabel = 34;      // two label lines under it
constexpr int kPad = 10;        // gap around cells
constexpr int kHeader = 44;     // title strip
constexpr int kMaxSide = 32000; // Cairo's image surfaces stop at 32767 pixels

// Holds a bare cairo pointer and has no destructor, so copying or dropping a Picture releases
// nothing; runContactSheet destroys the surfaces after the last cell is drawn.
struct Picture {
    std::string rel;
    cairo_surface_t* surface = nullptr; // null when unreadable
};

struct Options {
    std::string root, out, filter;
    bool hd = false;
};

// Sorts the arguments into flags and positions, and returns false for anything the usage line does
// not cover. An argument starting with '-' is never taken as a path, except directly after
// --filter, which accepts its value unchecked.
bool parse(const Args& args, Options& o) {
    std::vector<std::string> pos;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--hd") {
            o.hd = true;
        } else if (args[i] == "--filter") {
            if (i + 1 >= args.size()) return false;
            o.filter = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            return false;
        } else {
            pos.push_back(args[i]);
        }
    }
    // The resource root may be left out: the build's own tree is the usual one to look at.
    if (pos.size() == 1) {
        // With a single position, that one is the output file, not the root.
        o.root = KORVO_DEFAULT_RES_DIR;
        o.out = pos[0];
        return true;
    }
    if (pos.size() != 2) return false;
    o.root = pos[0];
    o.out = pos[1];
    return true;
}

// Returns paths relative to the folder, with forward slashes. The extension match is
// case-sensitive, so "A.PNG" is passed over.
std::vector<std::string> listPictures(const fs::path& folder, const std::string& filter) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".png") continue;
        std::string rel = it->path().lexically_relative(folder).generic_string();
        // The filter is a plain prefix of the relative path, not a pattern: "ui/b" keeps
        // "ui/button.png" but not "menu/ui/b.png". An empty filter keeps everything.
        if (rel.compare(0, filter.size(), filter) == 0) out.push_back(rel);
    }
    // Directory iteration has no fixed order; sorting gives the same tree the same sheet each time
    // and puts files of one folder next to each other.
    std::sort(out.begin(), out.end());
    return out;
}

// Gives transparent parts of a picture a visible backdrop. The clip trims squares that would run
// past the box, and the save and restore pair lifts that clip again for later drawing.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.78, 0.79, 0.82);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.62, 0.63, 0.67);
    const int q = 10;
    // Odd rows start one square further right, which makes the pattern alternate; the squares
    // gather in one path and are filled together.
    for (int r = 0; r * q < h; ++r)
        for (int c = (r % 2); c * q < w; c += 2)
            cairo_rectangle(cr, x + c * q, y + r * q, q, q);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Writes `text` at (x, y) shortened from the left with "..." until it fits `maxW`.
void label(cairo_t* cr, std::string text, double x, double y, double maxW) {
    // Each round swaps the first four characters for three dots, a net loss of one:
    // "background.png" becomes "...ground.png", then "...round.png". Stopping at four characters
    // guarantees an end, even if the text is still too wide.
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    while (e.x_advance > maxW && text.size() > 4) {
        text = "..." + text.substr(4);
        cairo_text_extents(cr, text.c_str(), &e);
    }
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Draws one cell with its top left corner at (x, y): the box first, then two text lines whose
// baselines must stay within the kLabel pixels below it.
void drawCell(cairo_t* cr, const Picture& p, double x, double y) {
    checkerboard(cr, x, y, kBox, kBox);
    std::string sizeText = "unreadable";
    if (p.surface) {
        const int w = cairo_image_surface_get_width(p.surface), h = cairo_image_surface_get_height(p.surface);
        // small pictures are shown up to twice their size so that details stay visible
        const double s = std::min({double(kBox) / w, double(kBox) / h, 2.0});
        // Moving before scaling keeps the centring offsets in sheet pixels. A 1024 x 768 picture
        // gets scale 0.15625, becomes 160 x 120 and sits 20 pixels down; a 40 x 40 one stops at
        // scale 2 and sits 40 pixels in from each side.
        cairo_save(cr);
        cairo_translate(cr, x + (kBox - w * s) / 2, y + (kBox - h * s) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, p.surface, 0, 0);
        // The filter belongs to the source pattern, so it has to be set after the surface becomes
        // the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        sizeText = std::to_string(w) + " x " + std::to_string(h);
    } else {
        cairo_set_source_rgb(cr, 0.85, 0.15, 0.2);
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, x + 20, y + 20);
        cairo_line_to(cr, x + kBox - 20, y + kBox - 20);
        cairo_move_to(cr, x + kBox - 20, y + 20);
        cairo_line_to(cr, x + 20, y + kBox - 20);
        cairo_stroke(cr);
    }
    const size_t slash = p.rel.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : p.rel.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? p.rel : p.rel.substr(slash + 1);
    cairo_set_font_size(cr, 11);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.97);
    label(cr, file, x, y + kBox + 13, kBox);
    cairo_set_font_size(cr, 9.5);
    cairo_set_source_rgb(cr, 0.62, 0.65, 0.72);
    // The size goes last because label cuts from the left: a long folder name is shortened before
    // the size is touched.
    label(cr, dir + "  " + sizeText, x, y + kBox + 27, kBox);
}

} // namespace

int runContactSheet(const Args& args) {
    Options o;
    if (!parse(args, o)) {
        std::fprintf(stderr, "usage: korvo-tool contact-sheet [RESROOT] OUT.png [--hd] [--filter PREFIX]\n");
        return 2;
    }
    const std::string sub = o.hd ? "res/ipadhd" : "res/ipad";
    const fs::path folder = fs::path(o.root) / sub;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "contact-sheet: %s is not a folder\n", folder.c_str());
        return 1;
    }
    std::vector<Picture> pics;
    for (std::string& rel : listPictures(folder, o.filter)) {
        Picture p{std::move(rel)};
        cairo_surface_t* s = cairo_image_surface_create_from_png((folder / p.rel).c_str());
        // Cairo reports a failed load through the status of a non-null surface, so a null test
        // would not notice it. The error surface is released and the pointer left null, which
        // drawCell shows as a cross.
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            p.surface = s;
        } else {
            cairo_surface_destroy(s);
            std::fprintf(stderr, "contact-sheet: cannot read %s/%s\n", sub.c_str(), p.rel.c_str());
        }
        pics.push_back(std::move(p));
    }
    if (pics.empty()) {
        std::fprintf(stderr, "contact-sheet: no pictures under %s%s%s\n", folder.c_str(),
                     o.filter.empty() ? "" : " starting with ", o.filter.c_str());
        return 1;
    }

    const int cellW = kBox + kPad, cellH = kBox + kLabel + kPad;
    // With cells 204 pixels high this gives (32000 - 44 - 10) / 204 = 156 rows.
    const int maxRows = (kMaxSide - kHeader - kPad) / cellH;
    const int n = int(pics.size());
    int cols = std::min(n, 10);
    // Ten columns are the norm; more are used only when the rows would exceed the limit. For 2000
    // pictures ten columns need 200 rows, so the count becomes 13 columns and 154 rows, 31470
    // pixels high.
    if ((n + cols - 1) / cols > maxRows) cols = (n + maxRows - 1) / maxRows;
    const int rows = (n + cols - 1) / cols;
    // The minimum width leaves room for the title when there are only one or two columns.
    const int width = std::max(kPad + cols * cellW, 360), height = kHeader + kPad + rows * cellH;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    cairo_set_source_rgb(cr, 1, 1, 1);
    const std::string title = sub + (o.filter.empty() ? "" : "/" + o.filter + "*") + "   " +
                              std::to_string(n) + (n == 1 ? " picture" : " pictures");
    cairo_move_to(cr, kPad, 30);
    cairo_show_text(cr, title.c_str());
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    int unreadable = 0;
    for (int i = 0; i < n; ++i) {
        drawCell(cr, pics[i], kPad + (i % cols) * cellW, kHeader + kPad + (i / cols) * cellH);
        if (!pics[i].surface) ++unreadable;
    }
    cairo_destroy(cr);
    for (Picture& p : pics)
        if (p.surface) cairo_surface_destroy(p.surface);

    // A sheet that could not be created also ends up here, since cairo ignores drawing on a failed
    // surface and keeps its error status.
    const cairo_status_t st = cairo_surface_write_to_png(sheet, o.out.c_str());
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contact-sheet: cannot write %s: %s\n", o.out.c_str(),
                     cairo_status_to_string(st));
        return 1;
    }
    std::printf("contact-sheet: %d %s -> %s (%d x %d)\n", n, n == 1 ? "picture" : "pictures", o.out.c_str(),
                width, height);
    if (unreadable > 0) {
        std::fprintf(stderr, "contact-sheet: %d unreadable pictures (crossed out)\n", unreadable);
        return 1;
    }
    return 0;
}

} // namespace korvotool
