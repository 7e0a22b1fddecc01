// Sprite sheets (texture + format-2 property list) and the shelf packer they share with the
// skeleton atlases.
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assetgen::art {

// Arranges rectangles on one page and writes that page as a texture with a matching property list,
// at 1x and 2x. Frames are only queued by add; write packs them once in 1x units and multiplies
// the positions by the scale, so both pages have the same layout. The packer fills in x and y
// without reordering the caller's list, and write depends on that to pair each frame with its
// rectangle by index. An empty list gives a page of 0 by 0.
void packShelves(std::vector<PackRect>& rects, int pad, int& pageW, int& pageH) {
    pageW = pageH = 0;
    if (rects.empty()) return;
    long area = 0;
    int widest = 0;
    for (const PackRect& r : rects) {
        // The padding is counted once per piece and the sum is kept as long. Two pieces of 40x20
        // with pad 2 give 2 x 42 x 22 = 1848, which leads to a width of 50, rounded up to 52.
        area += long(r.w + pad) * long(r.h + pad);
        widest = std::max(widest, r.w);
    }
    // A roughly square page, never narrower than the widest piece; a multiple of 4 keeps the
    // 1x and 2x pages in step and the texture rows aligned.
    int width = std::max(widest + 2 * pad, int(std::ceil(std::sqrt(double(area)) * 1.15)));
    width = (width + 3) / 4 * 4;

    // Sorts indices instead of the rectangles. Tallest first means that the first piece on a shelf
    // sets its height, and the stable sort keeps equal heights in input order, so the same input
    // gives the same page.
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rects[a].h > rects[b].h; });

    int x = pad, y = pad, shelf = 0;
    for (size_t i : order) {
        PackRect& r = rects[i];
        // The test x > pad prevents a break before the first piece of a shelf, which would leave
        // an empty one. In the 52-wide example the second piece would end at 44 + 40 + 2 = 86, so
        // it moves to x = 2, y = 24.
        if (x + r.w + pad > width && x > pad) {
            y += shelf + pad;
            x = pad;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + pad;
        shelf = std::max(shelf, r.h);
    }
    pageW = width;
    // Adds the bottom margin and rounds up to a multiple of 4: 24 + 20 + 2 = 46 becomes 48.
    pageH = (y + shelf + pad + 3) / 4 * 4;
}

// One pass over the input, so the ampersands it writes are not escaped again. Other bytes are
// copied unchanged, which lets UTF-8 names through.
std::string plistEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Sizes are in 1x units. A repeated name is accepted here and reported by write.
void SpriteSheet::add(const std::string& frameName, int w, int h, const DrawFn& draw) {
    frames_.push_back({frameName, w, h, draw});
}

namespace {

// rectText(2, 24, 40, 20) gives {{2,24},{40,20}}, the form in which the property list stores
// rectangles.
std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

} // namespace

void SpriteSheet::write(ArtContext& ctx) const {
    std::vector<PackRect> rects;
    for (const Frame& f : frames_)
        rects.push_back({f.w, f.h});
    int pageW = 0, pageH = 0;
    packShelves(rects, 2, pageW, pageH);
    const std::string texture = pngBeside(plist_);

    for (int scale : {1, 2}) {
        cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW * scale, pageH * scale);
        cairo_t* cr = cairo_create(page);
        std::map<std::string, std::string> entries; // sorted by frame name
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const PackRect& r = rects[i];
            // The draw function runs again for each scale, so the 2x page is rendered at its own
            // size and not enlarged from the 1x one.
            cairo_surface_t* s = ArtContext::render(f.w, f.h, scale, f.draw);
            cairo_set_source_surface(cr, s, r.x * scale, r.y * scale);
            cairo_paint(cr);
            // Gives up this function's reference only; cairo keeps its own for as long as the
            // surface is the source.
            cairo_surface_destroy(s);
            int w = f.w * scale, h = f.h * scale;
            std::string e;
            e += "\t\t<key>" + plistEscape(f.name) + "</key>\n\t\t<dict>\n";
            e += "\t\t\t<key>frame</key>\n\t\t\t<string>" + rectText(r.x * scale, r.y * scale, w, h) +
                 "</string>\n";
            e += "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n";
            e += "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n";
            e += "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>" + rectText(0, 0, w, h) + "</string>\n";
            e += "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" + std::to_string(w) + "," +
                 std::to_string(h) + "}</string>\n";
            e += "\t\t</dict>\n";
            // The map keeps the first entry of a repeated name. The error is recorded and the loop
            // goes on, so the files are still written.
            if (!entries.emplace(f.name, e).second) ctx.fail(plist_ + ": frame " + f.name + " added twice");
        }
        cairo_destroy(cr);
        // Pending drawing must reach the pixels before the page is read for the PNG.
        cairo_surface_flush(page);
        ctx.writePng(ArtContext::resolutionFolder(scale) + texture, page);
        cairo_surface_destroy(page);

        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
        for (const auto& [name, e] : entries)
            xml += e;
        xml += "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n";
        xml += "\t\t<key>format</key>\n\t\t<integer>2</integer>\n";
        xml += "\t\t<key>size</key>\n\t\t<string>{" + std::to_string(pageW * scale) + "," +
               std::to_string(pageH * scale) + "}</string>\n";
        // The bare file name is enough, because texture and list go to the same folder.
        xml +=
            "\t\t<key>textureFileName</key>\n\t\t<string>" + plistEscape(fileName(texture)) + "</string>\n";
        xml += "\t</dict>\n</dict>\n</plist>\n";
        ctx.writeText(ArtContext::resolutionFolder(scale) + plist_, xml);
    }
}

} // namespace assetgen::art
