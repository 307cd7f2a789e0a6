/*
 * Fits a text into a box by trial. FitText splits it into words once, then fills lines greedily at
 * one size after another, going down a pixel each time, until every word and the stack of lines
 * fit. At the smallest size it falls back to a single cut line. Either way Place then sets the
 * positions, using the size already stored in the result.
 */
#include "TextFit.h"

namespace fit {

namespace {

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

void Place(Fitted& f, int width, int height, int lineHeight, Measure& measure, Align align)
{
    // Centres the stack as a whole: two lines of 12 in a height of 40 start at y 8 and 20. A cut
    // line higher than the box gets a negative y.
    int y = (height - static_cast<int>(f.lines.size()) * lineHeight) / 2;
    for (Line& line : f.lines) {
        const int w = measure.Width(line.text, f.size);
        line.x = align == Align::Left ? 0 : align == Align::Right ? width - w : (width - w) / 2;
        line.y = y;
        y += lineHeight;
    }
}

} // namespace

Fitted FitText(const std::string& text, int width, int height, int full, Measure& measure,
               Align align)
{
    Fitted f;
    if (width <= 0 || height <= 0 || text.empty())
        return f;
    // A full size of 20 may shrink to 10; for 9 the half is 4, so 6 holds.
    const int smallest = full / 2 > 6 ? full / 2 : 6;
    // A text of blanks alone gives no words, hence no lines, and counts as fitting at the first
    // size.
    const std::vector<std::string> words = Words(text);
    for (int size = full < smallest ? smallest : full;; --size) {
        f.size = size;
        f.lines.clear();
        bool fits = true;
        for (const std::string& word : words) {
            // Wrapping cannot help a word that is too wide by itself, so only a smaller size can.
            if (measure.Width(word, size) > width) {
                fits = false;
                break;
            }
            if (!f.lines.empty() && measure.Width(f.lines.back().text + " " + word, size) <= width)
                f.lines.back().text += " " + word;
            else
                f.lines.push_back({word});
        }
        const int lineHeight = measure.LineHeight(size);
        if (fits && static_cast<int>(f.lines.size()) * lineHeight <= height) {
            Place(f, width, height, lineHeight, measure, align);
            return f;
        }
        if (size <= smallest) {
            // One line, cut at a whole character, ending in an ellipsis.
            std::string line = text;
            const std::string ellipsis = "\xE2\x80\xA6";
            while (!line.empty() && measure.Width(line + ellipsis, size) > width) {
                size_t cut = line.size() - 1;
                // Bytes of the form 10xxxxxx continue a UTF-8 character; stepping back to its
                // first byte removes all of it. If nothing fits, the ellipsis stands alone.
                while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
                    --cut;
                line.erase(cut);
            }
            f.lines = {{line + ellipsis}};
            f.fits = false;
            Place(f, width, height, lineHeight, measure, align);
            return f;
        }
    }
}

} // namespace fit
