#include "render/WebRenderer.h"

#include "core/PixelRounding.h"
#include "core/text/UiTexts.h"
#include "render/IImageReduceQuestion.h"
#include "render/TextReach.h"
#include "render/WebImage.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace kem::render
{
using kem::core::roundToInt;
using kem::core::stringw;

namespace
{
std::atomic<u64> lastMeasuringSerial{0};

// Fills {1}, {2}, {3} in one pass, so a value that itself contains a
// placeholder (a path with "{2}" in it) is never substituted again.
stringw fillPlaceholders(const char16_t* pattern, const stringw (&values)[3])
{
    stringw result;
    if (!pattern)
        return result;
    for (const char16_t* p = pattern; *p; ++p)
    {
        if (p[0] == u'{' && p[1] >= u'1' && p[1] <= u'3' && p[2] == u'}')
        {
            result.append(values[p[1] - u'1']);
            p += 2;
            continue;
        }
        result.append(*p);
    }
    return result;
}

// Compared before the keys themselves: the pictures of a project mostly lie
// in one folder, so their keys share a long start, and a project being
// loaded looks up one for every element showing a picture.
u32 hashOfKey(const stringw& key)
{
    u32 hash = 2166136261u;
    for (u32 i = 0; i < key.size(); ++i)
        hash = (hash ^ key[i]) * 16777619u;
    return hash;
}

s32 saturateToInt(s64 v)
{
    return static_cast<s32>(std::clamp<s64>(v, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max()));
}
} // namespace

WebRenderer::WebRenderer(WebHierarchicalElement* editedElement, s32 mode) : editedElement(editedElement), mode(mode)
{
    renewMeasuringSerial();
}

void WebRenderer::renewMeasuringSerial()
{
    measuringSerial = ++lastMeasuringSerial;
}

WebRenderer::~WebRenderer()
{
    // The base versions: a derived renderer is already gone here.
    WebRenderer::releaseAllImages();
}

bool WebRenderer::beginOffscreen(s32, s32, s32, s32, s32)
{
    return false;
}

bool WebRenderer::beginOnDC(wxDC*, f32, s32, s32, bool, s32)
{
    return false;
}

bool WebRenderer::saveOffscreen(const stringw&)
{
    return false;
}

void WebRenderer::getTargetSize(s32& width, s32& height) const
{
    width = targetWidth;
    height = targetHeight;
}

void WebRenderer::getScrollOffset(s32& x, s32& y) const
{
    x = scrollX;
    y = scrollY;
}

bool WebRenderer::isRectVisible(const kem::core::recti&) const
{
    return true;
}

void WebRenderer::drawLineF(f32 x1, f32 y1, f32 x2, f32 y2, u32 color, s32 width, bool dotted, bool dashed)
{
    drawLine(roundToInt(x1), roundToInt(y1), roundToInt(x2), roundToInt(y2), color, width, dotted, dashed);
}

void WebRenderer::drawPolylineF(const kem::core::position2df* points, u32 count, u32 color, s32 width, bool dotted,
                                bool dashed)
{
    if (!points)
        return;
    for (u32 i = 1; i < count; ++i)
        drawLineF(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y, color, width, dotted, dashed);
}

void WebRenderer::drawCurve(f32, f32, f32, f32, f32, f32, u32, s32, bool, bool) {}

void WebRenderer::measureText(const stringw& text, const TextStyle& style, f32& width, s32& height,
                              kem::core::array<f32>& advances, STextReach* reach)
{
    s32 wholeWidth = 0;
    getTextSize(text, style, wholeWidth, height);
    if (reach)
    {
        reach->above = height;
        reach->below = 0;
        reach->ascent = height;
        reach->descent = 0;
        reach->stretches.clear();
    }
    width = static_cast<f32>(wholeWidth);
    kem::core::array<s32> widths;
    getCharWidths(text, style, widths);
    advances.set_used(widths.size());
    for (u32 i = 0; i < widths.size(); ++i)
        advances[i] = static_cast<f32>(widths[i]);
}

void WebRenderer::getFontReach(const TextStyle& style, STextReach& reach)
{
    reach.above = getFontHeight(style);
    reach.below = 0;
    reach.ascent = reach.above;
    reach.descent = 0;
    reach.stretches.clear();
}

namespace
{
// A hyphen inside a word ends a piece that may stay at a line's end, as
// browsers break "well-known" after its hyphen; before a digit it is a
// minus sign and binds.
bool isHyphenBreak(const stringw& text, u32 at)
{
    const char16_t unit = text[at];
    if ((unit != u'-' && unit != u'\u2010') || at == 0 || at + 1 >= text.size())
        return false;
    const auto joins = [](char16_t c)
    { return c != u' ' && c != u'\t' && c != u'\n' && c != u'-' && c != u'\u2010' && !(c >= u'0' && c <= u'9'); };
    return joins(text[at - 1]) && joins(text[at + 1]);
}
} // namespace

void WebRenderer::wrapText(const stringw& text, const TextStyle& style, s32 maxWidth, bool wrap,
                           kem::core::array<SWrappedTextLine>& lines)
{
    const s32 lineHeight = getFontHeight(style);
    kem::core::array<s32> widths;
    getCharWidths(text, style, widths);

    // Only lines made by this call are continued; records the caller had in
    // the array before stay untouched.
    const u32 firstOwnLine = lines.size();
    const u32 length = text.size();
    u32 start = 0;
    // Widths and tops add up in 64 bits (many or very wide characters would
    // leave s32) and are stored saturated.
    s64 y = 0;
    s64 lineWidth = 0;
    // The width of the blanks that end the line so far.
    s64 blanksAtEnd = 0;
    s32 lineIndex = 0;
    s32 wordsPlaced = 0;
    bool afterLineFeed = false;
    bool softBreak = false;
    while (start < length)
    {
        u32 end = start; // the word's last unit: its separator, or the text's end
        while (end < length && text[end] != u' ' && text[end] != u'\t' && text[end] != u'\n' &&
               !isHyphenBreak(text, end))
            ++end;
        if (end == length)
            end = length - 1;
        const bool endsWithLineFeed = text[end] == u'\n';

        s64 wordWidth = 0;
        for (u32 i = start; i <= end; ++i)
            wordWidth += i < widths.size() ? widths[i] : 0;

        // A space or tab ending the word may stand past the width, as in a
        // browser, where it hangs at the line's end; so may a run of them.
        const bool hangs = text[end] == u' ' || text[end] == u'\t';
        const s64 fitWidth = wordWidth - (hangs && end < widths.size() ? widths[end] : 0);
        const bool fits = lineWidth + fitWidth <= maxWidth || (hangs && end == start);
        if ((wrap && !fits && wordsPlaced > 0) || afterLineFeed)
        {
            ++lineIndex;
            y += lineHeight;
            lineWidth = 0;
            blanksAtEnd = 0;
            softBreak = !afterLineFeed;
        }

        const s64 separatorWidth =
            (hangs || endsWithLineFeed) && end < widths.size() ? static_cast<s64>(widths[end]) : 0;
        blanksAtEnd = (hangs && end == start ? blanksAtEnd : 0) + separatorWidth;
        const stringw word = text.subString(static_cast<s32>(start), static_cast<s32>(end - start + 1));
        if (lines.size() > firstOwnLine && lines.getLast().lineIndex == lineIndex)
        {
            lines.getLast().text.append(word);
            lines.getLast().width = saturateToInt(lines.getLast().width + wordWidth);
            lines.getLast().shownWidth = saturateToInt(static_cast<s64>(lines.getLast().width) - blanksAtEnd);
        }
        else
        {
            SWrappedTextLine line;
            line.text = word;
            line.x = saturateToInt(lineWidth);
            line.y = saturateToInt(y);
            line.width = saturateToInt(wordWidth);
            line.shownWidth = saturateToInt(wordWidth - blanksAtEnd);
            line.height = lineHeight;
            line.lineIndex = lineIndex;
            line.softBreak = softBreak;
            lines.push_back(line);
        }

        ++wordsPlaced;
        lineWidth += wordWidth;
        afterLineFeed = endsWithLineFeed;
        start = end + 1;
    }
}

WebImage* WebRenderer::getImage(const stringw& name, bool load, bool offerReduce)
{
    if (name.empty())
        return nullptr;
    const stringw key = normalizeImageName(name);
    if (WebImage* cached = findCached(key))
        return cached;
    for (const SAlternativeImageName& alternative : alternativeImages)
        if (alternative.name == key)
            return alternative.image;
    if (!load)
        return nullptr;

    // The file is opened by the name as given: on Linux the normalised key
    // may name no file at all.
    WebImage* loaded = loadImageFile(name, offerReduce);
    if (!loaded)
        return nullptr;
    if (findCached(normalizeImageName(loaded->fileName)) == loaded)
    {
        // The loader handed back an image the cache already holds (a reduced
        // copy made earlier): one entry is enough.
        loaded->drop();
        return loaded;
    }
    addToCache(loaded, loaded->fileName);
    return loaded;
}

WebImage* WebRenderer::getImageAhead(const stringw& path, kem::io::IReadFile& content)
{
    if (path.empty() || getImage(path, false))
        return nullptr;
    WebImage* made = loadImageAhead(path, content);
    if (made)
        addToCache(made, made->fileName);
    return made;
}

WebImage* WebRenderer::loadImageFromMemory(u32, const void*, const stringw&, s32)
{
    return nullptr;
}

void WebRenderer::removeImage(WebImage* image)
{
    if (!image)
        return;
    // Keeps the image alive while its entries are compared and dropped.
    image->grab();
    for (u32 i = 0; i < images.size(); ++i)
    {
        if (images[i].image == image)
        {
            images.erase(i);
            image->drop();
            break;
        }
    }
    for (u32 i = 0; i < alternativeImages.size();)
    {
        if (alternativeImages[i].image == image)
        {
            alternativeImages.erase(i);
            image->drop();
            continue;
        }
        ++i;
    }
    image->drop();
}

void WebRenderer::releaseAllImages()
{
    for (SCachedImage& entry : images)
        entry.image->drop();
    images.clear();
    WebRenderer::clearAlternativeImages();
}

void WebRenderer::addAlternativeImage(WebImage* image, const stringw& name)
{
    if (image)
        image->grab();
    SAlternativeImageName entry;
    entry.name = normalizeImageName(name);
    entry.image = image;
    alternativeImages.push_back(entry);
}

void WebRenderer::removeAlternativeImagesFrom(u32 count)
{
    while (alternativeImages.size() > count)
    {
        WebImage* image = alternativeImages.getLast().image;
        alternativeImages.erase(alternativeImages.size() - 1);
        if (image)
            image->drop();
    }
}

void WebRenderer::clearAlternativeImages()
{
    for (SAlternativeImageName& entry : alternativeImages)
        if (entry.image)
            entry.image->drop();
    alternativeImages.clear();
}

void WebRenderer::loadImage(WebImage*) {}

void WebRenderer::reloadAllImages()
{
    for (u32 i = 0; i < images.size(); ++i)
        loadImage(images[i].image);
    releaseUnusedImages(true);
}

WebImage* WebRenderer::loadImageFile(const stringw&, bool)
{
    return nullptr;
}

WebImage* WebRenderer::loadImageAhead(const stringw&, kem::io::IReadFile&)
{
    return nullptr;
}

void WebRenderer::releaseUnusedImages(bool force)
{
    for (u32 i = 0; i < images.size();)
    {
        WebImage* image = images[i].image;
        if (image->isAutoRelease() && (force || frameCounter - image->getLastUsedFrame() > 5))
        {
            removeImage(image);
            continue; // the next entry moved into this index
        }
        ++i;
    }
}

stringw WebRenderer::normalizeImageName(const stringw& name)
{
    stringw key(name);
    key.make_lower();
    for (u32 i = 0; i < key.size(); ++i)
        if (key[i] == u'\\')
            key[i] = u'/';
    return key;
}

void WebRenderer::addToCache(WebImage* image, const stringw& name)
{
    SCachedImage entry;
    entry.key = normalizeImageName(name);
    entry.keyHash = hashOfKey(entry.key);
    entry.image = image;
    images.push_back(entry);
}

WebImage* WebRenderer::findCached(const stringw& key) const
{
    const u32 hash = hashOfKey(key);
    for (const SCachedImage& entry : images)
        if (entry.keyHash == hash && entry.key == key)
            return entry.image;
    return nullptr;
}

bool WebRenderer::decideReduce(const stringw& path, s32 width, s32 height)
{
    if (reduceAnswer)
        return *reduceAnswer;
    IImageReduceQuestion* question = imageReduceQuestionSlot.get();
    if (!question)
        return false;
    const stringw values[3] = {path, stringw(width), stringw(height)};
    const SImageReduceAnswer answer = question->ask(stringw(kem::texts::sImageTooBigCaption),
                                                    fillPlaceholders(kem::texts::sImageTooBigQuestion, values),
                                                    stringw(kem::texts::sImageTooBigDontAskAgain));
    if (answer.remember)
        reduceAnswer = answer.reduce;
    return answer.reduce;
}

s32 WebRenderer::targetToDocument(f64 value) const
{
    const f32 scale = getEffectiveScale();
    if (isUnitScale(scale) || !(scale > 0.0f))
        return roundToInt(value);
    return roundToInt(value / scale);
}
} // namespace kem::render
