// Draws the bundle's placeholder images: plain glyphs, ellipses for the egg masks and flat tiles, each
// written as "<name>@2x.png" into the folder given, from the list given (Art/images.txt).
#include <Graphics/Painter.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace platform::gfx;

const Color ink = Color::black();

StrokeStyle rounded(double width) {
    StrokeStyle style;
    style.lineWidth = width;
    style.cap = StrokeStyle::Cap::round;
    style.join = StrokeStyle::Join::round;
    return style;
}

void strokeLines(Painter& painter, std::initializer_list<std::initializer_list<Point>> lines, double width) {
    Path path;
    for (const auto& line : lines) {
        bool first = true;
        for (Point p : line) {
            if (first)
                path.moveTo(p);
            else
                path.lineTo(p);
            first = false;
        }
    }
    painter.stroke(path, ink, rounded(width));
}

// Each kind draws into a canvas of w × h points.
using Drawing = std::function<void(Painter&, double w, double h)>;

// A row of five bars, the first `done` of them filled: a screen's place in a series.
Drawing steps(int done) {
    return [done](Painter& p, double w, double h) {
        for (int i = 0; i < 5; ++i) {
            Rect bar{{w * i / 5 + w * .02, h * .35}, {w / 5 - w * .04, h * .3}};
            p.fill(Path::roundedRect(bar, h * .15), i < done ? ink : ink.opacity(0.2));
        }
    };
}

const std::map<std::string, Drawing>& drawings() {
    static const std::map<std::string, Drawing> kinds = {
        {"chevron_down",
         [](Painter& p, double w, double h) {
             strokeLines(p, {{{w * .25, h * .375}, {w * .5, h * .625}, {w * .75, h * .375}}}, w / 12);
         }},
        {"chevron_right",
         [](Painter& p, double w, double h) {
             strokeLines(p, {{{w * .375, h * .25}, {w * .625, h * .5}, {w * .375, h * .75}}}, w / 12);
         }},
        {"chevron_left",
         [](Painter& p, double w, double h) {
             strokeLines(p, {{{w * .625, h * .25}, {w * .375, h * .5}, {w * .625, h * .75}}}, w / 12);
         }},
        {"arrow_up_right",
         [](Painter& p, double w, double h) {
             strokeLines(p,
                         {{{w * .25, h * .75}, {w * .75, h * .25}},
                          {{w * .375, h * .25}, {w * .75, h * .25}, {w * .75, h * .625}}},
                         w / 12);
         }},
        {"arrow_left",
         [](Painter& p, double w, double h) {
             strokeLines(p,
                         {{{w * .75, h * .5}, {w * .25, h * .5}},
                          {{w * .45, h * .3}, {w * .25, h * .5}, {w * .45, h * .7}}},
                         w / 12);
         }},
        {"arrow_up",
         [](Painter& p, double w, double h) {
             strokeLines(p,
                         {{{w * .5, h * .8}, {w * .5, h * .2}},
                          {{w * .28, h * .42}, {w * .5, h * .2}, {w * .72, h * .42}}},
                         w / 10);
         }},
        {"share",
         [](Painter& p, double w, double h) {
             strokeLines(p,
                         {{{w * .5, h * .6}, {w * .5, h * .15}},
                          {{w * .33, h * .3}, {w * .5, h * .15}, {w * .67, h * .3}},
                          {{w * .35, h * .45},
                           {w * .2, h * .45},
                           {w * .2, h * .85},
                           {w * .8, h * .85},
                           {w * .8, h * .45},
                           {w * .65, h * .45}}},
                         w / 14);
         }},
        {"cross",
         [](Painter& p, double w, double h) {
             strokeLines(p,
                         {{{w * .25, h * .25}, {w * .75, h * .75}}, {{w * .75, h * .25}, {w * .25, h * .75}}},
                         w / 12);
         }},
        {"alert",
         [](Painter& p, double w, double h) {
             Path triangle;
             triangle.moveTo({w * .5, h * .1});
             triangle.lineTo({w * .92, h * .85});
             triangle.lineTo({w * .08, h * .85});
             triangle.close();
             p.fill(triangle, Color::hex(0xFFB800));
             strokeLines(p, {{{w * .5, h * .35}, {w * .5, h * .58}}}, w / 14);
             p.fill(Path::circle({{w * .46, h * .68}, {w * .08, w * .08}}), ink);
         }},
        {"egg",
         [](Painter& p, double w, double h) {
             p.fill(Path::ellipse({{0, 0}, {w, h}}), ink);
         }},
        {"egg_outline",
         [](Painter& p, double w, double h) {
             p.stroke(Path::ellipse({{1, 1}, {w - 2, h - 2}}), Color::white(), rounded(2));
         }},
        {"tile",
         [](Painter& p, double w, double h) {
             p.fill(Path::roundedRect({{0, 0}, {w, h}}, h / 4), Color::rgb(1, 1, 1, 0.8));
         }},
        {"border",
         [](Painter& p, double w, double h) {
             p.stroke(Path::roundedRect({{1, 1}, {w - 2, h - 2}}, 12), Color::hex(0xD0D0D8), rounded(2));
         }},
        {"border_error",
         [](Painter& p, double w, double h) {
             p.stroke(Path::roundedRect({{1, 1}, {w - 2, h - 2}}, 12), Color::hex(0xFF3B30), rounded(2));
         }},
        {"eye",
         [](Painter& p, double w, double h) {
             p.stroke(Path::ellipse({{w * .12, h * .3}, {w * .76, h * .4}}), ink, rounded(w / 14));
             p.fill(Path::circle({{w * .4, h * .4}, {w * .2, w * .2}}), ink);
         }},
        {"eye_hidden",
         [](Painter& p, double w, double h) {
             p.stroke(Path::ellipse({{w * .12, h * .3}, {w * .76, h * .4}}), ink, rounded(w / 14));
             p.fill(Path::circle({{w * .4, h * .4}, {w * .2, w * .2}}), ink);
             strokeLines(p, {{{w * .2, h * .2}, {w * .8, h * .8}}}, w / 14);
         }},
        {"play_badge",
         [](Painter& p, double w, double h) {
             p.fill(Path::circle({{0, 0}, {w, h}}), Color::rgb(0, 0, 0, 0.5));
             Path triangle;
             triangle.moveTo({w * .4, h * .3});
             triangle.lineTo({w * .72, h * .5});
             triangle.lineTo({w * .4, h * .7});
             triangle.close();
             p.fill(triangle, Color::white());
         }},
        {"play",
         [](Painter& p, double w, double h) {
             Path triangle;
             triangle.moveTo({w * .36, h * .28});
             triangle.lineTo({w * .72, h * .5});
             triangle.lineTo({w * .36, h * .72});
             triangle.close();
             p.fill(triangle, ink);
         }},
        {"pause",
         [](Painter& p, double w, double h) {
             p.fill(Path::roundedRect({{w * .32, h * .28}, {w * .12, h * .44}}, w * .03), ink);
             p.fill(Path::roundedRect({{w * .56, h * .28}, {w * .12, h * .44}}, w * .03), ink);
         }},
        {"arrow_down",
         [](Painter& p, double w, double h) {
             strokeLines(p,
                         {{{w * .5, h * .25}, {w * .5, h * .72}},
                          {{w * .32, h * .55}, {w * .5, h * .72}, {w * .68, h * .55}}},
                         w / 12);
         }},
        {"heart",
         [](Painter& p, double w, double h) {
             Path heart;
             heart.moveTo({w * .5, h * .82});
             heart.curveTo({w * .1, h * .55}, {w * .12, h * .18}, {w * .5, h * .34});
             heart.curveTo({w * .88, h * .18}, {w * .9, h * .55}, {w * .5, h * .82});
             heart.close();
             p.fill(heart, Color::hex(0xFF4D6D));
         }},
        {"smile",
         [](Painter& p, double w, double h) {
             p.stroke(Path::circle({{w * .15, h * .15}, {w * .7, h * .7}}), ink, rounded(w / 14));
             p.fill(Path::circle({{w * .36, h * .36}, {w * .08, w * .08}}), ink);
             p.fill(Path::circle({{w * .56, h * .36}, {w * .08, w * .08}}), ink);
             strokeLines(p, {{{w * .36, h * .6}, {w * .5, h * .68}, {w * .64, h * .6}}}, w / 14);
         }},
        {"dots",
         [](Painter& p, double w, double h) {
             for (double x : {.25, .5, .75})
                 p.fill(Path::circle({{w * x - w * .06, h * .44}, {w * .12, w * .12}}), ink);
         }},
        {"copy",
         [](Painter& p, double w, double h) {
             p.stroke(Path::roundedRect({{w * .32, h * .2}, {w * .46, h * .5}}, w * .06), ink,
                      rounded(w / 14));
             strokeLines(p, {{{w * .22, h * .32}, {w * .22, h * .8}, {w * .6, h * .8}}}, w / 14);
         }},
        {"steps1", steps(1)},
        {"steps2", steps(2)},
        {"steps3", steps(3)},
        {"steps4", steps(4)},
        {"steps5", steps(5)},
        {"camera",
         [](Painter& p, double w, double h) {
             p.fill(Path::roundedRect({{0, h * .2}, {w, h * .8}}, h / 6), ink);
             p.fill(Path::roundedRect({{w * .3, 0}, {w * .4, h * .3}}, h / 12), ink);
             p.fill(Path::circle({{w * .32, h * .36}, {w * .36, w * .36}}), Color::white());
         }},
    };
    return kinds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LIST OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::ifstream list(argv[1]);
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    std::string line;
    int number = 0;
    while (std::getline(list, line)) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        std::string name, kind;
        double width = 0, height = 0;
        fields >> name >> kind >> width >> height;
        const auto drawing = drawings().find(kind);
        if (!fields || drawing == drawings().end() || width <= 0 || height <= 0) {
            std::fprintf(stderr, "%s:%d: expected name, a known kind and a size\n", argv[1], number);
            return 1;
        }
        constexpr double scale = 2;
        Image image(static_cast<int>(width * scale), static_cast<int>(height * scale), scale);
        {
            Painter painter(image);
            drawing->second(painter, width, height);
        }
        if (!image.writePNG(folder / (name + "@2x.png"))) {
            std::fprintf(stderr, "can't write %s\n", (folder / (name + "@2x.png")).c_str());
            return 1;
        }
    }
    return 0;
}
