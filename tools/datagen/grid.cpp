// Letter grids: drawing, composing, painting and masks.
#include "grid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Negative sizes clamp to 0, giving an empty grid with no cells; every cell starts as fill.
Grid make_grid(int w, int h, char fill) {
    Grid g;
    g.w = std::max(w, 0);
    g.h = std::max(h, 0);
    g.cells.assign(size_t(g.w) * size_t(g.h), fill);
    return g;
}

// Splits text into rows for read_grid and grid_row_count. '\r' is dropped so CRLF text reads like
// LF text. Leading and trailing rows of only spaces or tabs are removed, and then the smallest
// leading-space indent of the non-blank rows is cut from every row. For example, "  .kk." and "
// kwwk" become ".kk." and "kwwk".
static std::vector<std::string> grid_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (ch != '\r') {
            cur += ch;
        }
    }
    // Keeps the text after the last newline, which is usually the indented tail before a raw
    // string's close; the trim below drops it when it is blank.
    lines.push_back(cur);
    auto blank = [](const std::string& s) {
        return s.find_first_not_of(" \t") == std::string::npos;
    };
    while (!lines.empty() && blank(lines.front())) lines.erase(lines.begin());
    while (!lines.empty() && blank(lines.back())) lines.pop_back();
    size_t indent = std::string::npos;
    for (const std::string& r : lines)
        if (!blank(r)) indent = std::min(indent, r.find_first_not_of(' '));
    if (indent != std::string::npos && indent > 0)
        for (std::string& r : lines) r = r.size() > indent ? r.substr(indent) : std::string();
    return lines;
}

int grid_row_count(const std::string& text) {
    return int(grid_lines(text).size());
}

// Any row or width mismatch ends the whole process with exit(1) rather than returning a partial
// grid. Spaces become CLEAR and every other character, tabs included, is stored as it stands.
Grid read_grid(const std::string& text, int w, int h) {
    std::vector<std::string> lines = grid_lines(text);
    if (int(lines.size()) != h) {
        std::fprintf(stderr, "datagen: grid has %zu rows, expected %d\n", lines.size(), h);
        std::exit(1);
    }
    Grid g = make_grid(w, h);
    for (int y = 0; y < h; y++) {
        const std::string& row = lines[size_t(y)];
        if (int(row.size()) != w) {
            std::fprintf(stderr, "datagen: grid row %d is %zu wide, expected %d: %s\n", y,
                         row.size(), w, row.c_str());
            std::exit(1);
        }
        for (int x = 0; x < w; x++)
            g.cells[size_t(y) * w + x] = row[size_t(x)] == ' ' ? CLEAR : row[size_t(x)];
    }
    return g;
}

char grid_at(const Grid& g, int x, int y) {
    // Reads outside the grid count as transparent, so neighbour tests such as grid_outline need no
    // edge cases.
    if (x < 0 || y < 0 || x >= g.w || y >= g.h) return CLEAR;
    return g.cells[size_t(y) * g.w + x];
}

void grid_put(Grid& g, int x, int y, char letter) {
    if (x < 0 || y < 0 || x >= g.w || y >= g.h) return;
    g.cells[size_t(y) * g.w + x] = letter;
}

// Clipping comes from grid_put per pixel, and a zero or negative w or h draws nothing.
void grid_fill_rect(Grid& g, int x, int y, int w, int h, char letter) {
    for (int yy = y; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++) grid_put(g, xx, yy, letter);
}

// Whether (dx, dy) lies inside the ellipse of radii rx, ry (with half-pixel slack).
static bool inside_ellipse(int dx, int dy, int rx, int ry) {
    // Compares (2dx/(2rx+1))² + (2dy/(2ry+1))² ≤ 1 in integers. With rx = ry = 1 all nine cells
    // pass, since 36 + 36 = 72 ≤ 81. With rx = ry = 2, (2, 1) passes at 500 ≤ 625, but the corner
    // (2, 2) fails at 800. A radius of 0 gives a single pixel.
    int64_t rx2 = int64_t(2 * rx + 1) * (2 * rx + 1), ry2 = int64_t(2 * ry + 1) * (2 * ry + 1);
    return int64_t(4 * dx * dx) * ry2 + int64_t(4 * dy * dy) * rx2 <= rx2 * ry2;
}

void grid_fill_ellipse(Grid& g, int cx, int cy, int rx, int ry, char letter) {
    if (rx < 0 || ry < 0) return;
    for (int dy = -ry; dy <= ry; dy++)
        for (int dx = -rx; dx <= rx; dx++)
            if (inside_ellipse(dx, dy, rx, ry)) grid_put(g, cx + dx, cy + dy, letter);
}

void grid_shaded_ellipse(Grid& g, int cx, int cy, int rx, int ry, char base, char light,
                         char dark) {
    if (rx < 0 || ry < 0) return;
    for (int dy = -ry; dy <= ry; dy++)
        for (int dx = -rx; dx <= rx; dx++) {
            if (!inside_ellipse(dx, dy, rx, ry)) continue;
            // position on the unit disc, scaled by 256
            int nx = dx * 256 / (rx + 1), ny = dy * 256 / (ry + 1);
            int lit = -(nx + 2 * ny);  // towards the upper left
            int rim = nx * nx + ny * ny;
            char letter = base;
            if (lit > 260 && rim < 200 * 200)
                letter = light;
            else if (lit < -330 || (ny > 150 && rim > 190 * 190))
                letter = dark;
            grid_put(g, cx + dx, cy + dy, letter);
        }
}

void grid_fill_polygon(Grid& g, const std::vector<Point>& pts, char letter) {
    if (pts.size() < 3) return;
    int ymin = pts[0].y, ymax = pts[0].y;
    for (const Point& p : pts) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, g.h - 1);
    std::vector<int> xs;
    for (int y = ymin; y <= ymax; y++) {
        // Crossings are stored in doubled units so that row centres and crossing points stay
        // integers.
        int sy = 2 * y + 1;  // rows are sampled at their centre, in doubled units
        xs.clear();
        for (size_t i = 0; i < pts.size(); i++) {
            Point a = pts[i], b = pts[(i + 1) % pts.size()];
            int ay = 2 * a.y, by = 2 * b.y;
            // The half-open test counts a vertex shared by two edges once, and horizontal edges
            // never cross.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) {
                int64_t num = int64_t(2 * a.x) * (by - ay) + int64_t(sy - ay) * (2 * (b.x - a.x));
                int64_t den = by - ay;
                int64_t x2 = num / den;
                // Integer division truncates toward zero, so a negative inexact quotient is
                // stepped down to its floor.
                if ((num % den != 0) && ((num < 0) != (den < 0))) x2--;
                xs.push_back(int(x2));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // pixel x is inside when its centre 2x+1 lies between the crossings
            int from = (xs[i] + 1) / 2, to = (xs[i + 1] - 1) / 2;
            for (int x = from; x <= to; x++) grid_put(g, x, y, letter);
        }
    }
}

void grid_line(Grid& g, int x0, int y0, int x1, int y1, int width, char letter) {
    // Steps over the longer axis, so consecutive dots touch. Intermediate points truncate toward
    // zero.
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // Width 2 uses a 2×2 square reaching right and down. Wider lines use discs of radius
    // (width-1)/2, so width 5 gives radius 2.
    int r = std::max(width - 1, 0) / 2;
    for (int i = 0; i <= steps; i++) {
        int x = steps ? x0 + (x1 - x0) * i / steps : x0;
        int y = steps ? y0 + (y1 - y0) * i / steps : y0;
        if (width <= 1)
            grid_put(g, x, y, letter);
        else if (width == 2)
            grid_fill_rect(g, x, y, 2, 2, letter);
        else
            grid_fill_ellipse(g, x, y, r, r, letter);
    }
}

void grid_recolour(Grid& g, int x, int y, int w, int h, char from, char to) {
    // Clamps the rectangle to the grid once, instead of bounds-checking each pixel.
    for (int yy = std::max(y, 0); yy < std::min(y + h, g.h); yy++)
        for (int xx = std::max(x, 0); xx < std::min(x + w, g.w); xx++)
            if (g.cells[size_t(yy) * g.w + xx] == from) g.cells[size_t(yy) * g.w + xx] = to;
}

void grid_outline(Grid& g, char letter) {
    // Tests read the untouched copy, so fresh outline pixels never spread the outline further. It
    // stays one pixel thick.
    Grid src = g;
    for (int y = 0; y < g.h; y++)
        for (int x = 0; x < g.w; x++) {
            if (grid_at(src, x, y) != CLEAR) continue;
            if (grid_at(src, x - 1, y) != CLEAR || grid_at(src, x + 1, y) != CLEAR ||
                grid_at(src, x, y - 1) != CLEAR || grid_at(src, x, y + 1) != CLEAR)
                grid_put(g, x, y, letter);
        }
}

void stamp(Grid& dst, const Grid& part, int x, int y, bool mirrored) {
    for (int yy = 0; yy < part.h; yy++)
        for (int xx = 0; xx < part.w; xx++) {
            // When mirrored, each row of the part is read right to left while the placement stays
            // at (x, y).
            char ch = part.cells[size_t(yy) * part.w + (mirrored ? part.w - 1 - xx : xx)];
            // Clear cells leave dst as it was, so later stamps overlay earlier ones without
            // erasing them.
            if (ch != CLEAR) grid_put(dst, x + xx, y + yy, ch);
        }
}

Grid mirror_grid(const Grid& g) {
    Grid out = make_grid(g.w, g.h);
    stamp(out, g, 0, 0, true);
    return out;
}

Grid compose_frame(int w, int h, const std::vector<Grid>& parts,
                   const std::vector<Placement>& plan) {
    Grid frame = make_grid(w, h);
    for (const Placement& p : plan) {
        // A plan index outside parts ends the generator instead of stamping nothing.
        if (p.part < 0 || size_t(p.part) >= parts.size()) {
            std::fprintf(stderr, "datagen: frame plan names part %d of %zu\n", p.part,
                         parts.size());
            std::exit(1);
        }
        stamp(frame, parts[size_t(p.part)], p.x, p.y, p.mirrored);
    }
    return frame;
}

Canvas paint_grid(const Grid& g, const Palette& palette) {
    // Clear cells are left at MAGENTA, the canvas's fill.
    Canvas c = make_canvas(g.w, g.h, MAGENTA);
    for (size_t i = 0; i < g.cells.size(); i++) {
        char ch = g.cells[i];
        if (ch == CLEAR) continue;
        // Linear search per pixel; if a letter appears twice in the palette, the first entry wins.
        auto it = std::find_if(palette.begin(), palette.end(),
                               [ch](const PaletteEntry& e) { return e.letter == ch; });
        if (it == palette.end()) {
            std::fprintf(stderr, "datagen: palette has no letter '%c'\n", ch);
            std::exit(1);
        }
        c.px[i] = it->colour;
    }
    return c;
}

std::vector<uint8_t> grid_cell_mask(const Grid& g, int cell, const std::string& body,
                                    const std::string& weak, int min_pixels) {
    // Integer division drops any partial square at the right or bottom edge.
    int cols = g.w / cell, rows = g.h / cell;
    std::vector<uint8_t> mask(size_t(cols) * size_t(rows), 0);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            int solid = 0, soft = 0;
            for (int y = r * cell; y < (r + 1) * cell; y++)
                for (int x = c * cell; x < (c + 1) * cell; x++) {
                    char ch = grid_at(g, x, y);
                    if (ch == CLEAR) continue;
                    // Weak is checked first, so a letter in both lists counts as weak.
                    if (weak.find(ch) != std::string::npos)
                        soft++;
                    else if (body.find(ch) != std::string::npos)
                        solid++;
                }
            if (solid + soft >= min_pixels)
                mask[size_t(r) * cols + c] = 2 * soft >= solid + soft ? 2 : 1;
        }
    return mask;
}
