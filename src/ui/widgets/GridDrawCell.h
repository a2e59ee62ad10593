#pragma once

#include <QRect>

class QPainter;

namespace sv {

class TSvGrid;

// Qt text flags of a cell drawing mode. The modes are the text flags the list builders
// write into their format rows: 2084 one line vertically centred, 2048 top-aligned over
// several lines, both with "&" drawn as it is; 0 top-aligned over several lines with
// "&" underlining the next letter.
int TextFlagsOfDrawMode(int mode);

// Paints one cell of a list grid (the result frame's three grids and the start list):
// caption row, highlighted row and the others in their colour pairs; a text row once
// across the whole row, its second cell centred (highlight colours except in the
// start list).
void GridDrawCell(const TSvGrid& grid, QPainter& painter, int col, int row, QRect rect);

} // namespace sv
