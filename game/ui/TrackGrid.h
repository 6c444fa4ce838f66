#pragma once
// Lays the shop rows spawned under its object out in a grid, left to right and top to bottom,
// in child order: the rows are spawned at (0, 0) and find their place here.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class TrackGrid : public nock::Component {
  public:
    TrackGrid(int columns, nock::Vec2 cell, nock::Vec2 spacing)
        : iColumns(columns), vCell(cell), vSpacing(spacing) {}

    int iColumns;
    nock::Vec2 vCell;
    nock::Vec2 vSpacing;

    void lateUpdate() override;
    // Places the children now (the grid also does so every frame).
    void Arrange();
};
