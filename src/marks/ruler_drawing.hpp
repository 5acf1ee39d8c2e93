#pragma once

// The rulers of a page to line forms up: along the sheet's top edge the
// inches from its left edge (ticks every tenth) and the printer's columns
// (a tick at every cell's edge, every tenth numbered), along its left edge
// the inches from its top (ticks every tenth) and the printer's lines (a
// tick at every line's edge). Both lie 0.25 in inside the sheet's edges,
// where a laser prints, and leave out each line's stretch of text that they
// would cross. Their numbers are shapes, and text no one sees for a reader.

#include "drawing/page_canvas.hpp"
#include "pages/page_model.hpp"
#include "pages/sheet_layout.hpp"

namespace kestrano {

// The rulers of the sheet `plan` lays out, beside `page` on `grid`.
void drawRulers(PageCanvas& canvas, const SheetPlan& plan, const CellGrid& grid, const Page& page);

}  // namespace kestrano
