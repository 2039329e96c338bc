#pragma once

// A browser collapses a run of spaces into one and drops the spaces at the
// start and the end of a line; the canvas draws every one. These are the
// spaces of a run's text that must be written as non-breaking spaces so
// that the browser shows as many as the canvas: every second space of a run
// (a single space between words stays an ordinary one) and the spaces that
// begin or end a line. The line is the run's paragraph in its text element:
// the runs beside it count, up to a line feed, a list item's end or a change
// of paragraph.

#include <vector>

class WebHierarchicalElement;
class WebTextSpan;

// One flag per UTF-16 unit of the span's text: true for a space to write as
// a non-breaking space. All false when nothing needs one.
std::vector<bool> spacesKeptInBrowser(const WebTextSpan& span);

// True when the text element's writer puts the two children, `before` right
// before `after`, in one paragraph or list item, so that the white space
// between them lies on one line.
bool writtenOnOneLine(WebHierarchicalElement* before, WebHierarchicalElement* after);
